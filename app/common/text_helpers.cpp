/*
 * Byte-level helpers for GBK strings that use 1-based positions. PosFrom and PlainText walk the
 * text one character at a time and treat any byte above 128 as the first of two. The rest
 * (padding, repetition, replacement, list lookup and logic-word stripping) work on plain bytes or
 * values.
 */
#include "app/common/text_helpers.h"

#include "platform/gbk_codec.h"

#include <algorithm>
#include <array>

namespace yx {

namespace {

constexpr unsigned char kGlyphMark = 17;

bool IsLeadByte(char c)
{
    // Byte 128 itself counts as a single-byte character here.
    return static_cast<unsigned char>(c) > 128;
}

} // namespace

int PosFrom(std::string_view sub, std::string_view s, int from)
{
    if (sub.empty() || sub.size() > s.size())
        return 0;
    const std::size_t last = s.size() - sub.size(); // last 0-based start that still fits
    // A from of 1 or less starts at the beginning; the result is 1-based, so "B" in "AB" gives 2.
    std::size_t i = from > 1 ? static_cast<std::size_t>(from - 1) : 0;
    while (i <= last) {
        if (s.compare(i, sub.size(), sub) == 0)
            return static_cast<int>(i + 1);
        // Stepping 2 after a lead byte means no comparison ever starts on a trail byte.
        i += IsLeadByte(s[i]) ? 2 : 1;
    }
    return 0;
}

std::string PlainText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (IsLeadByte(s[i])) {
            // A lead byte at the very end is copied alone instead of reading past the string.
            const std::size_t n = std::min<std::size_t>(2, s.size() - i);
            out.append(s.substr(i, n));
            i += n;
        } else if (c == kGlyphMark) {
            // Drop the group through its closing mark. An unclosed mark is dropped alone so the
            // text after it is not lost.
            const std::size_t close = s.find(static_cast<char>(kGlyphMark), i + 1);
            i = close == std::string_view::npos ? i + 1 : close + 1;
        } else {
            // Bytes 32 to 128 are kept; other control bytes below 32 are dropped one at a time.
            if (c >= 32)
                out.push_back(s[i]);
            ++i;
        }
    }
    return out;
}

std::string RepeatString(int n, std::string_view s)
{
    std::string out;
    if (n <= 0)
        return out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.append(s);
    return out;
}

std::string PadString(std::string_view s, int width, int mode, char fill)
{
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (s.size() >= w)
        return std::string(s.substr(0, w));
    const std::string padding(w - s.size(), fill);
    return mode == 1 ? std::string(s) + padding : padding + std::string(s);
}

std::string ReplaceAt(std::string_view s, std::string_view part, int pos)
{
    // A pos past the end clamps start to s.size(), so part is appended; end is clamped too, so
    // part may run past the end of s: ReplaceAt("abcd", "XY", 4) gives "abcXY".
    const std::size_t start = std::min<std::size_t>(pos > 1 ? static_cast<std::size_t>(pos - 1) : 0, s.size());
    const std::size_t end = std::min(s.size(), start + part.size());
    std::string out(s.substr(0, start));
    out.append(part);
    out.append(s.substr(end));
    return out;
}

int IndexOfInt(const std::vector<std::int32_t> &list, std::int32_t value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string StripLogicPrefix(std::string_view itemText, int logic)
{
    static const std::array<std::string, 4> words = {Gbk("并且"), Gbk("或者"), Gbk("与非"), Gbk("区间")};
    if (logic < 0 || logic >= static_cast<int>(words.size()))
        return std::string(itemText);
    // The cut is the word's GBK byte length (4 for a two-character word) plus 2; an item no longer
    // than that yields an empty string.
    const std::size_t cut = words[static_cast<std::size_t>(logic)].size() + 2;
    return cut >= itemText.size() ? std::string() : std::string(itemText.substr(cut));
}

} // namespace yx
