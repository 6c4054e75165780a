/*
 * Parses glyph drawings from source rows and keeps the glyph set's numbering. Half-width named
 * glyphs come first, then full-width named glyphs, then automatic glyphs for characters looked up
 * by code point. AddNamed is refused once CharacterNumber has run, because full and automatic
 * numbers are offset by HalfCount() and m_full.size() and a later glyph would shift numbers
 * already handed out. HalfBitmaps and FullBitmaps concatenate the bitmaps in the same order as
 * those numbers.
 */
#include "tools/mkdisc/lib/glyph_set.h"

#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/text_utils.h"

namespace yx::mkdisc {


TGlyphBitmap ParseGlyphRows(const std::vector<std::string> &rows, bool half, const std::vector<TSourcePlace> &places,
                            const TSourcePlace &unitPlace)
{
    // A row is 8 or 16 cells, which is one or two bytes.
    const int columns = half ? 8 : 16;
    if (static_cast<int>(rows.size()) != kGlyphRows)
        unitPlace.Fail("a glyph has " + std::to_string(kGlyphRows) + " rows, this one has " + std::to_string(rows.size()));
    TGlyphBitmap glyph;
    glyph.half = half;
    // Half-width glyphs take kGlyphRows bytes and full-width ones twice that.
    glyph.rows.assign(static_cast<std::size_t>(kGlyphRows * columns / 8), 0);
    for (int r = 0; r < kGlyphRows; ++r) {
        // Each row reports errors at its own place when one was given, and otherwise at the unit's
        // place.
        const TSourcePlace &place = r < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(r)] : unitPlace;
        // The row is trimmed before its length is checked, so surrounding spaces are allowed.
        const std::string row = Trim(rows[static_cast<std::size_t>(r)]);
        if (static_cast<int>(row.size()) != columns)
            place.Fail("a " + std::string(half ? "half" : "full") + "-width glyph row has " + std::to_string(columns) +
                       " cells of '#' or '.', this one has " + std::to_string(row.size()));
        for (int c = 0; c < columns; ++c) {
            const char cell = row[static_cast<std::size_t>(c)];
            if (cell == '#' || cell == 'X') {
                // In a full-width glyph, row 2 cell 9 sets byte 2 × 2 + 1 = 5, bit 0x80 >> 1 =
                // 0x40.
                glyph.rows[static_cast<std::size_t>(r * (columns / 8) + c / 8)] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
            } else if (cell != '.') {
                place.Fail(std::string("a glyph cell is '#' (ink) or '.' (paper), not '") + cell + "'");
            }
        }
    }
    return glyph;
}

void TGlyphSet::AddNamed(const std::string &name, TGlyphBitmap bitmap, const TSourcePlace &place)
{
    if (m_sealed)
        place.Fail("glyph \"" + name + "\" is defined after text that uses glyphs; define glyphs first");
    if (name.empty())
        place.Fail("a glyph needs a name");
    // One name map serves both widths, so a name cannot be reused across half and full width.
    if (m_named.count(name))
        place.Fail("glyph \"" + name + "\" is defined twice");
    if (bitmap.half) {
        // The stored number is the index within its own width's list. NamedNumber adds the offset.
        m_named[name] = static_cast<int>(m_half.size());
        m_namedHalf[name] = true;
        m_half.push_back(std::move(bitmap.rows));
    } else {
        m_named[name] = static_cast<int>(m_full.size());
        m_namedHalf[name] = false;
        m_full.push_back(std::move(bitmap.rows));
    }
}

std::optional<int> TGlyphSet::NamedNumber(const std::string &name) const
{
    const auto it = m_named.find(name);
    if (it == m_named.end())
        return std::nullopt;
    if (m_namedHalf.at(name))
        return it->second;
    // A full-width glyph at index 2 gets HalfCount() + 2.
    return HalfCount() + it->second;
}

int TGlyphSet::CharacterNumber(char32_t cp)
{
    // The set is sealed even when the character turns out to be named.
    m_sealed = true;
    // A named glyph whose name is exactly the character's UTF-8 takes the place of an automatic
    // glyph.
    if (const auto named = NamedNumber(Utf8Of(cp)))
        return *named;
    const auto it = m_automaticIndex.find(cp);
    if (it != m_automaticIndex.end())
        return HalfCount() + static_cast<int>(m_full.size()) + it->second;
    const int index = static_cast<int>(m_automatic.size());
    m_automatic.push_back(cp);
    m_automaticIndex[cp] = index;
    // The first two new characters get HalfCount() + m_full.size() and one more than that.
    return HalfCount() + static_cast<int>(m_full.size()) + index;
}

ByteArray TGlyphSet::HalfBitmaps() const
{
    ByteArray out;
    for (const auto &g : m_half)
        out.insert(out.end(), g.begin(), g.end());
    return out;
}

ByteArray TGlyphSet::FullBitmaps() const
{
    ByteArray out;
    for (const auto &g : m_full)
        out.insert(out.end(), g.begin(), g.end());
    for (std::size_t i = 0; i < m_automatic.size(); ++i) {
        // A missing or wrong-sized bitmap becomes 32 zero bytes (16 rows × 2), so each automatic
        // glyph stays at the offset its number implies.
        if (i < m_automaticBitmaps.size() && m_automaticBitmaps[i].size() == 32)
            out.insert(out.end(), m_automaticBitmaps[i].begin(), m_automaticBitmaps[i].end());
        else
            out.insert(out.end(), 32, 0);
    }
    return out;
}

} // namespace yx::mkdisc
