// Opening a data set: required files, messages, tables, value lists, trees, reopening.
#include "sample_disc.h"
#include "store/data_set.h"
#include "store/glyph_list.h"
#include "store/value_list_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace yx;
using namespace yx::test;

namespace {

// Converts a GBK list to UTF-8 for comparison with literals.
std::vector<std::string> Utf8(const std::vector<std::string> &gbk)
{
    std::vector<std::string> out;
    for (const auto &s : gbk)
        out.push_back(Utf8FromGbk(s));
    return out;
}

} // namespace

TEST(OpenDataSet, OpensEverythingOfACompleteDisc)
{
    TempDir dir;
    WriteDisc(SampleDisc(), dir.dir());
    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(set.ArticleCount(), 3);
    EXPECT_EQ(set.IllustrationCount(), 2);
    EXPECT_EQ(set.PageImageCount(), 0);
    EXPECT_EQ(set.glyphs.halfGlyphCount, 2);
    EXPECT_EQ(set.glyphs.fullGlyphCount, 1);
    EXPECT_EQ(Utf8(set.authorList), (std::vector<std::string>{"孟浩然", "李白", "王之涣"}));
    EXPECT_EQ(Utf8(set.yearList), (std::vector<std::string>{"2003年第5期", "2003年第6期", "2004年第1期"}));
    EXPECT_EQ(Utf8(set.issueList), (std::vector<std::string>{"总第0012期", "总第0013期", "总第0014期"}));
    EXPECT_EQ(Utf8(set.pageList), (std::vector<std::string>{"第007页", "第A05页", "第中缝16页"}));
    // The year key keeps the year in the upper 16 bits and the number in the lower ones: 2003 *
    // 65536 + 5 for "2003年第5期".
    EXPECT_EQ(set.yearKeys.front(), 2003 * 65536 + 5);
    ASSERT_TRUE(set.resultTree);
    EXPECT_EQ(set.resultTree->caption, Gbk("检索结果"));
    EXPECT_EQ(set.resultTree->kind, tkRoot);
    // The result tree starts as a bare root with no children.
    EXPECT_FALSE(set.resultTree->firstChild);
    ASSERT_TRUE(set.sectionTree);
    EXPECT_EQ(set.sectionTree->caption, Gbk("文章栏目"));
    EXPECT_TRUE(set.sectionTreeComplete);
    ASSERT_TRUE(set.dateTree);
    EXPECT_EQ(set.dateTree->caption, Gbk("出版年卷"));
    EXPECT_TRUE(set.dateTreeComplete);
    EXPECT_EQ(set.dataDir, dir.dir());
}

TEST(OpenDataSet, RequiredFilesMissingGiveFalseWithoutMessageAndKeepTheSet)
{
    // Each required file is removed after a good open. The second open fails with no message and
    // leaves the set as it was: still open, with three articles.
    for (const char *missing : {"MAIN.IDX", "INDEX.CNT", "MAIN.CNT"}) {
        SCOPED_TRACE(missing);
        TempDir dir;
        WriteDisc(SampleDisc(), dir.dir());
        TDataSet set;
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
        std::filesystem::remove(dir.file(missing));
        EXPECT_FALSE(OpenDataSet(set, FoldersOf(dir), messages));
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(set.mainIdx); // nothing was touched
        EXPECT_EQ(set.ArticleCount(), 3);
    }
}

TEST(OpenDataSet, RequiredFileThatCannotBeOpenedGivesTheMessage)
{
    TempDir dir;
    WriteDisc(SampleDisc(), dir.dir());
    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    // A folder by that name exists but is no file that can be opened.
    std::filesystem::remove(dir.file("MAIN.CNT"));
    std::filesystem::create_directory(dir.file("MAIN.CNT"));
    EXPECT_FALSE(OpenDataSet(set, FoldersOf(dir), messages));
    EXPECT_EQ(messages, Messages{Gbk("打开数据文件错误，系统不能继续运行。")});
    EXPECT_FALSE(set.mainIdx);
    EXPECT_FALSE(set.indexCnt);
    EXPECT_FALSE(set.mainCnt);
}

