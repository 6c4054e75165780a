// The source format: what each unit and block becomes, and the file and line of every error.
#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/content_writer.h"
#include "tools/mkdisc/lib/sample_assets.h"
#include "tools/mkdisc/lib/source_parser.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// Parses text as if read from the given file name, so errors carry that name. The default is the
// name the error test checks.
TDiscSource ParseText(const std::string &text, const std::string &name = "src/disc.yxs")
{
    TDiscSource disc;
    TSourceParser parser(disc);
    parser.Parse(SplitSourceText(text, name));
    return disc;
}

} // namespace

TEST(MkdiscSourceParser, ErrorsGiveFileAndLine)
{
    struct Case
    {
        std::string text;
        int line;
    };
    const std::string issue = "@issue 2003/1\n@article\ntitle: t\n\n";
    const Case cases[] = {
        {"hello\n", 1},
        {"@article\ntitle: a\nyear: 2003\n", 1},
        {"@article\ntitle: t\nyear: 2003\nissue: 1\nbogus: x\n", 5},
        {"@article\nyear: 2003\nissue: 1\n", 1},
        {"@article\ntitle: t\n", 1},
        {"@issue 2003/1\n@article\ntitle: t\npages: J5\n", 4},
        {"@issue 2003/1\n@article\ntitle: t\nyear: 2003\nissue: 1\nrunning: 70000\n", 6},
        {issue + "@h1\nx\n", 5},
        {issue + "@end\n", 5},
        {issue + "@bogus\n", 5},
        {issue + "x\n{b}x\n", 6},
        {issue + "@picture missing.bmp\n", 5},
        {issue + "@table\n| a | b |\n| c\n@end\n", 7},
        {issue + "@plain\n@end\n", 5},
        {issue + "@grid x\n", 5},
        {"@glyph g half\n........\n", 1},
        {"@glyph g\n", 1},
        {"@issue 2003/1\n@issue 2003/1\nrunning: 3\n@issue 2003/1\nrunning: 4\n", 4},
        {"@year 2003\n@year 2003\n", 2},
        {"@section a//b\n", 1},
        {"@section s\n@preface\n", 2},
        {"@issue 2003/1\n@article\ntitle: {stack:a;b}\nlead: {stack:a;b}\n", 4},
        {"@issue 2003/1\n@article\ntitle: \xff\n", 3},
        {"@disc\ncoding: maybe\n", 2},
        {"@year 2003\ntitle: www\nx\n", 2},
        {"\n\n@include nothere.yxs\n", 3},
        {"@page-image 2003/1 A01\n", 1},
        {"@issue 2003/1\n@article\ntitle: t\nauthor: a\ntitle: u\n", 5},
    };
    // SCOPED_TRACE shows the failing text in any failure message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Every case must throw; a parse that returns is a failure.
        try {
            ParseText(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const TSourceError &e) {
            EXPECT_EQ(e.File(), "src/disc.yxs");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            // what() must begin with "file:line: ".
            EXPECT_EQ(std::string(e.what()).rfind("src/disc.yxs:" + std::to_string(c.line) + ": ", 0), 0u);
        }
    }
}

TEST(MkdiscSourceParser, ArticleFieldsAndContent)
{
    // One article sets nearly every header field, some twice, and uses the body directives. The
    // second article takes its year and issue from its own fields instead of the @issue.
    const TDiscSource disc = ParseText(
        "// a comment\n"
        "@issue 2004/2\n"
        "running: 20\n"
        "title: 第二期\n"
        "本期说明。\n"
        "@article\n"
        "id: first\n"
        "file: 9\n"
        "pages: A01, 纪念3、7\n"
        "lead: 引一\n"
        "lead: 引二\n"
        "title: 标{b}题{/b}\n"
        "subtitle: 副\n"
        "author: 甲, 乙、丙\n"
        "author: 丁\n"
        "section: 专题 / 诗学\n"
        "coding: scramble\n"
        "\n"
        "@preface\n"
        "前言\n"
        "@body\n"
        "段落一\n"
        "  \n"
        "@h1 一级\n"
        "@h2\n"
        "二级甲\n"
        "二级乙\n"
        "@end\n"
        "\\@ 不是指令\n"
        "@epilogue\n"
        "@right 后记\n"
        "@article\n"
        "year: 2001\n"
        "issue: 3\n"
        "title: 第二篇\n");
    ASSERT_EQ(disc.articles.size(), 2u);
    const TSourceArticle &a = disc.articles[0];
    EXPECT_EQ(a.id, "first");
    EXPECT_EQ(a.year, 2004);
    EXPECT_EQ(a.issue, 2);
    EXPECT_EQ(a.running, 20);
    EXPECT_EQ(a.fileNumber, 9);
    // Page references are packed into int32 values, with a prefix in bit 24 and up and the number
    // below. A01 becomes (1<<24)+1 and 纪念3 becomes (10<<24)+3, while a bare 7 stays 7. Commas and
    // 、 both separate them.
    EXPECT_EQ(a.pages, (std::vector<std::int32_t>{(1 << 24) + 1, (10 << 24) + 3, 7}));
    // Text fields are stored GBK-encoded, and a repeated lead appends.
    EXPECT_EQ(a.leadTitles, (std::vector<std::string>{Gbk("引一"), Gbk("引二")}));
    // {b} and {/b} each become the byte 0x12.
    EXPECT_EQ(a.title, Gbk("标") + "\x12" + Gbk("题") + "\x12");
    EXPECT_EQ(a.subtitles, (std::vector<std::string>{Gbk("副")}));
    // Repeated author lines append, and each splits on both "," and "、".
    EXPECT_EQ(a.authors, (std::vector<std::string>{Gbk("甲"), Gbk("乙"), Gbk("丙"), Gbk("丁")}));
    // "/" splits the section path, and surrounding spaces are trimmed.
    EXPECT_EQ(a.sectionPath, (std::vector<std::string>{Gbk("专题"), Gbk("诗学")}));
    EXPECT_EQ(a.coding, TCodingChoice::Scramble);
    EXPECT_EQ(a.preface, Gbk("前言") + "\n");
    // The whitespace-only line adds nothing. @h1 with inline text wraps it in 0x06. @h2 without
    // text takes the lines up to @end, joined by "\n" with no trailing newline, between 0x07
    // bytes. A leading "\@" keeps the "@" and drops the backslash.
    EXPECT_EQ(a.body, Gbk("段落一") + "\n" + "\x06" + Gbk("一级") + "\x06" + "\x07" + Gbk("二级甲") + "\n" + Gbk("二级乙") +
                          "\x07" + "@ " + Gbk("不是指令") + "\n");
    EXPECT_EQ(a.epilogue, "\x03" + Gbk("后记") + "\x03");
    // An article with its own year and issue gets that issue's running number (none here).
    EXPECT_EQ(disc.articles[1].year, 2001);
    EXPECT_EQ(disc.articles[1].issue, 3);
    EXPECT_EQ(disc.articles[1].running, 0);
    ASSERT_EQ(disc.issues.size(), 1u);
    // The issue title sits between 'w' bytes, followed by the description lines.
    EXPECT_EQ(disc.issues[0].description, "w" + Gbk("第二期") + "w" + Gbk("本期说明。") + "\n");
}

