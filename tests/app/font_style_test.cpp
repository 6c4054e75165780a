// Stored fonts to font values and back.
#include "app/common/print_colour.h"
#include "app/startup/font_style.h"
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace yx;

namespace {

// Builds a StyleRecord with every font field and the alignment byte set, so each test controls
// every stored byte it checks.
StyleRecord Record(const std::string &name, std::int32_t size, std::uint32_t color, std::uint8_t style,
                   std::uint8_t charset, std::uint8_t ink, std::uint8_t percent, AlignmentByte last)
{
    StyleRecord record;
    record.Font.SetFontName(name);
    record.Font.Size = size;
    record.Font.Color = color;
    record.Font.Style = style;
    record.Font.Charset = charset;
    record.Font.PrintInk = ink;
    record.Font.PrintPercent = percent;
    record.Alignment = last;
    return record;
}

} // namespace

// ApplyStyle overwrites name, size, colour and charset whatever the FontValue held, and maps each
// of the four style bits on its own. Bits outside them (0xF0) set nothing, and with false as the
// third argument the stored colour is used.
TEST(FontStyle, ApplyStyleTakesEveryFontField)
{
    struct Case { std::uint8_t style; bool bold, italic, underline, strikeOut; };
    const Case cases[] = {
        {0, false, false, false, false},
        {fsBold, true, false, false, false},
        {fsItalic, false, true, false, false},
        {fsUnderline, false, false, true, false},
        {fsStrikeOut, false, false, false, true},
        {fsBold | fsItalic | fsUnderline | fsStrikeOut, true, true, true, true},
        {0xF0, false, false, false, false}, // bits without a meaning
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int{c.style});
        const StyleRecord record = Record(Gbk("黑体"), 15, 0x00123456u, c.style, 134, 1, 50, 6);
        FontValue font;
        font.name = "previous";
        ApplyStyle(font, record, false);
        EXPECT_EQ(font.name, Gbk("黑体"));
        EXPECT_EQ(font.pointSize, 15);
        EXPECT_EQ(font.color, 0x00123456u);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.strikeOut, c.strikeOut);
        EXPECT_EQ(font.charset, 134);
    }
}

// With true the colour comes from PrintColour(ink, percent) in place of the stored colour.
// Applying the same record with false afterwards gives the stored 0 again, so the flag decides at
// each call and nothing carries over.
TEST(FontStyle, PrintingTakesTheColourOfInkAndPercentage)
{
    struct Case { std::uint8_t ink; std::uint8_t percent; std::uint32_t color; };
    const Case cases[] = {
        {0, 100, 0x00EBB200u}, // red 0, green 178, blue 235
        {1, 100, 0x007F00E2u},
        {2, 100, 0x0000F4F9u},
        {0, 0, 0x00FFFFFFu},
        {1, 50, PrintColour(1, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.ink} << " " << int{c.percent});
        const StyleRecord record = Record("Arial", 10, 0x00000000u, 0, 0, c.ink, c.percent, 2);
        FontValue font;
        ApplyStyle(font, record, true);
        EXPECT_EQ(font.color, c.color);
        ApplyStyle(font, record, false);
        EXPECT_EQ(font.color, 0u);
    }
}

// The overload that takes the font part alone gives the same name and colour as the whole record,
// and maps the italic bit as well.
TEST(FontStyle, TableFontsApplyLikeStyles)
{
    const StyleRecord record = Record("Courier", 9, 0x00ABCDEFu, fsItalic, 0, 2, 100, 0);
    FontValue fromStyle;
    FontValue fromFont;
    ApplyStyle(fromStyle, record, true);
    ApplyStyle(fromFont, record.Font, true);
    EXPECT_EQ(fromFont.name, fromStyle.name);
    EXPECT_EQ(fromFont.color, fromStyle.color);
    EXPECT_TRUE(fromFont.italic);
}

// StoreFont writes name, size, colour, charset and the whole style byte from the FontValue, so the
// old bold bit is cleared. PrintInk, PrintPercent and Alignment keep their old bytes. Applying the
// record back with false reproduces every FontValue field.
TEST(FontStyle, StoreFontKeepsPrintingBytesAndTheLastByte)
{
    StyleRecord record = Record("Old", 8, 0x00010203u, fsBold, 0, 2, 77, 14);
    FontValue font;
    font.name = Gbk("楷体_GB2312");
    font.pointSize = 22;
    font.color = 0x000000FFu;
    font.italic = true;
    font.strikeOut = true;
    font.charset = 134;
    StoreFont(record, font);

    EXPECT_EQ(record.Font.FontName(), Gbk("楷体_GB2312"));
    EXPECT_EQ(record.Font.Size, 22);
    EXPECT_EQ(record.Font.Color, 0x000000FFu);
    EXPECT_EQ(record.Font.Style, fsItalic | fsStrikeOut);
    EXPECT_EQ(record.Font.Charset, 134);
    EXPECT_EQ(record.Font.PrintInk, 2);
    EXPECT_EQ(record.Font.PrintPercent, 77);
    EXPECT_EQ(record.Alignment, 14);

    FontValue back;
    ApplyStyle(back, record, false);
    EXPECT_EQ(back.name, font.name);
    EXPECT_EQ(back.pointSize, font.pointSize);
    EXPECT_EQ(back.color, font.color);
    EXPECT_EQ(back.bold, font.bold);
    EXPECT_EQ(back.italic, font.italic);
    EXPECT_EQ(back.underline, font.underline);
    EXPECT_EQ(back.strikeOut, font.strikeOut);
    EXPECT_EQ(back.charset, font.charset);
}

// Names longer than 60 bytes are cut to 60, but never inside a GBK pair. 59 single bytes and then
// a two-byte character stop at 59, and 31 two-byte characters keep 30 (60 bytes). NameLength
// matches the stored bytes, and the printing and alignment bytes stay as they were.
TEST(FontStyle, StoreFontCutsLongNamesToSixtyBytes)
{
    const std::string han = Gbk("字");
    struct Case { std::string name; std::string stored; };
    const Case cases[] = {
        {std::string(70, 'N'), std::string(60, 'N')},
        {std::string(59, 'N') + han + "Z", std::string(59, 'N')},
        {[&] { std::string s; for (int i = 0; i < 31; ++i) s += han; return s; }(),
         [&] { std::string s; for (int i = 0; i < 30; ++i) s += han; return s; }()},
    };
    for (const Case &c : cases) {
        StyleRecord record = Record("x", 1, 0, 0, 0, 1, 2, 3);
        FontValue font;
        font.name = c.name;
        StoreFont(record, font);
        EXPECT_EQ(record.Font.FontName(), c.stored);
        EXPECT_EQ(record.Font.NameLength, c.stored.size());
        EXPECT_EQ(record.Font.PrintInk, 1);
        EXPECT_EQ(record.Alignment, 3);
    }
}
