// yunxiu-cli on a disc written by the tests: the JSON of info, tree and article, errors and usage.
#include "platform/gbk_codec.h"
#include "tests/store/sample_disc.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

using namespace yx;
using namespace yx::test;
using Json = nlohmann::json;

namespace {

using CliRun = ProgramRun;

CliRun Cli(const std::vector<std::string> &args)
{
    // Every test runs the program named by YUNXIU_CLI through this helper.
    return RunProgram(YUNXIU_CLI, args);
}

Json Parse(const CliRun &run)
{
    // A non-zero exit is reported together with stderr, but parsing still runs; Json::parse throws
    // on output that is not JSON, which fails the test.
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
}

int Lines(const std::string &text)
{
    // Counts newline characters, so a message without a trailing newline counts as 0 lines.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class CliTest : public ::testing::Test
{
protected:
    // Each test starts from a fresh sample disc in its own folder. Tests that change the disc
    // rewrite it into the same folder.
    void SetUp() override { WriteDisc(SampleDisc(), dir.dir()); }
    TempDir dir;
};

} // namespace

// Checks every value and also checks that there are exactly eight top-level keys, so an extra key
// in the info output fails here.
TEST_F(CliTest, Info)
{
    const Json info = Parse(Cli({"--data", dir.dir(), "info"}));
    EXPECT_EQ(info["articles"], 3);
    EXPECT_EQ(info["authors"], Json({"孟浩然", "李白", "王之涣"}));
    EXPECT_EQ(info["years"], Json({"2003年第5期", "2003年第6期", "2004年第1期"}));
    EXPECT_EQ(info["issues"], Json({"总第0012期", "总第0013期", "总第0014期"}));
    EXPECT_EQ(info["pages"], Json({"第007页", "第A05页", "第中缝16页"}));
    EXPECT_EQ(info["halfGlyphs"], 2);
    EXPECT_EQ(info["fullGlyphs"], 1);
    EXPECT_EQ(info["illustrations"], 2);
    std::vector<std::string> keys;
    for (auto it = info.begin(); it != info.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys.size(), 8u);
}

TEST_F(CliTest, InfoWithoutIllustrationsWarnsAndCountsZero)
{
    // Without TUBIAO.IDX, info must still succeed, count zero illustrations and warn on stderr.
    // This test also uses the --data=path form without a trailing slash.
    std::filesystem::remove(dir.file("TUBIAO.IDX"));
    const CliRun run = Cli({"info", "--data=" + dir.path().string()});
    const Json info = Parse(run);
    EXPECT_EQ(info["illustrations"], 0);
    EXPECT_NE(run.err.find("打开插图数据文件错误"), std::string::npos);
}

TEST_F(CliTest, TreeSectionAndDate)
{
    // Captions come back decoded from GBK, and leaf nodes carry articles, pages and children
    // arrays even when they are empty.
    const Json tree = Parse(Cli({"--data", dir.dir(), "tree", "section"}));
    EXPECT_EQ(tree["caption"], "文章栏目");
    EXPECT_EQ(tree["kind"], 1);
    EXPECT_EQ(tree["level"], 0);
    ASSERT_EQ(tree["children"].size(), 2u);
    const Json &tang = tree["children"][0];
    EXPECT_EQ(tang["caption"], "唐诗");
    EXPECT_EQ(tang["kind"], 2);
    ASSERT_EQ(tang["children"].size(), 2u);
    EXPECT_EQ(tang["children"][1]["caption"], "山水(1篇)");
    EXPECT_EQ(tang["children"][1]["articles"], Json({0}));
    EXPECT_EQ(tang["children"][1]["pages"], Json::array());
    EXPECT_EQ(tang["children"][1]["children"], Json::array());
    EXPECT_EQ(tree["children"][1]["caption"], "宋词(1篇)");
    EXPECT_EQ(tree["children"][1]["level"], 1);

    const Json date = Parse(Cli({"--data", dir.dir(), "tree", "date"}));
    EXPECT_EQ(date["caption"], "出版年卷");
    EXPECT_EQ(date["children"][1]["children"][0]["caption"], "第1期(1篇)");
}

TEST_F(CliTest, TreeKeepsEveryLoadedNodeAndDescriptions)
{
    DiscContent disc = SampleDisc();
    TreeEntry empty = TreeNode(3, 2, "空(0篇)");
    empty.text = Gbk("w标题w") + "\x12" + Gbk("重点") + "\x12";
    disc.sectionTree.insert(disc.sectionTree.begin() + 1, empty);
    WriteDisc(disc, dir.dir());
    const Json tree = Parse(Cli({"--data", dir.dir(), "tree", "section"}));
    const Json &first = tree["children"][0]["children"][0];
    EXPECT_EQ(first["caption"], "空(0篇)");
    EXPECT_EQ(first["text"], "w标题w\u0012重点\u0012");
    EXPECT_EQ(tree["children"][0]["children"].size(), 3u);
}

TEST_F(CliTest, DeepTreeIsWrittenWithoutRecursion)
{
    DiscContent disc = SampleDisc();
    disc.sectionTree.clear();
    // 100000 nodes with levels cycling through 1 to 200 give nesting up to 200 deep. The brace
    // counts check that all nodes plus the root are written.
    for (int i = 0; i < 100000; ++i)
        disc.sectionTree.push_back(TreeNode(2, static_cast<std::uint8_t>(1 + i % 200), "n"));
    WriteDisc(disc, dir.dir());
    const CliRun run = Cli({"--data", dir.dir(), "tree", "section"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '{'), 100001);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '}'), 100001);
}

