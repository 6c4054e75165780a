// Condition texts of the picker-driven boxes and the picked lists they stand for.
#include "platform/gbk_codec.h"
#include "search/condition_format.h"

#include <gtest/gtest.h>

using namespace yx;

namespace {

const TValueTable kTable = {"A", "B", "C", Gbk("李白")};

} // namespace

TEST(ParseCondition, WithTable)
{
    struct Case {
        const char *input;
        TLogicList logic;
        IntegerArray values;
    };
    const Case cases[] = {
        {"A+B~C", {llOr, llOr, llArea}, {0, 1, 2}},
        {"A＋B", {llOr, llOr}, {0, 1}},               // full-width plus
        {"A＊B－C￣A", {llOr, llAnd, llAndNot, llArea}, {0, 1, 2, 0}},
        {"A++B", {llOr, llOr}, {0, 1}},
        {"A+*B", {llOr, llOr}, {0, 1}},               // the second operator is lost
        {"+A", {llOr}, {0}},
        {"A+", {llOr}, {0}},
        {"A+X*B", {llOr, llAnd}, {0, 1}},             // X is not in the table
        {"X+A", {llOr}, {0}},
        {"X", {}, {}},
        {"", {}, {}},
        {"李白*C", {llOr, llAnd}, {3, 2}},
        {"A+-", {llOr}, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const TPickedIndices picked = ParseCondition(kTable, Gbk(c.input));
        EXPECT_EQ(picked.logic, c.logic);
        EXPECT_EQ(picked.values, c.values);
    }
}

TEST(ParseCondition, WithoutTable)
{
    const TPickedStrings picked = ParseCondition(Gbk("诗歌+散文－小说"));
    EXPECT_EQ(picked.logic, (TLogicList{llOr, llOr, llAndNot}));
    EXPECT_EQ(picked.values, (std::vector<std::string>{Gbk("诗歌"), Gbk("散文"), Gbk("小说")}));
    EXPECT_TRUE(ParseCondition("").values.empty());
    EXPECT_EQ(ParseCondition("+A").values, std::vector<std::string>{"A"});
}

TEST(ParseCondition, TrailByteEqualToAnOperatorIsNoOperator)
{
    const std::string word("\x81\x2B", 2); // one character whose second byte is "+"
    const TPickedStrings picked = ParseCondition(word + "+B");
    EXPECT_EQ(picked.values, (std::vector<std::string>{word, "B"}));
}

TEST(FormatCondition, RoundTripsAndEdgeCases)
{
    const TLogicList logic = {llOr, llOr, llArea};
    EXPECT_EQ(FormatCondition(kTable, {0, 1, 2}, &logic), "A+B~C");
    const TPickedIndices back = ParseCondition(kTable, "A+B~C");
    EXPECT_EQ(FormatCondition(kTable, back.values, &back.logic), "A+B~C");
    // Without a logic list the values are joined by blanks, as in an article's author text.
    EXPECT_EQ(FormatCondition(kTable, {3, 0}, nullptr), Gbk("李白 A"));
    // An index outside the table gives no text but keeps its operator.
    const TLogicList two = {llOr, llAnd, llAndNot};
    EXPECT_EQ(FormatCondition(kTable, {0, 9, 1}, &two), "A*-B");
    // An empty first value would leave a leading operator: it is removed.
    EXPECT_EQ(FormatCondition(kTable, {-1, 1}, &two), "B");
    EXPECT_EQ(FormatCondition(std::vector<std::string>{"", "x"}, nullptr), "x");
    EXPECT_EQ(FormatCondition(std::vector<std::string>{Gbk("诗歌"), Gbk("散文")}, &two), Gbk("诗歌*散文"));
    EXPECT_EQ(FormatCondition(kTable, {}, nullptr), "");
}
