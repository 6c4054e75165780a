/*
 * Picks the history indices for the back and forward drop-downs by walking outward from the
 * current entry under a size cap, and shortens long GBK titles by stepping over whole characters.
 */
#include "mainwindow/history_menu.h"

#include <algorithm>

namespace yx {

namespace {

bool StartsDoubleByte(char c)
{
    return static_cast<unsigned char>(c) > 128;
}

} // namespace

std::vector<int> BackMenuEntries(int current, int count)
{
    std::vector<int> entries;
    // The start is clamped to count: current 7 with count 3 starts at 2 and lists 2, 1, 0.
    for (int entry = std::min(current, count) - 1; entry >= 0 && entries.size() < kHistoryMenuItems; --entry)
        entries.push_back(entry);
    return entries;
}

std::vector<int> ForwardMenuEntries(int current, int count)
{
    std::vector<int> entries;
    // A current below -1 starts at 0; current 2 with count 20 lists 3 through 12, ten entries.
    for (int entry = std::max(current, -1) + 1; entry < count && entries.size() < kHistoryMenuItems; ++entry)
        entries.push_back(entry);
    return entries;
}

std::string HistoryCaption(std::string_view title)
{
    if (title.size() <= kHistoryCaptionBytes)
        return std::string(title);
    std::size_t end = 0;
    while (end < kHistoryCaptionBytes) {
        // A byte above 128 is taken with the byte after it; 128 itself counts as one byte.
        const std::size_t width = StartsDoubleByte(title[end]) ? 2 : 1;
        if (end + width > kHistoryCaptionBytes)
            break;
        end += width;
    }
    return std::string(title.substr(0, end)) + "...";
}

} // namespace yx