TEST(MkdiscSourceParser, RunningNumbersComeFromTheIssueWhereverItIsDeclared)
{
    // The running number appears on an @issue that comes after an article of that issue, yet still
    // reaches it. The second article's explicit "running: 0" wins over the issue's 19.
    const TDiscSource disc = ParseText("@article\nyear: 2004\nissue: 1\ntitle: t\n"
                                       "@issue 2004/1\nrunning: 19\n"
                                       "@article\nyear: 2004\nissue: 1\nrunning: 0\ntitle: u\n");
    EXPECT_EQ(disc.articles[0].running, 19);
    EXPECT_EQ(disc.articles[1].running, 0);
}

TEST(MkdiscSourceParser, TablesPicturesAndIncludes)
{
    test::TempDir dir;
    // Solid-colour images: 4x3 BMP and 8x8 JPEG.
    const ByteArray bmp = EncodeBmp(TRgbImage(4, 3, 0x123456));
    dir.write("pic.bmp", bmp);
    const ByteArray jpg = EncodeJpeg(TRgbImage(8, 8, 0x808080), 80);
    dir.write("pic.jpg", jpg);
    // The included file adds a second article with a JPEG and a plain block.
    dir.write("more.yxs", std::string("@article\ntitle: 二\n\n@picture pic.jpg ref=13\n@plain\n a  b\n\n c\n@end\n"));
    dir.write("disc.yxs", std::string("@issue 2003/1\n@article\ntitle: 一\n\n@picture pic.bmp\n"
                                      "@table\nref: 14\n| x |\n@end\n@table\n| y |\n@end\n@include more.yxs\n"));
    TDiscSource disc;
    TSourceParser parser(disc);
    parser.Parse(ReadSourceFile(dir.file("disc.yxs")));
    ASSERT_EQ(disc.articles.size(), 2u);
    // Illustrations are numbered in source order across both files. The table with a ref gets
    // itTableUnderPicture, while the one without a ref stays itTable.
    ASSERT_EQ(disc.illustrations.size(), 4u);
    EXPECT_EQ(disc.illustrations[0].type, itBmp);
    EXPECT_EQ(disc.illustrations[0].data, bmp);
    EXPECT_EQ(disc.illustrations[1].type, itTableUnderPicture);
    EXPECT_EQ(disc.illustrations[2].type, itTable);
    EXPECT_EQ(disc.illustrations[3].type, itJpeg);
    // The body cites illustrations by 1-based number between marker bytes, a different byte per
    // kind: 0x0c for the BMP, 0x0e for the table with a ref and 0x09 for the other table.
    EXPECT_EQ(disc.articles[0].body, std::string("\x0c" "1\x0c" "\x0e" "2\x0e" "\x09" "3\x09"));
    // The plain block keeps its spacing as written, but its empty line becomes a single space, so
    // " a  b", "" and " c" give " a  b\n \n c" between 0x0b bytes.
    EXPECT_EQ(disc.articles[1].body, std::string("\x0d" "4\x0d" "\x0b" " a  b\n \n c\x0b"));
    EXPECT_EQ(disc.articles[1].year, 2003); // the current issue carries into included files
}
