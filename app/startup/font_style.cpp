/*
 * Converts between the fonts kept in the settings records and the FontValue used for drawing. The
 * four style flags map to the bits of the record's Style byte, and for printing the colour comes
 * from the record's ink and percentage.
 */
#include "app/startup/font_style.h"

#include "app/common/print_colour.h"

namespace yx {

void ApplyStyle(FontValue &font, const FontRecord &style, bool forPrinting)
{
    font.name = style.FontName();
    font.pointSize = style.Size;
    // Each flag tests one bit: Style 5 gives bold and underline. Other bits are not carried over.
    font.bold = (style.Style & fsBold) != 0;
    font.italic = (style.Style & fsItalic) != 0;
    font.underline = (style.Style & fsUnderline) != 0;
    font.strikeOut = (style.Style & fsStrikeOut) != 0;
    font.charset = style.Charset;
    // The display colour is the stored Color; the printing colour is computed from the ink row and
    // percentage.
    font.color = forPrinting ? PrintColour(style.PrintInk, style.PrintPercent) : style.Color.Get();
}

void ApplyStyle(FontValue &font, const StyleRecord &style, bool forPrinting)
{
    ApplyStyle(font, style.Font, forPrinting);
}

void StoreFont(FontRecord &style, const FontValue &font)
{
    // Goes through SetFontName, so the name is cut to 60 bytes at a character boundary.
    style.SetFontName(font.name);
    style.Size = font.pointSize;
    style.Color = font.color;
    // Style is rebuilt from the four flags only, so any other bits the record held are cleared;
    // bold plus italic gives 3.
    style.Style = static_cast<std::uint8_t>((font.bold ? fsBold : 0) | (font.italic ? fsItalic : 0) |
                                            (font.underline ? fsUnderline : 0) |
                                            (font.strikeOut ? fsStrikeOut : 0));
    style.Charset = font.charset;
}

void StoreFont(StyleRecord &style, const FontValue &font)
{
    StoreFont(style.Font, font);
}

} // namespace yx
