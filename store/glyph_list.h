#pragma once
// LIST.CNT: the custom character glyphs and the author list.
#include "store/byte_array.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yx {

inline constexpr std::size_t kHalfGlyphBytes = 16; // 8 x 16 pixels, one byte a row
inline constexpr std::size_t kFullGlyphBytes = 32; // 16 x 16 pixels, two bytes a row

struct TGlyphTables {
    std::vector<ByteArray> halfGlyphs;
    std::vector<ByteArray> fullGlyphs;
    std::uint16_t halfGlyphCount = 0; // as stored: glyph numbers below it are half-width
    std::uint16_t fullGlyphCount = 0;
};

// Glyph number g (from 0): half glyph g below halfGlyphCount, else full glyph g - halfGlyphCount
// below fullGlyphCount. Null when there is no such glyph (or a short file left it out).
const ByteArray *GlyphBitmap(const TGlyphTables &tables, std::int32_t glyph, bool &fullWidth);

// Parses decoded LIST.CNT bytes. Each step runs only while the one before succeeded, so a
// short file leaves the later tables empty or partial.
void ParseListFile(const ByteArray &decoded, TGlyphTables &glyphs, std::vector<std::string> &authors);

} // namespace yx
