#pragma once
// Text helpers over GBK byte strings. Positions are 1-based byte positions; a byte above 128
// starts a double-byte character, which these helpers never split when they step through text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yx {

// First position >= from (1-based) where sub starts in s, or 0. Steps a whole character at a
// time, so a match is never reported on the second byte of a double-byte character.
int PosFrom(std::string_view sub, std::string_view s, int from);

// s without in-line codes: bytes below 32 are dropped, and a custom-glyph group
// (byte 17, glyph number, byte 17) is dropped whole.
std::string PlainText(std::string_view s);

// s repeated n times; empty for n <= 0.
std::string RepeatString(int n, std::string_view s);

// s filled with fill up to width (mode 1: on the right; any other mode: on the left),
// or the first width bytes of s when it is not shorter than width.
std::string PadString(std::string_view s, int width, int mode, char fill);

// s with the bytes from pos (1-based), as many as part has, replaced by part. A pos past the
// end appends part; a pos before the start counts as 1.
std::string ReplaceAt(std::string_view s, std::string_view part, int pos);

// Index of the first entry equal to value, or -1.
int IndexOfInt(const std::vector<std::int32_t> &list, std::int32_t value);

// Text of one condition-list item without its leading logic word and the two bytes after it;
// logic is the item's logic value 0..3 ("并且", "或者", "与非", "区间"). Other values strip nothing.
std::string StripLogicPrefix(std::string_view itemText, int logic);

} // namespace yx
