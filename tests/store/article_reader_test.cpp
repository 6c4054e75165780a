// Reading articles: index record, header block, body block and its content markup, plain text.
#include "sample_disc.h"
#include "store/article_reader.h"
#include "store/content_parser.h"
#include "store/data_set.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace yx;
using namespace yx::test;

namespace {

class ArticleReaderTest : public ::testing::Test
{
protected:
    // The ASSERT here only leaves this helper, so a disc that fails to open does not stop the
    // calling test; it goes on to its reads against whatever set already holds.
    void Open(const DiscContent &disc)
    {
        WriteDisc(disc, dir.dir());
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    }

    bool Read(std::int32_t articleNo, TArticle &article)
    {
        // Clearing first lets a test compare messages with exactly what this one read produced:
        // none for an out-of-range number, one line for an unreadable body.
        messages.clear();
        return ReadArticle(set, articleNo, TSearchList{}, THitOptions{}, article, messages);
    }

    TempDir dir;
    TDataSet set;
    Messages messages;
};

// Parses one content string with no illustrations and no conditions.
TSectionList Parse(const std::string &markup, const TIllustrationReader &illustrations = {})
{
    // With an empty condition list the marker finds nothing to mark. Items still come out in the
    // ssBody style set, as the body of an article would.
    TSearchList none;
    THitMarks marks;
    THitMarker marker(none, THitOptions{}, marks);
    TSectionList sections;
    ParseContent(markup, ssBody, illustrations, marker, sections);
    return sections;
}

// Turns GBK results into UTF-8 so that expectations can be written as plain literals in this
// source.
std::string U(const std::string &gbk) { return Utf8FromGbk(gbk); }

} // namespace

TEST_F(ArticleReaderTest, HeaderItemsOfAFullArticle)
{
    Open(SampleDisc());
    TArticle a;
    ASSERT_TRUE(Read(0, a));
    // The record's year and yearHigh, 5 and 2003, are what the year item shows as "2003年第5期".
    EXPECT_EQ(a.record.year, 5);
    EXPECT_EQ(a.record.yearHigh, 2003);
    EXPECT_EQ(a.record.issue, 12);
    EXPECT_EQ(a.record.fileNumber, 77);
    const auto &items = a.header.items;
    EXPECT_EQ(U(items[hiYear]), "2003年第5期");
    // The issue item stays empty even though the record holds issue 12.
    EXPECT_EQ(items[hiIssue], "");
    // Both page names of the article are joined by "、" in one item.
    EXPECT_EQ(U(items[hiPages]), "第007页、第中缝16页");
    EXPECT_EQ(U(items[hiSection]), "唐诗 山水(1篇)");
    EXPECT_EQ(U(items[hiTitle]), "春晓");
    EXPECT_EQ(U(items[hiAuthors]), "李白 孟浩然");
    ASSERT_EQ(a.header.leadTitles.size(), 2u);
    EXPECT_EQ(U(a.header.leadTitles[1]), "引题二");
    EXPECT_TRUE(a.header.leadTitleHits.empty()); // no search, so no hit lists
    ASSERT_EQ(a.header.subtitles.size(), 1u);
    EXPECT_EQ(a.content.pageImages, IntegerArray{0});
    EXPECT_EQ(a.content.sections, (IntegerArray{0, 1}));
    ASSERT_EQ(a.sections.size(), 2u);
    EXPECT_EQ(a.sections[0].kind, ikParagraph);
    EXPECT_EQ(U(*a.sections[0].Text()), "春眠不觉晓");
    EXPECT_EQ(a.sections[0].styleSet, ssBody);
    EXPECT_TRUE(a.sections[0].highlights.empty());
}