TEST_F(CliTest, Article)
{
    // Article 0 of the sample disc: its record fields, the eight header items with their hits, the
    // parsed sections and the plain text joined with CRLF.
    const CliRun run = Cli({"--data", dir.dir(), "article", "0"});
    const Json a = Parse(run);
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(a["number"], 0);
    EXPECT_EQ(a["record"]["year"], 5);
    EXPECT_EQ(a["record"]["issue"], 12);
    EXPECT_EQ(a["record"]["fileNumber"], 77);
    EXPECT_EQ(a["record"]["yearHigh"], 2003);
    EXPECT_EQ(a["record"]["headOffset"], 0);
    EXPECT_GT(a["record"]["headLength"], 0);
    EXPECT_GT(a["record"]["bodyLength"], 0);
    const Json &items = a["header"]["items"];
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "2003年第5期");
    EXPECT_EQ(items[1], "");
    EXPECT_EQ(items[2], "第007页、第中缝16页");
    EXPECT_EQ(items[3], "唐诗 山水(1篇)");
    EXPECT_EQ(items[4], Json({"引题一", "引题二"}));
    EXPECT_EQ(items[5], "春晓");
    EXPECT_EQ(items[6], Json({"副题"}));
    EXPECT_EQ(items[7], "李白 孟浩然");
    const Json &hits = a["header"]["hits"];
    ASSERT_EQ(hits.size(), 8u);
    EXPECT_EQ(hits[0], Json::array());
    // Item 4 holds the lead titles as a list, so its hits are one empty array per title.
    EXPECT_EQ(hits[4], Json({Json::array(), Json::array()}));
    ASSERT_EQ(a["sections"].size(), 2u);
    EXPECT_EQ(a["sections"][0], Json({{"kind", 10}, {"styleSet", 126}, {"text", "春眠不觉晓"}, {"highlights", Json::array()}}));
    EXPECT_EQ(a["text"], "2003年第5期\r\n第007页、第中缝16页\r\n唐诗 山水(1篇)\r\n引　题：引题一\r\n引题二\r\n春晓\r\n"
                         "副标题：副题\r\n李白 孟浩然\r\n春眠不觉晓\r\n处处闻啼鸟\r\n");
}

