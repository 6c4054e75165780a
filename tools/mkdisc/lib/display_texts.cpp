/*
 * Turns source page texts into page keys and passes issue, running-issue and page texts through to
 * the reader's shared display functions. ParsePageText trims ASCII spaces, drops an optional 第…页
 * wrapper, reads a section prefix (a word from the table or one ASCII letter) and then up to eight
 * decimal digits, and packs the prefix and number into one key. Every rejection returns nullopt
 * and leaves a message in error. The display functions keep no state; they only turn their
 * arguments into the keys the shared functions take.
 */
#include "tools/mkdisc/lib/display_texts.h"

#include "app/common/display_texts.h"
#include "platform/gbk_codec.h"

#include <array>

namespace yx::mkdisc {

namespace {

// Prefix of each page section by its number 1..26; the J and T places hold two words.
const std::array<std::string_view, 27> kPrefixes = {
    "", "A", "B", "C", "D", "E", "F", "G", "H", "I", "纪念", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "特刊", "U", "V", "W", "X", "Y", "中缝",
};

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // An empty prefix always matches, and a text shorter than the prefix compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<std::int32_t> ParsePageText(std::string_view text, std::string &error)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // 第 and 页 are 3 UTF-8 bytes each, so size > 6 requires something between them. substr(3, size
    // - 6) keeps only that middle part.
    if (StartsWith(text, "第") && text.size() > 6 && text.substr(text.size() - 3) == "页")
        text = text.substr(3, text.size() - 6);
    if (text.empty()) {
        error = "empty page";
        return std::nullopt;
    }
    int prefix = 0;
    // Only the multi-byte words are tried here. Single letters, including lower case, are read
    // below.
    for (int h = 1; h < static_cast<int>(kPrefixes.size()); ++h) {
        const std::string_view p = kPrefixes[static_cast<std::size_t>(h)];
        if (p.size() > 1 && StartsWith(text, p)) {
            prefix = h;
            text.remove_prefix(p.size());
            break;
        }
    }
    if (prefix == 0 && !text.empty() && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        // Clearing bit 0x20 upper-cases an ASCII letter, so 'a' and 'A' both give section 1.
        const char letter = static_cast<char>(text[0] & ~0x20);
        // These letters stand for the slots the table fills with 纪念, 特刊 and 中缝, so each must be
        // written as its word.
        if (letter == 'J' || letter == 'T' || letter == 'Z') {
            error = std::string("page letter ") + letter +
                    (letter == 'J' ? " is written 纪念" : letter == 'T' ? " is written 特刊" : " does not exist (中缝 is the last section)");
            return std::nullopt;
        }
        prefix = letter - 'A' + 1;
        text.remove_prefix(1);
    }
    // Eight digits are at most 99,999,999. That fits in long long without overflow, and the range
    // check below rejects anything above kMaxPageNumber.
    if (text.empty() || text.size() > 8) {
        error = "a page is a section letter or word and a number, like A05, 纪念3 or 12";
        return std::nullopt;
    }
    long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            error = "a page is a section letter or word and a number, like A05, 纪念3 or 12";
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > kMaxPageNumber) {
        error = "page number out of range 1.." + std::to_string(kMaxPageNumber);
        return std::nullopt;
    }
    // Key = prefix × 2^24 + number: "A05" gives 16,777,216 + 5 = 16,777,221, and "12" gives 12.
    // The largest prefix, 26, shifted by 24 still fits in int32.
    return static_cast<std::int32_t>((prefix << kPagePrefixShift) + number);
}

std::string PageDisplayText(std::int32_t key)
{
    return PageText(key);
}

std::string IssueDisplayText(int year, int issue)
{
    // The shared function takes the year key: year 2003, issue 5 gives 2003 × 65536 + 5.
    return YearText(IssueKey(year, issue));
}

std::string RunningIssueDisplayText(int running)
{
    return IssueText(running);
}

} // namespace yx::mkdisc
