// Splitting condition texts into terms: operators, number ranges, page letters, issue packing
// and author lists.
#include "platform/gbk_codec.h"
#include "search/term_parsers.h"

#include <gtest/gtest.h>

using namespace yx;

namespace {

// One expected string term: its logic and its text in UTF-8, which is converted to GBK before
// comparing.
struct StrTerm {
    TLogic logic;
    const char *text; // UTF-8
};

void ExpectStrTerms(const TStrSearchList &actual, std::vector<StrTerm> expected)
{
    // The count is asserted first so that the loop below never indexes past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].logic, expected[i].logic);
        EXPECT_EQ(actual[i].text, Gbk(expected[i].text));
    }
}

// Packs the year into the bits above 16 and the issue below them, so Issue(2003, 5) = 2003 * 65536
// + 5 = 131268613.
constexpr std::int32_t Issue(int year, int issue) { return year * 65536 + issue; }
// Puts the letter code in the top byte, so Page(1, 5) = 16777216 + 5 = 16777221.
constexpr std::int32_t Page(int letter, int page) { return (letter << 24) + page; }

} // namespace

TEST(ParseStrTerms, OperatorsSplitTextIntoTerms)
{
    struct Case {
        const char *input;
        std::vector<StrTerm> terms;
    };
    // "+" makes the next term llOr, "*" makes it llAnd and "-" makes it llAndNot. The first term
    // is always llAnd, even when it is empty. Two operators in a row, or an operator at the end,
    // produce an empty term. The full-width forms act the same as the ASCII ones.
    const Case cases[] = {
        {"", {{llAnd, ""}}},
        {"明月", {{llAnd, "明月"}}},
        {"明月+清风*山-水", {{llAnd, "明月"}, {llOr, "清风"}, {llAnd, "山"}, {llAndNot, "水"}}},
        {"-水", {{llAnd, ""}, {llAndNot, "水"}}},
        {"A++B", {{llAnd, "A"}, {llOr, ""}, {llOr, "B"}}},
        {"明月＋清风＊山－水", {{llAnd, "明月"}, {llOr, "清风"}, {llAnd, "山"}, {llAndNot, "水"}}},
        {"a b　c", {{llAnd, "a b　c"}}},          // spaces are ordinary characters
        {"Ａ１￣＃", {{llAnd, "Ａ１￣＃"}}},       // other row-A3 characters stay
        {"B+", {{llAnd, "B"}, {llOr, ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        ExpectStrTerms(ParseStrTerms(Gbk(c.input)), c.terms);
    }
}

// Operators are recognised only at character starts, so a trail byte equal to "+" does not split
// the text.
TEST(ParseStrTerms, TrailByteThatLooksLikeAnOperatorIsPartOfItsCharacter)
{
    // 0x81 0x2B is one two-byte character whose second byte is "+".
    const std::string text = std::string("\x81\x2B", 2) + "x";
    const TStrSearchList terms = ParseStrTerms(text);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].text, text);
    // A lone lead byte at the end is kept as one byte.
    EXPECT_EQ(ParseStrTerms("ab\xC9").at(0).text, "ab\xC9");
}

TEST(ParseNumTerms, BoundsAndPacking)
{
    struct Case {
        const char *input;
        int kind;
        std::vector<TNumSearch> terms;
    };
    // "~" divides the low bound from the high one. A missing low bound gives -1, and a missing
    // high bound copies the low one. A bare year expands to issues 1 through 24. Page letters go
    // to the top byte: A is 1, 纪念 is 10, 特刊 and T are 20, and 中缝 is 26.
    const Case cases[] = {
        {"12", ckRunningIssue, {{llAnd, 12, 12}}},
        {"12~15", ckRunningIssue, {{llAnd, 12, 15}}},
        {"１２３", ckRunningIssue, {{llAnd, 123, 123}}},       // full-width digits
        {"1２3", ckRunningIssue, {{llAnd, 123, 123}}},         // mixed in one run
        {"12￣15", ckRunningIssue, {{llAnd, 12, 15}}},         // 0xA3 0xFE
        {"~15", ckRunningIssue, {{llAnd, -1, 15}}},
        {"12~", ckRunningIssue, {{llAnd, 12, 12}}},
        {"1.5", ckRunningIssue, {{llAnd, 105, 105}}},          // runs accumulate × 100
        {"abc", ckRunningIssue, {}},                            // no number: dropped
        {"1+x+3-4", ckRunningIssue, {{llAnd, 1, 1}, {llOr, 3, 3}, {llAndNot, 4, 4}}},
        {"-5", ckRunningIssue, {{llAndNot, 5, 5}}},             // the empty first term is dropped
        {"2003", ckIssue, {{llAnd, Issue(2003, 1), Issue(2003, 24)}}},
        {"2003~2004", ckIssue, {{llAnd, Issue(2003, 1), Issue(2004, 24)}}},
        {"2003.5", ckIssue, {{llAnd, Issue(2003, 5), Issue(2003, 5)}}},
        {"2003年5期", ckIssue, {{llAnd, Issue(2003, 5), Issue(2003, 5)}}},
        {"2003.5~2003.12", ckIssue, {{llAnd, Issue(2003, 5), Issue(2003, 12)}}},
        {"0", ckIssue, {{llAnd, 0, 0}}},
        {"7", ckPage, {{llAnd, 7, 7}}},
        {"A5", ckPage, {{llAnd, Page(1, 5), Page(1, 5)}}},
        {"a05~a10", ckPage, {{llAnd, Page(1, 5), Page(1, 10)}}},
        {"Ｂ３", ckPage, {{llAnd, Page(2, 3), Page(2, 3)}}},    // full-width letter and digit
        {"纪念3", ckPage, {{llAnd, Page(10, 3), Page(10, 3)}}},
        {"特刊3", ckPage, {{llAnd, Page(20, 3), Page(20, 3)}}},
        {"中缝16", ckPage, {{llAnd, Page(26, 16), Page(26, 16)}}},
        {"T3", ckPage, {{llAnd, Page(20, 3), Page(20, 3)}}},
        {"C", ckPage, {{llAnd, Page(3, 0), Page(3, 0)}}},
        {"A5", ckRunningIssue, {{llAnd, 5, 5}}},                // letters are skipped outside pages
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const TNumSearchList terms = ParseNumTerms(Gbk(c.input), c.kind);
        ASSERT_EQ(terms.size(), c.terms.size());
        for (std::size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].logic, c.terms[i].logic);
            EXPECT_EQ(terms[i].low, c.terms[i].low);
            EXPECT_EQ(terms[i].high, c.terms[i].high);
        }
    }
}

