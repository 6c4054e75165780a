// Catalogue trees: linking rule, captions and paths, walking, which nodes a view shows, and
// trees from damaged or hostile files.
#include "platform/gbk_codec.h"
#include "store/tree_file.h"
#include "store/tree_view_model.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace yx;
using yx::test::TreeEntry;

namespace {

// Builds one encoded tree entry; kind 2 is used for inner nodes and kind 3 for leaves, and every
// field not passed here keeps its TreeEntry default, so a test sets only what it checks.
TreeEntry Entry(std::uint8_t kind, std::uint8_t level, const std::string &caption, test::Ints list1 = {})
{
    TreeEntry e;
    e.kind = kind;
    e.level = level;
    e.caption = caption;
    e.list1 = std::move(list1);
    return e;
}

// Encodes the entries, builds under the caption "root" and checks BuildTree's result against
// expectComplete; the tree is returned even on failure, so a partial tree can still be inspected.
TDataTree Build(const std::vector<TreeEntry> &entries, bool expectComplete = true)
{
    TDataTree root;
    EXPECT_EQ(BuildTree(test::EncodeTreeEntries(entries), "root", root), expectComplete);
    return root;
}

// Follows nextSibling from the given node; a null start gives an empty list, which is how the
// tests assert that a node has no children.
std::vector<std::string> Captions(const TDataTreeNode *first)
{
    std::vector<std::string> out;
    for (const TDataTreeNode *n = first; n; n = n->nextSibling.get())
        out.push_back(n->caption);
    return out;
}

} // namespace

// The two level-2 leaves go under A, and B at level 1 climbs back to the root after a leaf; the
// checks cover parent, prevSibling and nextSibling in both directions, and the root stays a single
// node of level 0 carrying the caption passed to BuildTree.
TEST(TreeFile, InnerLeafLeafInnerGivesTwoInnerNodesUnderRoot)
{
    const TDataTree root = Build({Entry(2, 1, "A"), Entry(3, 2, "a1", {1}), Entry(3, 2, "a2", {2}), Entry(2, 1, "B")});
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, tkRoot);
    EXPECT_EQ(root->level, 0);
    EXPECT_EQ(root->caption, "root");
    EXPECT_EQ(Captions(root->firstChild.get()), (std::vector<std::string>{"A", "B"}));
    const TDataTreeNode &a = *root->firstChild;
    EXPECT_EQ(Captions(a.firstChild.get()), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(a.firstChild->parent, &a);
    EXPECT_EQ(a.firstChild->nextSibling->prevSibling, a.firstChild.get());
    EXPECT_EQ(a.firstChild->nextSibling->parent, &a);
    const TDataTreeNode &b = *a.nextSibling;
    EXPECT_EQ(b.parent, root.get());
    EXPECT_EQ(b.prevSibling, &a);
    EXPECT_FALSE(b.firstChild);
    EXPECT_FALSE(root->nextSibling);
}

