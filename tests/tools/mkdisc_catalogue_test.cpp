// Catalogue trees, value lists and LIST.CNT as written, checked through the data store's own
// readers of those files.
#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"
#include "store/glyph_list.h"
#include "store/tree_file.h"
#include "tools/mkdisc/lib/catalogue_tree.h"
#include "tools/mkdisc/lib/value_lists.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// A leaf carries article numbers and page-image numbers but no children. Its caption is converted
// to GBK here.
TCatalogueNode Leaf(const char *caption, IntegerArray articles, IntegerArray pages = {})
{
    TCatalogueNode n;
    n.caption = Gbk(caption);
    n.articles = std::move(articles);
    n.pageImages = std::move(pages);
    return n;
}

// An inner node carries children and optional descriptive text, but no articles of its own.
TCatalogueNode Inner(const char *caption, std::vector<TCatalogueNode> children, const char *text = "")
{
    TCatalogueNode n;
    n.caption = Gbk(caption);
    n.text = Gbk(text);
    n.children = std::move(children);
    return n;
}

// "caption[kind,level:list1/list2]{children}" of a reader tree, in order.
std::string Describe(const TDataTreeNode *node)
{
    std::string out;
    // Walks the sibling chain and recurses into each first child inside braces, so the string
    // shows both order and nesting.
    for (; node; node = node->nextSibling.get()) {
        out += Utf8FromGbk(node->caption) + "[" + std::to_string(node->kind) + "," + std::to_string(node->level) + ":";
        for (const auto v : node->list1)
            out += std::to_string(v) + " ";
        out += "/";
        for (const auto v : node->list2)
            out += std::to_string(v) + " ";
        out += "]";
        if (node->firstChild)
            out += "{" + Describe(node->firstChild.get()) + "}";
    }
    return out;
}

// Collects every int32 that the stream yields until ReadValue reports the end.
std::vector<std::int32_t> Ints(const ByteArray &b)
{
    std::vector<std::int32_t> out;
    TBufferStream s(1, b);
    std::int32_t v = 0;
    while (s.ReadValue(v))
        out.push_back(v);
    return out;
}

} // namespace

TEST(MkdiscCatalogue, TheReaderRebuildsTheTreeByTheLevelRule)
{
    // Leaves at different depths, a deep branch followed by a shallow one, and an empty leaf.
    const std::vector<TCatalogueNode> top = {
        Inner("唐诗", {Inner("绝句", {Leaf("五言", {3, 1}, {2}), Leaf("七言", {0}, {2, 1})}), Leaf("律诗", {4})}, "w唐w说明"),
        Leaf("宋词", {2}),
        Inner("空", {Leaf("无", {})}),
    };
    // Read back, an inner node has kind 2 and a leaf kind 3, with level as depth from 1. An inner
    // node's list1 is the ascending union of its descendants' articles (3,1,0,4 becomes 0 1 3 4)
    // and its list2 the union of page images (2,2,1 becomes 1 2). Leaves keep their own order and
    // gain the "(n篇)" suffix, even with zero articles.
    TDataTree root;
    ASSERT_TRUE(BuildTree(SerializeCatalogue(top), Gbk("文章栏目"), root));
    EXPECT_EQ(Describe(root->firstChild.get()),
              "唐诗[2,1:0 1 3 4 /1 2 ]{绝句[2,2:0 1 3 /1 2 ]{五言(2篇)[3,3:3 1 /2 ]七言(1篇)[3,3:0 /1 2 ]}律诗(1篇)[3,2:4 /]}"
              "宋词(1篇)[3,1:2 /]空[2,1:/]{无(0篇)[3,2:/]}");
    EXPECT_EQ(Utf8FromGbk(root->firstChild->text), "w唐w说明");
    // Only leaves get the article count appended to the caption they are stored under.
    EXPECT_EQ(StoredCaption(top[1]), Gbk("宋词(1篇)"));
    EXPECT_EQ(ArticleCountSuffix(12), "(12" + Gbk("篇") + ")");
}

