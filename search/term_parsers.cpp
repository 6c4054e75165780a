/*
 * Parses condition-box text into terms. ParseStrTerms splits at operators, walking whole GBK
 * characters so a two-byte character is never split, and the number, author and case helpers then
 * work on each term's text. Number terms are read digit group by digit group with saturating int32
 * arithmetic. Page words are turned into letters before reading, and issue bounds are packed at
 * the end. The list parsers drop terms that yield no bound or match.
 */
#include "search/term_parsers.h"

#include "platform/gbk_codec.h"
#include "search/gbk_chars.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace yx {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Every packed or concatenated value passes through here, so a long digit string ends at the int32
// limits instead of wrapping around.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

// The operator that starts a new term at i, with the number of bytes it takes.
bool TermOperatorAt(std::string_view s, std::size_t i, TLogic &logic, std::size_t &length)
{
    // Each operator is tried in its ASCII form first, then in its two-byte full-width form; the
    // first hit wins.
    static constexpr std::array<std::pair<char, TLogic>, 3> ops = {
        std::pair{'*', llAnd}, std::pair{'+', llOr}, std::pair{'-', llAndNot}};
    for (const auto &[ch, lg] : ops) {
        if (s[i] == ch) {
            logic = lg;
            length = 1;
            return true;
        }
        if (IsFullWidthOf(s, i, ch)) {
            logic = lg;
            length = 2;
            return true;
        }
    }
    return false;
}

// Value of an ASCII or full-width decimal digit at i, or -1.
int DigitAt(std::string_view s, std::size_t i, std::size_t &length)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= '0' && b <= '9') {
        length = 1;
        return b - '0';
    }
    // Full-width digits are found by asking IsFullWidthOf about each of the ten digits in turn.
    for (char d = '0'; d <= '9'; ++d) {
        if (IsFullWidthOf(s, i, d)) {
            length = 2;
            return d - '0';
        }
    }
    return -1;
}

// Letter number (A = 1 … Z = 26) of an ASCII or full-width letter at i, or 0.
int LetterAt(std::string_view s, std::size_t i, std::size_t &length)
{
    auto number = [](unsigned char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 1;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        return 0;
    };
    const auto b = static_cast<unsigned char>(s[i]);
    if (int n = number(b)) {
        length = 1;
        return n;
    }
    // A full-width letter is a two-byte character whose first byte is kFullWidthRow; its second
    // byte less 0x80 is read as the ASCII letter.
    if (i + 1 < s.size() && b == kFullWidthRow) {
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second >= 0x80) {
            if (int n = number(static_cast<unsigned char>(second - 0x80))) {
                length = 2;
                return n;
            }
        }
    }
    return 0;
}

// Reads a run of digits starting at i (advancing i); false when there is none. Long runs
// saturate instead of overflowing.
bool ReadDigitRun(std::string_view s, std::size_t &i, std::int64_t &value)
{
    bool any = false;
    value = 0;
    std::size_t length = 0;
    while (i < s.size()) {
        const int d = DigitAt(s, i, length);
        if (d < 0)
            break;
        // Capping at kInt32Max + 1 keeps value * 10 from overflowing int64 on a run of any length,
        // and Saturate later clamps the result to the int32 maximum.
        value = std::min(value * 10 + d, kInt32Max + 1);
        i += length;
        any = true;
    }
    return any;
}

bool IsRangeSeparator(std::string_view s, std::size_t i) { return s[i] == '~' || IsFullWidthOf(s, i, '~'); }

