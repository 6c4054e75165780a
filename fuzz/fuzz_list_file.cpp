// LIST.CNT, decoded: the custom glyph tables and the author list.
// Input: the decoded file content.
#include "fuzz/fuzz_support.h"
#include "store/glyph_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    const ByteArray decoded(data, data + size);
    TGlyphTables glyphs;
    std::vector<std::string> authors;
    ParseListFile(decoded, glyphs, authors);

    // Every glyph number the layout may ask for gives a whole bitmap or none.
    const std::int32_t last = std::int32_t{glyphs.halfGlyphCount} + glyphs.fullGlyphCount;
    for (std::int32_t g = -1; g <= last; ++g) {
        bool full = false;
        const ByteArray *bitmap = GlyphBitmap(glyphs, g, full);
        if (bitmap && bitmap->size() != (full ? kFullGlyphBytes : kHalfGlyphBytes))
            __builtin_trap();
    }
    return 0;
}
