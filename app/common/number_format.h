#pragma once
// Number formatting and parsing in bases 2 to 36 (other bases count as 10). Never fails:
// results that do not fit the width are asterisks, unparsable text gives 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace yx {

// floor(x + 0.5), saturated to the int64 range; NaN gives 0.
std::int64_t RoundHalfUp(double x);

// 0 if a < b, 1 if equal, 2 if a > b.
int CompareInt(std::int64_t a, std::int64_t b);

// Digits of value in base, upper-case letters above 9. width 0 means as wide as needed; a width
// too small gives width asterisks; shorter results are left-filled with fill, which precedes
// the sign: FormatInteger(-5, 4, '0', 10) == "00-5".
std::string FormatInteger(std::int64_t value, int width, char fill, int base);
std::string FormatCardinal(std::uint64_t value, int width, char fill, int base);

// value rounded half-up at decimals places, with a point when decimals > 0. A width too small
// for the integer part gives width asterisks; when only the fraction does not fit, trailing
// decimals are dropped. Infinite or NaN values give asterisks (one when width is 0).
std::string FormatReal(double value, int width, int decimals, char fill, int base);

// Parse the first length bytes of text (0: all of it), upper-cased: leading skip bytes are
// passed over (never the last byte), then an optional sign (not for cardinals), then digits
// valid in base; the first other byte ends the number. ParseReal also reads a fraction
// after '.'. No digits give 0; too many digits wrap around rather than fail.
std::int64_t ParseInteger(std::string_view text, int length, char skip, int base);
std::uint64_t ParseCardinal(std::string_view text, int length, char skip, int base);
double ParseReal(std::string_view text, int length, char skip, int base);

} // namespace yx
