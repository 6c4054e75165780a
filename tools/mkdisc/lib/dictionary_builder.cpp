/*
 * Builds the full-text dictionary in two steps. ArticleOccurrences walks an article's content
 * strings and fields the way the reader lays them out, recording each indexed character's code,
 * field and byte offset as one sortable 64-bit value. TDictionaryBuilder collects these per
 * article, and BuildInto writes the file: a 2-byte entry count, then 10-byte entries (code, data
 * offset, data size) in ascending code order, then each code's postings. BuildInto first counts
 * each code's bytes per thread part, then places every part's data, and the parts write their
 * separate ranges at the same time.
 */
#include "tools/mkdisc/lib/dictionary_builder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace yx::mkdisc {

namespace {

constexpr char kGlyphCode = 17;
// CharacterCode's value for the GBK ideographic space, bytes A1 A1; it is skipped like an ASCII
// space.
constexpr std::uint16_t kFullWidthSpace = 0xA1 + 256 * 0xA1;

bool IsZeroWidthToggle(unsigned char b)
{
    return b == 18 || b == 23 || b == 30; // bold, run break, underline
}

// Tracks the byte offset within one field while walking its text, appending an occurrence for each
// indexed character. The offset must advance exactly as the stored text does, so that the offsets
// within a phrase step by its characters' byte lengths.
class TScanner
{
public:
    TScanner(std::uint8_t field, std::vector<TOccurrence> &out) : m_field(field), m_out(out) {}

    // Text of one line or paragraph, bytes [p, e).
    void Line(std::string_view s, std::size_t p, std::size_t e)
    {
        while (p < e) {
            const auto b = static_cast<unsigned char>(s[p]);
            // A glyph reference, code 17 … 17: its digits and markers count toward the offset but
            // are not entered; e.g. 17 '1' '2' 17 adds 4. An unclosed one runs to the end of the
            // line.
            if (b == kGlyphCode) {
                std::size_t close = s.find(static_cast<char>(kGlyphCode), p + 1);
                if (close == std::string_view::npos || close >= e)
                    close = e - 1;
                m_offset += static_cast<std::uint32_t>(close - p + 1);
                p = close + 1;
                continue;
            }
            // Bold, underline and run breaks add no offset, so a phrase is found across them.
            if (IsZeroWidthToggle(b)) {
                ++p;
                continue;
            }
            if (b < 32) {
                ++m_offset;
                ++p;
                continue;
            }
            int length = 1;
            const std::uint16_t code = CharacterCode(s, p, length);
            // Spaces still take offset, so the words on either side of a space are not adjacent.
            if (b != ' ' && code != kFullWidthSpace)
                Add(code);
            m_offset += static_cast<std::uint32_t>(length);
            p += static_cast<std::size_t>(length);
        }
    }

    // A content string, block by block as the reader parses it.
    void Content(std::string_view s)
    {
        std::size_t p = 0;
        const std::size_t n = s.size();
        while (p < n) {
            const auto b = static_cast<unsigned char>(s[p]);
            // A byte above 15 begins a plain paragraph that runs to the next line feed; the line
            // feed counts one byte when present.
            if (b > 15) {
                std::size_t e = s.find('\n', p);
                if (e == std::string_view::npos)
                    e = n;
                Line(s, p, e);
                if (e < n)
                    ++m_offset;
                p = e + 1;
            } else if (b == 9 || b == 12 || b == 13 || b == 14) {
                // A reference (illustration or picture) is skipped whole, number and both markers,
                // with nothing entered; without a closing marker it runs to the end.
                std::size_t e = s.find(static_cast<char>(b), p + 1);
                if (e == std::string_view::npos)
                    e = n - 1;
                m_offset += static_cast<std::uint32_t>(e - p + 1);
                p = e + 1;
            } else if ((b >= 1 && b <= 8) || b == 11 || b == 15) {
                // A line block: its opening marker and, if found, its closing marker count one
                // byte each. The lines between, with their line feeds, are scanned as one stretch,
                // and each line feed counts as a control byte.
                ++m_offset;
                ++p;
                std::size_t e = s.find(static_cast<char>(b), p);
                if (e == std::string_view::npos)
                    e = n;
                Line(s, p, e);
                if (e < n)
                    ++m_offset;
                p = e + 1;
            } else {
                ++m_offset; // an empty paragraph's line feed, or a stray byte
                ++p;
            }
        }
    }

