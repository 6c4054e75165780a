// Source → disc → the data store and the search read back every field, item kind, hit position
// and phrase.
#include "app/common/display_texts.h"
#include "platform/gbk_codec.h"
#include "search/dictionary.h"
#include "search/full_text_search.h"
#include "store/article_reader.h"
#include "store/data_set.h"
#include "store/illustration.h"
#include "store/page_image.h"
#include "store/value_list_file.h"
#include "tools/mkdisc/lib/disc_builder.h"
#include "tools/mkdisc/lib/disc_folder.h"
#include "tools/mkdisc/lib/sample_assets.h"
#include "tools/mkdisc/lib/source_parser.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace yx;
namespace mk = yx::mkdisc;

namespace {

// The first article takes its issue from the @issue line, with running number 20. The second sets
// its own year and issue and has no running number. Its last character lies outside GBK and must
// turn into a glyph.
const char *kSource = R"(// two articles in two years
@issue 2004/2
running: 20
@page-image 2004/2 A01 page.pdf
@section 专题/诗学
title: 诗学
说明
@article
file: 9
pages: A01, 纪念3
lead: 引一
lead: 引二
title: 春{b}晓{/b}
subtitle: 副题
author: 孟浩然, 李白
section: 专题/诗学

@preface
前言段
@body
春眠不觉晓，处处闻啼鸟。
@h1 一级标题
@h2 二级
@h3 三级
@left 左
@center 中
@right 右
@sublead 子引
@subsub 子副
@hidden 藏
@plain
甲  乙
@end
@table
| a | b |
@end
@picture pic.bmp
@picture pic.jpg ref=tab
@picture pic.jpg ref=14
@epilogue
后记
@article
year: 2003
issue: 1
title: 第二篇
author: 李白
section: 宋词
pages: 7
coding: compress

夜来风雨声，花落知多少。𠮷
)";

class MkdiscRoundTrip : public ::testing::Test
{
protected:
    // Builds a disc from the source with two threads, writes it out, and opens it through the data
    // store's own reader. tempDir points into m_out so that the extracted page PDF can be read
    // back later.
    void SetUp() override
    {
        m_src.write("pic.bmp", mk::EncodeBmp(mk::TRgbImage(4, 3, 0x336699)));
        m_src.write("pic.jpg", mk::EncodeJpeg(mk::TRgbImage(8, 6, 0x808080), 80));
        m_pdf = mk::MakePagePdf("A01");
        m_src.write("page.pdf", m_pdf);
        m_src.write("disc.yxs", std::string(kSource));
        mk::TDiscSource source;
        mk::TSourceParser parser(source);
        parser.Parse(mk::ReadSourceFile(m_src.file("disc.yxs")));
        mk::TBuildSettings settings;
        settings.threads = 2;
        mk::TBuildSummary summary;
        m_image = mk::BuildDisc(source, settings, summary);
        mk::WriteDiscFolder(m_image, m_out.path() / "disc");
        m_folders.dataDir = (m_out.path() / "disc").string() + "/";
        m_folders.tempDir = m_out.dir();
        m_folders.pageImagesEnabled = true;
        Messages messages;
        ASSERT_TRUE(OpenDataSet(m_set, m_folders, messages));
        EXPECT_TRUE(messages.empty());
    }

    // The conditions make the reader fill in hit positions, and any reader message fails the test.
    TArticle Read(std::int32_t n, const TSearchList &conditions = {})
    {
        TArticle article;
        Messages messages;
        EXPECT_TRUE(ReadArticle(m_set, n, conditions, THitOptions{}, article, messages));
        EXPECT_TRUE(messages.empty());
        return article;
    }

    test::TempDir m_src;
    test::TempDir m_out;
    ByteArray m_pdf;
    mk::TDiscImage m_image;
    ProcessValues m_folders;
    TDataSet m_set;
};

// A single AND term of the given kind.
TSearchList Condition(int kind, const char *utf8)
{
    TSearchList list;
    list.Append(llAnd, kind, TStrSearchList{TStrSearch{llAnd, Gbk(utf8)}});
    return list;
}

} // namespace

