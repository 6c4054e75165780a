#pragma once
// Conversion between the fonts stored in the settings and the font value the program draws with.
// The GUI turns a FontValue into a toolkit font; nothing here depends on one.
#include "app/startup/settings_block.h"

#include <cstdint>
#include <string>

namespace yx {

struct FontValue {
    std::string name; // GBK
    std::int32_t pointSize = 0;
    std::uint32_t color = 0; // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = 0;
};

// Name, size, style and charset from the record; the colour is the record's text colour, or for
// printing the colour of its printing ink and percentage.
void ApplyStyle(FontValue &font, const FontRecord &style, bool forPrinting);
void ApplyStyle(FontValue &font, const StyleRecord &style, bool forPrinting);

// Name (at most 60 bytes), size, colour, style and charset of font into the record; the printing
// ink and percentage, and a style record's last byte, stay as they were.
void StoreFont(FontRecord &style, const FontValue &font);
void StoreFont(StyleRecord &style, const FontValue &font);

} // namespace yx