TEST(TreeFile, LeafFollowedByShallowerEntryClimbsToThatLevel)
{
    // A > B > leaf(3), then an entry of level 1 becomes A's sibling; one of level 2 B's sibling.
    const TDataTree root = Build({Entry(2, 1, "A"), Entry(2, 2, "B"), Entry(3, 3, "b1", {1}), Entry(2, 2, "C"),
                                  Entry(3, 3, "c1", {2}), Entry(3, 1, "D", {3})});
    // D is a leaf of level 1 that follows c1 at level 3, so it climbs two levels and becomes A's
    // sibling rather than C's.
    const TDataTreeNode &a = *root->firstChild;
    EXPECT_EQ(Captions(root->firstChild.get()), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(Captions(a.firstChild.get()), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Captions(a.firstChild->nextSibling->firstChild.get()), (std::vector<std::string>{"c1"}));
    EXPECT_EQ(a.nextSibling->parent, root.get());
}

// The caption's "(2篇)" is plain text here; count1 and count2 come out as the lengths of list1 and
// list2, 2 and 3, because the entry leaves its counts unset.
TEST(TreeFile, ListsTextAndCountsAreRead)
{
    TreeEntry leaf = Entry(3, 1, Gbk("诗(2篇)"), {7, 9});
    leaf.text = Gbk("w标题w说明");
    leaf.list2 = {4, 5, 6};
    const TDataTree root = Build({leaf});
    const TDataTreeNode &n = *root->firstChild;
    EXPECT_EQ(n.text, Gbk("w标题w说明"));
    EXPECT_EQ(n.list1, (IntegerArray{7, 9}));
    EXPECT_EQ(n.list2, (IntegerArray{4, 5, 6}));
    EXPECT_EQ(n.count1, 2);
    EXPECT_EQ(n.count2, 3);
}

// A missing file and bytes that do not inflate both fail without replacing the root node, checked
// by pointer identity; only a zlib-compressed entry list loads, and then the root gets the caption
// "x".
TEST(TreeFile, MissingOrUndecodableFileLeavesRootUnchanged)
{
    test::TempDir dir;
    TDataTree root = NewTreeNode();
    const TDataTreeNode *before = root.get();
    EXPECT_FALSE(LoadTreeFile(dir.file("LANMU.IDX"), "x", root));
    dir.write("LANMU.IDX", std::string("not zlib at all"));
    EXPECT_FALSE(LoadTreeFile(dir.file("LANMU.IDX"), "x", root));
    EXPECT_EQ(root.get(), before);

    dir.write("LANMU.IDX", test::Zlib(test::EncodeTreeEntries({Entry(3, 1, "L", {1})})));
    EXPECT_TRUE(LoadTreeFile(dir.file("LANMU.IDX"), "x", root));
    EXPECT_EQ(root->caption, "x");
    EXPECT_EQ(root->firstChild->caption, "L");
}

// Each case puts a bad third entry after A > ok: lengths or counts that point past the end, or
// data cut short by 20 or 3 bytes. BuildTree must report failure yet keep the first two entries
// linked in place.
TEST(TreeFile, DamagedEntriesKeepWhatCameBeforeAndNeverReadPastTheData)
{
    struct Case {
        const char *name;
        TreeEntry bad;
        std::size_t cut; // bytes removed from the end of the encoded entries
    };
    TreeEntry longCaption = Entry(3, 1, "abc", {1});
    longCaption.captionLength = 60000;
    TreeEntry longText = Entry(3, 1, "abc", {1});
    longText.textLength = 0x7FFFFFFF;
    TreeEntry hugeCount = Entry(3, 1, "abc", {1});
    hugeCount.count1 = 0x7FFFFFFF;
    TreeEntry hugeCount2 = Entry(3, 1, "abc", {1});
    hugeCount2.count2 = 0x40000000;
    const std::vector<Case> cases = {
        {"caption length past the data", longCaption, 0},
        {"text length past the data", longText, 0},
        {"count1 past the data", hugeCount, 0},
        {"count2 past the data", hugeCount2, 0},
        {"truncated head", Entry(3, 1, "abc", {1}), 20},
        {"truncated list", Entry(3, 1, "abc", {1, 2}), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::Bytes bytes = test::EncodeTreeEntries({Entry(2, 1, "A"), Entry(3, 2, "ok", {1}), c.bad});
        // A cut of 0 leaves the bytes whole, so only the two truncation cases lose data.
        bytes.resize(bytes.size() - c.cut);
        TDataTree root;
        EXPECT_FALSE(BuildTree(bytes, "r", root));
        ASSERT_TRUE(root);
        EXPECT_EQ(Captions(root->firstChild.get()), (std::vector<std::string>{"A"}));
        EXPECT_EQ(Captions(root->firstChild->firstChild.get()), (std::vector<std::string>{"ok"}));
    }
}

// Negative lengths and counts read as zero and consume no data, which is why the following entry
// "next" is still parsed from the right place and becomes the sibling.
TEST(TreeFile, NegativeCountsAndLengthsReadAsNone)
{
    TreeEntry e = Entry(3, 1, "neg");
    e.textLength = -5;
    e.count1 = -1;
    e.count2 = -100;
    const TDataTree root = Build({e, Entry(3, 1, "next", {4})});
    const TDataTreeNode &n = *root->firstChild;
    EXPECT_EQ(n.caption, "neg");
    EXPECT_TRUE(n.text.empty());
    EXPECT_EQ(n.count1, 0);
    EXPECT_EQ(n.count2, 0);
    EXPECT_TRUE(n.list1.empty());
    EXPECT_EQ(n.nextSibling->caption, "next");
}

TEST(TreeFile, EntryWithoutPlaceStaysOutOfTheTree)
{
    // After a leaf whose parent chain is cut, nothing may be linked into freed or foreign nodes.
    // A level-0 entry after a leaf becomes a sibling of the root (the rule climbs to level 0).
    const TDataTree root = Build({Entry(3, 1, "leaf", {1}), Entry(2, 0, "top"), Entry(3, 1, "under", {2})});
    EXPECT_EQ(Captions(root->firstChild.get()), (std::vector<std::string>{"leaf"}));
    ASSERT_TRUE(root->nextSibling);
    EXPECT_EQ(root->nextSibling->caption, "top");
    // "top" has no parent because it sits beside the root, yet the leaf after it is still linked
    // as its child.
    EXPECT_EQ(root->nextSibling->parent, nullptr);
    EXPECT_EQ(Captions(root->nextSibling->firstChild.get()), (std::vector<std::string>{"under"}));
}

// Each entry is an inner node and none follows a leaf, so each becomes the child of the one before
// whatever its level, giving a single chain 300000 deep; the levels only cycle through 1..250 to
// fit in a byte.
TEST(TreeFile, VeryDeepTreeIsBuiltWalkedAndFreedWithoutRecursion)
{
    test::Bytes bytes;
    const int depth = 300000;
    for (int i = 0; i < depth; ++i) {
        const test::Bytes one = test::EncodeTreeEntries({Entry(2, static_cast<std::uint8_t>(1 + i % 250), "n")});
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    TDataTree root;
    ASSERT_TRUE(BuildTree(bytes, "r", root));
    int count = 0;
    const TDataTreeNode *last = nullptr;
    for (const TDataTreeNode *n = root.get(); n; n = NextNodeInOrder(n)) {
        ++count;
        last = n;
    }
    // 300000 entries plus the root give 300001 nodes; the path of the deepest node is "r" followed
    // by 300000 one-byte captions "n", which is also 300001 bytes.
    EXPECT_EQ(count, depth + 1);
    EXPECT_EQ(NodePath(*last, true).size(), static_cast<std::size_t>(depth) + 1);
    // FreeTree empties the handle, so root tests false afterwards.
    FreeTree(root);
    EXPECT_FALSE(root);
}

// Only a trailing "(N篇)" is cut: a bracket without 篇 stays, an inner bracket before a count stays,
// "12篇)" with no opening bracket is kept whole, and empty stays empty; the message prints the
// caption as UTF-8 so failures are readable.
TEST(DataTree, NodeCaptionCutsTheArticleCount)
{
    struct Case { std::string caption, expected; };
    const std::vector<Case> cases = {
        {Gbk("诗歌(12篇)"), Gbk("诗歌")},
        {Gbk("诗歌"), Gbk("诗歌")},
        {Gbk("诗歌(注)"), Gbk("诗歌(注)")},
        {Gbk("唐(初)诗(3篇)"), Gbk("唐(初)诗")},
        {Gbk("12篇)"), Gbk("12篇)")},
        {"", ""},
    };
    for (const Case &c : cases) {
        TDataTreeNode node;
        node.caption = c.caption;
        EXPECT_EQ(NodeCaption(node), c.expected) << Utf8FromGbk(c.caption);
    }
}

// For this leaf, false gives just its own caption without the count, while true puts the captions
// of the root and 唐 in front with no separator.
TEST(DataTree, NodePathJoinsAncestorCaptionsWithoutSeparator)
{
    const TDataTree root = Build({Entry(2, 1, Gbk("唐")), Entry(3, 2, Gbk("五言(3篇)"), {1})});
    const TDataTreeNode &leaf = *root->firstChild->firstChild;
    EXPECT_EQ(NodePath(leaf, false), Gbk("五言"));
    EXPECT_EQ(NodePath(leaf, true), "root" + Gbk("唐五言"));
}

// The walk is preorder: children first, then the next sibling, then climbing to an ancestor's next
// sibling, as x to A2 and A2 to B show; the cast picks the const overload for the null case.
TEST(DataTree, NextNodeInOrderWalksDepthFirst)
{
    const TDataTree root = Build({Entry(2, 1, "A"), Entry(2, 2, "A1"), Entry(3, 3, "x", {1}), Entry(3, 2, "A2", {2}),
                                  Entry(2, 1, "B"), Entry(3, 2, "B1", {3})});
    std::vector<std::string> order;
    for (const TDataTreeNode *n = root.get(); n; n = NextNodeInOrder(n))
        order.push_back(n->caption);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "A", "A1", "x", "A2", "B", "B1"}));
    EXPECT_EQ(NextNodeInOrder(static_cast<const TDataTreeNode *>(nullptr)), nullptr);
}

