/*
 * Builds the uncompressed byte images of the value-list files and LIST.CNT. TValueIndex gathers
 * article numbers per value through Add, and Serialize writes them out. SerializeListFile writes
 * glyph data followed by author names.
 */
#include "tools/mkdisc/lib/value_lists.h"

#include "store/buffer_stream.h"

#include <algorithm>
#include <stdexcept>

namespace yx::mkdisc {

// Repeated or unordered articles are accepted here, because Serialize sorts them and drops
// duplicates.
void TValueIndex::Add(std::int32_t value, std::int32_t article)
{
    m_values[value].push_back(article);
}

ByteArray TValueIndex::Serialize() const
{
    TBufferStream out;
    for (const auto &[value, list] : m_values) {
        // Sorts a copy so the const method leaves m_values untouched; for example, value 5 with
        // articles {7,3,7} is written as 5, 2, 3, 7.
        IntegerArray articles = list;
        std::sort(articles.begin(), articles.end());
        articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
        out.WriteValue<std::int32_t>(value);
        out.WriteValue<std::int32_t>(static_cast<std::int32_t>(articles.size()));
        for (const std::int32_t a : articles)
            out.WriteValue<std::int32_t>(a);
    }
    return out.TakeBuffer();
}

ByteArray SerializeListFile(const TGlyphSet &glyphs, const std::vector<std::string> &authors)
{
    // Both counts are written as uint16 and would wrap above 65535, so the check runs before any
    // output.
    if (glyphs.HalfCount() > 0xFFFF || glyphs.FullCount() > 0xFFFF)
        throw std::length_error("more than 65535 custom glyphs of one width");
    TBufferStream out;
    out.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(glyphs.HalfCount()));
    out.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(glyphs.FullCount()));
    const ByteArray half = glyphs.HalfBitmaps();
    const ByteArray full = glyphs.FullBitmaps();
    // Half-width bitmaps precede full-width ones, the same order as the two counts.
    out.WriteBuffer(half.data(), static_cast<std::int64_t>(half.size()));
    out.WriteBuffer(full.data(), static_cast<std::int64_t>(full.size()));
    out.WriteValue<std::int32_t>(static_cast<std::int32_t>(authors.size()));
    for (const std::string &name : authors)
        out.WriteString(name);
    return out.TakeBuffer();
}

} // namespace yx::mkdisc
