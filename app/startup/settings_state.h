#pragma once
// The settings the program runs with: the current and the default block and the reading
// bookmarks. One instance lives for the whole run; tests make their own.
#include "app/startup/settings_block.h"
#include "search/search_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yx {

// A named reading position. The highlight conditions live for the run only; the settings file
// keeps name, article index and scroll position.
struct TBookMark {
    std::string name; // GBK
    TSearchList searchList;
    std::int32_t articleIndex = 0;
    std::int32_t scrollPosition = 0;
};

struct SettingsState {
    SettingsBlock currentSettings;
    SettingsBlock defaultSettings;
    std::vector<TBookMark> bookmarks;

    std::int32_t BookmarkCount() const { return static_cast<std::int32_t>(bookmarks.size()); }
};

// The process-wide settings, loaded by the splash form and saved when the main window closes.
SettingsState &Settings();

} // namespace yx
