// The window's plain rules: navigation targets and enabling, page lookup in catalogue and result
// nodes, status texts, column captions and the tool strip's commands.
#include "mainwindow/list_columns.h"
#include "mainwindow/navigation_rules.h"
#include "mainwindow/page_lookup.h"
#include "mainwindow/save_file_name.h"
#include "mainwindow/status_texts.h"
#include "mainwindow/web_addresses.h"
#include "platform/gbk_codec.h"

#include <QTest>

using namespace yx;

// Each slot tests pure functions directly, with no window; every slot with a _data partner runs
// once per row added there, with the row's columns read back through QFETCH.
class NavigationRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void listEnabling_data();
    void listEnabling();
    void pageEnabling();
    void pagesMergeIntoResultNodes();
    void catalogueNodesKeepTheirPages();
    void pageLookupIgnoresArticlesWithoutPages();
    void statusTexts();
    void columnCaptions();
    void toolStripCommands();
    void saveFileNames();
};

// A target of -1 means there is nowhere to move. Rows cover each of the four tags with a
// selection, without one (-1) and on an empty list. For example, prior from row 5 gives 4, but
// prior from row 0 gives -1.
void NavigationRulesTest::targets_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("target");
    QTest::newRow("first") << int(ntFirst) << 5 << 12 << 0;
    QTest::newRow("first without selection") << int(ntFirst) << -1 << 12 << 0;
    // An empty list has no target, even for the first row.
    QTest::newRow("first of an empty list") << int(ntFirst) << -1 << 0 << -1;
    QTest::newRow("prior") << int(ntPrior) << 5 << 12 << 4;
    QTest::newRow("prior at the top") << int(ntPrior) << 0 << 12 << -1;
    // With nothing selected, prior starts from the end: count 12 gives row 11.
    QTest::newRow("prior without selection goes to the last") << int(ntPrior) << -1 << 12 << 11;
    QTest::newRow("next") << int(ntNext) << 5 << 12 << 6;
    QTest::newRow("next at the end") << int(ntNext) << 11 << 12 << -1;
    QTest::newRow("next without selection goes to the first") << int(ntNext) << -1 << 12 << 0;
    QTest::newRow("last") << int(ntLast) << 0 << 12 << 11;
    QTest::newRow("last of an empty list") << int(ntLast) << -1 << 0 << -1;
    // 7 is not one of the four navigation tags, so it gives no target.
    QTest::newRow("unknown tag") << 7 << 3 << 12 << -1;
}

void NavigationRulesTest::targets()
{
    QFETCH(int, tag);
    QFETCH(int, selected);
    QFETCH(int, count);
    QFETCH(int, target);
    // The tag is passed as a plain int, which is how an unknown value like 7 reaches the rule.
    QCOMPARE(NavigationTarget(tag, selected, count), target);
}

// One flag covers both first and prior, and another covers next and last. Both flags are off when
// the position is outside 0 to count-1, as in -1 or 12 of 12.
void NavigationRulesTest::listEnabling_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("ahead");
    QTest::newRow("nothing selected") << -1 << 12 << false << false;
    QTest::newRow("first of twelve") << 0 << 12 << false << true;
    QTest::newRow("middle") << 5 << 12 << true << true;
    QTest::newRow("last of twelve") << 11 << 12 << true << false;
    QTest::newRow("only item") << 0 << 1 << false << false;
    // Position 12 equals count, so it lies past the last row, and both directions are off.
    QTest::newRow("beyond the list") << 12 << 12 << false << false;
}

void NavigationRulesTest::listEnabling()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(bool, back);
    QFETCH(bool, ahead);
    // First and prior must always agree, and so must next and last.
    const TNavigationEnabling enabling = ListNavigationEnabling(position, count);
    QCOMPARE(enabling.first, back);
    QCOMPARE(enabling.prior, back);
    QCOMPARE(enabling.next, ahead);
    QCOMPARE(enabling.last, ahead);
}

// Page navigation differs from list navigation: with no page (-1), moving ahead is still allowed,
// as it is from page 0. On page 3 of 4 only the backward pair stays on.
void NavigationRulesTest::pageEnabling()
{
    QCOMPARE(PageNavigationEnabling(-1, 4), (TNavigationEnabling{false, false, true, true}));
    QCOMPARE(PageNavigationEnabling(0, 4), (TNavigationEnabling{false, false, true, true}));
    QCOMPARE(PageNavigationEnabling(2, 4), (TNavigationEnabling{true, true, true, true}));
    QCOMPARE(PageNavigationEnabling(3, 4), (TNavigationEnabling{true, true, false, false}));
}

namespace {

// A root with one child, as the result tree and a catalogue hold them.
struct TTwoLevels {
    // The root owns the tree through TDataTree, and its get() is what the lookups take as the
    // results root. The child is a plain pointer into the root's children and lives as long as
    // root.
    TDataTree root = NewTreeNode();
    TDataTreeNode *child = nullptr;
    TTwoLevels()
    {
        // The root is marked tkRoot and the child tkLeaf, giving the two-level shape that the page
        // lookups are run on.
        root->kind = tkRoot;
        child = AppendChild(*root, NewTreeNode());
        child->kind = tkLeaf;
    }
};

} // namespace

