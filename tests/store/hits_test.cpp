// Marking the places where search conditions match in headers and body lines.
#include "sample_disc.h"
#include "store/article_reader.h"
#include "store/data_set.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::test;

namespace {

// Turns UTF-8 literals into and-joined GBK text entries, in the given order.
TStrSearchList Texts(std::initializer_list<const char *> utf8)
{
    TStrSearchList list;
    for (const char *t : utf8)
        list.push_back({llAnd, Gbk(t)});
    return list;
}

// Hits in one line of text marked by a full-text condition.
TPointList LineHits(const std::string &line, const TStrSearchList &terms, bool markAll = false)
{
    TSearchList conditions;
    conditions.Append(llAnd, ckBody, terms);
    THitMarks marks;
    // The marks are sized to the conditions before the marker uses them; they record which entries
    // are already used, so a fresh set is needed for each independent line.
    marks.Reset(conditions);
    THitOptions options;
    options.markAllMatches = markAll;
    THitMarker marker(conditions, options, marks);
    TPointList hits;
    // Each hit is {first byte counted from 1, length in bytes}, taken against the condition group
    // chosen for body text.
    marker.MarkText(marker.GroupForBody(), line, hits);
    return hits;
}

class HitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteDisc(SampleDisc(), dir.dir());
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    }

    TArticle Read(std::int32_t n, const TSearchList &conditions, THitOptions options = {})
    {
        TArticle a;
        Messages messages;
        EXPECT_TRUE(ReadArticle(set, n, conditions, options, a, messages));
        return a;
    }

    // A disc of the test's own beside the sample one, opened as otherSet.
    bool OpenOther(const DiscContent &disc)
    {
        WriteDisc(disc, other.dir());
        Messages messages;
        return OpenDataSet(otherSet, FoldersOf(other), messages);
    }

    TempDir dir;
    TDataSet set;
    TempDir other;
    TDataSet otherSet;
};

} // namespace

// GBK characters take two bytes, so "不觉" sits at byte 5 with length 4. Two ASCII spaces or one
// full-width space stand for one character, so "春  不" spans 6 bytes from 1. In "a-x a-b" the first
// "a" is followed by x where "b" must be, so the search restarts and finds the match at 5.
// Trailing spaces are cut at the line's end, and a match starting on a trail byte of a double-byte
// character is refused.
TEST(TextHits, SegmentsAndSpaces)
{
    struct Case {
        const char *name;
        std::string line;
        std::string search;
        TPointList expected;
    };
    const std::vector<Case> cases = {
        {"plain", Gbk("春眠不觉晓"), Gbk("不觉"), {{5, 4}}},
        {"absent", Gbk("春眠不觉晓"), Gbk("夏"), {}},
        {"two ascii spaces stand for one character", Gbk("春眠不觉晓"), Gbk("春  不"), {{1, 6}}},
        {"a full-width space too", Gbk("春眠不觉晓"), Gbk("春　不"), {{1, 6}}},
        {"one space is one byte", Gbk("春眠不觉晓"), Gbk("春 不"), {}},
        {"restart after a misplaced later segment", "a-x a-b", "a b", {{5, 3}}},
        {"later segment absent", "a-x a-x", "a b", {}},
        {"leading spaces are skipped, the length is the whole text", "xxabyy", "  ab", {{3, 4}}},
        {"never past the end of the line", "xxab", "ab  ", {{3, 2}}},
        {"only spaces", "a b", "   ", {}},
        {"never on a second byte", "\xB0\xA1\xB0", "\xA1\xB0", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineHits(c.line, {{llAnd, c.search}}), c.expected);
    }
}

// Without markAll only the first place is marked; with it every place is marked without overlap,
// so "aaaa" gives 1 and 3, not 2. Hits from several entries follow the order of the entries, not
// of their positions.
TEST(TextHits, MarkAllMatchesFindsEveryPlace)
{
    EXPECT_EQ(LineHits("abcabcab", {{llAnd, "ab"}}, false), (TPointList{{1, 2}}));
    EXPECT_EQ(LineHits("abcabcab", {{llAnd, "ab"}}, true), (TPointList{{1, 2}, {4, 2}, {7, 2}}));
    EXPECT_EQ(LineHits("aaaa", {{llAnd, "aa"}}, true), (TPointList{{1, 2}, {3, 2}}));
    // Several entries each mark their own place.
    EXPECT_EQ(LineHits("abcd", Texts({"cd", "ab"})), (TPointList{{3, 2}, {1, 2}}));
}

