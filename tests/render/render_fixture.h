#pragma once
// A layout context over the deterministic test canvas: default settings (12 point fonts at 96
// pixels per inch give 16-pixel characters: a Chinese character 16 px, an ASCII one 8 px, one
// layout unit 8 px, line height 16 + 3 spacing = 19), a render state and small glyph tables.
#include "app/startup/settings_block.h"
#include "platform/gbk_codec.h"
#include "render/layout_context.h"
#include "render/render_state.h"
#include "render/test_canvas.h"
#include "store/glyph_list.h"
#include "store/item_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace yx::test {

class RenderFixture : public ::testing::Test
{
protected:
    RenderFixture()
    {
        ApplyDefaultSettings(settings, "/nonexistent-folder/");
        // Two half-width glyphs (a solid one and an empty one) and one full-width glyph.
        glyphs.halfGlyphCount = 2;
        glyphs.fullGlyphCount = 1;
        glyphs.halfGlyphs = {ByteArray(16, 0xFF), ByteArray(16, 0x00)};
        glyphs.fullGlyphs = {ByteArray(32, 0xAA)};
    }

    // Unit width, line height and text height of the default font on the test canvas.
    static constexpr int kUnit = 8;
    static constexpr int kCharHeight = 16;
    static constexpr int kLineHeight = 19;

    SettingsBlock settings{};
    TRenderState state;
    TTestCanvas measure;
    TTestCanvas canvas;
    TGlyphTables glyphs;
    TLayoutContext ctx{settings, state, measure, &glyphs};

    const StyleRecord &ParagraphStyle() { return *settings.BodyStyle(ikParagraph, ssBody); }
};

// GBK bytes of a UTF-8 literal.
inline std::string G(const char *utf8) { return Gbk(utf8); }

// Repeats a UTF-8 character n times, as GBK.
inline std::string Repeat(const char *utf8, int n)
{
    std::string out;
    const std::string one = Gbk(utf8);
    for (int i = 0; i < n; ++i)
        out += one;
    return out;
}

} // namespace yx::test