// The child hangs under the results root that is passed in, so the article's pages are merged into
// its page list. {3, 9} plus {7, 3, 12} becomes the sorted list {3, 7, 9, 12}, where 3 is kept
// once.
void NavigationRulesTest::pagesMergeIntoResultNodes()
{
    TTwoLevels results;
    // list2 and count2 are set together, because count2 is expected to track the size of list2.
    results.child->list2 = {3, 9};
    results.child->count2 = 2;
    TPageLookup lookup = LookUpArticlePages(*results.child, results.root.get(), {7, 3, 12});
    QVERIFY(lookup.inResults);
    QCOMPARE(results.child->list2, (IntegerArray{3, 7, 9, 12}));
    QCOMPARE(results.child->count2, 4);
    QCOMPARE(lookup.position, 1); // 7, the article's first page
    // A second reading of the same article adds nothing.
    lookup = LookUpArticlePages(*results.child, results.root.get(), {7, 3, 12});
    QCOMPARE(results.child->count2, 4);
    QCOMPARE(lookup.position, 1);
    // MergePageImages reports false when every given page (12 and 3 here) is already in the node.
    QVERIFY(!MergePageImages(*results.child, {12, 3}));
}

// The catalogue node lies in a different tree from the results root, so its pages are only
// searched and never changed. The position is the index of the article's first page in the node's
// list, or -1 if that page is absent.
void NavigationRulesTest::catalogueNodesKeepTheirPages()
{
    TTwoLevels results;
    TTwoLevels catalogue;
    catalogue.child->list2 = {3, 9};
    catalogue.child->count2 = 2;
    const TPageLookup lookup = LookUpArticlePages(*catalogue.child, results.root.get(), {7, 9});
    QVERIFY(!lookup.inResults);
    QCOMPARE(catalogue.child->list2, (IntegerArray{3, 9}));
    QCOMPARE(lookup.position, -1); // 7 is not among the node's pages
    // The first page is 9, which sits at index 1 of {3, 9}.
    QCOMPARE(LookUpArticlePages(*catalogue.child, results.root.get(), {9, 3}).position, 1);
    // With no results root at all, the lookup still searches the node: page 3 is at index 0.
    QCOMPARE(LookUpArticlePages(*catalogue.child, nullptr, {3}).position, 0);
}

// An article with no pages gives inResults false and position -1, even for a node of the results
// tree, and it leaves count2 at 0.
void NavigationRulesTest::pageLookupIgnoresArticlesWithoutPages()
{
    TTwoLevels results;
    const TPageLookup lookup = LookUpArticlePages(*results.child, results.root.get(), {});
    QVERIFY(!lookup.inResults);
    QCOMPARE(lookup.position, -1);
    QCOMPARE(results.child->count2, 0);
    // TreeRoot climbs from the child to its root, which confirms that the child really belongs to
    // the results tree.
    QCOMPARE(&TreeRoot(*results.child), results.root.get());
}

void NavigationRulesTest::statusTexts()
{
    // The count text carries a leading space.
    QCOMPARE(ObjectCountText(2), QStringLiteral(" 2个对象"));
    QCOMPARE(ListPositionText(1, 12), QStringLiteral("第1篇共12篇"));
    // Layout codes inside a title are not shown.
    QCOMPARE(ListItemText(Gbk("静夜") + "\x05" + Gbk("思"), Gbk("李白"), Gbk("唐诗")),
             QStringLiteral("静夜思/李白/唐诗"));
}

void NavigationRulesTest::columnCaptions()
{
    // The five base captions and default widths, in column order.
    const QStringList base = {QStringLiteral("序号"), QStringLiteral("栏目"), QStringLiteral("主标题"),
                              QStringLiteral("作者"), QStringLiteral("年卷")};
    const int widths[] = {40, 120, 220, 80, 100};
    for (int column = 0; column < kListColumnCount; ++column) {
        QCOMPARE(ListColumnBaseCaption(column), base[column]);
        // kListColumns is indexed with std::size_t, so the int loop counter is cast.
        QCOMPARE(kListColumns[static_cast<std::size_t>(column)].width, widths[column]);
    }
    // A second argument of 1 appends the up arrow and 0 appends the down arrow to the base
    // caption.
    QCOMPARE(SortedColumnCaption(2, 1), QStringLiteral("主标题↑"));
    QCOMPARE(SortedColumnCaption(2, 0), QStringLiteral("主标题↓"));
    // Index 5 is past the five captions listed above and gives an empty string.
    QCOMPARE(ListColumnBaseCaption(5), QString());
}

void NavigationRulesTest::toolStripCommands()
{
    // The command name reaches ToolStripAddress in upper case, built at run time from the
    // lower-case text.
    QCOMPARE(QString::fromLatin1(ToolStripAddress(QStringLiteral("molan").toUpper().toLatin1().constData())),
             QString::fromLatin1(kMakerWebAddress));
    QCOMPARE(QString::fromLatin1(ToolStripAddress("REDORODA")), QString::fromLatin1(kPartnerWebAddress));
    // An unknown command and an empty one both give a null pointer, not an empty string.
    QVERIFY(ToolStripAddress("JIANSUO") == nullptr);
    QVERIFY(ToolStripAddress("") == nullptr);
}

void NavigationRulesTest::saveFileNames()
{
    // The name is the issue padded to four digits, then the first page padded to two (00 when
    // there are no pages), then the file number padded to two. Issue 12, page 5 and file 3 give
    // 0012, 05 and 03. The widths are minimums: 12345 and 117 are kept whole, giving 1234505117.
    TArticleRecord record;
    record.issue = 12;
    record.fileNumber = 3;
    TZhaiYaoContent content;
    QCOMPARE(DefaultSaveFileName(record, content), QStringLiteral("00120003.TXT"));
    content.pages = {5, 6};
    QCOMPARE(DefaultSaveFileName(record, content), QStringLiteral("00120503.TXT"));
    record.issue = 12345;
    record.fileNumber = 117;
    QCOMPARE(DefaultSaveFileName(record, content), QStringLiteral("1234505117.TXT"));
}

QTEST_MAIN(NavigationRulesTest)
#include "navigation_rules_test.moc"