TEST_F(HitsTest, EmptyConditionListMarksNothing)
{
    const TArticle a = Read(0, TSearchList{});
    for (const auto &hits : a.header.hits)
        EXPECT_TRUE(hits.empty());
    for (const TSection &item : a.sections)
        for (const auto &hits : item.highlights)
            EXPECT_TRUE(hits.empty());
}

TEST_F(HitsTest, UsedMarksAreSharedBetweenHeaderAndBody)
{
    // "晓" is in the title 春晓 and in the body line 春眠不觉晓.
    TSearchList conditions;
    // 晓 is byte 3 of the title and byte 9 of the first body line.
    conditions.Append(llAnd, ckBody, Texts({"晓"}));
    THitOptions options;
    options.fullTextIncludesTitles = true;
    TArticle a = Read(0, conditions, options);
    EXPECT_EQ(a.header.hits[hiTitle], (TPointList{{3, 2}}));
    EXPECT_TRUE(a.sections[0].highlights.empty()); // the entry is used up by the title

    options.markAllMatches = true;
    a = Read(0, conditions, options);
    EXPECT_EQ(a.header.hits[hiTitle], (TPointList{{3, 2}}));
    EXPECT_EQ(a.sections[0].highlights[0], (TPointList{{9, 2}}));

    // Titles not counted as full text: the body gets the mark.
    options = {};
    a = Read(0, conditions, options);
    EXPECT_TRUE(a.header.hits[hiTitle].empty());
    EXPECT_EQ(a.sections[0].highlights[0], (TPointList{{9, 2}}));
}

// Without markAll the entry is used after its first place at byte 1; with it the second 处 at byte
// 3 is marked too.
TEST_F(HitsTest, EachEntryMarksOncePerArticleUnlessAllMatchesAreWanted)
{
    // "处" occurs twice in the second body line 处处闻啼鸟.
    TSearchList conditions;
    conditions.Append(llAnd, ckBody, Texts({"处"}));
    TArticle a = Read(0, conditions);
    EXPECT_EQ(a.sections[1].highlights[0], (TPointList{{1, 2}}));
    THitOptions all;
    all.markAllMatches = true;
    a = Read(0, conditions, all);
    EXPECT_EQ(a.sections[1].highlights[0], (TPointList{{1, 2}, {3, 2}}));
}

// The first title condition is used for the title, so the later or-joined "晓" is not marked; "二"
// lies in the second lead-title line at byte 5, and the first line gets an empty list.
TEST_F(HitsTest, GroupChoiceTakesTheFirstConditionOfTheKind)
{
    TSearchList conditions;
    conditions.Append(llAnd, ckTitle, Texts({"春"}));
    conditions.Append(llOr, ckTitle, Texts({"晓"}));
    conditions.Append(llAnd, ckLeadTitle, Texts({"二"}));
    conditions.Append(llAnd, ckSubtitle, Texts({"副"}));
    TArticle a = Read(0, conditions);
    EXPECT_EQ(a.header.hits[hiTitle], (TPointList{{1, 2}}));
    EXPECT_EQ(a.header.leadTitleHits, (std::vector<TPointList>{{}, {{5, 2}}}));
    EXPECT_EQ(a.header.subtitleHits, (std::vector<TPointList>{{{1, 2}}}));

    // With titles as full text, a full-text condition before the title one wins for the title.
    TSearchList mixed;
    // With titles counted as full text, this earlier body condition is the one used for the title,
    // marking 晓 at 3; otherwise the title condition marks 春 at 1.
    mixed.Append(llAnd, ckBody, Texts({"晓"}));
    mixed.Append(llAnd, ckTitle, Texts({"春"}));
    THitOptions options;
    options.fullTextIncludesTitles = true;
    a = Read(0, mixed, options);
    EXPECT_EQ(a.header.hits[hiTitle], (TPointList{{3, 2}}));
    options.fullTextIncludesTitles = false;
    a = Read(0, mixed, options);
    EXPECT_EQ(a.header.hits[hiTitle], (TPointList{{1, 2}}));
}