TEST_F(MkdiscRoundTrip, RecordAndHeaderFields)
{
    ASSERT_EQ(m_set.ArticleCount(), 2);
    const TArticle a = Read(0);
    // The source's year lands in yearHigh, the issue number in year, and the running number in
    // issue.
    EXPECT_EQ(a.record.yearHigh, 2004);
    EXPECT_EQ(a.record.year, 2);
    EXPECT_EQ(a.record.issue, 20);
    EXPECT_EQ(a.record.fileNumber, 9);
    EXPECT_EQ(YearKey(a.record), 2004 * 65536 + 2);
    EXPECT_EQ(a.header.items[hiYear], Gbk("2004年第2期"));
    // Each page is formatted separately and the pages are joined with 、.
    EXPECT_EQ(a.header.items[hiPages], Gbk("第A01页、第纪念03页"));
    // Section path parts are joined with a space, with the article count appended.
    EXPECT_EQ(a.header.items[hiSection], Gbk("专题 诗学(1篇)"));
    // {b} and {/b} both become the \x12 toggle.
    EXPECT_EQ(a.header.items[hiTitle], Gbk("春") + "\x12" + Gbk("晓") + "\x12");
    EXPECT_EQ(a.header.leadTitles, (std::vector<std::string>{Gbk("引一"), Gbk("引二")}));
    EXPECT_EQ(a.header.subtitles, (std::vector<std::string>{Gbk("副题")}));
    EXPECT_EQ(a.header.items[hiAuthors], Gbk("孟浩然 李白"));
    // The author list is sorted by GBK bytes (李 C0EE before 孟 C3CF). Each article holds indices
    // into it in source order, so 孟浩然 is 1 and 李白 is 0.
    EXPECT_EQ(m_set.authorList, (std::vector<std::string>{Gbk("李白"), Gbk("孟浩然")}));
    EXPECT_EQ(a.content.authors, (IntegerArray{1, 0}));
    EXPECT_EQ(a.content.pages, (IntegerArray{(1 << 24) + 1, (10 << 24) + 3}));
    EXPECT_EQ(a.content.pageImages, (IntegerArray{0}));
    EXPECT_EQ(a.content.sections, (IntegerArray{0, 0}));

    const TArticle b = Read(1);
    EXPECT_EQ(b.record.yearHigh, 2003);
    EXPECT_EQ(b.record.year, 1);
    EXPECT_EQ(b.record.issue, 0);
    EXPECT_EQ(b.header.items[hiSection], Gbk("宋词(1篇)"));
    EXPECT_EQ(b.header.items[hiPages], Gbk("第007页"));
}

TEST_F(MkdiscRoundTrip, EveryItemKind)
{
    const TArticle a = Read(0);
    std::vector<std::pair<int, int>> kinds;
    for (const TSection &s : a.sections)
        kinds.emplace_back(s.kind, s.styleSet);
    // The three pictures become first, middle and last kinds. @plain becomes the unruled table and
    // the |-table the ruled one. Preface and epilogue are plain paragraphs in their own style
    // sets.
    const std::vector<std::pair<int, int>> expected = {
        {ikParagraph, ssPreface},  {ikParagraph, ssBody},     {ikHeading1, ssBody},     {ikHeading2, ssBody},
        {ikHeading3, ssBody},      {ikLeftLines, ssBody},     {ikCentredLines, ssBody}, {ikRightLines, ssBody},
        {ikSubLeadTitle, ssBody},  {ikSubSubtitle, ssBody},   {ikHiddenLines, ssBody},  {ikUnruledTable, ssBody},
        {ikRuledTable, ssBody},    {ikPictureFirst, ssBody},  {ikPicture, ssBody},      {ikPictureLast, ssBody},
        {ikParagraph, ssEpilogue},
    };
    EXPECT_EQ(kinds, expected);
    ASSERT_EQ(a.sections.size(), expected.size());
    EXPECT_EQ(*a.sections[1].Text(), Gbk("春眠不觉晓，处处闻啼鸟。"));
    EXPECT_EQ(*a.sections[2].Lines(), (TLineList{Gbk("一级标题")}));
    EXPECT_EQ(a.sections[11].Table()->lines, (TLineList{Gbk("甲  乙")}));
    ASSERT_NE(a.sections[12].TableBytes(), nullptr);
    EXPECT_EQ(a.sections[12].TableBytes()->at(0), 1);
    ASSERT_NE(a.sections[13].Picture(), nullptr);
    EXPECT_EQ(a.sections[13].Picture()->width, 4);
    EXPECT_EQ(a.sections[14].Picture()->width, 8);

    // The glyph for the character outside GBK.
    const TArticle b = Read(1);
    ASSERT_EQ(b.sections.size(), 1u);
    // The character outside GBK is stored as glyph reference \x11 0 \x11, the disc's single
    // full-width glyph.
    EXPECT_EQ(*b.sections[0].Text(), Gbk("夜来风雨声，花落知多少。") + "\x11" "0\x11");
    EXPECT_EQ(m_set.glyphs.halfGlyphCount, 0);
    EXPECT_EQ(m_set.glyphs.fullGlyphCount, 1);
}

