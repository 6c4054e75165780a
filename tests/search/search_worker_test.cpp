// The search worker over a small data folder written by the test: value indexes, the section
// catalogue, MAIN.DIC, condition logic, result codes, stopping and the worker thread.
#include "platform/gbk_codec.h"
#include "search/gbk_chars.h"
#include "search/query_model.h"
#include "search/result_sets.h"
#include "search/search_messages.h"
#include "search/search_worker.h"
#include "store/block_coding.h"
#include "store/data_tree.h"
#include "tests/search/tree_nodes.h"
#include "tests/support/dic_writer.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace yx;
using test::AddNode;
using test::ValueRecord;

namespace {

constexpr std::int32_t Issue(int year, int issue) { return year * 65536 + issue; }

// Eight articles: issues of 2003 and 2004, running issues 1..4, pages, authors, sections, texts.
class WorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteValueList("QIHAO.SI", {{Issue(2003, 1), {0, 1}}, {Issue(2003, 5), {2}}, {Issue(2004, 1), {3, 4}},
                                    {Issue(2004, 24), {5}}, {Issue(2005, 2), {6, 7}}});
        WriteValueList("ZQIHAO.SI", {{1, {0, 1}}, {2, {2, 3}}, {3, {4, 5}}, {4, {6, 7}}});
        WriteValueList("BANHAO.SI", {{3, {0, 2}}, {7, {1}}, {(1 << 24) + 5, {3, 4}}, {(10 << 24) + 3, {5, 6, 7}}});
        WriteValueList("ZUOZHE.SI", {{0, {0, 3}}, {1, {1, 2, 7}}, {2, {4}}, {3, {5, 6}}});
        authors = {Gbk("李白"), Gbk("杜甫"), Gbk("李商隐"), Gbk("白居易")};

        root->kind = tkRoot;
        poems = AddNode(*root, "诗歌", tkInner);
        AddNode(*poems, "唐诗(3篇)", tkLeaf, {0, 1, 2});
        AddNode(*poems, "宋诗(1篇)", tkLeaf, {3});
        AddNode(*root, "散文(2篇)", tkLeaf, {4, 5});
        AddNode(*root, "小说(2篇)", tkLeaf, {6, 7});

        const char *titles[] = {"静夜思", "春望", "明月", "山居", "锦瑟", "长恨歌", "江上", "月夜"};
        const char *bodies[] = {"床前明月光", "国破山河在", "海上生明月", "空山新雨后",
                                "此情可待成追忆", "汉皇重色思倾国", "明月松间照", "今夜鄜州月"};
        test::DicWriter dic;
        for (int a = 0; a < 8; ++a) {
            dic.AddText(a, test::kDicTitle, Gbk(titles[a]));
            dic.AddText(a, test::kDicBody, Gbk(bodies[a]));
        }
        dir.write("MAIN.DIC", dic.Bytes());
        setup = {dir.dir(), 8, true, nullptr};
    }

    void WriteValueList(const std::string &name, const std::vector<ValueRecord> &records)
    {
        dir.write(name, CompressBytes(test::EncodeValueList(records)));
    }

    // Hits of the texts given per box, starting from every article.
    std::vector<int> Search(std::vector<std::pair<TQueryBox, const char *>> boxes, std::vector<std::string> *messages = nullptr)
    {
        TQueryModel model;
        for (const auto &[box, text] : boxes)
            model.Box(box).text = Gbk(text);
        const TSearchStart start = model.Start({root.get(), &authors});
        if (start.kind != TStartKind::Search)
            return {-1};
        TArticleVector hits(8, 1);
        TStopFlag stop{false};
        RunSearch(setup, start.conditions, hits, stop, [&](const std::string &m) {
            if (messages)
                messages->push_back(m);
        });
        return Numbers(hits);
    }

    static std::vector<int> Numbers(const TArticleVector &hits)
    {
        std::vector<int> out;
        for (std::size_t a = 0; a < hits.size(); ++a)
            if (hits[a])
                out.push_back(static_cast<int>(a));
        return out;
    }

    test::TempDir dir;
    std::vector<std::string> authors;
    TDataTree root = NewTreeNode();
    TDataTreeNode *poems = nullptr;
    TSearchSetup setup;
};

} // namespace