TEST(OpenDataSet, IllustrationFilesMissingOrUnopenableGiveTheirMessage)
{
    struct Case { const char *name; bool asFolder; };
    // Missing or unopenable illustration files still let the open succeed. It gives one message
    // and no illustration handles, while articles and authors are still read.
    for (const Case c : {Case{"TUBIAO.IDX", false}, Case{"TUBIAO.CNT", false}, Case{"TUBIAO.CNT", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteDisc(SampleDisc(), dir.dir());
        std::filesystem::remove(dir.file(c.name));
        if (c.asFolder)
            std::filesystem::create_directory(dir.file(c.name));
        TDataSet set;
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
        EXPECT_EQ(messages, Messages{Gbk("打开插图数据文件错误，您将不能浏览插图。")});
        EXPECT_FALSE(set.tubiaoIdx);
        EXPECT_FALSE(set.tubiaoCnt);
        EXPECT_EQ(set.IllustrationCount(), 0);
        EXPECT_EQ(set.ArticleCount(), 3);
        EXPECT_EQ(set.authorList.size(), 3u);
    }
}

TEST(OpenDataSet, PageImageIndexOnlyWithPageImagesEnabled)
{
    TempDir dir;
    DiscContent disc = SampleDisc();
    PageImageContent page;
    page.bytes = {'%', 'P', 'D', 'F'};
    disc.pageImages = {page};
    WriteDisc(disc, dir.dir());

    TDataSet set;
    Messages messages;
    // The second argument turns page images on. The page-image file number then stays -1.
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, true), messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(set.PageImageCount(), 1);
    EXPECT_EQ(set.bantuFileNo, -1);

    // With page images off, their index is not opened.
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, false), messages));
    EXPECT_FALSE(set.bantuIdx);

    // A missing page-image index is reported only when page images are on.
    std::filesystem::remove(dir.file("BANTU.IDX"));
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, false), messages));
    EXPECT_TRUE(messages.empty()); // never a page-image message while they are off
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, true), messages));
    EXPECT_EQ(messages, Messages{Gbk("打开版图数据文件错误，您将不能浏览版图。")});
}

TEST(OpenDataSet, MissingOrDamagedTablesStayEmptyWithoutMessage)
{
    TempDir dir;
    WriteDisc(SampleDisc(), dir.dir());
    // Missing or garbage table files leave their lists empty and their trees null, with no
    // message. The page list, whose file is untouched, still holds three names.
    std::filesystem::remove(dir.file("LIST.CNT"));
    std::filesystem::remove(dir.file("QIHAO.SI"));
    dir.write("ZQIHAO.SI", std::string("garbage"));
    dir.write("LANMU.IDX", std::string("garbage"));
    std::filesystem::remove(dir.file("RIQI.IDX"));
    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(set.authorList.empty());
    EXPECT_TRUE(set.glyphs.halfGlyphs.empty());
    EXPECT_TRUE(set.yearList.empty());
    EXPECT_TRUE(set.issueList.empty());
    EXPECT_EQ(set.pageList.size(), 3u);
    EXPECT_FALSE(set.sectionTree);
    EXPECT_FALSE(set.dateTree);
    EXPECT_FALSE(set.sectionTreeComplete);
    // The result tree is built even when the other trees are not.
    ASSERT_TRUE(set.resultTree);
}

TEST(OpenDataSet, ReopeningReplacesEverything)
{
    TempDir first, second;
    WriteDisc(SampleDisc(), first.dir());
    DiscContent other = SampleDisc();
    other.articles.resize(1);
    other.authors = {Gbk("杜甫")};
    other.sectionTree = {TreeNode(3, 1, "唯一(1篇)", {0})};
    WriteDisc(other, second.dir());

    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(first), messages));
    // A child added here must be gone after reopening, showing the result tree is rebuilt.
    AppendChild(*set.resultTree, NewTreeNode());
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(second), messages));
    EXPECT_EQ(set.ArticleCount(), 1);
    EXPECT_EQ(Utf8(set.authorList), std::vector<std::string>{"杜甫"});
    EXPECT_EQ(Utf8FromGbk(set.sectionTree->firstChild->caption), "唯一(1篇)");
    EXPECT_FALSE(set.sectionTree->firstChild->nextSibling);
    EXPECT_FALSE(set.resultTree->firstChild);
    EXPECT_EQ(set.dataDir, second.dir());
}

TEST(OpenDataSet, TheProgramsOwnSetUsesTheProcessFolders)
{
    TempDir dir;
    WriteDisc(SampleDisc(), dir.dir());
    // The process folders and the program's own set are globals. They are saved here and reset at
    // the end so that later tests find them as before.
    const ProcessValues saved = Process();
    Process() = FoldersOf(dir);
    Messages messages;
    EXPECT_TRUE(OpenDataSet(messages));
    EXPECT_EQ(DataSet().ArticleCount(), 3);
    DataSet() = TDataSet{};
    Process() = saved;
}