TEST_F(HitsTest, NumberEntriesMarkTheDisplayTexts)
{
    const std::int32_t letter = 1 << 24;
    TSearchList conditions;
    // The range spans issues 1..24 of 2003; the page ranges cover plain pages 1..1000 and 中缝 pages
    // 0..99.
    conditions.Append(llAnd, ckIssue, TNumSearchList{{llAnd, 2003 * 65536 + 1, 2003 * 65536 + 24}});
    conditions.Append(llAnd, ckRunningIssue, TNumSearchList{{llAnd, 10, 20}});
    conditions.Append(llAnd, ckPage, TNumSearchList{{llAnd, 1, 1000}, {llAnd, 26 * letter, 26 * letter + 99}});
    TArticle a = Read(0, conditions);
    // Item 1 "2003年第5期" (11 bytes); the running issue's text is not in it: position 0.
    EXPECT_EQ(a.header.hits[hiYear], (TPointList{{1, 11}, {0, 10}}));
    // Item 3 "第007页、第中缝16页": the second page starts at byte 10.
    EXPECT_EQ(a.header.hits[hiPages], (TPointList{{1, 7}, {10, 10}}));

    // A 2004 range does not hold the article's key, so the year item gets no hit.
    TSearchList outside;
    outside.Append(llAnd, ckIssue, TNumSearchList{{llAnd, 2004 * 65536 + 1, 2004 * 65536 + 24}});
    a = Read(0, outside);
    EXPECT_TRUE(a.header.hits[hiYear].empty());
}

TEST_F(HitsTest, OneNumberEntryCoveringTwoPagesMarksOnceOrBoth)
{
    const std::int32_t letter = 1 << 24;
    TSearchList conditions;
    // The range 0..27 * letter holds both of the article's pages.
    conditions.Append(llAnd, ckPage, TNumSearchList{{llAnd, 0, 27 * letter}});
    EXPECT_EQ(Read(0, conditions).header.hits[hiPages], (TPointList{{1, 7}}));
    THitOptions all;
    all.markAllMatches = true;
    EXPECT_EQ(Read(0, conditions, all).header.hits[hiPages], (TPointList{{1, 7}, {10, 10}}));
}

TEST_F(HitsTest, AuthorEntriesMarkInsideTheNames)
{
    // Item 8 is "李白 孟浩然": 李白 at 1, 孟浩然 at 6.
    TSearchList conditions;
    conditions.Append(llAnd, ckAuthor, TListSearchList{{llAnd, Gbk("浩然"), {0}}, {llAnd, Gbk("白"), {1, 2}}});
    const TArticle a = Read(0, conditions);
    // 白 is byte 3 within 李白 and 浩然 is bytes 8 to 11 within 孟浩然.
    EXPECT_EQ(a.header.hits[hiAuthors], (TPointList{{3, 2}, {8, 4}}));
}

