/*
 * ParseListFile reads decoded LIST.CNT bytes in a fixed order: two 16-bit glyph counts, the
 * half-width glyphs of 16 bytes each, the full-width glyphs of 32 bytes each, a 32-bit author
 * count and then that many strings. The counts are stored before any glyph is read, so after a
 * short file they can exceed the vectors' sizes. GlyphBitmap therefore checks a glyph number
 * against both the stored count and the vector it indexes.
 */
#include "store/glyph_list.h"

#include "store/buffer_stream.h"

namespace yx {

namespace {

// On a short read the vector keeps the glyphs read so far; the incomplete glyph is not added.
bool ReadGlyphs(TBufferStream &in, std::uint16_t count, std::size_t size, std::vector<ByteArray> &glyphs)
{
    glyphs.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        ByteArray glyph(size);
        if (!in.ReadBuffer(glyph.data(), static_cast<std::int64_t>(size)))
            return false;
        glyphs.push_back(std::move(glyph));
    }
    return true;
}

} // namespace

const ByteArray *GlyphBitmap(const TGlyphTables &tables, std::int32_t glyph, bool &fullWidth)
{
    fullWidth = false;
    if (glyph < 0)
        return nullptr;
    // With halfGlyphCount 100, glyph 99 is half glyph 99 and glyph 100 is full glyph 0.
    if (glyph < tables.halfGlyphCount) {
        const auto i = static_cast<std::size_t>(glyph);
        return i < tables.halfGlyphs.size() ? &tables.halfGlyphs[i] : nullptr;
    }
    // fullWidth is already true when a full glyph number then turns out to be out of range.
    fullWidth = true;
    const std::int32_t full = glyph - tables.halfGlyphCount;
    if (full >= tables.fullGlyphCount)
        return nullptr;
    const auto i = static_cast<std::size_t>(full);
    return i < tables.fullGlyphs.size() ? &tables.fullGlyphs[i] : nullptr;
}

void ParseListFile(const ByteArray &decoded, TGlyphTables &glyphs, std::vector<std::string> &authors)
{
    // Cleared first, so input too short even for the counts leaves everything empty.
    glyphs = {};
    authors.clear();
    TBufferStream in(1, decoded);
    std::uint16_t halfCount = 0, fullCount = 0;
    if (!in.ReadValue(halfCount) || !in.ReadValue(fullCount))
        return;
    glyphs.halfGlyphCount = halfCount;
    glyphs.fullGlyphCount = fullCount;
    if (!ReadGlyphs(in, halfCount, kHalfGlyphBytes, glyphs.halfGlyphs))
        return;
    if (!ReadGlyphs(in, fullCount, kFullGlyphBytes, glyphs.fullGlyphs))
        return;
    std::int32_t authorCount = 0;
    if (!in.ReadValue(authorCount))
        return;
    // A negative author count reads no names.
    for (std::int32_t i = 0; i < authorCount; ++i) {
        std::string name;
        if (!in.ReadString(name))
            return;
        authors.push_back(std::move(name));
    }
}

} // namespace yx
