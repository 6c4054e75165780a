#pragma once
// Width of text in layout units (half the advance of a Chinese character), as the line breaker
// counts it: every font is treated as monospaced, so lines are cut by counting, not by measuring.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yx {

// Unit factor of normal and of bold text; code 18 switches between them.
constexpr double kNormalUnitFactor = 1.0;
constexpr double kBoldUnitFactor = 1.0454545;

inline double UnitFactor(bool bold) { return bold ? kBoldUnitFactor : kNormalUnitFactor; }

// Whether text is bold at 1-based position `from`: an odd number of code 18 bytes before it.
bool BoldAt(std::string_view text, int from);

// Units from 1-based position `from` to the end. Custom glyphs below halfGlyphCount are half width.
double TextUnits(std::string_view text, int from, int halfGlyphCount);

// Units of the code sequence at 0-based index `at`, which moves past it; `bold` follows the code 18
// bytes met on the way (inside groups too, as BoldAt counts them).
double ControlUnits(std::string_view text, std::size_t &at, bool &bold, int halfGlyphCount);

// Units of a whole range with the bold state carried in and out.
double RangeUnits(std::string_view text, bool &bold, int halfGlyphCount);

// 1 + the largest extra height any code of the text asks for: fraction 1.0, over or under mark 0.6,
// super- or subscript 0.2.
double LineHeightFactor(std::string_view text);

} // namespace yx