TEST_F(HitsTest, SectionEntriesSearchTheChosenNodesAndBelow)
{
    const TDataTreeNode *tang = set.sectionTree->firstChild.get(); // 唐诗 > 五言绝句 (1), 山水 (0)
    const TDataTreeNode *song = tang->nextSibling.get();           // 宋词 (2)
    struct Case {
        const char *name;
        TTreeSearchList entries;
        TPointList expected;
    };
    // The item "唐诗 山水(1篇)" is 14 bytes with 山水 at byte 6. A matching node whose path lacks the
    // text marks the whole item, a node not holding the article marks nothing, and and-not entries
    // and null nodes are passed over.
    const std::vector<Case> cases = {
        {"text found in the path", {{llAnd, Gbk("山水"), {tang}}}, {{6, 4}}},
        {"text absent: the whole item", {{llAnd, "XYZ", {tang}}}, {{1, 14}}},
        {"node without the article", {{llAnd, Gbk("宋"), {song}}}, {}},
        {"and-not entries are skipped", {{llAndNot, Gbk("山水"), {tang}}}, {}},
        {"second node of an entry", {{llOr, Gbk("唐"), {song, tang}}}, {{1, 2}}},
        {"null nodes are passed over", {{llAnd, Gbk("唐"), {nullptr, tang}}}, {{1, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSearchList conditions;
        conditions.Append(llAnd, ckSection, c.entries);
        const TArticle a = Read(0, conditions);
        EXPECT_EQ(Utf8FromGbk(a.header.items[hiSection]), "唐诗 山水(1篇)");
        EXPECT_EQ(a.header.hits[hiSection], c.expected);
    }
}

// The preface lines "xab" and "ab" hit at 2 and 1, the body delimited by \x0b becomes a table
// section whose lines hit at 1 and 3, and the epilogue "zzab" hits at 3.
TEST_F(HitsTest, BodyLinesOfEveryKindGetHits)
{
    DiscContent disc = SampleDisc();
    disc.articles[0].preface = "\x06" "xab\nab\x06";
    disc.articles[0].body = "\x0b" "ab  \n  ab\x0b";
    disc.articles[0].epilogue = "zzab";
    ASSERT_TRUE(OpenOther(disc));
    Messages messages;
    TSearchList conditions;
    conditions.Append(llAnd, ckBody, {TStrSearchList{{llAnd, "ab"}}});
    THitOptions all;
    all.markAllMatches = true;
    TArticle a;
    ASSERT_TRUE(ReadArticle(otherSet, 0, conditions, all, a, messages));
    ASSERT_EQ(a.sections.size(), 3u);
    EXPECT_EQ(a.sections[0].highlights, (std::vector<TPointList>{{{2, 2}}, {{1, 2}}}));
    EXPECT_EQ(a.sections[1].Table()->highlights, (std::vector<TPointList>{{{1, 2}}, {{3, 2}}}));
    EXPECT_EQ(a.sections[2].highlights, (std::vector<TPointList>{{{3, 2}}}));
}

// The per-line vector stays empty until some line has a hit; once one does, it holds an entry for
// every line, empty where nothing matched, using the line count passed in, as the trailing "y"
// entry shows.
TEST(TextHits, LinesGetHitListsOnlyOnceOneOfThemHasAHit)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<TPointList> expected;
    };
    const Case cases[] = {
        {{"x", "ab", "y"}, {{}, {{1, 2}}, {}}},
        {{"ab", "xab"}, {{{1, 2}}, {{2, 2}}}},
        {{"x", "y"}, {}},
        {{"", "x"}, {}},
        {{}, {}},
    };
    TSearchList conditions;
    conditions.Append(llAnd, ckBody, TStrSearchList{{llAnd, "ab"}});
    THitOptions all;
    all.markAllMatches = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        THitMarks marks;
        marks.Reset(conditions);
        THitMarker marker(conditions, all, marks);
        std::vector<TPointList> perLine;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            marker.MarkLineOf(marker.GroupForBody(), c.lines[i], i, c.lines.size(), perLine);
        EXPECT_EQ(perLine, c.expected);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // LineHits gives null for a line with no entry, which counts as no hits.
            const TPointList *line = LineHits(perLine, i);
            EXPECT_EQ(line ? *line : TPointList{}, i < c.expected.size() ? c.expected[i] : TPointList{});
        }
    }
}

// Six sections come out: two preface blocks, two body tables and the epilogue split into "plain"
// and "ab". With "ab" only the items holding it get lists, empty for their other lines; with "qq"
// no item keeps any list.
TEST_F(HitsTest, ItemsWithoutAHitKeepNoHitLists)
{
    DiscContent disc = SampleDisc();
    disc.articles[0].leadTitles = "x\nab";
    disc.articles[0].preface = "\x06" "x\nab\ny\x06" "\x06" "p\nq\x06";
    disc.articles[0].body = "\x0b" "x\nab\x0b" "\x0b" "p\x0b";
    disc.articles[0].epilogue = "plain\nab";
    ASSERT_TRUE(OpenOther(disc));
    Messages messages;
    THitOptions options;
    options.markAllMatches = true;
    options.fullTextIncludesTitles = true;
    struct Case {
        const char *search;
        bool found;
    };
    for (const Case c : {Case{"ab", true}, Case{"qq", false}}) {
        SCOPED_TRACE(c.search);
        TSearchList conditions;
        conditions.Append(llAnd, ckBody, {TStrSearchList{{llAnd, c.search}}});
        TArticle a;
        ASSERT_TRUE(ReadArticle(otherSet, 0, conditions, options, a, messages));
        ASSERT_EQ(a.sections.size(), 6u);
        using Lists = std::vector<TPointList>;
        EXPECT_EQ(a.header.leadTitleHits, c.found ? (Lists{{}, {{1, 2}}}) : Lists{});
        EXPECT_EQ(a.sections[0].highlights, c.found ? (Lists{{}, {{1, 2}}, {}}) : Lists{});
        EXPECT_EQ(a.sections[1].highlights, Lists{}); // p, q
        EXPECT_EQ(a.sections[2].Table()->highlights, c.found ? (Lists{{}, {{1, 2}}}) : Lists{});
        EXPECT_EQ(a.sections[3].Table()->highlights, Lists{});
        EXPECT_EQ(a.sections[4].highlights, Lists{}); // plain
        EXPECT_EQ(a.sections[5].highlights, c.found ? (Lists{{{1, 2}}}) : Lists{});
    }
}
