#pragma once
// Draws the automatic glyphs (characters GBK cannot encode) from the fonts installed on the
// build machine, as 16 × 16 one-bit bitmaps. Needs a QGuiApplication (the offscreen platform is
// enough). Characters that no installed font covers stay blank and are counted.
#include "store/byte_array.h"

#include <optional>
#include <string>
#include <vector>

namespace yx::mkdisc {

class TGlyphSet;

struct TFontGlyphReport
{
    std::size_t drawn = 0;
    std::vector<char32_t> uncovered;
};

// preferredFamily, when not empty, is tried first.
TFontGlyphReport DrawAutomaticGlyphs(TGlyphSet &glyphs, const std::string &preferredFamily = {});

// One character drawn into 32 bytes (16 rows of 2 bytes, bit 7 of the first byte leftmost);
// nullopt when no installed font has it.
std::optional<ByteArray> DrawCharacterGlyph(char32_t cp, const std::string &preferredFamily = {});

} // namespace yx::mkdisc
