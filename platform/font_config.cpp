/*
 * Names the shipped fonts.conf to fontconfig through FONTCONFIG_FILE unless a non-empty setting
 * already exists.
 */
#include "platform/font_config.h"

#include <cstdlib>
#include <filesystem>

namespace yx {

bool UseShippedFontConfig(const std::string &programFolder)
{
    const std::string file = programFolder + "fonts.conf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    // An existing setting counts as success only when it names this same file.
    if (const char *current = std::getenv("FONTCONFIG_FILE"); current && *current)
        return file == current;
    return ::setenv("FONTCONFIG_FILE", file.c_str(), 1) == 0;
}

} // namespace yx
