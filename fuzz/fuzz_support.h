#pragma once
// Shared pieces of the fuzz entry points: taking an input apart, a scratch folder that lives as
// long as the process, and the search conditions the hit marking runs with.
#include "platform/gbk_codec.h"
#include "search/search_list.h"
#include "store/byte_array.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace yx::fuzz {

// Reads an input front to back; past its end every read gives zeros or nothing.
class TInput
{
public:
    TInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t U16()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }
    ByteArray Take(std::size_t n)
    {
        n = std::min(n, m_size - m_pos);
        ByteArray out(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return out;
    }
    ByteArray Rest() { return Take(m_size - m_pos); }
    std::string RestString()
    {
        const ByteArray bytes = Rest();
        return std::string(bytes.begin(), bytes.end());
    }
    std::size_t Remaining() const { return m_size - m_pos; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// One folder for the files an input is written to, reused by every input of the run.
inline const test::TempDir &ScratchDir()
{
    static const test::TempDir dir;
    return dir;
}

inline void WriteBytes(const std::string &path, const ByteArray &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A search with one condition of every text and number kind, so that hit marking runs over
// whatever the fuzzed article holds.
inline TSearchList MarkingConditions()
{
    TSearchList list;
    list.Append(llAnd, ckBody, TStrSearchList{{llAnd, Gbk("山")}, {llOr, Gbk("明月 光")}});
    list.Append(llAnd, ckIssue, TNumSearchList{{llAnd, 1, 0x7FFFFFFF}});
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 1, 100}});
    list.Append(llAnd, ckPage, TNumSearchList{{llOr, 0, 1000}});
    list.Append(llAnd, ckLeadTitle, TStrSearchList{{llAnd, "a"}});
    list.Append(llAnd, ckTitle, TStrSearchList{{llAnd, Gbk("诗")}});
    list.Append(llAnd, ckSubtitle, TStrSearchList{{llAndNot, Gbk("　")}});
    list.Append(llAnd, ckAuthor, TListSearchList{{llAnd, Gbk("李白"), {0, 1}}});
    return list;
}

} // namespace yx::fuzz