TEST_F(WorkerTest, ConditionsOfEveryKind)
{
    struct Case {
        std::vector<std::pair<TQueryBox, const char *>> boxes;
        std::vector<int> hits;
    };
    const Case cases[] = {
        {{{qbIssue, "2003"}}, {0, 1, 2}},
        {{{qbIssue, "2003.5"}}, {2}},
        {{{qbIssue, "2003~2004"}}, {0, 1, 2, 3, 4, 5}},
        {{{qbIssue, "2004.1"}}, {3, 4}},
        {{{qbIssue, "2006"}}, {}},                       // low bound above every value
        {{{qbIssue, "2003+2005"}}, {0, 1, 2, 6, 7}},
        {{{qbIssue, "2003~2005-2004"}}, {0, 1, 2, 6, 7}},
        {{{qbRunningIssue, "2~3"}}, {2, 3, 4, 5}},
        {{{qbRunningIssue, "9"}}, {}},
        {{{qbPage, "3"}}, {0, 2}},
        {{{qbPage, "A5"}}, {3, 4}},
        {{{qbPage, "纪念3"}}, {5, 6, 7}},
        {{{qbPage, "1~A9"}}, {0, 1, 2, 3, 4}},
        {{{qbAuthor, "李"}}, {0, 3, 4}},                  // 李白 and 李商隐
        {{{qbAuthor, "李白+王维"}}, {0, 3}},               // 王维 is no author: that term is dropped
        {{{qbAuthor, "白"}}, {0, 3, 5, 6}},
        {{{qbAuthor, "白-李"}}, {5, 6}},
        {{{qbSection, "诗歌"}}, {0, 1, 2, 3}},            // a group node covers its descendants
        {{{qbSection, "唐"}}, {0, 1, 2}},
        {{{qbSection, "散文+小说"}}, {4, 5, 6, 7}},
        {{{qbFullText, "明月"}}, {0, 2, 6}},
        {{{qbTitle, "明月"}}, {2}},
        {{{qbFullText, "-明月"}}, {}},
        {{{qbIssue, "2003"}, {qbFullText, "明月"}}, {0, 2}},   // conditions are joined by AND
        {{{qbAuthor, "杜甫"}, {qbSection, "诗歌"}, {qbFullText, "山"}}, {1}},
        {{{qbIssue, "abc"}, {qbFullText, "明月"}}, {0, 2, 6}}, // the dropped condition has no part
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hits));
        EXPECT_EQ(Search(c.boxes), c.hits);
    }
}

TEST_F(WorkerTest, ConditionLogicBetweenConditions)
{
    TSearchList list;
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 1, 1}});
    list.Append(llOr, ckRunningIssue, TNumSearchList{{llAnd, 4, 4}});
    list.Append(llAndNot, ckAuthor, TListSearchList{{llAnd, "", {1}}});
    TArticleVector hits(8, 1);
    TStopFlag stop{false};
    EXPECT_FALSE(RunSearch(setup, list, hits, stop, {}));
    EXPECT_EQ(Numbers(hits), (std::vector<int>{0, 6}));
}