TEST(ListFile, HalfCountZeroNumbersAllGlyphsFullWidth)
{
    TGlyphTables glyphs;
    std::vector<std::string> authors;
    // With no half-width glyphs, numbers from 0 name full-width glyphs. Glyph g has first byte g +
    // 1; numbers 3 and -1 are out of range and give null.
    ParseListFile(EncodeListFile({}, {Glyph(32, 1), Glyph(32, 2), Glyph(32, 3)}, {"a"}), glyphs, authors);
    EXPECT_EQ(glyphs.halfGlyphCount, 0);
    EXPECT_EQ(glyphs.fullGlyphCount, 3);
    for (int g = 0; g < 3; ++g) {
        bool full = false;
        const ByteArray *bitmap = GlyphBitmap(glyphs, g, full);
        ASSERT_TRUE(bitmap) << g;
        EXPECT_TRUE(full);
        EXPECT_EQ(bitmap->size(), 32u);
        EXPECT_EQ((*bitmap)[0], g + 1);
    }
    bool full = false;
    EXPECT_EQ(GlyphBitmap(glyphs, 3, full), nullptr);
    EXPECT_EQ(GlyphBitmap(glyphs, -1, full), nullptr);
    EXPECT_EQ(authors, std::vector<std::string>{"a"});
}

TEST(ListFile, MixedNumberingAndShortFilesLeaveLaterTablesPartial)
{
    // The half-width glyph takes number 0, and the full-width one follows as number 1.
    const Bytes whole = EncodeListFile({Glyph(16, 9)}, {Glyph(32, 8)}, {"x", "yy"});
    TGlyphTables glyphs;
    std::vector<std::string> authors;
    ParseListFile(whole, glyphs, authors);
    bool full = true;
    ASSERT_TRUE(GlyphBitmap(glyphs, 0, full));
    EXPECT_FALSE(full);
    ASSERT_TRUE(GlyphBitmap(glyphs, 1, full));
    EXPECT_TRUE(full);
    EXPECT_EQ(authors, (std::vector<std::string>{"x", "yy"}));

    struct Case { std::size_t keep; std::size_t half, fullGlyphs, authorCount; };
    // Each case keeps the first keep bytes. At 4 + 16 + 31 the 16-byte half-width glyph is whole
    // but the 32-byte full-width one is a byte short, giving 1, 0, 0. Reusing glyphs and authors
    // shows each parse starts them afresh.
    for (const Case c : {Case{3, 0, 0, 0}, Case{4 + 10, 0, 0, 0}, Case{4 + 16 + 31, 1, 0, 0},
                         Case{4 + 48 + 3, 1, 1, 0}, Case{4 + 48 + 4 + 5, 1, 1, 1}, Case{whole.size() - 1, 1, 1, 1}}) {
        SCOPED_TRACE(c.keep);
        ParseListFile(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep)), glyphs, authors);
        EXPECT_EQ(glyphs.halfGlyphs.size(), c.half);
        EXPECT_EQ(glyphs.fullGlyphs.size(), c.fullGlyphs);
        EXPECT_EQ(authors.size(), c.authorCount);
        // A glyph number the header promises but the file lost has no bitmap, rather than a bad one.
        EXPECT_EQ(GlyphBitmap(glyphs, 1, full) != nullptr, c.fullGlyphs == 1);
    }
    ByteWriter negative;
    // A negative author count gives no authors.
    negative.U16(0).U16(0).I32(-5);
    ParseListFile(negative.bytes(), glyphs, authors);
    EXPECT_TRUE(authors.empty());
}

TEST(ValueListFile, KeysInFileOrderAndDamagedTails)
{
    // The records hold keys -3, 5 and 9, with one, none and three articles.
    const Bytes list = EncodeValueList({{-3, {1}}, {5, {}}, {9, {1, 2, 3}}});
    EXPECT_EQ(ParseValueKeys(list), (IntegerArray{-3, 5, 9}));
    // The last record's article list runs short: its key counts, nothing after it does.
    EXPECT_EQ(ParseValueKeys(Bytes(list.begin(), list.end() - 4)), (IntegerArray{-3, 5, 9}));
    // A head cut in half is not a record.
    EXPECT_EQ(ParseValueKeys(Bytes(list.begin(), list.begin() + 12 + 8 + 4)), (IntegerArray{-3, 5}));
    // The third field sets the count the record claims. Key 2 with count -7 is still read and so
    // is key 3 after it, while key 1 with a huge count ends the list before key 4.
    ValueRecord huge{1, {}, 0x7FFFFFFF};
    ValueRecord negative{2, {}, -7};
    EXPECT_EQ(ParseValueKeys(EncodeValueList({negative, {3, {}}, huge, {4, {}}})), (IntegerArray{2, 3, 1}));
    // No bytes give no keys.
    EXPECT_TRUE(ParseValueKeys({}).empty());
}