TEST_F(MkdiscRoundTrip, HitPositions)
{
    const TArticle body = Read(0, Condition(ckBody, "处处"));
    // The first number is one past the zero-based byte offset, the second the byte length. 春眠不觉晓，
    // is 12 bytes, so 处处 gives {13, 4}.
    EXPECT_EQ(body.sections[1].highlights.at(0), (TPointList{{13, 4}}));
    const TArticle title = Read(0, Condition(ckTitle, "晓"));
    // 春, \x12 fill bytes 0 to 2, so 晓 starts at byte 3 and shows as {4, 2}.
    EXPECT_EQ(title.header.hits[hiTitle], (TPointList{{4, 2}}));
    TSearchList authors;
    authors.Append(llAnd, ckAuthor, TListSearchList{TListSearch{llAnd, Gbk("李白"), {0}}});
    const TArticle author = Read(0, authors);
    // 孟浩然 plus a space is 7 bytes, so 李白 shows as {8, 4}.
    EXPECT_EQ(author.header.hits[hiAuthors], (TPointList{{8, 4}}));
}

TEST_F(MkdiscRoundTrip, ValueListsTreesIllustrationsAndPages)
{
    // The key lists are ascending. Only the first article has a running number, and page 7 sorts
    // below any lettered page.
    EXPECT_EQ(m_set.yearKeys, (IntegerArray{2003 * 65536 + 1, 2004 * 65536 + 2}));
    EXPECT_EQ(m_set.issueKeys, (IntegerArray{20}));
    EXPECT_EQ(m_set.pageKeys, (IntegerArray{7, (1 << 24) + 1, (10 << 24) + 3}));
    // ZUOZHE.SI holds the author indices that are in use.
    EXPECT_EQ(LoadValueKeys(m_folders.dataDir + "ZUOZHE.SI"), (IntegerArray{0, 1}));

    const TDataTreeNode *topic = m_set.sectionTree->firstChild.get();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->caption, Gbk("专题"));
    // Only the leaf 诗学 carries the description, stored as w, title, w, text and a line feed. Its
    // parent 专题 has none.
    EXPECT_TRUE(topic->text.empty());
    ASSERT_NE(topic->firstChild, nullptr);
    EXPECT_EQ(topic->firstChild->caption, Gbk("诗学(1篇)"));
    EXPECT_EQ(topic->firstChild->text, "w" + Gbk("诗学") + "w" + Gbk("说明") + "\n");
    EXPECT_EQ(topic->firstChild->list2, (IntegerArray{0}));
    ASSERT_NE(topic->nextSibling, nullptr);
    EXPECT_EQ(topic->nextSibling->caption, Gbk("宋词(1篇)"));
    EXPECT_EQ(topic->nextSibling->list1, (IntegerArray{1}));

    // The date tree runs year, then issue, then page, with years ascending.
    const TDataTreeNode *y2003 = m_set.dateTree->firstChild.get();
    ASSERT_NE(y2003, nullptr);
    EXPECT_EQ(y2003->caption, Gbk("2003年"));
    ASSERT_NE(y2003->firstChild, nullptr);
    ASSERT_NE(y2003->firstChild->firstChild, nullptr);
    EXPECT_EQ(y2003->firstChild->caption, Gbk("第1期"));
    EXPECT_EQ(y2003->firstChild->firstChild->caption, Gbk("第007页(1篇)"));
    ASSERT_NE(y2003->nextSibling, nullptr);
    ASSERT_NE(y2003->nextSibling->firstChild, nullptr);
    ASSERT_NE(y2003->nextSibling->firstChild->firstChild, nullptr);
    EXPECT_EQ(y2003->nextSibling->firstChild->firstChild->caption, Gbk("第A01页(1篇)"));
    // An article sits under the first page it is printed on only.
    EXPECT_EQ(y2003->nextSibling->firstChild->firstChild->nextSibling, nullptr);

    TIllustration ill;
    // Illustrations are numbered from 1 in source order: the ruled table, the BMP, then the JPEGs.
    EXPECT_EQ(ReadIllustration(m_set, 1, ill), yx::itTable);
    EXPECT_EQ(ReadIllustration(m_set, 2, ill), yx::itBmp);
    EXPECT_EQ(ReadIllustration(m_set, 3, ill), yx::itJpeg);

    TPageImageRecord record;
    IntegerArray articles;
    Messages messages;
    TBitmap16 image;
    // Reading the page image writes the PDF into the temporary folder, and it must match the
    // source file byte for byte.
    ASSERT_TRUE(ReadPageImage(m_set, 0, record, articles, true, messages, image));
    EXPECT_EQ(record.type, yx::ptPdf);
    EXPECT_EQ(record.year, 2004);
    EXPECT_EQ(record.pageCode, (1 << 24) + 1);
    EXPECT_EQ(articles, (IntegerArray{0}));
    EXPECT_EQ(m_out.read("MLTEMP.PDF"), m_pdf);
}