TEST_F(ArticleReaderTest, ScrambledBlocksAndThreeParts)
{
    Open(SampleDisc());
    TArticle a;
    ASSERT_TRUE(Read(1, a));
    // Negative lengths in the record mark the scrambled coding; article 1 has both of its blocks
    // stored that way.
    EXPECT_LT(a.record.headLength, 0);
    EXPECT_LT(a.record.bodyLength, 0);
    EXPECT_EQ(U(a.header.items[hiTitle]), "静夜思");
    EXPECT_EQ(U(a.header.items[hiPages]), "第A05页");
    EXPECT_EQ(U(a.header.items[hiSection]), "唐诗 五言绝句(1篇)");
    ASSERT_TRUE(Read(2, a));
    // Article 2 has a preface, a body of a heading and a paragraph, and an epilogue. Each item's
    // styleSet tells which of those parts it came from.
    ASSERT_EQ(a.sections.size(), 4u);
    EXPECT_EQ(a.sections[0].styleSet, ssPreface);
    EXPECT_EQ(a.sections[1].kind, ikHeading1);
    EXPECT_EQ(a.sections[1].styleSet, ssBody);
    EXPECT_EQ(a.sections[2].kind, ikParagraph);
    EXPECT_EQ(a.sections[3].styleSet, ssEpilogue);
    EXPECT_EQ(U(*a.sections[3].Text()), "跋");
    EXPECT_TRUE(a.header.leadTitles.empty());
    EXPECT_EQ(U(a.header.items[hiSection]), "宋词(1篇)");
}

TEST_F(ArticleReaderTest, HeadLengthSignSelectsTheCoding)
{
    // -100 reads 100 bytes XORed with 100; 100 reads 100 bytes of zlib.
    ArticleContent base = SampleDisc().articles[0];
    // Pad the title so the decoded header block is exactly 100 bytes.
    const std::size_t fixed = EncodeHeaderBlock(base).size() - base.title.size();
    // The title takes the bytes that the rest of the block leaves: if fixed were 60, the title
    // would be 60 'T's.
    base.title = std::string(100 - fixed, 'T');
    // Checks that the encoded size follows the title length byte for byte, which the padding above
    // takes for granted.
    ASSERT_EQ(EncodeHeaderBlock(base).size(), 100u);
    base.headCoding = Coding::scrambled;
    DiscContent disc = SampleDisc();
    disc.articles = {base};
    Open(disc);
    TArticle a;
    ASSERT_TRUE(Read(0, a));
    EXPECT_EQ(a.record.headLength, -100);
    EXPECT_EQ(a.header.items[hiTitle], base.title);
    // The stored bytes really are XOR 100.
    const auto stored = dir.read("INDEX.CNT");
    // With a single article, its header block starts at byte 0 of INDEX.CNT, so the first stored
    // byte XOR 100 gives back the first plain byte.
    EXPECT_EQ(stored[0] ^ 100, EncodeHeaderBlock(base)[0]);

    // Only its size is used, as the positive head length the record must show for a zlib block.
    const Bytes packed = Zlib(EncodeHeaderBlock(base));
    ArticleContent zipped = base;
    zipped.headCoding = Coding::zlib;
    disc.articles = {zipped};
    // A second folder and set, so the zlib disc does not overwrite the scrambled one the fixture
    // opened.
    TempDir other;
    WriteDisc(disc, other.dir());
    TDataSet set2;
    Messages m;
    ASSERT_TRUE(OpenDataSet(set2, FoldersOf(other), m));
    TArticle b;
    ASSERT_TRUE(ReadArticle(set2, 0, TSearchList{}, THitOptions{}, b, m));
    EXPECT_EQ(b.record.headLength, static_cast<std::int32_t>(packed.size()));
    EXPECT_EQ(b.header.items[hiTitle], base.title);
}

