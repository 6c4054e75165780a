// Numbered result sets under the result tree, their descriptions, the scope list and lookup.
#include "platform/gbk_codec.h"
#include "search/query_model.h"
#include "search/query_text.h"
#include "search/result_sets.h"
#include "search/search_messages.h"

#include <gtest/gtest.h>

using namespace yx;

namespace {

struct ResultTreeFixture {
    TDataTree root = NewTreeNode();
    TResultSets results{*root};
    ResultTreeFixture()
    {
        root->kind = tkRoot;
        root->caption = Gbk("检索结果");
    }
};

TArticleVector HitsOf(std::size_t n, std::vector<int> articles)
{
    TArticleVector v(n, 0);
    for (int a : articles)
        v[static_cast<std::size_t>(a)] = 1;
    return v;
}

} // namespace

TEST(ResultSets, NumberingCaptionsDescriptionsAndScopeEntries)
{
    ResultTreeFixture f;
    TSearchList conditions;
    conditions.Append(llAnd, ckTitle, TStrSearchList{{llAnd, "A"}});
    const std::string query = QueryText(conditions);

    TDataTreeNode *first = f.results.AddSearchResult(HitsOf(10, {7, 2, 9}), std::move(conditions));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption, Gbk("第1次"));
    EXPECT_EQ(first->text, "w" + Gbk("第1次检索") + "w" + query);
    EXPECT_EQ(first->kind, tkLeaf);
    EXPECT_EQ(first->parent, f.root.get());
    EXPECT_EQ(first->list1, (IntegerArray{2, 7, 9}));
    EXPECT_EQ(first->count1, 3);
    EXPECT_TRUE(first->list2.empty());
    ASSERT_EQ(first->searchList.size(), 1u); // the node owns the conditions now
    EXPECT_EQ(f.results.ScopeEntries(), std::vector<std::string>{Gbk("第1次检索结果")});

    // Nothing found: no node, no scope entry; the caller shows the message.
    EXPECT_EQ(f.results.AddSearchResult(HitsOf(10, {}), {}), nullptr);
    EXPECT_EQ(Utf8FromGbk(NothingFoundMessage()), "没有符合检索条件的文章！");

    // Two all-articles sets in a row get consecutive numbers.
    TDataTreeNode *all2 = f.results.AddAllArticles(4, 3);
    TDataTreeNode *all3 = f.results.AddAllArticles(4, 0);
    EXPECT_EQ(all2->caption, Gbk("第2次"));
    EXPECT_EQ(all3->caption, Gbk("第3次"));
    EXPECT_EQ(all2->text, "w" + Gbk("第2次检索") + "w" + Gbk("所有文章"));
    EXPECT_EQ(all2->list1, (IntegerArray{0, 1, 2, 3}));
    EXPECT_EQ(all2->list2, (IntegerArray{0, 1, 2}));
    EXPECT_EQ(all2->count2, 3);
    EXPECT_TRUE(all3->list2.empty());
    EXPECT_TRUE(all3->searchList.empty());
    EXPECT_EQ(f.results.ScopeEntries(),
              (std::vector<std::string>{Gbk("第3次检索结果"), Gbk("第2次检索结果"), Gbk("第1次检索结果")}));
    // Children in order of creation.
    EXPECT_EQ(f.root->firstChild.get(), first);
    EXPECT_EQ(first->nextSibling.get(), all2);
    EXPECT_EQ(all3->prevSibling, all2);
}

TEST(ResultSets, ScopeLookupAfterThreeSets)
{
    ResultTreeFixture f;
    TDataTreeNode *one = f.results.AddSearchResult(HitsOf(6, {1, 2}), {});
    TDataTreeNode *two = f.results.AddSearchResult(HitsOf(6, {3}), {});
    TDataTreeNode *three = f.results.AddAllArticles(6, 0);
    // The bottom entry is the first set.
    EXPECT_EQ(f.results.ScopeNode(2), one);
    EXPECT_EQ(f.results.ScopeNode(1), two);
    EXPECT_EQ(f.results.ScopeNode(0), three);
    EXPECT_EQ(f.results.ScopeNode(3), nullptr);

    TArticleVector hits(6, 0);
    TResultSets::MarkScope(*f.results.ScopeNode(2), hits);
    EXPECT_EQ(hits, HitsOf(6, {1, 2}));
    // Article numbers outside the vector are ignored.
    TArticleVector small(2, 0);
    TResultSets::MarkScope(*three, small);
    EXPECT_EQ(small, (TArticleVector{1, 1}));
}
