// Display texts of year keys, running issues and page keys.
#include "app/common/display_texts.h"
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>

using namespace yx;

// Keys below 65536 are a bare year; a larger key is year * 65536 + issue, so 2003 * 65536 + 5 =
// 131268613 shows "2003年第5期", and issue 0 shows only the year.
TEST(DisplayTexts, YearText)
{
    struct Case { std::int32_t key; const char *text; };
    for (const Case c : {Case{2003, "2003年"}, Case{0, "0年"}, Case{65535, "65535年"},
                         Case{2003 * 65536 + 5, "2003年第5期"}, Case{2003 * 65536, "2003年"},
                         Case{1999 * 65536 + 24, "1999年第24期"}}) {
        EXPECT_EQ(YearText(c.key), Gbk(c.text)) << c.key;
    }
}

// The running issue is padded to four digits; wider numbers print in full.
TEST(DisplayTexts, IssueText)
{
    struct Case { std::int32_t issue; const char *text; };
    for (const Case c : {Case{12, "总第0012期"}, Case{0, "总第0000期"}, Case{12345, "总第12345期"}})
        EXPECT_EQ(IssueText(c.issue), Gbk(c.text)) << c.issue;
}

// The top byte of a page key picks a letter or word and the low 24 bits hold the page: plain pages
// pad to three digits, lettered ones to two. Index 27 has no word, so 27 * 16777216 + 1 prints as
// the whole number 452984833.
TEST(DisplayTexts, PageText)
{
    struct Case { std::int32_t key; const char *text; };
    const std::int32_t letter = 1 << 24;
    for (const Case c : {Case{7, "第007页"}, Case{1234, "第1234页"}, Case{26 * letter + 16, "第中缝16页"},
                         Case{1 * letter + 5, "第A05页"}, Case{20 * letter + 3, "第特刊03页"},
                         Case{10 * letter + 100, "第纪念100页"}, Case{25 * letter, "第Y00页"},
                         Case{27 * letter + 1, "第452984833页"}}) {
        EXPECT_EQ(PageText(c.key), Gbk(c.text)) << c.key;
    }
    EXPECT_EQ(PageLetterWord(11), "K");
    EXPECT_EQ(PageLetterWord(0), "");
    EXPECT_EQ(PageLetterWord(27), "");
}