// AppendChild returns the node it linked at the end of the child list; ChildAt counts from 0 and
// gives null for an index past the end or below 0.
TEST(DataTree, AppendChildLinksAtTheEnd)
{
    TDataTree root = NewTreeNode();
    TDataTreeNode *a = AppendChild(*root, NewTreeNode());
    TDataTreeNode *b = AppendChild(*root, NewTreeNode());
    EXPECT_EQ(root->firstChild.get(), a);
    EXPECT_EQ(a->nextSibling.get(), b);
    EXPECT_EQ(b->prevSibling, a);
    EXPECT_EQ(b->parent, root.get());
    EXPECT_EQ(ChildAt(*root, 1), b);
    EXPECT_EQ(ChildAt(*root, 2), nullptr);
    EXPECT_EQ(ChildAt(*root, -1), nullptr);
}

// TreeLevelItems lists the shown nodes of one sibling row: the root row uses images 1 and 2 and is
// marked topLevel, inner rows 3 and 4, leaves 5 and 6. Leaves with no list1 or a negative count1
// are dropped, while B is still listed even though its only leaf is hidden, which HasShownChildren
// reports as false.
TEST(TreeViewModel, LeavesWithoutArticlesAreNeverShown)
{
    TreeEntry empty = Entry(3, 2, "empty");
    TreeEntry negative = Entry(3, 2, "negative");
    negative.count1 = -3;
    const TDataTree root = Build({Entry(2, 1, "A"), empty, Entry(3, 2, "full", {5}), negative, Entry(2, 1, "B"),
                                  Entry(3, 2, "none")});
    const auto top = TreeLevelItems(root.get());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_TRUE(top[0].topLevel);
    EXPECT_EQ(top[0].imageIndex, 1);
    EXPECT_EQ(top[0].selectedImageIndex, 2);

    const auto level1 = TreeLevelItems(root->firstChild.get());
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0].node->caption, "A");
    EXPECT_EQ(level1[0].imageIndex, 3);
    EXPECT_EQ(level1[0].selectedImageIndex, 4);
    EXPECT_FALSE(level1[0].topLevel);

    const auto underA = TreeLevelItems(root->firstChild->firstChild.get());
    ASSERT_EQ(underA.size(), 1u);
    EXPECT_EQ(underA[0].node->caption, "full");
    EXPECT_EQ(underA[0].imageIndex, 5);
    EXPECT_EQ(underA[0].selectedImageIndex, 6);
    EXPECT_TRUE(HasShownChildren(*root->firstChild));
    EXPECT_FALSE(HasShownChildren(*root->firstChild->nextSibling));
}
