#pragma once
// Printing colours given as an amount of one process ink on white paper.
#include <cstdint>

namespace yx {

// 0x00BBGGRR colour of ink (0 cyan-blue, 1 magenta, 2 yellow) printed at percent strength:
// each channel of white is reduced by the ink's amount times percent / 100, rounded half-up.
// Channels stay within 0..255; an unknown ink prints white.
std::uint32_t PrintColour(int ink, int percent);

} // namespace yx
