// Building a condition list from the seven boxes, the drop rule, histories, tree terms and the
// query text.
#include "platform/gbk_codec.h"
#include "search/query_model.h"
#include "search/query_text.h"
#include "search/term_parsers.h"
#include "store/data_tree.h"
#include "tests/search/tree_nodes.h"

#include <gtest/gtest.h>

using namespace yx;
using test::AddNode;

namespace {

// A sample section tree with a root caption and four captioned nodes beneath it. Leaf nodes carry
// the article numbers they list, so article 0 and 1 sit under tang, 2 under song, 3 under prose
// and 4 under abc; the inner poems node lists none itself.
struct SampleTree {
    TDataTree root = NewTreeNode();
    // Non-owning pointers into the tree held by root, kept so that expectations can compare node
    // addresses directly.
    TDataTreeNode *poems = nullptr, *tang = nullptr, *song = nullptr, *prose = nullptr, *abc = nullptr;
    SampleTree()
    {
        root->kind = tkRoot;
        root->caption = Gbk("文章栏目");
        poems = AddNode(*root, "诗歌", tkInner);
        tang = AddNode(*poems, "唐诗(2篇)", tkLeaf, {0, 1});
        song = AddNode(*poems, "宋诗(1篇)", tkLeaf, {2});
        prose = AddNode(*root, "散文诗选(1篇)", tkLeaf, {3});
        abc = AddNode(*root, "ABC(1篇)", tkLeaf, {4});
    }
};

// Expected query texts are written in UTF-8 with emphasis marks and converted to GBK, since
// QueryText is compared against GBK strings.
std::string Q(const char *utf8WithMarks) { return Gbk(utf8WithMarks); }

} // namespace

TEST(ParseTreeTerms, CollectsMatchingNodesInPreOrder)
{
    SampleTree tree;
    const TTreeSearchList terms = ParseTreeTerms(Gbk("诗+散文-abc+小说"), tree.root.get());
    ASSERT_EQ(terms.size(), 3u); // 小说 matches nothing and is dropped
    // 诗 occurs in the captions of poems, tang, song and prose, and they come back in pre-order:
    // poems, its two children, then prose. The root caption has no 诗, so the root is not
    // collected.
    EXPECT_EQ(terms[0].nodes, (std::vector<const TDataTreeNode *>{tree.poems, tree.tang, tree.song, tree.prose}));
    EXPECT_EQ(terms[1].logic, llOr);
    EXPECT_EQ(terms[1].nodes, (std::vector<const TDataTreeNode *>{tree.prose}));
    EXPECT_EQ(terms[2].logic, llAndNot);
    // The lower-case abc still matched the ABC caption.
    EXPECT_EQ(terms[2].text, "ABC"); // upper-cased
    EXPECT_EQ(terms[2].nodes, (std::vector<const TDataTreeNode *>{tree.abc}));
    // With no tree every term matches nothing, so the list is empty.
    EXPECT_TRUE(ParseTreeTerms("x", nullptr).empty());
}

TEST(AddCondition, DropsEmptyTermListsAndMovesTextToHistoryTop)
{
    SampleTree tree;
    const std::vector<std::string> authors = {Gbk("李白"), Gbk("杜甫")};
    const TParseSources sources{tree.root.get(), &authors};
    struct Case {
        int kind;
        const char *text;
        bool kept;
    };
    // The drop rule by kind. Text that yields no usable term is dropped: abc as an issue, an empty
    // running issue, a section naming no node, and an author not in the list. An empty title and a
    // body starting with an AND NOT term are still kept.
    const Case cases[] = {
        {ckIssue, "2003", true},   {ckIssue, "abc", false},      {ckRunningIssue, "", false},
        {ckPage, "纪念3", true},    {ckSection, "宋", true},       {ckSection, "小说", false},
        {ckAuthor, "李白", true},   {ckAuthor, "王维", false},     {ckTitle, "", true},
        {ckBody, "-水", true},      {ckTitle, "明月", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TSearchList list;
        // The box's own logic is llAnd, but AddCondition is given llOr, and the kept condition
        // carries llOr. So the logic comes from the argument, not from the box.
        TConditionBox box{Gbk(c.text), {"old"}, llAnd};
        EXPECT_EQ(AddCondition(c.kind, llOr, box, list, sources), c.kept);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(list[0].kind, c.kind);
            EXPECT_EQ(list[0].logic, llOr);
            // A kept condition puts the box text at the top of its history, even when that text is
            // empty. A dropped one leaves the history untouched.
            EXPECT_EQ(box.history, (std::vector<std::string>{Gbk(c.text), "old"}));
        } else {
            EXPECT_EQ(box.history, std::vector<std::string>{"old"});
        }
    }
}