    void Skip(std::uint32_t bytes) { m_offset += bytes; }

private:
    void Add(std::uint16_t code)
    {
        // The offset fills only the low 24 bits of the position code, so characters past
        // kMaxFieldOffset are not entered while the offset keeps counting.
        if (m_offset > kMaxFieldOffset)
            return;
        // E.g. field '~' (0x7E) at offset 5 gives position 0x7E000005, and the character code goes
        // above it in bits 32 to 47.
        const std::uint32_t position = (static_cast<std::uint32_t>(m_field) << 24) | m_offset;
        m_out.push_back((static_cast<std::uint64_t>(code) << 32) | position);
    }

    std::uint8_t m_field;
    std::uint32_t m_offset = 0;
    std::vector<TOccurrence> &m_out;
};

void PutU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The postings are most of the file: one store a value where the machine is little-endian.
void PutU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data() + at, &v, 4);
    } else {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

std::uint16_t CharacterCode(std::string_view text, std::size_t pos, int &length)
{
    const auto b = static_cast<unsigned char>(text[pos]);
    // A byte above 128 with another byte after it starts a two-byte character, and the first byte
    // is the low half: bytes B0 A1 give 0xA1B0. A lead byte at the very end is taken alone.
    if (b > 128 && pos + 1 < text.size()) {
        length = 2;
        return static_cast<std::uint16_t>(b + 256 * static_cast<unsigned char>(text[pos + 1]));
    }
    length = 1;
    return b;
}

std::vector<TOccurrence> ArticleOccurrences(const TArticleTexts &texts)
{
    std::vector<TOccurrence> out;
    std::size_t bytes = 0;
    for (const std::string &t : texts.fields)
        bytes += t.size();
    for (const std::string &t : texts.content)
        bytes += t.size();
    // Roughly one occurrence per two bytes, since most characters are two-byte GBK.
    out.reserve(bytes / 2 + 8);
    {
        TScanner body(kFieldCodes[fkBody], out);
        // Preface, body and epilogue share the body field and one offset count; empty parts are
        // passed over without a gap.
        bool before = false;
        for (const std::string &part : texts.content) {
            if (part.empty())
                continue;
            if (before)
                body.Skip(1); // the parts never run into each other
            body.Content(part);
            before = true;
        }
    }
    // Each remaining field is one line scanned from offset 0 with its own field code; fkBody is
    // left out because the loop starts at fkIssue.
    for (int kind = fkIssue; kind <= fkAuthor; ++kind) {
        const std::string &text = texts.fields[static_cast<std::size_t>(kind)];
        TScanner scanner(kFieldCodes[static_cast<std::size_t>(kind)], out);
        scanner.Line(text, 0, text.size());
    }
    // Sorting puts each code's occurrences together, which BuildInto's runs rely on.
    std::sort(out.begin(), out.end());
    return out;
}

ByteArray TDictionaryBuilder::Build(int threads) const
{
    ByteArray bytes;
    // The room callback sizes the array to the file and hands out a span over it.
    BuildInto(threads, [&](std::size_t size) {
        bytes.resize(size);
        return std::span<std::uint8_t>(bytes);
    });
    return bytes;
}

void TDictionaryBuilder::BuildInto(int threads, const TFileRoom &room) const
{
    // The articles are cut into consecutive parts, one per thread. Each part first counts the
    // bytes of posting data it has per character code (8 bytes of head per article with the
    // code, 4 per position); then every part knows where its blocks go inside each code's
    // posting data, and the parts fill the file side by side without touching each other.
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(threads),
                                                                              m_articles.size()));
    // There is at least one part even with no articles, and never more parts than articles. The
    // split rounds down: 10 articles on 3 parts start at 0, 3 and 6, and end at 10.
    std::vector<std::size_t> partStart(parts + 1);
    for (std::size_t p = 0; p <= parts; ++p)
        partStart[p] = m_articles.size() * p / parts;
    std::vector<std::vector<std::uint64_t>> partBytes(parts, std::vector<std::uint64_t>(0x10000, 0));
    // Parts 1 and up get their own threads while the caller runs part 0, then all are joined.
    const auto runParts = [&](const auto &job) {
        std::vector<std::thread> pool;
        for (std::size_t p = 1; p < parts; ++p)
            pool.emplace_back(job, p);
        job(0);
        for (auto &t : pool)
            t.join();
    };
    // Calls each(article, code, first, last) for every run of one code in the part's articles.
    const auto forRuns = [&](std::size_t part, const auto &each) {
        for (std::size_t article = partStart[part]; article < partStart[part + 1]; ++article) {
            const auto &occurrences = m_articles[article];
            std::size_t i = 0;
            while (i < occurrences.size()) {
                const auto code = static_cast<std::uint16_t>(occurrences[i] >> 32);
                std::size_t j = i;
                // Codes are the top bits and the list is sorted, so each code's occurrences form
                // one run.
                while (j < occurrences.size() && static_cast<std::uint16_t>(occurrences[j] >> 32) == code)
                    ++j;
                each(article, code, i, j);
                i = j;
            }
        }
    };
    runParts([&](std::size_t part) {
        forRuns(part, [&](std::size_t, std::uint16_t code, std::size_t i, std::size_t j) {
            // E.g. a code found at 3 places in one article takes 8 + 12 = 20 bytes.
            partBytes[part][code] += 8 + 4 * (j - i);
        });
    });

    std::vector<std::uint64_t> bytes(0x10000, 0);
    for (const auto &counts : partBytes)
        for (std::size_t c = 0; c < 0x10000; ++c)
            bytes[c] += counts[c];
    std::vector<std::uint16_t> codes;
    // Scanning 0 to 0xFFFF in order gives entries in ascending code order.
    for (std::uint32_t c = 0; c < 0x10000; ++c)
        if (bytes[c] > 0)
            codes.push_back(static_cast<std::uint16_t>(c));
    const bool none = codes.empty();
    // With no occurrences at all, one entry for code 0 with size 0 is still written.
    if (none)
        codes.push_back(0); // the file always has one entry
    const std::size_t entries = codes.size();
    // The header is a 2-byte count, then per entry a 2-byte code, 4-byte offset and 4-byte size;
    // e.g. 2 codes give a 22-byte header with data starting at 22.
    const std::uint64_t header = 2 + 10 * static_cast<std::uint64_t>(entries);
    std::vector<std::uint64_t> offset(0x10000, 0);
    std::uint64_t total = header;
    for (const std::uint16_t c : codes) {
        offset[c] = total;
        total += bytes[c];
    }
    // Offsets and sizes are stored in 32 bits, and the limit is checked before any room is asked
    // for.
    if (total > 0x7FFFFFFFu)
        throw std::length_error("the dictionary would pass 2 GiB");
    const std::span<std::uint8_t> out = room(static_cast<std::size_t>(total));
    // The layout below fills exactly total bytes, so a span of any other size is refused.
    if (out.size() != total)
        throw std::logic_error("the dictionary was given room of the wrong size");
    PutU16(out, 0, static_cast<std::uint16_t>(entries));
    for (std::size_t k = 0; k < entries; ++k) {
        const std::uint16_t c = codes[k];
        PutU16(out, 2 + 10 * k, c);
        PutU32(out, 4 + 10 * k, static_cast<std::uint32_t>(offset[c]));
        PutU32(out, 8 + 10 * k, static_cast<std::uint32_t>(none ? 0 : bytes[c]));
    }
    // Where each part starts writing within each code's data.
    std::vector<std::vector<std::uint64_t>> cursor(parts);
    // Part p's block of a code starts after the blocks of parts 0 to p-1, so each code's postings
    // stay in ascending article order whatever the thread count. offset is reused as the running
    // end; the header already holds its first values.
    for (std::size_t p = 0; p < parts; ++p) {
        cursor[p] = offset;
        for (std::size_t c = 0; c < 0x10000; ++c)
            offset[c] += partBytes[p][c];
    }
    // The counts are no longer needed, so their tables are released before the fill.
    partBytes.clear();
    runParts([&](std::size_t part) {
        std::vector<std::uint64_t> &at = cursor[part];
        // Walks the same runs as the counting pass, so each part writes exactly the bytes it
        // counted, in ranges no other part touches. The 32-bit cast below keeps the position code,
        // the low half of each occurrence.
        forRuns(part, [&](std::size_t article, std::uint16_t code, std::size_t i, std::size_t j) {
            const auto &occurrences = m_articles[article];
            std::size_t p = static_cast<std::size_t>(at[code]);
            PutU32(out, p, static_cast<std::uint32_t>(article));
            PutU32(out, p + 4, static_cast<std::uint32_t>(j - i));
            p += 8;
            for (std::size_t k = i; k < j; ++k, p += 4)
                PutU32(out, p, static_cast<std::uint32_t>(occurrences[k]));
            at[code] = p;
        });
    });
}

} // namespace yx::mkdisc