TEST_F(ArticleReaderTest, ArticleNumberOutOfRangeGivesFalseAndAnEmptyHeader)
{
    Open(SampleDisc());
    // -1 is negative, 3 is one past the last of the sample's three articles, and 1000000 is far
    // beyond. None of these adds a message, unlike an unreadable block.
    for (const std::int32_t n : {-1, 3, 1000000}) {
        TArticle a;
        EXPECT_FALSE(Read(n, a)) << n;
        EXPECT_TRUE(a.header.items[hiYear].empty());
        EXPECT_TRUE(a.sections.empty());
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(ArticleReaderTest, UnreadableHeaderBlockKeepsWhatWasRead)
{
    DiscContent disc = SampleDisc();
    ByteWriter partial; // the three strings, then an author count that runs past the block
    // Title and lead title read fine. The count of 1000 authors then asks for more than the block
    // holds.
    partial.String(Gbk("引")).String(Gbk("题目")).String("").I32(1000);
    disc.articles[0].headBlock = partial.bytes();
    disc.articles[1].headLength = 1 << 30; // past the end of INDEX.CNT
    disc.articles[2].headOffset = 0xFFFFFF00u;
    Open(disc);
    TArticleHeader header;
    TArticleRecord record;
    TZhaiYaoContent content;
    THitMarks marks;
    // What was read before the failure stays: the year from the index record and the title from
    // the block. The authors that could not be read stay empty.
    EXPECT_FALSE(ReadArticleHeader(set, 0, header, record, content, {}, {}, marks));
    EXPECT_EQ(U(header.items[hiTitle]), "题目");
    EXPECT_EQ(U(header.items[hiYear]), "2003年第5期");
    EXPECT_TRUE(header.items[hiAuthors].empty());
    // The same header object is reused, and the title from article 0 is gone. The read therefore
    // clears the header before filling it, and here only the record's year gets in.
    EXPECT_FALSE(ReadArticleHeader(set, 1, header, record, content, {}, {}, marks));
    EXPECT_EQ(U(header.items[hiYear]), "2003年第6期");
    EXPECT_TRUE(header.items[hiTitle].empty());
    EXPECT_FALSE(ReadArticleHeader(set, 2, header, record, content, {}, {}, marks));
}

TEST_F(ArticleReaderTest, UnreadableBodyGivesTheMessageAndNoSections)
{
    DiscContent disc = SampleDisc();
    // A body length far past the end of the file.
    disc.articles[0].bodyLength = 1 << 30;
    ByteWriter shortBody;
    // A body block that ends right after a string and one number.
    shortBody.String("ok").I32(50);
    disc.articles[1].bodyBlock = shortBody.bytes();
    Open(disc);
    for (const std::int32_t n : {0, 1}) {
        TArticle a;
        // Pre-filled items show that a failed read empties the list rather than leaving old items.
        a.sections.resize(3);
        EXPECT_FALSE(Read(n, a)) << n;
        EXPECT_TRUE(a.sections.empty());
        EXPECT_EQ(messages, Messages{Gbk("读数据文件错误！")});
    }
}

TEST_F(ArticleReaderTest, AuthorsAndSectionsOutOfRangeAreLeftOut)
{
    DiscContent disc = SampleDisc();
    // Author numbers -1 and 99 lie outside the three-name author list and are dropped. 2 and 0
    // keep their order as 王之涣 and 孟浩然.
    disc.articles[0].authors = {-1, 2, 99, 0};
    disc.articles[0].sections = {0, 7, 0};
    disc.articles[1].sections = {-2};
    Open(disc);
    TArticle a;
    ASSERT_TRUE(Read(0, a));
    EXPECT_EQ(U(a.header.items[hiAuthors]), "王之涣 孟浩然");
    // The expected caption shows section 0 only once, and section 7 not at all.
    EXPECT_EQ(U(a.header.items[hiSection]), "唐诗");
    ASSERT_TRUE(Read(1, a));
    // A list of only an out-of-range section gives an empty item, not a stray separator.
    EXPECT_EQ(a.header.items[hiSection], "");
}

TEST(HeaderLines, SplitAtLineFeed)
{
    // An empty string gives no lines. A trailing LF opens no extra line, yet "\n" alone still
    // gives one empty line and inner empty lines are kept.
    EXPECT_TRUE(SplitHeaderLines("").empty());
    EXPECT_EQ(SplitHeaderLines("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(SplitHeaderLines("a\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitHeaderLines("a\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(SplitHeaderLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitHeaderLines("\n"), std::vector<std::string>{""});
}

TEST(ContentMarkup, ParagraphsAndDroppedEmptyOnes)
{
    // Empty paragraphs between the LFs are dropped. size.x stays 0 because no layout has measured
    // the items yet.
    const TSectionList s = Parse("one\n\ntwo\n\nthree");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(*s[0].Text(), "one");
    EXPECT_EQ(*s[1].Text(), "two");
    EXPECT_EQ(*s[2].Text(), "three"); // no LF: runs to the end
    for (const TSection &item : s) {
        EXPECT_EQ(item.kind, ikParagraph);
        EXPECT_EQ(item.size.x, 0);
        EXPECT_TRUE(item.highlights.empty());
    }
    EXPECT_TRUE(Parse("\n\n\n").empty());
    EXPECT_TRUE(Parse("").empty());
}

TEST(ContentMarkup, InlineCodesStayInsideParagraphs)
{
    // The 0x11 pair, the 0x12 pair and a tab in mid-line are all kept as text of one paragraph.
    // Only a tab at the start of a line opens an illustration, as the disc test below shows.
    const std::string text = std::string("a\x11") + "3" + "\x11" + "b\x12x\x12\x09" + "c";
    const TSectionList s = Parse(text);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(*s[0].Text(), text);
}

TEST(ContentMarkup, BlocksOfLines)
{
    // The expected kind of each block equals its marker byte.
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 15}) {
        SCOPED_TRACE(kind);
        const char k = static_cast<char>(kind);
        const TSectionList s = Parse(std::string(1, k) + "l1\nl2" + k + "after");
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].kind, kind);
        EXPECT_EQ(*s[0].Lines(), (TLineList{"l1", "l2"}));
        EXPECT_TRUE(s[0].highlights.empty());
        EXPECT_EQ(*s[1].Text(), "after");
        EXPECT_TRUE(Parse(std::string(1, k) + "\n\n" + k).empty()); // no non-empty line: dropped
    }
    // Unclosed: runs to the end of the string.
    const TSectionList open = Parse("\x07tail");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(*open[0].Lines(), TLineList{"tail"});
}

TEST(ContentMarkup, UnruledTablesAreTrimmed)
{
    const std::string full = Gbk("　");
    // The lines are "ab" with two spaces and a full-width space, three spaces, two full-width
    // spaces, and 表, a full-width space, x and two spaces. Trimming strips trailing ASCII and
    // full-width spaces, and a line left blank becomes one space.
    const std::string text = "\x0b" + std::string("ab  ") + full + "\n" + "   \n" + full + full + "\n" + Gbk("表") + full + "x  " + "\x0b" + "p";
    const TSectionList s = Parse(text);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[0].kind, ikUnruledTable);
    const TWXBSection &t = *s[0].Table();
    EXPECT_EQ(t.lineCount, 4);
    EXPECT_EQ(t.lines, (TLineList{"ab", " ", " ", Gbk("表") + full + "x"}));
    EXPECT_EQ(t.width, 5 + 4);
    // Each of the four lines gets a height of 1.0.
    EXPECT_EQ(t.heights, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(t.highlights.empty());
    EXPECT_TRUE(s[0].highlights.empty());
    // A table with no lines, or only empty ones, makes no item.
    EXPECT_TRUE(Parse("\x0b\x0b").empty());
    EXPECT_TRUE(Parse("\x0b\n\n\x0b").empty());
}

TEST(ContentMarkup, TableLineTrimNeverSplitsACharacter)
{
    // "　" is A1 A1; a character ending in A1 followed by a space must stay whole.
    const std::string tricky = std::string("\xB0\xA1") + " ";
    // Trimming goes by characters, so only the space goes. The A1 that closes the two-byte
    // character is not taken for half of a full-width space.
    EXPECT_EQ(TrimTableLine(tricky), "\xB0\xA1");
    EXPECT_EQ(TrimTableLine(""), "");
    EXPECT_EQ(TrimTableLine("x"), "x");
}

TEST(ContentMarkup, IllustrationReferences)
{
    // A 1x1 picture whose address is checked below, showing the item points at this very bitmap.
    const auto picture = std::make_shared<TBitmap>();
    picture->width = picture->height = 1;
    picture->pixels = {0xFF000000u};
    // 1, 2 table bytes; 3 a picture; anything else unreadable.
    const TIllustrationReader reader = [&](std::int32_t n, TIllustration &data) {
        // The return value is the illustration type, and 0 means unreadable.
        switch (n) {
        case 1: data.bytes = {1}; return 1;
        case 2: data.bytes = {2, 2}; return 2;
        case 3: data.picture = picture; return 3;
        default: return 0;
        }
    };
    struct Case { std::string markup; std::vector<int> kinds; };
    // As expected here, a picture under 0x0c or 0x0e takes that marker byte as its kind, while a
    // table reference under any marker is ikRuledTable. A reference numbered 0 or 4, non-numeric,
    // too large for the number, or empty makes no item.
    const std::vector<Case> cases = {
        {"\t1\t", {ikRuledTable}},
        {"\t2\t", {ikRuledTable}},
        {"\t3\t", {ikPicture}},
        {"\x0c" "3\x0c", {12}},
        {"\x0e" "3\x0e", {14}},
        {"\x0d" "2\x0d", {ikRuledTable}},
        {"\x0c" "1\x0c", {ikRuledTable}}, // type 1 under a picture marker: a table, never a picture
        {"\t0\t", {}},
        {"\t4\t", {}},
        {"\tx1\t", {}},
        {"\t99999999999\t", {}},
        {"\t\t", {}},
        {"\t3", {ikPicture}}, // unclosed: the number runs to the end
        {"a\n\t1\t\n\t3\tb", {ikParagraph, ikRuledTable, ikPicture, ikParagraph}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        const TSectionList s = Parse(c.markup, reader);
        std::vector<int> kinds;
        for (const TSection &item : s)
            kinds.push_back(item.kind);
        EXPECT_EQ(kinds, c.kinds);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i].kind == ikParagraph)
                continue;
            // Each illustration item carries one hit list holding the point {0, i}, where i is its
            // own place in the list. In the last case the table at index 1 holds {0,1} and the
            // picture at index 2 holds {0,2}.
            ASSERT_EQ(s[i].highlights.size(), 1u);
            EXPECT_EQ(s[i].highlights[0], (TPointList{{0, static_cast<std::int32_t>(i)}}));
            if (s[i].kind == ikRuledTable)
                EXPECT_TRUE(s[i].TableBytes());
            else
                EXPECT_EQ(s[i].Picture(), picture.get());
        }
    }
}

