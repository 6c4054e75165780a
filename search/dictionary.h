#pragma once
// MAIN.DIC, the full-text dictionary, read through a read-only mapping. Layout (little-endian):
// a 16-bit entry count E, then E entries of 10 bytes (16-bit character code, 32-bit offset and
// 32-bit length of the character's posting data), sorted by code. Posting data is a run of
// blocks: article index, position count n, then n position codes (field code in bits 24-31,
// byte offset within that field's text in bits 0-23). Nothing read from the file is trusted:
// every offset, length and count is checked against the mapping.
#include "search/mapped_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace yx {

inline constexpr const char *kDictionaryFileName = "MAIN.DIC";

// Field codes of the position codes, in condition-kind order 0..8.
inline constexpr unsigned char kFieldBody = '~';
inline constexpr unsigned char kFieldCodes[9] = {'~', '|', '{', 'y', 'x', 'w', 'v', 'u', 't'};

inline std::uint32_t LoadU32(const unsigned char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

inline std::uint64_t LoadU64(const unsigned char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// The head of the posting block at p, with left >= 8 bytes from p to the end of the postings:
// article and count in one load (the walk is a chain of dependent reads). False when the article
// is out of range or the positions would run past the end.
inline bool ReadBlockHead(const unsigned char *p, std::size_t left, std::int32_t articleCount,
                          std::int32_t &article, std::uint32_t &count)
{
    const std::uint64_t head = LoadU64(p);
    article = static_cast<std::int32_t>(static_cast<std::uint32_t>(head));
    count = static_cast<std::uint32_t>(head >> 32);
    return article >= 0 && article < articleCount && count <= (left - 8) / 4;
}

// The posting data of one character: a checked range of the mapping.
struct TPostings {
    const unsigned char *begin = nullptr;
    const unsigned char *end = nullptr;
};

// One block of posting data.
struct TPostingBlock {
    std::int32_t article = 0;
    std::uint32_t count = 0;
    const unsigned char *positions = nullptr; // count little-endian 32-bit codes
    std::uint32_t Position(std::uint32_t i) const { return LoadU32(positions + 4 * std::size_t{i}); }
};

// Reads the block at p (its head and positions, p before end) and moves p past it. False at the
// end of the data or at damage: damaged is then set when bytes were left that make no sound block.
[[gnu::always_inline]] inline bool StepBlock(const unsigned char *&p, const unsigned char *end,
                                             std::int32_t articleCount, TPostingBlock &block, bool &damaged)
{
    const std::size_t left = static_cast<std::size_t>(end - p);
    std::int32_t article = 0;
    std::uint32_t count = 0;
    if (left < 8 || !ReadBlockHead(p, left, articleCount, article, count)) {
        damaged = left != 0;
        return false;
    }
    block = {article, count, p + 8};
    p += 8 + 4 * std::size_t{count};
    return true;
}

// Walks the blocks of a character's postings. A block whose head or positions run past the
// range, or whose article is outside [0, articleCount), marks the walk corrupt and ends it. An
// ordered cursor also ends, marked unordered, at a block whose article is not above the one
// before it.
class TPostingCursor
{
public:
    TPostingCursor(TPostings postings, std::int32_t articleCount, bool ordered)
        : m_next(postings.begin), m_end(postings.end), m_articleCount(articleCount), m_ordered(ordered) {}

    // The next block; false at the end of the data or when the walk broke off.
    bool Next(TPostingBlock &block) { return SkipTo(std::numeric_limits<std::int32_t>::min(), block); }

    // Moves on to the first block whose article is at least a; false when there is none.
    bool SkipTo(std::int32_t a, TPostingBlock &block)
    {
        const unsigned char *p = m_next;
        std::int32_t last = m_last;
        for (;;) {
            TPostingBlock found;
            bool damaged = false;
            if (!StepBlock(p, m_end, m_articleCount, found, damaged)) {
                m_corrupt = m_corrupt || damaged;
                m_next = m_end;
                return false;
            }
            if (m_ordered && found.article <= last) {
                m_unordered = true;
                m_next = m_end;
                return false;
            }
            last = found.article;
            if (found.article >= a) {
                m_next = p;
                m_last = last;
                block = found;
                return true;
            }
        }
    }

    bool Corrupt() const { return m_corrupt; }
    bool Unordered() const { return m_unordered; }

private:
    const unsigned char *m_next;
    const unsigned char *m_end;
    std::int32_t m_articleCount;
    std::int32_t m_last = -1;
    bool m_ordered;
    bool m_corrupt = false;
    bool m_unordered = false;
};

// Every kSkipStride-th block of a character's postings: its article and where it starts
// (bytes from the start of the postings), so that a merge can jump over runs of blocks.
inline constexpr std::uint32_t kSkipStride = 32;

struct TSkipPoint {
    std::int32_t article = 0;
    std::uint32_t offset = 0;
};

// What one full walk over a character's postings found. Ordered: sound, articles strictly
// ascending (skips are then filled). Unordered: sound, but some block's article is not above
// the one before. Corrupt: a block runs past the data or names an article outside the count.
struct TPostingSummary {
    enum class TState : std::uint8_t { Ordered, Unordered, Corrupt };
    TState state = TState::Corrupt;
    std::int32_t articleCount = 0; // the count the walk checked the articles against
    std::uint32_t blocks = 0;
    std::vector<TSkipPoint> skips; // block kSkipStride × i, for ordered postings of many blocks
};

TPostingSummary SummarizePostings(TPostings postings, std::int32_t articleCount);

class TDictionary
{
public:
    enum class TOpen : std::uint8_t { Ok, Unavailable, Corrupt };
    enum class TFind : std::uint8_t { Found, Absent, Corrupt };

    // Unavailable: missing, empty or unmappable. Corrupt: the entry table does not fit the file.
    static TOpen Open(const std::string &fileName, std::unique_ptr<TDictionary> &dictionary);

    std::uint32_t EntryCount() const { return m_entryCount; }
    std::size_t FileSize() const { return m_file->Size(); }

    // Bisection over the entries; Corrupt when the found entry's data lies outside the file.
    TFind Find(std::uint16_t code, TPostings &postings) const;

    // The summary of postings found by Find, walked once and kept while the mapping lives, so
    // that later searches neither re-check nor re-walk data they have seen. Skip tables are
    // kept within a budget of a few bytes per article; past it the older ones are let go.
    // Safe to call from several threads.
    std::shared_ptr<const TPostingSummary> Summary(TPostings postings, std::int32_t articleCount) const;

    // Bytes held by the kept skip tables.
    std::size_t SummaryBytes() const;

private:
    explicit TDictionary(std::unique_ptr<TMappedFile> file);

    std::unique_ptr<TMappedFile> m_file;
    std::uint32_t m_entryCount = 0;

    mutable std::mutex m_summaryMutex;
    mutable std::unordered_map<std::uint64_t, std::shared_ptr<const TPostingSummary>> m_summaries;
    mutable std::size_t m_summaryBytes = 0;
};

} // namespace yx