TEST(AddCondition, HistoryMoveToTop)
{
    std::vector<std::string> history = {"a", "b", "c"};
    // An item already on top stays where it is; moving c to the top keeps a and b in their order;
    // an unknown item is inserted at the front.
    MoveToHistoryTop(history, "a");
    EXPECT_EQ(history, (std::vector<std::string>{"a", "b", "c"}));
    MoveToHistoryTop(history, "c");
    EXPECT_EQ(history, (std::vector<std::string>{"c", "a", "b"}));
    MoveToHistoryTop(history, "d");
    EXPECT_EQ(history, (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST(QueryModel, SearchingTwiceWithTheSameTitleLeavesOneHistoryItemOnTop)
{
    TQueryModel model;
    model.Box(qbTitle).history = {"x", Gbk("明月")};
    for (int i = 0; i < 2; ++i) {
        model.Box(qbTitle).text = Gbk("明月");
        // Start clears each box's text after reading it. The second pass therefore needs the text
        // set again, and the repeated 明月 is not stored twice.
        const TSearchStart start = model.Start({});
        EXPECT_EQ(start.kind, TStartKind::Search);
        EXPECT_TRUE(model.Box(qbTitle).text.empty());
    }
    EXPECT_EQ(model.Box(qbTitle).history, (std::vector<std::string>{Gbk("明月"), "x"}));
}

TEST(QueryModel, StartOutcomesAndFixedOrder)
{
    SampleTree tree;
    const std::vector<std::string> authors = {Gbk("李白")};
    TQueryModel model;
    // With every box empty, Start asks for the all-articles set rather than a search.
    EXPECT_EQ(model.Start({tree.root.get(), &authors}).kind, TStartKind::AllArticles);

    model.Box(qbIssue).text = "abc";
    model.Box(qbAuthor).text = Gbk("王维");
    // Both texts are dropped, so nothing is searchable. The issue box is still cleared, as the
    // next check shows.
    const TSearchStart dropped = model.Start({tree.root.get(), &authors});
    EXPECT_EQ(dropped.kind, TStartKind::NothingUsable);
    EXPECT_TRUE(dropped.conditions.empty());
    EXPECT_TRUE(model.Box(qbIssue).text.empty());

    // Boxes are visited issue, running issue, page, title, author, section, full text.
    model.Box(qbFullText).text = "f";
    model.Box(qbSection).text = Gbk("唐");
    model.Box(qbAuthor).text = Gbk("李");
    model.Box(qbTitle).text = "t";
    model.Box(qbPage).text = "3";
    model.Box(qbRunningIssue).text = "2";
    model.Box(qbIssue).text = "2003";
    const TSearchStart start = model.Start({tree.root.get(), &authors});
    ASSERT_EQ(start.kind, TStartKind::Search);
    std::vector<int> kinds;
    for (const TSearchCondition &c : start.conditions)
        kinds.push_back(c.kind);
    // Seven conditions come out in the fixed visiting order, whatever order the boxes were filled
    // in. The numbers are the kinds' values.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 6, 8, 4, 0}));
    for (int b = 0; b < kQueryBoxCount; ++b)
        EXPECT_TRUE(model.Box(static_cast<TQueryBox>(b)).text.empty());
}

TEST(QueryText, LinesLogicWordsAndRanges)
{
    struct Case {
        std::vector<std::tuple<TLogic, int, const char *>> conditions; // logic, kind, box text
        const char *expected;                                          // \x12 marks emphasis
    };
    const Case cases[] = {
        {{{llAnd, ckTitle, "A"}, {llAnd, ckBody, "B-C"}},
         "\x12标题\x12包含“A”\n并且\x12正文\x12包含“B”并且不包含“C”"},
        {{{llAnd, ckIssue, "2003~2004"}}, "\x12期号\x12在“2003年第1期”到“2004年第24期”之间"},
        {{{llOr, ckRunningIssue, "12+14"}}, "\x12总期号\x12等于“总第0012期”或者等于“总第0014期”"},
        {{{llAnd, ckPage, "纪念3*A5~A7"}}, "\x12页号\x12等于“第纪念03页”并且在“第A05页”到“第A07页”之间"},
        {{{llAnd, ckBody, "x"}, {llAndNot, ckTitle, "y+z"}, {llOr, ckBody, "-w"}},
         "\x12正文\x12包含“x”\n并且\x12标题\x12不包含“y”或者包含“z”\n或者\x12正文\x12包含“”并且不包含“w”"},
        {{{llOr, ckBody, "x"}}, "\x12正文\x12包含“x”"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TSearchList list;
        // The terms are parsed with empty parse sources, which these kinds do not need.
        for (const auto &[logic, kind, text] : c.conditions)
            list.Append(logic, kind, ParseTermsFor(kind, Gbk(text), {}));
        // The first line never gets a logic word, even when its condition is llOr, and an empty
        // list gives an empty text. Issue ranges spread a bare year to its 1st and 24th issues,
        // running issues are padded to four digits, and page numbers to two digits after any
        // prefix.
        EXPECT_EQ(QueryText(list), Q(c.expected));
    }
}

TEST(QueryText, SectionAndAuthorTermsShowTheirText)
{
    SampleTree tree;
    const std::vector<std::string> authors = {Gbk("李白"), Gbk("李商隐")};
    TSearchList list;
    list.Append(llAnd, ckAuthor, ParseTermsFor(ckAuthor, Gbk("李"), {nullptr, &authors}));
    list.Append(llAnd, ckSection, ParseTermsFor(ckSection, Gbk("唐+abc"), {tree.root.get(), nullptr}));
    // The author line shows the typed 李, not the matching names. Section terms show their text,
    // upper-cased as ParseTreeTerms leaves it.
    EXPECT_EQ(QueryText(list), Gbk("\x12作者\x12包含“李”\n并且\x12栏目\x12包含“唐”或者包含“ABC”"));
}