TEST_F(MkdiscRoundTrip, TheDictionaryAnswersPhraseSearches)
{
    std::unique_ptr<TDictionary> dictionary;
    ASSERT_EQ(TDictionary::Open(m_folders.dataDir + "MAIN.DIC", dictionary), TDictionary::TOpen::Ok);
    struct Case
    {
        const char *term;
        int kind;
        bool includeTitles;
        TArticleVector expected;
    };
    const Case cases[] = {
        {"处处闻", ckBody, false, {1, 0}},
        {"风雨", ckBody, false, {0, 1}},
        {"觉处", ckBody, false, {0, 0}},   // both characters occur, not next to each other
        {"春晓", ckTitle, false, {1, 0}},  // across the bold toggles of the title
        {"春晓", ckBody, false, {0, 0}},   // not in the body
        {"李白", ckBody, true, {1, 1}},    // author field counts when titles are included
        {"李白", ckBody, false, {0, 0}},
        {"第二篇", ckTitle, false, {0, 1}},
        {"前言段", ckBody, false, {1, 0}}, // the preface is body text
        {"2004年第2期", ckBody, true, {1, 0}},
        {"总第0020期", ckBody, true, {1, 0}},
        {"纪念03", ckBody, true, {1, 0}},
        {"诗学", ckLeadTitle, false, {1, 0}}, // the section path is a header field too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        TFullTextOptions options;
        options.kind = c.kind;
        options.includeTitles = c.includeTitles;
        options.articleCount = 2;
        TStopFlag stop{false};
        // One slot per article, starting at 0. A match sets the article's slot to 1, as the
        // expected vectors show.
        TArticleVector w(2, 0);
        EXPECT_EQ(MatchTerm(*dictionary, Gbk(c.term), options, stop, w), TEvalStatus::Done);
        EXPECT_EQ(w, c.expected);
    }
}

TEST_F(MkdiscRoundTrip, TheSameSourceGivesTheSameBytes)
{
    mk::TDiscSource source;
    mk::TSourceParser parser(source);
    parser.Parse(mk::ReadSourceFile(m_src.file("disc.yxs")));
    mk::TBuildSettings settings;
    // A single-threaded rebuild must yield the same file names, in the same order and with the
    // same bytes, as the two-thread build.
    settings.threads = 1;
    mk::TBuildSummary summary;
    const mk::TDiscImage again = mk::BuildDisc(source, settings, summary);
    ASSERT_EQ(again.files.size(), m_image.files.size());
    for (std::size_t i = 0; i < again.files.size(); ++i) {
        EXPECT_EQ(again.files[i].first, m_image.files[i].first);
        EXPECT_EQ(again.files[i].second, m_image.files[i].second) << again.files[i].first;
    }
    EXPECT_EQ(summary.articles, 2u);
    EXPECT_EQ(summary.pageImages, 1u);
    // Four illustrations: the ruled table and the three pictures.
    EXPECT_EQ(summary.illustrations, 4u);
}