// Kind 3: the three page-letter words become the capital letter of their place (纪念 J, 特刊 T,
// 中缝 Z); the other places hold letters that stand for themselves.
std::string ReplacePageWords(std::string_view text)
{
    static const std::array<std::pair<std::string, char>, 3> words = {
        std::pair{Gbk("纪念"), 'J'}, std::pair{Gbk("特刊"), 'T'}, std::pair{Gbk("中缝"), 'Z'}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // Unmatched text is copied one whole GBK character at a time, so a match can never start on
    // the trailing byte of a character.
    while (i < text.size()) {
        bool replaced = false;
        for (const auto &[word, letter] : words) {
            if (text.compare(i, word.size(), word) == 0) {
                out += letter;
                i += word.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            const std::size_t n = GbkCharLength(text, i);
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Kind 1: a bare year 1..9999 means the whole year (issue 1 for the low bound, 24 for the high
// one); a larger value is year × 100 + issue. Both become year × 65536 + issue.
std::int32_t PackIssueBound(std::int32_t value, bool high)
{
    // Non-positive bounds pass through unpacked, including -1 for a bound that was not given.
    if (value <= 0)
        return value;
    if (value <= 9999)
        return Saturate(std::int64_t{value} * 65536 + (high ? 24 : 1));
    // Example: 200305 becomes 2003 × 65536 + 5, while a bare 2003 as the high bound becomes 2003 ×
    // 65536 + 24.
    return Saturate(std::int64_t{value / 100} * 65536 + value % 100);
}

TNumSearch ParseNumTerm(const TStrSearch &term, int kind)
{
    // -1 marks a bound that was not given. The pointer bound names the one being filled: low until
    // a separator is met.
    TNumSearch result{term.logic, -1, -1};
    const std::string text = kind == ckPage ? ReplacePageWords(term.text) : term.text;
    std::int32_t *bound = &result.low;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        std::int64_t value = 0;
        // Digit groups split by other characters are concatenated two decimal places apart, so
        // "2003.5" gives 2003 × 100 + 5 = 200305. A bound still at -1 is reset to 0 first.
        if (DigitAt(text, i, length) >= 0) {
            ReadDigitRun(text, i, value);
            if (*bound < 0)
                *bound = 0;
            *bound = Saturate(std::int64_t{*bound} * 100 + value);
        } else if (const int letter = LetterAt(text, i, length)) {
            i += length;
            // For pages, a letter and the digits after it replace the whole bound, so "A3" gives 1
            // × 2^24 + 3. For other kinds the letter is only skipped.
            if (kind == ckPage) {
                std::int64_t page = 0;
                ReadDigitRun(text, i, page);
                *bound = Saturate((std::int64_t{letter} << 24) + page);
            }
        } else if (IsRangeSeparator(text, i)) {
            // The full-width separator takes two bytes. Every later digit goes into the high
            // bound, so a second separator changes nothing.
            i += text[i] == '~' ? 1 : 2;
            bound = &result.high;
        } else {
            // Any other character is skipped whole.
            i += GbkCharLength(text, i);
        }
    }
    // A single value becomes a range from that value to itself.
    if (result.high < 0)
        result.high = result.low;
    // Packing runs after high has taken over low, so a bare year gives issues 1 to 24 of that
    // year.
    if (kind == ckIssue) {
        result.low = PackIssueBound(result.low, false);
        result.high = PackIssueBound(result.high, true);
    }
    return result;
}

} // namespace

TStrSearchList ParseStrTerms(std::string_view text)
{
    TStrSearchList terms{{llAnd, {}}};
    std::size_t i = 0;
    while (i < text.size()) {
        TLogic logic = llAnd;
        std::size_t length = 0;
        if (TermOperatorAt(text, i, logic, length)) {
            terms.push_back({logic, {}});
        } else {
            // Non-operator bytes go to the latest term a whole GBK character at a time, so a
            // trailing byte that equals an operator character is never taken as one.
            length = GbkCharLength(text, i);
            terms.back().text.append(text.substr(i, length));
        }
        i += length;
    }
    return terms;
}

TNumSearchList ParseNumTerms(std::string_view text, int kind)
{
    TNumSearchList result;
    for (const TStrSearch &term : ParseStrTerms(text)) {
        TNumSearch parsed = ParseNumTerm(term, kind);
        // Only a term with neither bound given is dropped, such as one holding letters alone when
        // the kind is not pages.
        if (parsed.low >= 0 || parsed.high >= 0)
            result.push_back(parsed);
    }
    return result;
}

TListSearchList ParseListTerms(std::string_view text, const std::vector<std::string> &values)
{
    TListSearchList result;
    for (TStrSearch &term : ParseStrTerms(text)) {
        TListSearch parsed{term.logic, std::move(term.text), {}};
        // Values are scanned in index order, so the indices come out ascending and without
        // duplicates.
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (ContainsBytes(values[j], parsed.text))
                parsed.indices.push_back(static_cast<std::int32_t>(j));
        }
        if (!parsed.indices.empty())
            result.push_back(std::move(parsed));
    }
    return result;
}

std::string UpperCaseAscii(std::string_view text)
{
    std::string out(text);
    // Stepping by GbkCharLength means only lead bytes are tested, so the trailing byte of a
    // two-byte character is never changed, even when it falls in 'a'..'z'.
    for (std::size_t i = 0; i < out.size(); i += GbkCharLength(out, i)) {
        if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

} // namespace yx
