// yunxiu-cli layout and render on a one-article disc: the lines as cut, the sizes, the PNG.
#include "platform/gbk_codec.h"
#include "tests/support/disc_writer.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace yx::test {
namespace {

using Json = nlohmann::json;

using CliRun = ProgramRun;

// Runs the built CLI program, whose path comes from the YUNXIU_CLI macro, with the given
// arguments, and returns its exit status and standard output.
CliRun Cli(const std::vector<std::string> &args)
{
    return RunProgram(YUNXIU_CLI, args);
}

class CliLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fifty repeats of four characters make the 200-character paragraph that the layout test
        // later rejoins.
        for (int i = 0; i < 50; ++i)
            paragraph += "天地玄黄";
        DiscContent disc;
        ArticleContent article;
        article.year = 1;
        article.yearHigh = 2003;
        article.title = Gbk("标题");
        // A heading block, a long paragraph, an unruled table.
        article.body = "\x06" + Gbk("一级标题") + "\x06" + Gbk(paragraph) + "\n\x0B" + "a  b\nc  d\x0B";
        // This is the only article, so layout and render address it as "0".
        disc.articles.push_back(article);
        WriteDisc(disc, dir.dir());
    }

    // Asks for the layout of article 0 at the given width and parses standard output as JSON. A
    // non-zero status is reported, but parsing still goes ahead.
    Json Layout(int width)
    {
        const CliRun run = Cli({"--data", dir.dir(), "layout", "0", "--width", std::to_string(width)});
        EXPECT_EQ(run.status, 0);
        return Json::parse(run.out);
    }

    TempDir dir;
    std::string paragraph; // UTF-8, 200 characters
};

TEST_F(CliLayoutTest, LayoutGivesItemsWithTheirLines)
{
    const Json layout = Layout(400);
    EXPECT_EQ(layout["width"], 400);
    EXPECT_GT(layout["header"]["height"].get<int>(), 0);
    EXPECT_EQ(layout["header"]["lines"], Json::array({"标题"}));
    const Json &items = layout["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["kind"], 6);
    EXPECT_EQ(items[0]["lines"], Json::array({"一级标题"}));
    EXPECT_EQ(items[1]["kind"], 10);
    // The lines together are the paragraph after its four spaces of indent; none is wider than
    // the layout width of 340 pixels allows (42 or 43 units).
    std::string joined;
    for (const Json &line : items[1]["lines"]) {
        const std::string text = line.get<std::string>();
        // Each Chinese character is two GBK bytes, so a line's byte count is its width in units.
        EXPECT_LE(Gbk(text).size(), 43u);
        joined += text;
    }
    // The lines are neither trimmed nor padded: joined together they are exactly the indent plus
    // the paragraph.
    EXPECT_EQ(joined, "    " + paragraph);
    EXPECT_GE(items[1]["lines"].size(), 10u);
    EXPECT_EQ(items[1]["width"], 340);
    // The unruled table keeps each row as written, inner double spaces included.
    EXPECT_EQ(items[2]["lines"], Json::array({"a  b", "c  d"}));
}

TEST_F(CliLayoutTest, NarrowerViewsGiveMoreLines)
{
    const std::size_t wide = Layout(800)["items"][1]["lines"].size();
    const std::size_t narrow = Layout(300)["items"][1]["lines"].size();
    EXPECT_GT(narrow, wide);
}

TEST_F(CliLayoutTest, RenderWritesAPngOfTheViewWidth)
{
    const std::string png = dir.file("a.png");
    const CliRun run = Cli({"--data", dir.dir(), "render", "0", "--width", "500", "--out", png});
    ASSERT_EQ(run.status, 0);
    const auto bytes = dir.read("a.png");
    ASSERT_GT(bytes.size(), 24u);
    // Bytes 1 to 3 of the PNG signature spell "PNG".
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // The IHDR width is a big-endian 32-bit value at byte offset 16.
    const auto width = (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
    EXPECT_EQ(width, 500);
    EXPECT_EQ(Json::parse(run.out)["width"], 500);
}

TEST_F(CliLayoutTest, BadUsageAndMissingArticles)
{
    // Status 2 marks bad usage: no width, a non-numeric width, a zero scale, or render without
    // --out. Status 1 marks a failure with good usage: a missing article 7, or an output folder
    // that does not exist.
    EXPECT_EQ(Cli({"--data", dir.dir(), "layout", "0"}).status, 2);
    EXPECT_EQ(Cli({"--data", dir.dir(), "layout", "0", "--width", "wide"}).status, 2);
    EXPECT_EQ(Cli({"--data", dir.dir(), "layout", "0", "--width", "400", "--scale", "0"}).status, 2);
    EXPECT_EQ(Cli({"--data", dir.dir(), "render", "0", "--width", "400"}).status, 2);
    EXPECT_EQ(Cli({"--data", dir.dir(), "layout", "7", "--width", "400"}).status, 1);
    EXPECT_EQ(Cli({"--data", dir.dir(), "render", "0", "--width", "400", "--out", dir.file("no/such/dir/a.png")}).status, 1);
}

} // namespace
} // namespace yx::test
