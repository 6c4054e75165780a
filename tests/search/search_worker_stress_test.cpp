// Many search threads started and stopped at once, sharing one file cache, while a value list is
// replaced under them. Built under ThreadSanitizer this is the check that the worker, the cache
// and the stop request are free of data races; in a normal build it checks that every search
// reports exactly once and that a stopped search finds no article a full one does not.
#include "platform/gbk_codec.h"
#include "search/search_worker.h"
#include "tests/support/dic_writer.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace yx;

namespace {

constexpr std::int32_t kArticles = 3000;

// Bodies that hold "明月" in every third article.
void WriteDictionary(const test::TempDir &dir)
{
    test::DicWriter dic;
    for (std::int32_t a = 0; a < kArticles; ++a)
        dic.AddText(a, test::kDicBody, Gbk(a % 3 == 0 ? "床前明月光" : "国破山河在"));
    dir.write("MAIN.DIC", dic.Bytes());
}

// Running issues 1..10 in turn, starting from a different article for each shift.
void WriteIssues(const test::TempDir &dir, const std::string &name, int shift)
{
    std::vector<test::ValueRecord> issues;
    for (int issue = 1; issue <= 10; ++issue) {
        test::Ints articles;
        for (std::int32_t a = (issue + shift) % 10; a < kArticles; a += 10)
            articles.push_back(a);
        issues.push_back({issue, articles});
    }
    dir.write(name, test::Zlib(test::EncodeValueList(issues)));
}

void WriteData(const test::TempDir &dir)
{
    WriteDictionary(dir);
    WriteIssues(dir, "ZQIHAO.SI", 0);
}

TSearchList Conditions()
{
    TSearchList list;
    list.Append(llAnd, ckBody, TStrSearchList{{llAnd, Gbk("明月")}});
    list.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 2, 6}});
    return list;
}

struct TRun {
    std::unique_ptr<TSearchThread> thread;
    std::mutex mutex;
    std::optional<TSearchOutcome> outcome;
    int ends = 0;
};

void StartRun(TRun &run, const TSearchSetup &setup)
{
    run.thread = std::make_unique<TSearchThread>(setup, false);
    run.thread->SetConditions(Conditions());
    run.thread->SetEndHandler([&run](TSearchOutcome outcome) {
        std::lock_guard lock(run.mutex);
        run.outcome = std::move(outcome);
        ++run.ends;
    });
    run.thread->SetMessageHandler([](const std::string &) {});
    run.thread->Start();
}

TArticleVector FullResult(const TSearchSetup &setup)
{
    TRun run;
    StartRun(run, setup);
    run.thread->Wait();
    run.thread.reset();
    EXPECT_EQ(run.ends, 1);
    return run.outcome ? run.outcome->hits : TArticleVector{};
}

} // namespace

TEST(SearchWorkerStress, StartsAndStopsSearchesSharingTheirFiles)
{
    test::TempDir dir;
    WriteData(dir);
    TSearchSetup setup;
    setup.dataDir = dir.dir();
    setup.articleCount = kArticles;
    setup.files = std::make_shared<TSearchFileCache>();

    const TArticleVector full = FullResult(setup);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kArticles));
    ASSERT_NE(std::count(full.begin(), full.end(), 1), 0);

    constexpr int kRounds = 40;
    constexpr int kParallel = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::array<TRun, kParallel> runs;
        for (TRun &run : runs)
            StartRun(run, setup);
        // Stopped at different points: at once, after the others were started, or never.
        for (int i = 0; i < kParallel; ++i) {
            if ((round + i) % 3 == 0)
                runs[static_cast<std::size_t>(i)].thread->Terminate();
        }
        // Destroyed in turn: destroying asks a search to stop and waits for it.
        for (int i = 0; i < kParallel; ++i)
            runs[static_cast<std::size_t>((round + i) % kParallel)].thread.reset();

        for (TRun &run : runs) {
            ASSERT_EQ(run.ends, 1);
            ASSERT_TRUE(run.outcome);
            const TSearchOutcome &outcome = *run.outcome;
            ASSERT_EQ(outcome.hits.size(), full.size());
            if (!outcome.stopped) {
                ASSERT_EQ(outcome.hits, full);
            } else {
                for (std::size_t a = 0; a < full.size(); ++a)
                    ASSERT_LE(outcome.hits[a], 1);
            }
        }
    }
}

TEST(SearchWorkerStress, FileReplacedWhileSearchesRun)
{
    test::TempDir dir;
    WriteData(dir);
    TSearchSetup setup;
    setup.dataDir = dir.dir();
    setup.articleCount = kArticles;
    setup.files = std::make_shared<TSearchFileCache>();

    std::atomic<bool> writing{true};
    // The writer replaces the value list (a new file each time) while searches read it.
    std::thread writer([&] {
        for (int shift = 1; shift <= 20; ++shift) {
            WriteIssues(dir, "ZQIHAO.SI.new", shift);
            std::filesystem::rename(dir.file("ZQIHAO.SI.new"), dir.file("ZQIHAO.SI"));
        }
        writing = false;
    });
    int searches = 0;
    while (writing || searches < 4) {
        TRun run;
        StartRun(run, setup);
        if (searches % 2 == 1)
            run.thread->Terminate();
        run.thread.reset();
        ASSERT_EQ(run.ends, 1);
        ASSERT_EQ(run.outcome->hits.size(), static_cast<std::size_t>(kArticles));
        ++searches;
    }
    writer.join();
}
