// A whole search on a disc written by the test: the form's model over the opened data set, the
// worker thread, numbered result sets with scope, and the hits the reader marks from a result.
#include "platform/gbk_codec.h"
#include "search/query_model.h"
#include "search/result_sets.h"
#include "search/search_sources.h"
#include "search/search_worker.h"
#include "store/article_reader.h"
#include "store/data_set.h"
#include "tests/search/poem_disc.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <future>

using namespace yx;

namespace {

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WritePoemDisc(dir.dir());
        ProcessValues folders;
        folders.dataDir = dir.dir();
        folders.tempDir = dir.dir();
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, folders, messages));
        ASSERT_EQ(set.ArticleCount(), 6);
        results = std::make_unique<TResultSets>(*set.resultTree);
    }

    // One start of the form: the boxes' texts, the scope entry (or none), the worker, the end.
    TDataTreeNode *StartSearch(std::vector<std::pair<TQueryBox, const char *>> boxes, bool includeTitles = true,
                               std::optional<std::size_t> scopeEntry = std::nullopt)
    {
        for (const auto &[box, text] : boxes)
            model.Box(box).text = Gbk(text);
        TSearchStart start = model.Start(ParseSourcesOf(set));
        if (start.kind == TStartKind::AllArticles)
            return results->AddAllArticles(set.ArticleCount(), set.PageImageCount());
        if (start.kind == TStartKind::NothingUsable)
            return nullptr;
        TSearchThread worker(SearchSetupOf(set, includeTitles), scopeEntry.has_value());
        if (scopeEntry)
            TResultSets::MarkScope(*results->ScopeNode(*scopeEntry), worker.Hits());
        worker.SetConditions(std::move(start.conditions));
        std::promise<TSearchOutcome> ended;
        worker.SetEndHandler([&](TSearchOutcome o) { ended.set_value(std::move(o)); });
        worker.Start();
        TSearchOutcome outcome = ended.get_future().get();
        return results->AddSearchResult(outcome.hits, std::move(outcome.conditions));
    }

    test::TempDir dir;
    TDataSet set;
    TQueryModel model;
    std::unique_ptr<TResultSets> results;
};

} // namespace

TEST_F(EndToEnd, SearchesOverTheOpenedDataSet)
{
    struct Case {
        std::vector<std::pair<TQueryBox, const char *>> boxes;
        IntegerArray hits; // empty: no result set
    };
    const Case cases[] = {
        {{{qbFullText, "明月"}}, {0, 2}},
        {{{qbFullText, "山"}}, {1, 3, 5}},
        {{{qbTitle, "山"}}, {3}},
        {{{qbFullText, "王维"}}, {3, 5}},               // the full-text box also finds authors
        {{{qbIssue, "2003"}}, {0, 1, 2}},
        {{{qbIssue, "2004.2"}}, {3, 4}},
        {{{qbIssue, "2003~2004.2"}}, {0, 1, 2, 3, 4}},
        {{{qbRunningIssue, "3~4"}}, {3, 4, 5}},
        {{{qbPage, "3+9"}}, {0, 2, 5}},
        {{{qbAuthor, "杜甫"}}, {1, 4}},
        {{{qbSection, "诗歌"}}, {0, 1, 2, 3}},
        {{{qbSection, "诗歌"}, {qbFullText, "月"}}, {0, 2}},
        {{{qbFullText, "明月-静夜"}}, {2}},
        {{{qbFullText, "月明"}}, {}},
        {{{qbFullText, "江南"}}, {5}},                 // 南 is in no article: only 江 counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hits));
        const TDataTreeNode *node = StartSearch(c.boxes);
        if (c.hits.empty()) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->list1, c.hits);
        }
    }
}

TEST_F(EndToEnd, TitlesWithTheFullTextBoxTickedAndUnticked)
{
    // 秋暝 occurs only in a title.
    EXPECT_EQ(StartSearch({{qbFullText, "秋暝"}}, true)->list1, (IntegerArray{3}));
    EXPECT_EQ(StartSearch({{qbFullText, "秋暝"}}, false), nullptr);
    EXPECT_EQ(StartSearch({{qbTitle, "秋暝"}}, false)->list1, (IntegerArray{3}));
}

TEST_F(EndToEnd, NumberedSetsAndAScopeInsideTheFirstOfThree)
{
    TDataTreeNode *first = StartSearch({{qbIssue, "2004"}});  // 3, 4, 5
    TDataTreeNode *second = StartSearch({});                  // all articles
    TDataTreeNode *third = StartSearch({{qbFullText, "月"}});  // 0, 2, 4
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->caption, Gbk("第1次"));
    EXPECT_EQ(second->caption, Gbk("第2次"));
    EXPECT_EQ(second->text, "w" + Gbk("第2次检索") + "w" + Gbk("所有文章"));
    EXPECT_EQ(third->caption, Gbk("第3次"));
    EXPECT_EQ(results->ScopeEntries().back(), Gbk("第1次检索结果"));

    // The bottom scope entry is the first set: 月 inside {3, 4, 5} gives 4 only.
    TDataTreeNode *inside = StartSearch({{qbFullText, "月"}}, true, results->ScopeEntries().size() - 1);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->list1, IntegerArray{4});
    EXPECT_EQ(inside->caption, Gbk("第4次"));
    EXPECT_EQ(set.resultTree->firstChild.get(), first);
}

TEST_F(EndToEnd, TheReaderMarksTheConditionsOfAResultSet)
{
    const TDataTreeNode *node = StartSearch({{qbTitle, "明月"}, {qbFullText, "明月"}});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->list1, IntegerArray{2});
    TArticle article;
    Messages messages;
    ASSERT_TRUE(ReadArticle(set, 2, node->searchList, {true, true}, article, messages));
    // The title "明月" is marked at its start, two characters long.
    ASSERT_FALSE(article.header.hits[6].empty());
    EXPECT_EQ(article.header.hits[6][0].x, 1);
    EXPECT_EQ(article.header.hits[6][0].y, 4);
}
