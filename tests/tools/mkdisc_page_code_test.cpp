// Pages as sources write them, and the keys they become.
#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/display_texts.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::mkdisc;

TEST(MkdiscPageCode, PageTextsBecomeKeys)
{
    struct Case
    {
        const char *text;
        std::int32_t key;
        const char *display;
    };
    // Key = prefix × 2^24 + number. Letters A to Y give 1 to 25, and lower case is accepted. 纪念,
    // 特刊 and 中缝 give 10, 20 and 26, and a 第…页 wrapper is accepted. Lettered pages display with two
    // digits and plain numbers with three, as 7 gives 第007页.
    const Case cases[] = {
        {"A05", (1 << 24) + 5, "第A05页"},        {"a5", (1 << 24) + 5, "第A05页"},
        {"7", 7, "第007页"},                      {"纪念3", (10 << 24) + 3, "第纪念03页"},
        {"特刊03", (20 << 24) + 3, "第特刊03页"}, {"中缝16", (26 << 24) + 16, "第中缝16页"},
        {"Y2", (25 << 24) + 2, "第Y02页"},        {"第B12页", (2 << 24) + 12, "第B12页"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto key = ParsePageText(c.text, error);
        ASSERT_TRUE(key.has_value()) << error;
        EXPECT_EQ(*key, c.key);
        EXPECT_EQ(PageDisplayText(*key), Gbk(c.display));
    }
}

TEST(MkdiscPageCode, BadPagesAreRefused)
{
    // Refused are an empty text, prefixes outside the set, a missing or zero number, trailing or
    // doubled letters, a prefix alone, and 16777216 = 2^24, which overflows the 24-bit number
    // field.
    for (const char *text : {"", "J05", "T3", "Z1", "A", "A0", "5x", "AB5", "16777216", "纪念"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParsePageText(text, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(MkdiscPageCode, IssueTextsMatchTheReader)
{
    EXPECT_EQ(IssueDisplayText(2003, 5), Gbk("2003年第5期"));
    // The running issue number is zero-padded to four digits.
    EXPECT_EQ(RunningIssueDisplayText(12), Gbk("总第0012期"));
    // 2003 × 65536 + 5 = 131268613, so keys sort by year first, then by issue.
    EXPECT_EQ(IssueKey(2003, 5), 2003 * 65536 + 5);
}
