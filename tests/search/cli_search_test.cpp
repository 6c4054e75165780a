// yunxiu-cli search and the condition options of article, run as a program on a disc written by
// the test.
#include "tests/search/poem_disc.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#ifdef YUNXIU_CLI

using Json = nlohmann::json;

namespace {

using CliRun = yx::test::ProgramRun;

// Before each test, writes the six-poem disc into a fresh temporary directory, so every test
// starts from the same files.
class CliSearch : public ::testing::Test
{
protected:
    void SetUp() override { yx::test::WritePoemDisc(disc.dir()); }

    // Puts "--data <dir>" before every other argument, so each run reads the test disc whatever
    // subcommand follows.
    CliRun Cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--data", disc.dir()});
        return yx::test::RunProgram(YUNXIU_CLI, args);
    }

    // Adds "search" first, so Cli then builds "--data <dir> search ...". Parsing without
    // exceptions turns output that is not JSON into a discarded value, which the caller's
    // is_object check rejects.
    Json Search(std::vector<std::string> args)
    {
        args.insert(args.begin(), "search");
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out, nullptr, false);
    }

    yx::test::TempDir disc;
};

} // namespace

TEST_F(CliSearch, QueriesAndHits)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<int> hits;
        const char *query;
    };
    // Hits are indices into the poem disc's order. Each expected query text wraps a field name in
    // \x12 bytes and joins conditions with a newline and 并且. For example, "3+9" gives pages 3
    // (poems 0, 2) and 9 (poem 5). The two --within lists are joined, so 山 (poems 1, 3, 5) keeps 1
    // and 3, and the out-of-range 99 matches nothing.
    const Case cases[] = {
        {{"--fulltext", "明月"}, {0, 2}, "\x12正文\x12包含“明月”"},
        {{"--title", "明月"}, {2}, "\x12标题\x12包含“明月”"},
        {{"--fulltext", "秋暝"}, {3}, "\x12正文\x12包含“秋暝”"},
        {{"--fulltext", "秋暝", "--no-titles"}, {}, "\x12正文\x12包含“秋暝”"},
        {{"--issue", "2003~2004.2"}, {0, 1, 2, 3, 4}, "\x12期号\x12在“2003年第1期”到“2004年第2期”之间"},
        {{"--page", "3+9"}, {0, 2, 5}, "\x12页号\x12等于“第003页”或者等于“第009页”"},
        // The form's fixed order, whatever the order of the options.
        {{"--fulltext", "月", "--author", "杜甫"}, {4}, "\x12作者\x12包含“杜甫”\n并且\x12正文\x12包含“月”"},
        {{"--section", "诗歌", "--running-issue", "2~4"}, {2, 3}, "\x12总期号\x12在“总第0002期”到“总第0004期”之间\n并且\x12栏目\x12包含“诗歌”"},
        {{"--fulltext", "山", "--within", "0,1,2", "--within", "3,99"}, {1, 3}, "\x12正文\x12包含“山”"},
        {{}, {0, 1, 2, 3, 4, 5}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Json result = Search(c.args);
        ASSERT_TRUE(result.is_object());
        EXPECT_EQ(result["hits"].get<std::vector<int>>(), c.hits);
        EXPECT_EQ(result["query"].get<std::string>(), c.query);
        // medianMicros appears only when --repeat is given, as the missing-dictionary test shows.
        EXPECT_FALSE(result.contains("medianMicros"));
    }
}

TEST_F(CliSearch, NothingUsableOrNothingFound)
{
    // 王安石 is not among the disc's authors and "abc" is not an issue, so no condition is usable.
    // The run still exits 0, prints an empty query with no hits, and reports on stderr.
    CliRun run = Cli({"search", "--author", "王安石", "--issue", "abc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Json::parse(run.out), Json::parse(R"({"query": "", "hits": []})"));
    EXPECT_NE(run.err.find("没有符合检索条件的文章！"), std::string::npos);

    // A usable condition that finds nothing gives the same stderr message; 月明 never occurs in that
    // order.
    run = Cli({"search", "--fulltext", "月明"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Json::parse(run.out)["hits"].empty());
    EXPECT_NE(run.err.find("没有符合检索条件的文章！"), std::string::npos);
}

TEST_F(CliSearch, MissingDictionaryIsReportedOnStderr)
{
    // Without MAIN.DIC the full-text condition is dropped, but the issue condition still applies:
    // 2003 keeps poems 0, 1 and 2.
    std::filesystem::remove(disc.file("MAIN.DIC"));
    const CliRun run = Cli({"search", "--issue", "2003", "--fulltext", "明月", "--repeat", "3"});
    EXPECT_EQ(run.status, 0);
    const Json result = Json::parse(run.out);
    EXPECT_EQ(result["hits"].get<std::vector<int>>(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(result["medianMicros"].is_number());
    // Once, not once per repetition.
    const std::string message = "重要文件打开错误，无法继续全文检索";
    // Searching again from just past the first match shows the message was written exactly once
    // across the three repetitions.
    const std::size_t first = run.err.find(message);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(run.err.find(message, first + 1), std::string::npos);
}

TEST_F(CliSearch, BadOptionValues)
{
    // Exit status 2 marks each malformed option: a non-numeric --within entry, a zero --repeat and
    // an unknown option.
    EXPECT_EQ(Cli({"search", "--within", "1,x"}).status, 2);
    EXPECT_EQ(Cli({"search", "--fulltext", "a", "--repeat", "0"}).status, 2);
    EXPECT_EQ(Cli({"search", "--colour", "red"}).status, 2);
}

TEST_F(CliSearch, ArticleMarksTheConditionsHits)
{
    // Opens article 2 (明月) with the extra condition options and returns the header hit list at
    // index 5, which the test reads as the title's, together with the first section's highlights.
    auto titleHits = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"article", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const Json a = Json::parse(run.out);
        return std::make_pair(a["header"]["hits"][5], a["sections"][0]["highlights"]);
    };
    // 明月 is the title and occurs once in the body.
    auto [title, body] = titleHits({"--fulltext", "明月"});
    // Each mark is [start, length]. The values fit 1-based GBK byte offsets: the title begins at
    // 1, and 海上生 takes 6 bytes, so 明月 (4 bytes) starts at 7 in the body.
    EXPECT_EQ(title, Json::parse("[[1, 4]]"));
    EXPECT_EQ(body, Json::parse("[[7, 4]]"));
    std::tie(title, body) = titleHits({"--fulltext", "明月", "--no-titles"});
    EXPECT_EQ(title, Json::parse("[]"));
    EXPECT_EQ(body, Json::parse("[[7, 4]]"));
    // Only the first match of the entry in the whole article.
    std::tie(title, body) = titleHits({"--fulltext", "明月", "--mark-first"});
    EXPECT_EQ(title, Json::parse("[[1, 4]]"));
    EXPECT_EQ(body, Json::parse("[]"));
    // With no condition at all, the title carries no marks.
    std::tie(title, body) = titleHits({});
    EXPECT_EQ(title, Json::parse("[]"));
}

#endif
