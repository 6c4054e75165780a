#pragma once
// The two dynamic array types every reader of the data set works with.
#include <cstdint>
#include <vector>

namespace yx {

using ByteArray = std::vector<std::uint8_t>;
using IntegerArray = std::vector<std::int32_t>;

} // namespace yx
