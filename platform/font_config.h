#pragma once
// The program ships a fontconfig file (fonts.conf, next to the program file) that maps the font
// names its settings use (宋体, 黑体, Times New Roman, ...) to fonts installed here. Fontconfig reads
// it only when it is named before the first font lookup, that is before the application object.
#include <string>

namespace yx {

// Points FONTCONFIG_FILE at programFolder + "fonts.conf" when that file exists and the variable is
// not set already (a user's own choice wins). Returns whether the shipped file is now in use.
bool UseShippedFontConfig(const std::string &programFolder);

} // namespace yx