// Accumulation stops at 2147483647 instead of wrapping. For an issue, the test checks only that
// the packed value stays positive.
TEST(ParseNumTerms, HugeNumbersSaturateInsteadOfOverflowing)
{
    const TNumSearchList terms = ParseNumTerms("99999999999999999999999999", ckRunningIssue);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].low, 2147483647);
    const TNumSearchList issues = ParseNumTerms("9999999999", ckIssue);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_GT(issues[0].low, 0);
}

// A term selects the indices of every value that contains it as a substring, so "白" matches 李白 (0)
// and 白居易 (3). A term that matches nothing is dropped. In "王维+杜甫" the dropped first term leaves 杜甫
// with its llOr.
TEST(ParseListTerms, IndicesOfValuesContainingTheTerm)
{
    const std::vector<std::string> authors = {Gbk("李白"), Gbk("杜甫"), Gbk("李商隐"), Gbk("白居易")};
    struct Case {
        const char *input;
        std::vector<std::pair<TLogic, std::vector<std::int32_t>>> terms;
    };
    const Case cases[] = {
        {"李", {{llAnd, {0, 2}}}},
        {"白", {{llAnd, {0, 3}}}},
        {"李白+王维", {{llAnd, {0}}}},        // the second name occurs nowhere: dropped
        {"王维+杜甫", {{llOr, {1}}}},
        {"-杜甫", {{llAndNot, {1}}}},         // an empty term matches no value
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const TListSearchList terms = ParseListTerms(Gbk(c.input), authors);
        ASSERT_EQ(terms.size(), c.terms.size());
        for (std::size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].logic, c.terms[i].first);
            EXPECT_EQ(terms[i].indices, c.terms[i].second);
        }
    }
}

// Only single ASCII bytes are upper-cased. The "a" after lead byte 0x81 is skipped as a trail
// byte.
TEST(UpperCaseAscii, LeavesTwoByteCharactersAlone)
{
    // 0x81 0x61: a two-byte character whose trail byte is "a".
    EXPECT_EQ(UpperCaseAscii(std::string("ab\x81\x61z", 5)), std::string("AB\x81\x61Z", 5));
}

TEST(ParseNumTerms, TwoByteTildeIsTheRowA3Form)
{
    // The test tables write that character as U+FFE3, which GBK stores as 0xA3 0xFE.
    EXPECT_EQ(Gbk("￣"), std::string("\xA3\xFE"));
    // The tilde's lead byte 0xA3 and trail byte 0xFE together separate 3 from 9, giving the range
    // 3 to 9.
    const TNumSearchList terms = ParseNumTerms("3\xA3\xFE" "9", ckRunningIssue);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].high, 9);
}
