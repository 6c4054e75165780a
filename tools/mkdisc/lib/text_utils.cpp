/*
 * Small text helpers used by the source readers: trimming, splitting into pieces, words or lists,
 * and strict parsing of numbers, whole numbers, byte sizes and "key: value" lines. Each parser
 * returns an empty optional rather than throwing on bad input.
 */
#include "tools/mkdisc/lib/text_utils.h"

#include <cstdlib>

namespace yx::mkdisc {

// Only spaces and tabs are removed; other whitespace such as newlines stays.
std::string Trim(std::string_view s)
{
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return std::string(s.substr(a, b - a));
}

// Keeps empty pieces: "a,,b" gives "a", "", "b", and an empty input gives one empty string.
std::vector<std::string> SplitAt(std::string_view s, char separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find(separator, start);
        if (end == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
}

// Runs of spaces and tabs count as one break, and no empty words are returned.
std::vector<std::string> SplitWords(std::string_view s)
{
    std::vector<std::string> out;
    std::string word;
    for (const char c : s) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

// Separates at ASCII commas, semicolons, spaces and tabs and at the three-byte UTF-8 forms of the
// full-width comma, enumeration comma and semicolon. Items are trimmed and empty ones dropped, so
// "a，b, ,c" gives a, b, c.
std::vector<std::string> SplitList(std::string_view s)
{
    std::vector<std::string> out;
    std::string item;
    const auto flush = [&] {
        std::string t = Trim(item);
        if (!t.empty())
            out.push_back(std::move(t));
        item.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == ',' || s[i] == ';' || s[i] == ' ' || s[i] == '\t') {
            flush();
            ++i;
        } else if (s.substr(i, 3) == "，" || s.substr(i, 3) == "、" || s.substr(i, 3) == "；") {
            flush();
            i += 3;
        } else {
            item += s[i++];
        }
    }
    flush();
    return out;
}

// Accepts an optional sign, digits and at most one point, with at least one digit, so "1." and
// ".5" pass while "1e3", "." and "1.2.3" fail. strtod is called only on text already checked.
std::optional<double> ParseNumber(std::string_view s)
{
    const std::string t = Trim(s);
    if (t.empty())
        return std::nullopt;
    std::size_t i = 0;
    if (t[i] == '-' || t[i] == '+')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

std::optional<long long> ParseWhole(std::string_view s, long long low, long long high)
{
    const std::string t = Trim(s);
    // Twelve characters bound the value below 10^12, so v * 10 cannot overflow. A leading '+' is
    // not accepted, and "-" alone fails.
    if (t.empty() || t.size() > 12)
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// The key must start with a lower-case letter and continue with lower-case letters, digits or '-',
// directly followed by ':'. "line-height: 2" gives ("line-height", "2"), while "Caption: x" and "a
// b: x" give two empty strings.
std::pair<std::string, std::string> SplitKey(std::string_view line)
{
    std::size_t i = 0;
    if (line.empty() || line[0] < 'a' || line[0] > 'z')
        return {};
    while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= '0' && line[i] <= '9') || line[i] == '-'))
        ++i;
    if (i >= line.size() || line[i] != ':')
        return {};
    return {std::string(line.substr(0, i)), Trim(line.substr(i + 1))};
}

std::optional<long long> ParseByteSize(std::string_view s)
{
    std::string t = Trim(s);
    long long unit = 1;
    if (!t.empty()) {
        // Clearing bit 0x20 upper-cases an ASCII letter, so "4k" and "4K" both give 4 * 1024 =
        // 4096. The count before the suffix must lie from 1 to 2^40.
        const char last = static_cast<char>(t.back() & ~0x20);
        if (last == 'K' || last == 'M' || last == 'G') {
            unit = last == 'K' ? 1024LL : last == 'M' ? 1024LL * 1024 : 1024LL * 1024 * 1024;
            t.pop_back();
        }
    }
    const auto v = ParseWhole(t, 1, 1LL << 40);
    if (!v)
        return std::nullopt;
    return *v * unit;
}

} // namespace yx::mkdisc
