// Condition kinds, logic names and the condition list's ownership of its terms.
#include "platform/gbk_codec.h"
#include "search/search_list.h"

#include <gtest/gtest.h>

using namespace yx;

// Each case pairs a kind with its GBK display name, compared as UTF-8, and the variant index that
// EmptyTermsFor must return for it. The title kind gives index 0 (string terms) and the issue kind
// gives index 1 (number terms).
TEST(SearchList, KindNamesAndTermTypes)
{
    struct Case { int kind; const char *name; std::size_t termType; };
    const Case cases[] = {
        {0, "正文", 0}, {1, "期号", 1}, {2, "总期号", 1}, {3, "页号", 1}, {4, "栏目", 2},
        {5, "引题", 0}, {6, "标题", 0}, {7, "副标题", 0}, {8, "作者", 3}, {9, "其它", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Utf8FromGbk(ConditionKindName(c.kind)), c.name);
        EXPECT_EQ(EmptyTermsFor(c.kind).index(), c.termType);
    }
    // Kind 10 is past the table, so it gets an empty name rather than an error.
    EXPECT_TRUE(ConditionKindName(10).empty());
    EXPECT_EQ(Utf8FromGbk(LogicName(llAndNot)), "与非");
    EXPECT_TRUE(LogicName(4).empty());
}

TEST(SearchList, AppendKeepsKindTermTypeAndRemoveLast)
{
    TSearchList list;
    EXPECT_TRUE(list.empty());
    list.Append(llAnd, ckTitle, TStrSearchList{{llAnd, "abc"}});
    // The number kind gets an empty number list in place of the string terms, while its own logic
    // is kept.
    list.Append(llOr, ckIssue, TStrSearchList{{llAnd, "wrong type"}}); // replaced by an empty number list
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<TStrSearchList>(list[0].terms)[0].text, "abc");
    EXPECT_TRUE(std::get<TNumSearchList>(list[1].terms).empty());
    EXPECT_EQ(list[1].logic, llOr);
    list.RemoveLast();
    list.RemoveLast();
    // This third call runs on an empty list, and the test expects it to leave the list empty.
    list.RemoveLast();
    EXPECT_TRUE(list.empty());
}
