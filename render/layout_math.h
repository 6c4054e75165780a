#pragma once
// The two roundings of the layout, kept apart on purpose: Rnd is half-up rounding (floor(x + 0.5)),
// Trunc drops the fraction. Both saturate to the int range, so absurd sizes cannot overflow.
#include "app/common/number_format.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace yx {

inline int SaturateInt(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int Rnd(double x) { return SaturateInt(RoundHalfUp(x)); }

inline int Trunc(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(x));
}

} // namespace yx