TEST(MkdiscCatalogue, ValueListsAscendBySignedValueWithArticlesOnce)
{
    TValueIndex index;
    index.Add(5, 3);
    index.Add(-7, 2);
    index.Add(5, 1);
    index.Add(0x7FFFFFFF, 0);
    index.Add(5, 3);
    index.Add(-7, 0);
    // Each value is written as the value, its article count, then its articles ascending with
    // duplicates dropped. So -7 {2,0} gives -7 2 0 2, and 5 {3,1,3} gives 5 2 1 3. Values are
    // ordered as signed numbers, so -7 comes before 0x7FFFFFFF.
    EXPECT_EQ(Ints(index.Serialize()), (std::vector<std::int32_t>{-7, 2, 0, 2, 5, 2, 1, 3, 0x7FFFFFFF, 1, 0}));
    EXPECT_EQ(index.ValueCount(), 3u);
    // An index with no values serializes to no bytes at all.
    EXPECT_TRUE(TValueIndex().Serialize().empty());
}

TEST(MkdiscCatalogue, ListFileHoldsGlyphsThenAuthors)
{
    TGlyphSet glyphs;
    TGlyphBitmap half;
    half.half = true;
    half.rows.assign(16, 0x81);
    TGlyphBitmap full;
    full.rows.assign(32, 0x18);
    glyphs.AddNamed("full", full, {});
    glyphs.AddNamed("half", half, {});
    // A character given an automatic number but never drawn is stored as a blank full-width glyph
    // of 32 zero bytes.
    glyphs.CharacterNumber(0x20BB7); // automatic, not drawn: stored blank
    const ByteArray bytes = SerializeListFile(glyphs, {Gbk("李白"), Gbk("杜甫")});
    TGlyphTables tables;
    std::vector<std::string> authors;
    ParseListFile(bytes, tables, authors);
    // One half-width glyph, and two full-width ones: the named glyph and the automatic one.
    EXPECT_EQ(tables.halfGlyphCount, 1);
    EXPECT_EQ(tables.fullGlyphCount, 2);
    bool fullWidth = false;
    // Half-width glyphs are numbered first, so "half" is glyph 0 even though "full" was added
    // before it, followed by "full" as 1 and the automatic glyph as 2.
    ASSERT_NE(GlyphBitmap(tables, 0, fullWidth), nullptr);
    EXPECT_FALSE(fullWidth);
    EXPECT_EQ(*GlyphBitmap(tables, 0, fullWidth), ByteArray(16, 0x81));
    EXPECT_EQ(*GlyphBitmap(tables, 1, fullWidth), ByteArray(32, 0x18));
    EXPECT_EQ(*GlyphBitmap(tables, 2, fullWidth), ByteArray(32, 0));
    EXPECT_TRUE(fullWidth);
    EXPECT_EQ(authors, (std::vector<std::string>{Gbk("李白"), Gbk("杜甫")}));
}

TEST(MkdiscCatalogue, GlyphRowsParseAndRejectBadShapes)
{
    std::vector<std::string> rows(16, "#.......");
    rows[3] = "  ..##..##  ";
    // '#' sets a bit and '.' clears it, most significant bit first, and surrounding spaces are
    // ignored. So "#......." gives 0x80 and "..##..##" gives 0x33.
    const TGlyphBitmap g = ParseGlyphRows(rows, true, {}, {"g.yxs", 1});
    EXPECT_EQ(g.rows[0], 0x80);
    EXPECT_EQ(g.rows[3], 0x33);
    std::vector<TSourcePlace> places;
    for (int i = 0; i < 16; ++i)
        places.push_back({"g.yxs", 10 + i});
    rows[5] = "#..o....";
    try {
        ParseGlyphRows(rows, true, places, {"g.yxs", 9});
        FAIL();
    } catch (const TSourceError &e) {
        EXPECT_EQ(e.Line(), 15);
    }
    // A row count that does not fit the requested width is refused: 15 rows for a half glyph and
    // 16 rows for a full one.
    EXPECT_THROW(ParseGlyphRows(std::vector<std::string>(15, "........"), true, {}, {}), TSourceError);
    EXPECT_THROW(ParseGlyphRows(std::vector<std::string>(16, "........"), false, {}, {}), TSourceError);
}