TEST_F(CliTest, ArticleItemsOfEveryShape)
{
    DiscContent disc = SampleDisc();
    // The literal is split after \x11 and \x0c so that the following digit is not read as part of
    // the hex escape.
    disc.articles[0].body = std::string("\x06h1\x06") + "p\x11" "0\x11" "q\n" + "\x0b" "t  \n  u\x0b" + "\t1\t" + "\x0c" "2\x0c";
    WriteDisc(disc, dir.dir());
    const Json a = Parse(Cli({"--data", dir.dir(), "article", "0"}));
    const Json &s = a["sections"];
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], Json({{"kind", 6}, {"styleSet", 126}, {"lines", {"h1"}}, {"highlights", {Json::array()}}}));
    EXPECT_EQ(s[1]["text"], "p\u00110\u0011q");
    EXPECT_NE(a.dump().find("\\u0011"), std::string::npos);
    EXPECT_EQ(s[2], Json({{"kind", 11}, {"styleSet", 126}, {"lines", {"t", "  u"}}, {"width", 7},
                          {"highlights", {Json::array(), Json::array()}}}));
    EXPECT_EQ(s[3], Json({{"kind", 9}, {"styleSet", 126}, {"bytes", 5}}));
    EXPECT_EQ(s[4], Json({{"kind", 12}, {"styleSet", 126}, {"width", 3}, {"height", 2}}));
}

TEST_F(CliTest, MarkOptionsAreAccepted)
{
    const Json a = Parse(Cli({"--data", dir.dir(), "article", "1", "--mark-all", "--titles-as-full-text"}));
    EXPECT_EQ(a["header"]["items"][5], "静夜思");
}

// Each runtime error exits with 1, prints nothing on stdout and exactly one line on stderr. The
// test also covers a missing date tree and a body length that lies.
TEST_F(CliTest, ErrorsGoToStderrOnOneLineWithStatusOne)
{
    struct Case { std::vector<std::string> args; const char *needle; };
    TempDir empty;
    const std::vector<Case> cases = {
        {{"--data", dir.dir(), "article", "3"}, "out of range"},
        {{"--data", dir.dir(), "article", "-1"}, "out of range"},
        {{"--data", empty.dir(), "info"}, "no data set"},
    };
    for (const Case &c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 1) << c.needle;
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.needle), std::string::npos) << run.err;
    }
    std::filesystem::remove(dir.file("RIQI.IDX"));
    const CliRun noTree = Cli({"--data", dir.dir(), "tree", "date"});
    EXPECT_EQ(noTree.status, 1);
    EXPECT_EQ(Lines(noTree.err), 1);

    DiscContent disc = SampleDisc();
    // A stored body length of 1 << 30 bytes runs far past the end of MAIN.CNT, so reading the body
    // fails.
    disc.articles[0].bodyLength = 1 << 30;
    WriteDisc(disc, dir.dir());
    const CliRun badBody = Cli({"--data", dir.dir(), "article", "0"});
    EXPECT_EQ(badBody.status, 1);
    EXPECT_NE(badBody.err.find("读数据文件错误！"), std::string::npos);
}

TEST_F(CliTest, BadUsageGivesStatusTwo)
{
    // Usage errors exit with 2 and one stderr line: missing or extra arguments, an unknown
    // command, tree kind or option, and an option given to the wrong command. --help exits with 0
    // and prints to stdout.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--data", dir.dir(), "tree"},
        {"--data", dir.dir(), "tree", "forest"},
        {"--data", dir.dir(), "article"},
        {"--data", dir.dir(), "article", "x7"},
        {"--data", dir.dir(), "article", "1", "2"},
        {"--data", dir.dir(), "info", "--mark-all"},
        {"--data"},
        {"--data", dir.dir(), "article", "1", "--bogus"},
    };
    for (const auto &args : cases) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("article N"), std::string::npos);
}
