/*
 * Turns an ink index and a strength percentage into a packed 0x00BBGGRR colour by subtracting each
 * of the ink's three channel amounts, scaled by percent / 100, from 255.
 */
#include "app/common/print_colour.h"

#include "app/common/number_format.h"

#include <algorithm>
#include <array>

namespace yx {

namespace {

struct InkAmounts {
    int red, green, blue; // subtracted from white at full strength
};

constexpr std::array<InkAmounts, 3> kInks = {{{255, 77, 20}, {29, 255, 128}, {6, 11, 255}}};

std::uint32_t Channel(int amount, double strength)
{
    // Example: ink 0 at 50 gives red 255 - 128 = 127, green 255 - 39 = 216 and blue 255 - 10 =
    // 245.
    const std::int64_t value = 255 - RoundHalfUp(strength * amount);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 255));
}

} // namespace

std::uint32_t PrintColour(int ink, int percent)
{
    if (ink < 0 || ink >= static_cast<int>(kInks.size()))
        return 0x00FFFFFF;
    const InkAmounts &a = kInks[static_cast<std::size_t>(ink)];
    const double f = percent * 0.01;
    return Channel(a.red, f) | Channel(a.green, f) << 8 | Channel(a.blue, f) << 16;
}

} // namespace yx