TEST(ContentMarkup, NulByteDoesNotStallTheParser)
{
    // NUL bytes are skipped, so the parse still reaches the "a" and ends.
    const TSectionList s = Parse(std::string("\0\0a", 3));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(*s[0].Text(), "a");
}

TEST_F(ArticleReaderTest, IllustrationsFromTheDisc)
{
    DiscContent disc = SampleDisc();
    // Only references 1 and 2 give items: a table whose bytes come from the disc and a picture 3
    // wide. References 3 and 0 are dropped, because the sample disc holds two illustrations.
    disc.articles[0].body = "\t1\t\n\t2\t\n\t3\t\n\t0\t";
    Open(disc);
    TArticle a;
    ASSERT_TRUE(Read(0, a));
    ASSERT_EQ(a.sections.size(), 2u);
    EXPECT_EQ(a.sections[0].kind, ikRuledTable);
    EXPECT_EQ(*a.sections[0].TableBytes(), (ByteArray{1, 2, 3, 4, 5}));
    EXPECT_EQ(a.sections[1].kind, ikPicture);
    ASSERT_TRUE(a.sections[1].Picture());
    EXPECT_EQ(a.sections[1].Picture()->width, 3);
}

TEST(PlainTexts, HeaderAndSections)
{
    TArticleHeader h;
    h.items[hiYear] = Gbk("2003年");
    // The 0x11 pair with its 5 is left out of the plain title, which reads "Tx".
    h.items[hiTitle] = std::string("T\x11" "5\x11" "x");
    h.leadTitles = {"L1", "L2"};
    h.items[hiAuthors] = "A";
    // The year comes first, then the label with each lead title on a CRLF line, then the title and
    // the authors.
    EXPECT_EQ(HeaderText(h), Gbk("2003年") + "\r\n" + Gbk("引　题：") + "L1\r\nL2\r\nTx\r\nA\r\n");

    // Blocks 0x04, 0x05 and 0x0f give no text. Blocks 1 and 6, the paragraph and the unruled
    // table's lines do, and the appended ruled table adds nothing.
    TSectionList s = Parse("\x01l1\x01\x04sub\x04\x06h\x06\x05ss\x05p\n\x0b" "t1\nt2\x0b\x0f" "hidden\x0f");
    s.push_back(TSection{});
    s.back().kind = ikRuledTable;
    EXPECT_EQ(SectionsText(s), "l1\r\nh\r\np\r\nt1\r\nt2\r\n");
    // Blocks 2, 3, 7 and 8 also give their lines.
    const TSectionList s2 = Parse("p\n\x02" "c\x02\x03r\x03\x07h2\x07\x08h3\x08\x0b" "t1\nt2\x0b");
    EXPECT_EQ(SectionsText(s2), "p\r\nc\r\nr\r\nh2\r\nh3\r\nt1\r\nt2\r\n");
}
