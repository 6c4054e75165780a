#pragma once
// The multi-line description of a condition list, shown under a result set's heading. Kind names
// are enclosed in the emphasis byte 0x12; lines are separated by byte 10.
#include "search/search_list.h"

#include <string>

namespace yx {

inline constexpr char kEmphasisMark = 0x12;

// One line per condition: logic word ("或者" for llOr, "并且" otherwise), the emphasised kind
// name, "不" for llAndNot, then the terms. The leading line break and the first logic word are cut.
std::string QueryText(const TSearchList &list);

} // namespace yx