TEST_F(WorkerTest, MissingFilesLeaveTheConditionWithoutEffect)
{
    std::filesystem::remove(dir.file("ZQIHAO.SI"));
    dir.write("BANHAO.SI", std::string("not zlib"));
    EXPECT_EQ(Search({{qbRunningIssue, "1"}, {qbIssue, "2003"}}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Search({{qbPage, "3"}}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::filesystem::remove(dir.file("MAIN.DIC"));
    std::vector<std::string> messages;
    EXPECT_EQ(Search({{qbIssue, "2003"}, {qbFullText, "明月"}}, &messages), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(messages, std::vector<std::string>{DictionaryMissingMessage()});
    EXPECT_EQ(Utf8FromGbk(DictionaryMissingMessage()), "重要文件打开错误，无法继续全文检索");

    // A damaged dictionary gives no message, and no effect either.
    dir.write("MAIN.DIC", std::string("\xFF\xFF\0\0", 4));
    messages.clear();
    EXPECT_EQ(Search({{qbIssue, "2003"}, {qbFullText, "明月"}}, &messages), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorkerTest, DamageFoundAfterSomeMarksLeavesTheHitsAsTheyWere)
{
    // The postings of 月 are sound for articles 2 and 6, then name an article past the data
    // set: the condition has no effect, and the marks made before the damage must not stay.
    const std::string moon = Gbk("月");
    test::DicWriter dic;
    dic.AddText(2, test::kDicBody, moon);
    dic.AddText(6, test::kDicBody, moon);
    dic.AddPosition(GbkCharCode(moon, 0), 99, std::uint32_t{static_cast<unsigned char>(test::kDicBody)} << 24);
    dir.write("MAIN.DIC", dic.Bytes());
    EXPECT_EQ(Search({{qbFullText, "月"}}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Search({{qbIssue, "2003"}, {qbFullText, "月"}}), (std::vector<int>{0, 1, 2}));
}

TEST_F(WorkerTest, TruncatedValueIndexKeepsItsWholeRecords)
{
    std::vector<std::uint8_t> bytes = test::EncodeValueList({{1, {0, 1}}, {2, {2, 3}}, {3, {4, 99, -5}}});
    bytes.resize(bytes.size() - 2); // the last record's articles run short
    dir.write("ZQIHAO.SI", CompressBytes(bytes));
    EXPECT_EQ(Search({{qbRunningIssue, "1~3"}}), (std::vector<int>{0, 1, 2, 3}));
    // Article numbers outside the data set are ignored.
    WriteValueList("ZQIHAO.SI", {{3, {4, 99, -5}}});
    EXPECT_EQ(Search({{qbRunningIssue, "3"}}), (std::vector<int>{4}));
}

TEST_F(WorkerTest, ResultCodes)
{
    TArticleVector none(8, 0), some(8, 0);
    some[3] = 1;
    EXPECT_EQ(SearchResultCode(none, false), kSearchFoundNothing);
    EXPECT_EQ(SearchResultCode(none, true), kSearchFoundOrStopped);
    EXPECT_EQ(SearchResultCode(some, false), kSearchFoundOrStopped);
}

TEST_F(WorkerTest, AStopBeforeTheFirstConditionKeepsTheStartingSet)
{
    TSearchList list;
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 4, 4}});
    TArticleVector hits = {0, 1, 1, 0, 0, 0, 0, 1};
    TStopFlag stop{true};
    EXPECT_TRUE(RunSearch(setup, list, hits, stop, {}));
    EXPECT_EQ(hits, (TArticleVector{0, 1, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(SearchResultCode(hits, true), kSearchFoundOrStopped);
}

TEST_F(WorkerTest, ThreadSearchesInsideAnEarlierResult)
{
    TDataTree resultRoot = NewTreeNode();
    resultRoot->kind = tkRoot;
    TResultSets results(*resultRoot);
    results.AddAllArticles(8, 0);
    IntegerArray scope = {1, 2, 6, 7};
    TArticleVector first(8, 0);
    for (int a : scope)
        first[static_cast<std::size_t>(a)] = 1;
    ASSERT_NE(results.AddSearchResult(first, {}), nullptr);

    TSearchThread worker(setup, true);
    TResultSets::MarkScope(*results.ScopeNode(0), worker.Hits());
    TQueryModel model;
    model.Box(qbFullText).text = Gbk("明月+山");
    worker.SetConditions(model.Start({root.get(), &authors}).conditions);
    std::mutex mutex;
    std::condition_variable done;
    std::optional<TSearchOutcome> outcome;
    worker.SetEndHandler([&](TSearchOutcome o) {
        std::lock_guard lock(mutex);
        outcome = std::move(o);
        done.notify_one();
    });
    worker.Start();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return outcome.has_value(); });
    lock.unlock();
    worker.Wait();
    EXPECT_EQ(outcome->resultCode, kSearchFoundOrStopped);
    EXPECT_FALSE(outcome->stopped);
    EXPECT_EQ(Numbers(outcome->hits), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(outcome->conditions.size(), 1u);
}

TEST_F(WorkerTest, StartingAndStoppingRepeatedly)
{
    // Many searches, each stopped at an arbitrary moment (or not at all): every one ends once,
    // and a stopped one reports a subset of the full result.
    TQueryModel model;
    model.Box(qbFullText).text = Gbk("明月+山+月");
    const TSearchList conditions = model.Start({root.get(), &authors}).conditions;
    TArticleVector full(8, 1);
    TStopFlag never{false};
    RunSearch(setup, conditions, full, never, {});
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> ends{0};
        TSearchOutcome last;
        {
            TSearchThread worker(setup, false);
            TSearchList copy;
            for (const TSearchCondition &c : conditions)
                copy.Append(c.logic, c.kind, c.terms);
            worker.SetConditions(std::move(copy));
            worker.SetEndHandler([&](TSearchOutcome o) {
                last = std::move(o);
                ends.fetch_add(1);
            });
            worker.Start();
            if (round % 2 == 0)
                worker.Terminate();
        } // the destructor stops and waits
        ASSERT_EQ(ends.load(), 1);
        ASSERT_EQ(last.hits.size(), 8u);
        for (std::size_t a = 0; a < 8; ++a)
            ASSERT_LE(last.hits[a], last.stopped ? 1 : full[a]);
        if (!last.stopped) {
            ASSERT_EQ(last.hits, full);
        }
        // Whatever it found becomes a result set, stopped or not.
        ASSERT_EQ(last.resultCode, kSearchFoundOrStopped);
        TDataTree resultRoot = NewTreeNode();
        TResultSets results(*resultRoot);
        const bool any = std::find(last.hits.begin(), last.hits.end(), 1) != last.hits.end();
        ASSERT_EQ(results.AddSearchResult(last.hits, std::move(last.conditions)) != nullptr, any);
    }
    // A worker that is never started ends nothing and is destroyed cleanly.
    TSearchThread idle(setup, false);
}

TEST_F(WorkerTest, AStopDuringAConditionSkipsTheLaterOnes)
{
    // The missing-dictionary message is raised on the searching thread in the middle of the run;
    // stopping there leaves the first condition's result and skips the third.
    std::filesystem::remove(dir.file("MAIN.DIC"));
    TSearchList list;
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 1, 2}});
    list.Append(llAnd, ckBody, TStrSearchList{{llAnd, "x"}});
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 2, 2}});
    TArticleVector hits(8, 1);
    TStopFlag stop{false};
    EXPECT_TRUE(RunSearch(setup, list, hits, stop, [&](const std::string &) { stop = true; }));
    EXPECT_EQ(Numbers(hits), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(WorkerTest, FileCacheServesUnchangedFilesAndNoticesChanges)
{
    auto cache = std::make_shared<TSearchFileCache>();
    const std::string qihao = dir.file("QIHAO.SI");
    const auto first = cache->ValueList(qihao);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->ValueList(qihao), first); // the same bytes, not loaded again
    EXPECT_GT(cache->HeldBytes(), 0u);

    std::shared_ptr<const TDictionary> d1, d2;
    ASSERT_EQ(cache->Dictionary(dir.file("MAIN.DIC"), d1), TDictionary::TOpen::Ok);
    ASSERT_EQ(cache->Dictionary(dir.file("MAIN.DIC"), d2), TDictionary::TOpen::Ok);
    EXPECT_EQ(d1, d2);

    // A replaced file is read anew (a new inode, whatever its time stamp).
    const std::string temp = dir.file("QIHAO.NEW");
    dir.write("QIHAO.NEW", CompressBytes(test::EncodeValueList({{Issue(2003, 1), {7}}})));
    std::filesystem::rename(temp, qihao);
    const auto second = cache->ValueList(qihao);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // Searches through the cache behave as without it: a removed file has no effect, and a
    // removed dictionary is reported each time.
    setup.files = cache;
    EXPECT_EQ(Search({{qbIssue, "2003.1"}}), std::vector<int>{7});
    std::filesystem::remove(qihao);
    EXPECT_EQ(cache->ValueList(qihao), nullptr);
    EXPECT_EQ(Search({{qbIssue, "2003.1"}}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Search({{qbFullText, "明月"}}), (std::vector<int>{0, 2, 6}));
    std::filesystem::remove(dir.file("MAIN.DIC"));
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> messages;
        EXPECT_EQ(Search({{qbFullText, "明月"}}, &messages), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(messages, std::vector<std::string>{DictionaryMissingMessage()});
    }
    // The dictionary already handed out stays valid while it is held.
    EXPECT_GT(d1->EntryCount(), 0u);
}
