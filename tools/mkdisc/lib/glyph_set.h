#pragma once
// The custom glyph tables of a disc. Half-width glyphs (8 × 16) are numbered first, then the
// full-width ones (16 × 16): named glyphs in the order the source defines them, then the
// automatic glyphs for characters GBK cannot encode, in the order the text first uses them.
// Named glyphs must all be added before the first number is handed out, so numbers never move.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/source_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace yx::mkdisc {

inline constexpr int kGlyphRows = 16;

struct TGlyphBitmap
{
    bool half = false; // 8 columns (1 byte a row) instead of 16 (2 bytes a row)
    ByteArray rows;    // 16 or 32 bytes, top row first, bit 7 of a byte is the leftmost pixel
};

// Parses a glyph drawn as text: 16 rows of 8 (half) or 16 (full) cells, "#" or "X" for ink and
// "." for paper. Surrounding spaces are ignored. Throws TSourceError at the faulty row.
TGlyphBitmap ParseGlyphRows(const std::vector<std::string> &rows, bool half, const std::vector<TSourcePlace> &places,
                            const TSourcePlace &unitPlace);

class TGlyphSet
{
public:
    // name is UTF-8: either a word used as {g:word} or one character that the glyph draws
    // wherever it occurs in the text.
    void AddNamed(const std::string &name, TGlyphBitmap bitmap, const TSourcePlace &place);

    std::optional<int> NamedNumber(const std::string &name) const;
    // The glyph number that stands for a character without a GBK form: a named glyph whose name
    // is that character, else an automatic glyph (assigned on first use, drawn later).
    int CharacterNumber(char32_t cp);

    int HalfCount() const { return static_cast<int>(m_half.size()); }
    int FullCount() const { return static_cast<int>(m_full.size() + m_automatic.size()); }
    const std::vector<char32_t> &AutomaticCharacters() const { return m_automatic; }
    // Automatic glyph bitmaps, in AutomaticCharacters() order, once drawn.
    void SetAutomaticBitmaps(std::vector<ByteArray> bitmaps) { m_automaticBitmaps = std::move(bitmaps); }

    // LIST.CNT's glyph part: the two counts, then every bitmap. An automatic glyph that was not
    // drawn is stored blank, so the numbering stays whole.
    ByteArray HalfBitmaps() const;
    ByteArray FullBitmaps() const;

private:
    std::vector<ByteArray> m_half;
    std::vector<ByteArray> m_full;
    std::map<std::string, int> m_named; // name -> index in its own table, tagged below
    std::map<std::string, bool> m_namedHalf;
    std::vector<char32_t> m_automatic;
    std::map<char32_t, int> m_automaticIndex;
    std::vector<ByteArray> m_automaticBitmaps;
    bool m_sealed = false;
};

} // namespace yx::mkdisc
