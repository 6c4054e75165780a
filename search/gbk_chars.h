#pragma once
// Stepping through GBK text one character at a time: a byte of 129 or more starts a two-byte
// character (a lone lead byte at the very end counts as one byte).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yx {

inline bool IsGbkLeadByte(unsigned char b) { return b >= 129; }

inline std::size_t GbkCharLength(std::string_view s, std::size_t i)
{
    return IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Code of the character at i as the dictionary keys it: the byte itself, or lead + 256 × trail.
inline std::uint16_t GbkCharCode(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (GbkCharLength(s, i) == 1)
        return lead;
    return static_cast<std::uint16_t>(lead + 256u * static_cast<unsigned char>(s[i + 1]));
}

// Full-width forms in the GBK row 0xA3 mirror ASCII 0x21..0x7E at second byte ASCII + 0x80.
inline constexpr unsigned char kFullWidthRow = 0xA3;
inline bool IsFullWidthOf(std::string_view s, std::size_t i, char ascii)
{
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == kFullWidthRow
        && static_cast<unsigned char>(s[i + 1]) == static_cast<unsigned char>(ascii) + 0x80;
}

// Byte-wise containment as the value lists use it; an empty needle is never contained.
inline bool ContainsBytes(std::string_view haystack, std::string_view needle)
{
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

} // namespace yx
