#pragma once
// Where the current search matches inside one text line.
#include <cstdint>
#include <vector>

namespace yx {

// x = start byte position from 1, y = length in bytes. (Table and picture items reuse the
// point with y = the item's index in its list.)
struct HighlightRange {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const HighlightRange &, const HighlightRange &) = default;
};

using TPointList = std::vector<HighlightRange>;

} // namespace yx
