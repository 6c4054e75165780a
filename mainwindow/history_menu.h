#pragma once
// What the drop-down lists of the back and forward buttons hold: which history entries, nearest
// first, and the caption each entry's title gets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yx {

inline constexpr std::size_t kHistoryMenuItems = 10;
inline constexpr std::size_t kHistoryCaptionBytes = 100;

// Entries before current, from current - 1 down to 0, at most 10; empty when current <= 0.
std::vector<int> BackMenuEntries(int current, int count);
// Entries after current, from current + 1 upwards, at most 10.
std::vector<int> ForwardMenuEntries(int current, int count);

// The title (GBK) as a menu caption: titles longer than 100 bytes are cut to their first 100
// bytes and "..." is appended. The cut never splits a double-byte character: when byte 100
// would be the first half of one, the caption keeps 99 bytes.
std::string HistoryCaption(std::string_view title);

} // namespace yx
