/*
 * Builds the disc content that store tests write out and read back, together with the folder
 * settings that point a data set at a test's temporary directory. SampleDisc fills one DiscContent
 * with articles, glyphs, authors and the value and tree indexes that refer to those articles by
 * number, and converts every caption and text from UTF-8 to GBK on the way. FoldersOf gives the
 * settings to open what was written, with page images off unless asked for. PrintTo makes failing
 * comparisons of HighlightRange values readable.
 */
#pragma once
// A small disc shared by the store tests: three articles in a two-level section tree, a date
// tree, glyphs, authors, value lists and two illustrations.
#include "app/common/process_values.h"
#include "platform/gbk_codec.h"
#include "tests/support/disc_writer.h"
#include "store/highlight.h"
#include "tests/support/temp_dir.h"

#include <ostream>

namespace yx {
// Readable failure output for hit lists.
inline void PrintTo(const HighlightRange &r, std::ostream *os) { *os << "(" << r.x << "," << r.y << ")"; }
} // namespace yx

namespace yx::test {

// The caption is stored as GBK. As SampleDisc's trees show, list1 holds the numbers of the
// articles a node lists.
inline TreeEntry TreeNode(std::uint8_t kind, std::uint8_t level, const std::string &utf8Caption, Ints list1 = {})
{
    TreeEntry e;
    e.kind = kind;
    e.level = level;
    e.caption = Gbk(utf8Caption);
    e.list1 = std::move(list1);
    return e;
}

inline Bytes Glyph(std::size_t size, std::uint8_t fill)
{
    return Bytes(size, fill);
}

// Article 0 keeps the default codings, article 1 stores both head and body scrambled, and article
// 2 has a preface, an epilogue and a body with a marked subheading. Each article number is used by
// the value lists and trees that follow.
inline DiscContent SampleDisc()
{
    DiscContent disc;
    ArticleContent a0;
    a0.yearHigh = 2003;
    a0.year = 5;
    a0.issue = 12;
    a0.fileNumber = 77;
    a0.leadTitles = Gbk("引题一\n引题二");
    a0.title = Gbk("春晓");
    a0.subtitles = Gbk("副题");
    a0.authors = {1, 0};
    a0.pages = {7, (26 << 24) + 16};
    a0.pageImages = {0};
    a0.sections = {0, 1};
    a0.body = Gbk("春眠不觉晓\n处处闻啼鸟");
    ArticleContent a1;
    a1.yearHigh = 2003;
    a1.year = 6;
    a1.issue = 13;
    a1.title = Gbk("静夜思");
    a1.authors = {2};
    a1.pages = {(1 << 24) + 5};
    a1.sections = {0, 0};
    a1.body = Gbk("床前明月光");
    a1.headCoding = Coding::scrambled;
    a1.bodyCoding = Coding::scrambled;
    ArticleContent a2;
    a2.yearHigh = 2004;
    a2.year = 1;
    a2.issue = 14;
    a2.title = Gbk("登鹳雀楼");
    a2.sections = {1};
    a2.preface = Gbk("序");
    a2.body = std::string("\x06") + Gbk("小标题") + "\x06" + Gbk("白日依山尽");
    a2.epilogue = Gbk("跋");
    disc.articles = {a0, a1, a2};
    disc.halfGlyphs = {Glyph(16, 0x11), Glyph(16, 0x22)};
    disc.fullGlyphs = {Glyph(32, 0x33)};
    disc.authors = {Gbk("孟浩然"), Gbk("李白"), Gbk("王之涣")};
    // Year keys are yearHigh × 65536 + year, matching the articles: 2003 × 65536 + 5 = 131268613
    // points at article 0.
    disc.years = {{2003 * 65536 + 5, {0}}, {2003 * 65536 + 6, {1}}, {2004 * 65536 + 1, {2}}};
    disc.issues = {{12, {0}}, {13, {1}}, {14, {2}}};
    // The page keys are the same packed values stored in each article's pages, so (26 << 24) + 16
    // leads back to article 0.
    disc.pages = {{7, {0}}, {(1 << 24) + 5, {1}}, {(26 << 24) + 16, {0}}};
    // Authors 0 and 1 both list article 0 (its authors are {1, 0}), author 2 lists article 1, and
    // article 2 has no author.
    disc.authorIndex = {{0, {0}}, {1, {0}}, {2, {1}}};
    disc.sectionTree = {TreeNode(2, 1, "唐诗"), TreeNode(3, 2, "五言绝句(1篇)", {1}), TreeNode(3, 2, "山水(1篇)", {0}),
                        TreeNode(3, 1, "宋词(1篇)", {2})};
    disc.dateTree = {TreeNode(2, 1, "2003年"), TreeNode(3, 2, "第5期(1篇)", {0}), TreeNode(3, 2, "第6期(1篇)", {1}),
                     TreeNode(2, 1, "2004年"), TreeNode(3, 2, "第1期(1篇)", {2})};
    // One illustration is five raw bytes, and the other is a 24-bit BMP stored scrambled.
    IllustrationContent table;
    table.type = 1;
    table.bytes = {1, 2, 3, 4, 5};
    IllustrationContent picture;
    picture.type = 3;
    picture.bytes = MakeBmp(TestPicture(3, 2), 24, false);
    picture.coding = Coding::scrambled;
    disc.illustrations = {table, picture};
    return disc;
}

// The program, data and temporary folders all point at the same test directory.
inline ProcessValues FoldersOf(const TempDir &dir, bool pageImages = false)
{
    ProcessValues folders;
    folders.programDir = dir.dir();
    folders.dataDir = dir.dir();
    folders.tempDir = dir.dir();
    folders.pageImagesEnabled = pageImages;
    return folders;
}

} // namespace yx::test
