// The main window driven offscreen on a small disc built by yunxiu-mkdisc: the catalogue trees,
// the article list and its commands, opening articles, columns, hints, the tool strip and closing.
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/splash_host.h"
#include "platform/gbk_codec.h"
#include "render/render_state.h"
#include "search/result_sets.h"
#include "platform/widgets/start_screen_control.h"
#include "store/data_set.h"
#include "tests/mainwindow/window_fixture.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QPrinterInfo>
#include <QTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace yx;

namespace {

// Two years, a section group with two lists, a second group not visited at start, and a long
// list of 150 articles for lazy filling.
QString DiscSource()
{
    // A section path with '/' nests one level: 诗歌/唐诗 sits under 诗歌, while 长卷 has no children.
    QString source = QStringLiteral(
        "@disc\ncoding: auto\n\n"
        "@year 2003\ntitle: 二〇〇三年卷\n本年两期。\n\n"
        "@year 2004\ntitle: 二〇〇四年卷\n本年一期。\n\n"
        "@section 诗歌\ntitle: 诗歌\n按体裁分栏。\n\n"
        "@section 诗歌/唐诗\n@section 诗歌/宋词\n\n"
        "@section 散文\ntitle: 散文\n游记与杂文。\n\n"
        "@section 散文/游记\n@section 散文/杂文\n@section 长卷\n\n");
    // Appends one article block. The arguments of arg() fill %1 to %4 in order, so page, title,
    // author and section land in their own fields, and every body holds the same text.
    const auto article = [&source](const QString &title, const QString &author, const QString &section,
                                   const QString &page) {
        source += QStringLiteral("@article\npages: %1\ntitle: %2\nauthor: %3\nsection: %4\n\n床前明月光，疑是地上霜。\n\n")
                      .arg(page, title, author, section);
    };
    // The first issue holds 12 + 3 = 15 articles; resultNodeGathersPagesAsRowsAreDrawn marks
    // exactly these as article indices 0 to 14.
    source += QStringLiteral("@issue 2003/1\nrunning: 1\n\n");
    // Titles are padded to two digits (唐诗01 … 唐诗12), so text order matches number order and 唐诗01
    // comes first.
    for (int i = 1; i <= 12; ++i)
        article(QStringLiteral("唐诗%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("李白"),
                QStringLiteral("诗歌/唐诗"), QStringLiteral("A01"));
    for (int i = 1; i <= 3; ++i)
        article(QStringLiteral("宋词%1").arg(i), QStringLiteral("苏轼"), QStringLiteral("诗歌/宋词"),
                QStringLiteral("A02"));
    // Only the first issue's two pages, A01 and A02, have page images; the page-image tests rely
    // on this.
    source += QStringLiteral("@page-image 2003/1 A01 page1.bmp\n@page-image 2003/1 A02 page2.bmp\n\n");
    source += QStringLiteral("@issue 2003/2\nrunning: 2\n\n");
    // 游记一 is written out by hand so that it can carry the @picture line used by
    // pictureNoteOpensAPictureWindow.
    source += QStringLiteral("@article\npages: A01\ntitle: 游记一\nauthor: 徐霞客\nsection: 散文/游记\n\n"
                             "山高水长。\n@picture picture.bmp\n\n");
    article(QStringLiteral("游记二"), QStringLiteral("徐霞客"), QStringLiteral("散文/游记"), QStringLiteral("A01"));
    article(QStringLiteral("杂文一"), QStringLiteral("鲁迅"), QStringLiteral("散文/杂文"), QStringLiteral("A02"));
    source += QStringLiteral("@issue 2004/1\nrunning: 3\n\n");
    // The page is A(1 + i/20) with integer division: i = 1…19 gives A01, i = 20…39 gives A02, and
    // i = 140…150 gives A08. That is why the long list's first page holds 19 articles.
    for (int i = 1; i <= 150; ++i)
        article(QStringLiteral("长卷%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("佚名"),
                QStringLiteral("长卷"), QStringLiteral("A%1").arg(1 + i / 20, 2, 10, QLatin1Char('0')));
    return source;
}

} // namespace

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationFillsTreesAndShowsAList();
    void toolBarAndMenusStartAsDesigned();
    void firstVisitOfGroupAddsChildrenThenShowsItsOwnList();
    void twelveArticleNodeShowsItsPosition();
    void leftTabChangeMakesItsTreeNodeCurrent();
    void listTabNavigationOnlyMovesTheSelection();
    void priorWithoutSelectionSelectsTheLastItem();
    void columnClickTogglesDirectionMarks();
    void doubleClickOpensTheArticleInTheContentTab();
    void userTabChangesFollowTheRules();
    void rowsAreFilledOnlyWhenDrawn();
    void checkMarkCommandsAndTheirKeys();
    void hintsFollowTheMouse();
    void indexColumnAndToolBarToggle();
    void descriptionPanelNeverClosesCompletely();
    void toolStripAppearsWithItsMovie();
    void closingWritesTheSettingsFile();
    void closingLeavesAReadOnlySettingsFileAlone();
    void destructionRemovesThePageDocument();
    void pictureNoteOpensAPictureWindow();
    void pageImageTabFollowsTheSelectedRow();
    void resultNodeGathersPagesAsRowsAreDrawn();
    void printWithoutPrinterSaysSo();
    void bookmarksFromTheSettingsFileFormAMenu();
    void autoScrollStopsWhenTheTabChanges();

private:
    void OpenWindow();
    template <typename T>
    T *Child(const char *name) const { return test::Component<T>(m_window.get(), name); }
    TCatalogueTree *Tree(const char *name) const { return Child<TCatalogueTree>(name); }
    TArticleListView *List() const { return Child<TArticleListView>("lvList"); }
    TArticleListModel *Model() const { return List()->ListModel(); }
    QTabWidget *Pages() const { return Child<QTabWidget>("pcViewer"); }
    QWidget *ActivePage() const { return Pages()->currentWidget(); }
    QString StatusText(int panel) const { return m_window->Status(panel); }
    // Empty when the window has no current node. Otherwise it is the node's caption decoded from
    // GBK, without the article count that tree items show.
    QString NodeName() const { return m_window->CurrentNode() ? FromGbk(NodeCaption(*m_window->CurrentNode())) : QString(); }
    static QTreeWidgetItem *FindItem(QTreeWidget *tree, const QString &caption);
    void SelectNode(const char *tree, const QString &caption);
    void ClickRow(int row);
    void ClickColumn(int column);
    QString ColumnCaption(int column) const { return Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }
    void WriteProgramFile(const char *name, const std::string &bytes) const;
    static void DragBar(QWidget *bar, int dy);
    static void MoveMouse(QWidget *widget, const QPoint &at);

    // m_disc is built once in initTestCase and shared by every test. The other three members are
    // rebuilt for each test.
    std::unique_ptr<test::TempDir> m_disc;
    std::unique_ptr<test::TempDir> m_program;
    std::unique_ptr<test::TFakeSplash> m_splash;
    std::unique_ptr<TfrmMain> m_window;
};

// The pictures must be saved first, because the source names them and BuildDisc reads them.
void MainFormTest::initTestCase()
{
    m_disc = std::make_unique<test::TempDir>();
    // The pictures the source names: a small drawing and two printed pages.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(QString::fromStdString(m_disc->file("picture.bmp")), "BMP"));
    QImage page(40, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    QVERIFY(page.save(QString::fromStdString(m_disc->file("page1.bmp")), "BMP"));
    QVERIFY(page.save(QString::fromStdString(m_disc->file("page2.bmp")), "BMP"));
    const QString error = test::BuildDisc(*m_disc, DiscSource());
    // BuildDisc returns its error text, which is empty on success and becomes the failure message
    // otherwise.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MainFormTest::init()
{
    // A fresh program folder for each test keeps files written by one test (MLINFO.INI, MAIN.DAT,
    // TMAIN.DAT) out of the next.
    m_program = std::make_unique<test::TempDir>();
    test::UseInstallation(*m_program, *m_disc);
    m_splash = std::make_unique<test::TFakeSplash>();
}

void MainFormTest::cleanup()
{
    // The window was built with a reference to the splash, so it is destroyed first and never
    // refers to a splash that is gone.
    m_window.reset();
    m_splash.reset();
    m_program.reset();
}

void MainFormTest::OpenWindow()
{
    // Settings are loaded before the window is built, so tests that write MLINFO.INI must do so
    // before calling OpenWindow.
    LoadSettings(Settings(), Process().programDir);
    m_window = std::make_unique<TfrmMain>(*m_splash);
    // A fixed size keeps widths such as the 177-pixel tree column and the number of visible rows
    // the same on every run.
    m_window->resize(1000, 700);
    m_window->show();
    // Waiting for exposure makes layout, visualRect and painting valid before the test starts
    // clicking.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Walks only the items already added to the tree, so children not yet filled in are not found. It
// compares node captions, not item text, because item text carries counts such as "唐诗(12篇)".
QTreeWidgetItem *MainFormTest::FindItem(QTreeWidget *tree, const QString &caption)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (FromGbk(NodeCaption(*TCatalogueTree::NodeOf(*it))) == caption)
            return *it;
    }
    return nullptr;
}

void MainFormTest::SelectNode(const char *tree, const QString &caption)
{
    QTreeWidgetItem *item = FindItem(Tree(tree), caption);
    QVERIFY2(item, qPrintable(caption));
    // The node is set as current directly rather than by mouse;
    // firstVisitOfGroupAddsChildrenThenShowsItsOwnList shows that a mouse click behaves
    // differently.
    Tree(tree)->setCurrentItem(item);
}

void MainFormTest::ClickRow(int row)
{
    // Clicks the centre of the row's column-2 cell, the title column.
    const QRect cell = List()->visualRect(Model()->index(row, 2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
}

void MainFormTest::ClickColumn(int column)
{
    QHeaderView *header = List()->horizontalHeader();
    // Eight pixels inside the section's left edge, away from the resize handles at its borders.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
}

// Press on the bar, move it by dy with the button held, release: as the mouse does while the bar
// holds the mouse.
void MainFormTest::DragBar(QWidget *bar, int dy)
{
    const QPoint from = bar->rect().center();
    const QPoint to = from + QPoint(0, dy);
    // The events are sent straight to the bar, with the button state held during the move, so no
    // real mouse or grab is needed.
    QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(bar, &release);
}

// A move without a button held, straight to the widget under the mouse.
void MainFormTest::MoveMouse(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &move);
}

void MainFormTest::WriteProgramFile(const char *name, const std::string &bytes) const
{
    m_program->write(name, bytes);
}

void MainFormTest::creationFillsTreesAndShowsAList()
{
    OpenWindow();
    // The section tree went down its first branch: root, group, first list.
    TCatalogueTree *sections = Tree("tvLanMu");
    QCOMPARE(sections->topLevelItemCount(), 1);
    QTreeWidgetItem *root = sections->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("文章栏目"));
    // Three children (诗歌, 散文, 长卷), of which only 诗歌 has been expanded.
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(FindItem(sections, QStringLiteral("诗歌"))->childCount(), 2);
    QCOMPARE(FindItem(sections, QStringLiteral("散文"))->childCount(), 0);
    QCOMPARE(sections->currentItem(), FindItem(sections, QStringLiteral("唐诗")));
    QCOMPARE(sections->currentItem()->text(0), QStringLiteral("唐诗(12篇)"));

    // The date tree went down to the first page of the first issue, and it was filled last.
    TCatalogueTree *dates = Tree("tvRiQi");
    QCOMPARE(dates->topLevelItem(0)->text(0), QStringLiteral("出版年卷"));
    QVERIFY(dates->currentItem());
    QCOMPARE(dates->currentItem()->childCount(), 0);
    // The window's current node is the date tree's leaf, because that tree was filled last.
    QCOMPARE(TCatalogueTree::NodeOf(dates->currentItem()), m_window->CurrentNode());
    // That leaf is page A01 of the first issue, which holds the twelve 唐诗.
    QCOMPARE(Model()->Count(), 12);

    QCOMPARE(Tree("tvResult")->topLevelItem(0)->text(0), QStringLiteral("检索结果"));
    QCOMPARE(Child<QTabWidget>("pcTreeList")->currentWidget(), Child<QWidget>("tsSearch"));
    QCOMPARE(ActivePage(), Child<QWidget>("tsList"));
    QCOMPARE(StatusText(1), QStringLiteral("第1篇共12篇"));
    // The splash timer was started once and the splash hidden once during creation.
    QCOMPARE(m_splash->timerStarts, 1);
    QCOMPARE(m_splash->hides, 1);
    QCOMPARE(m_window->CurrentPage(), -1);
}

void MainFormTest::toolBarAndMenusStartAsDesigned()
{
    OpenWindow();
    for (const char *off : {"btnBack", "btnForward", "tbAutoScroll"})
        QVERIFY2(!Child<QToolButton>(off)->isEnabled(), off);
    QVERIFY(Child<QToolButton>("btnHelp")->isHidden());
    QCOMPARE(Child<QToolButton>("btnCopy")->text(), QStringLiteral("另存"));
    QCOMPARE(Child<QToolButton>("btnCopy")->size(), QSize(35, 45));
    // The caption update has run for the list tab.
    QCOMPARE(Child<QToolButton>("btnPrior")->text(), QStringLiteral("上篇"));
    QCOMPARE(Child<QToolButton>("btnNext")->text(), QStringLiteral("下篇"));
    QCOMPARE(Child<QToolButton>("btnFirst")->toolTip(), QStringLiteral("定位到第一篇文章"));
    QCOMPARE(Child<QAction>("miFore")->text(), QStringLiteral("前篇文章"));
    QVERIFY(!Child<QToolButton>("btnFirst")->isEnabled());
    QVERIFY(Child<QToolButton>("btnNext")->isEnabled());
    QVERIFY(Child<QAction>("miNext")->isEnabled());
    QVERIFY(!Child<QAction>("miFirst")->isEnabled());
    QCOMPARE(Child<QAction>("miFore")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
    // The navigation commands carry tags (Prior 2, Last 4) that the test expects to stay fixed.
    QCOMPARE(TagOf(Child<QAction>("miLast")), 4);
    QCOMPARE(TagOf(Child<QToolButton>("btnPrior")), 2);
    for (const char *off : {"miCopy", "miPreview", "miPrint", "miYuanBan", "miBanTu"})
        QVERIFY2(!Child<QAction>(off)->isEnabled(), off);
    QVERIFY(Child<QAction>("miSpPop01")->isVisible());
    // Without page images the third tab never shows.
    QVERIFY(!Pages()->isTabVisible(Pages()->indexOf(Child<QWidget>("tsBanTuViewer"))));
    QVERIFY(Pages()->isTabVisible(Pages()->indexOf(Child<QWidget>("tsContent"))));
    QCOMPARE(Child<QWidget>("pcTreeList")->width(), 177);
    QCOMPARE(Child<QSlider>("TrackBar")->value(), int(Settings().currentSettings.ScrollSpeed));
    QCOMPARE(Child<QLabel>("StatusPanel0")->width(), 230);
    QCOMPARE(Child<QLabel>("StatusPanel1")->width(), 120);
    QCOMPARE(Child<QLabel>("StatusPanel2")->width(), 200);
    QVERIFY(Child<QWidget>("lvBackup")->isHidden());
}

void MainFormTest::firstVisitOfGroupAddsChildrenThenShowsItsOwnList()
{
    OpenWindow();
    TCatalogueTree *sections = Tree("tvLanMu");
    QTreeWidgetItem *group = FindItem(sections, QStringLiteral("散文"));
    QCOMPARE(group->childCount(), 0);
    sections->setCurrentItem(group);
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(sections->currentItem(), group->child(0));
    QCOMPARE(NodeName(), QStringLiteral("游记"));
    QCOMPARE(Model()->Count(), 2);
    // Panel 0 reports the node's child count: 0 for the leaf list here, 2 for the group below.
    QCOMPARE(StatusText(0), QStringLiteral(" 0个对象"));

    // Chosen again, the group shows the articles of both its lists.
    sections->setCurrentItem(group);
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(sections->currentItem(), group);
    QCOMPARE(NodeName(), QStringLiteral("散文"));
    // The three articles are 游记一, 游记二 and 杂文一.
    QCOMPARE(Model()->Count(), 3);
    QCOMPARE(StatusText(0), QStringLiteral(" 2个对象"));
    // Its description is shown above the list, the heading kept apart.
    QVERIFY(Child<QWidget>("pnlListContent")->isVisible());
    QCOMPARE(FromGbk(m_window->ListViewer()->TextTitle()), QStringLiteral("散文"));

    // Clicked with the mouse on its first visit, a group hands the selection down to its first
    // child, and that on down to the first list.
    TCatalogueTree *dates = Tree("tvRiQi");
    Child<QTabWidget>("pcTreeList")->setCurrentWidget(Child<QWidget>("tsRiQi"));
    QTreeWidgetItem *year = FindItem(dates, QStringLiteral("2004年"));
    QVERIFY(year);
    QCOMPARE(year->childCount(), 0);
    // A mouse click, unlike setCurrentItem, descends on a first visit: year to issue to the
    // issue's first page.
    QTest::mouseClick(dates->viewport(), Qt::LeftButton, {}, dates->visualItemRect(year).center());
    QCOMPARE(year->childCount(), 1);
    QTreeWidgetItem *issue = year->child(0);
    QVERIFY(issue->childCount() > 0);
    QCOMPARE(dates->currentItem(), issue->child(0));
    QCOMPARE(dates->selectedItems(), QList<QTreeWidgetItem *>{issue->child(0)});
    // The long list's first page, A01, holds 19 articles by the page formula in DiscSource.
    QCOMPARE(Model()->Count(), 19); // pages A01: articles 1-19 of the long list

    // A list without a description hides the panel.
    sections->setCurrentItem(group->child(1));
    QCOMPARE(NodeName(), QStringLiteral("杂文"));
    QVERIFY(!Child<QWidget>("pnlListContent")->isVisible());
    QVERIFY(!Child<QWidget>("spListSplitter")->isVisible());
}

void MainFormTest::twelveArticleNodeShowsItsPosition()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("宋词"));
    QCOMPARE(StatusText(1), QStringLiteral("第1篇共3篇"));
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    QCOMPARE(Model()->Count(), 12);
    QCOMPARE(StatusText(1), QStringLiteral("第1篇共12篇"));
    QVERIFY2(StatusText(2).startsWith(QStringLiteral("唐诗01/李白/")), qPrintable(StatusText(2)));
    QCOMPARE(List()->SelectedRow(), 0);
    QCOMPARE(m_window->HoverItem(), 0);
    // Every item: its position, a check mark, its article.
    for (int row = 0; row < Model()->Count(); ++row) {
        // The caption column holds the one-based position: row 0 shows 1.
        QCOMPARE(Model()->Item(row).caption, row + 1);
        QVERIFY(Model()->Item(row).checked);
    }
    // Consecutive rows point at consecutive articles.
    QCOMPARE(Model()->Item(1).imageIndex, Model()->Item(0).imageIndex + 1);
}

void MainFormTest::leftTabChangeMakesItsTreeNodeCurrent()
{
    OpenWindow();
    auto *left = Child<QTabWidget>("pcTreeList");
    TDataTreeNode *dateLeaf = m_window->CurrentNode();
    left->setCurrentWidget(Child<QWidget>("tsLanMu"));
    QCOMPARE(NodeName(), QStringLiteral("唐诗"));
    left->setCurrentWidget(Child<QWidget>("tsRiQi"));
    // Going back to the date tab restores the leaf it had, not a fresh first node.
    QCOMPARE(m_window->CurrentNode(), dateLeaf);
    // The result tree has nothing selected: nothing changes.
    left->setCurrentWidget(Child<QWidget>("tsSearch"));
    QCOMPARE(m_window->CurrentNode(), dateLeaf);
    // The search-results command only turns the page.
    left->setCurrentWidget(Child<QWidget>("tsLanMu"));
    Child<QAction>("miSearchIndex")->trigger();
    QCOMPARE(left->currentWidget(), Child<QWidget>("tsSearch"));
}

void MainFormTest::listTabNavigationOnlyMovesTheSelection()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    struct Step {
        const char *button;
        int row;
    };
    // Each step gives a button and the single row expected to be selected afterwards: Next twice,
    // then Last to 11, Prior to 10 and First to 0.
    const Step steps[] = {{"btnNext", 1}, {"btnNext", 2}, {"btnLast", 11}, {"btnPrior", 10}, {"btnFirst", 0}};
    for (const Step &step : steps) {
        QTest::mouseClick(Child<QToolButton>(step.button), Qt::LeftButton);
        QCOMPARE(List()->SelectedRows(), std::vector<int>{step.row});
        QCOMPARE(ActivePage(), Child<QWidget>("tsList"));
        QCOMPARE(m_window->ContentViewer()->ArticleIndex(), -1);
        QVERIFY(m_window->ContentViewer()->History().empty());
        // Nothing else happens on the list tab, not even the status line.
        QCOMPARE(StatusText(1), QStringLiteral("第1篇共12篇"));
        // Row 0 disables First and Fore, and row 11 disables Last and Next.
        const bool back = step.row > 0;
        const bool ahead = step.row < 11;
        QCOMPARE(Child<QToolButton>("btnFirst")->isEnabled(), back);
        QCOMPARE(Child<QAction>("miFore")->isEnabled(), back);
        QCOMPARE(Child<QToolButton>("btnLast")->isEnabled(), ahead);
        QCOMPARE(Child<QAction>("miNext")->isEnabled(), ahead);
    }
    // The menu items and their keys do the same.
    Child<QAction>("miLast")->trigger();
    QCOMPARE(List()->SelectedRow(), 11);
    // Ctrl+Up is miFore's shortcut, so it moves the selection back one row, from 11 to 10.
    QTest::keyClick(m_window.get(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(List()->SelectedRow(), 10);
}

void MainFormTest::priorWithoutSelectionSelectsTheLastItem()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Child<QToolButton>("btnNext"), Qt::LeftButton);
    QCOMPARE(List()->SelectedRow(), 3);
    // A click below the rows leaves nothing selected; the buttons stay as they were.
    const QRect last = List()->visualRect(Model()->index(11, 0));
    // Thirty pixels below the last row's bottom is empty viewport, so the click clears the
    // selection.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, last.bottom() + 30));
    QCOMPARE(m_window->HoverItem(), -1);
    QCOMPARE(List()->SelectedRow(), -1);
    QVERIFY(Child<QToolButton>("btnPrior")->isEnabled());
    QTest::mouseClick(Child<QToolButton>("btnPrior"), Qt::LeftButton);
    // Prior with nothing selected jumps to the last row, 11 of 12.
    QCOMPARE(List()->SelectedRows(), std::vector<int>{11});

    // And next without a selection goes to the first item.
    List()->DeselectAll();
    m_window->Navigate(ntNext);
    QCOMPARE(List()->SelectedRows(), std::vector<int>{0});
}

void MainFormTest::columnClickTogglesDirectionMarks()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    ClickColumn(0);
    // Column 0 gets no arrow and no sort column.
    QCOMPARE(ColumnCaption(0), QStringLiteral("序号"));
    QCOMPARE(m_window->SortColumn(), -1);

    ClickColumn(2);
    // Each click on the same column flips the arrow; clicking another column moves the mark and
    // clears the old one.
    QCOMPARE(ColumnCaption(2), QStringLiteral("主标题↑"));
    QCOMPARE(m_window->SortColumn(), 2);
    ClickColumn(2);
    QCOMPARE(ColumnCaption(2), QStringLiteral("主标题↓"));
    ClickColumn(3);
    QCOMPARE(ColumnCaption(2), QStringLiteral("主标题"));
    QCOMPARE(ColumnCaption(3), QStringLiteral("作者↑"));
    QCOMPARE(m_window->SortColumn(), 3);
    // The sort works on a copy of the items.
    QCOMPARE(Child<TArticleListView>("lvBackup")->ListModel()->Count(), 12);

    // A new list shows the base captions again; the columns keep their directions.
    SelectNode("tvLanMu", QStringLiteral("宋词"));
    // A new node resets the captions, but column 3 remembers its direction, so the next click
    // shows ↓ rather than ↑.
    QCOMPARE(ColumnCaption(3), QStringLiteral("作者"));
    ClickColumn(3);
    QCOMPARE(ColumnCaption(3), QStringLiteral("作者↓"));
}

void MainFormTest::doubleClickOpensTheArticleInTheContentTab()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    // Row 2 (zero-based) is 唐诗03, which the status line reports as article 3.
    const QPoint row2 = List()->visualRect(Model()->index(2, 2)).center();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(ActivePage(), Child<QWidget>("tsContent"));
    QCOMPARE(m_window->ContentViewer()->ArticleIndex(), Model()->Item(2).imageIndex);
    QCOMPARE(FromGbk(m_window->ContentViewer()->ArticleHeader().items[hiTitle]), QStringLiteral("唐诗03"));
    QCOMPARE(int(m_window->ContentViewer()->History().size()), 1);
    // The override cursor set while opening must be removed afterwards.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    for (const char *on : {"btnCopy", "tbAutoScroll"})
        QVERIFY2(Child<QToolButton>(on)->isEnabled(), on);
    for (const char *on : {"miCopy", "miPreview"})
        QVERIFY2(Child<QAction>(on)->isEnabled(), on);
    QCOMPARE(StatusText(1), QStringLiteral("第3篇共12篇"));
    auto *tools = Child<QWidget>("pnlZhengWenTools");
    QVERIFY(tools->isVisible());
    // The content tools panel must be flush with the right edge of the page area.
    QCOMPARE(tools->geometry().right() + 1, Pages()->width());
    QCOMPARE(Child<QLineEdit>("edtShowRate")->text(), QStringLiteral("100%"));

    // On the content tab the next command opens the next article with a history entry.
    QTest::mouseClick(Child<QToolButton>("btnNext"), Qt::LeftButton);
    // Next on the content tab opens row 3 and adds a second history entry, which enables Back but
    // not Forward.
    QCOMPARE(m_window->ContentViewer()->ArticleIndex(), Model()->Item(3).imageIndex);
    QCOMPARE(int(m_window->ContentViewer()->History().size()), 2);
    QCOMPARE(StatusText(1), QStringLiteral("第4篇共12篇"));
    QVERIFY(Child<QToolButton>("btnBack")->isEnabled());
    QVERIFY(!Child<QToolButton>("btnForward")->isEnabled());
}

void MainFormTest::userTabChangesFollowTheRules()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    ClickRow(4);
    QCOMPARE(List()->SelectedRow(), 4);
    QCOMPARE(StatusText(1), QStringLiteral("第5篇共12篇"));

    // Turning to the content tab shows the selected article with a new history entry.
    Pages()->setCurrentWidget(Child<QWidget>("tsContent"));
    QCOMPARE(m_window->ContentViewer()->ArticleIndex(), Model()->Item(4).imageIndex);
    QCOMPARE(int(m_window->ContentViewer()->History().size()), 1);
    QVERIFY(Child<QWidget>("pnlZhengWenTools")->isVisible());
    QVERIFY(Child<QToolButton>("tbAutoScroll")->isEnabled());

    // Back on the list tab the content tools are gone.
    Pages()->setCurrentWidget(Child<QWidget>("tsList"));
    QVERIFY(!Child<QWidget>("pnlZhengWenTools")->isVisible());
    QVERIFY(!Child<QToolButton>("tbAutoScroll")->isEnabled());
    QVERIFY(!Child<QAction>("miPreview")->isEnabled());
    QCOMPARE(Child<QToolButton>("btnPrior")->text(), QStringLiteral("上篇"));

    // The content command activates the tab without opening anything new.
    Child<QAction>("miViewContent")->trigger();
    QCOMPARE(ActivePage(), Child<QWidget>("tsContent"));
    // miViewContent only switches tabs, so the history still holds one entry.
    QCOMPARE(int(m_window->ContentViewer()->History().size()), 1);
    Child<QAction>("miContentList")->trigger();
    QCOMPARE(ActivePage(), Child<QWidget>("tsList"));
}

void MainFormTest::rowsAreFilledOnlyWhenDrawn()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("长卷"));
    // One hundred fifty rows exist, but few are filled at first.
    QCOMPARE(Model()->Count(), 150);
    // grab() forces a paint offscreen, and painting is what fills rows.
    m_window->grab();
    const int drawn = Model()->FilledCount();
    // The bounds are loose so that different screen and font sizes still pass.
    QVERIFY2(drawn > 1 && drawn < 60, qPrintable(QString::number(drawn)));
    QVERIFY(Model()->Item(0).Filled());
    QVERIFY(!Model()->Item(149).Filled());
    List()->scrollToBottom();
    m_window->grab();
    QVERIFY(Model()->Item(149).Filled());
    QCOMPARE(FromGbk(Model()->Item(149).SubItem(lsTitle)), QStringLiteral("长卷150"));
    // After scrolling, the last row is filled but earlier rows that were never drawn stay
    // unfilled.
    QVERIFY(Model()->FilledCount() < 150);

    // A new node reuses the rows and clears them.
    SelectNode("tvLanMu", QStringLiteral("宋词"));
    QCOMPARE(Model()->Count(), 3);
    QVERIFY(Model()->Item(0).Filled());
}

void MainFormTest::checkMarkCommandsAndTheirKeys()
{
    OpenWindow();
    // The window is made active so that keyboard shortcuts reach it.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_L, Qt::ControlModifier);
    for (const TArticleListItem &item : Model()->Items())
        QVERIFY(!item.checked);
    Model()->SetChecked(3, true);
    // Ctrl+U inverts the marks: row 3 was the only checked row, so afterwards every row except 3
    // is checked.
    QTest::keyClick(List(), Qt::Key_U, Qt::ControlModifier);
    for (int row = 0; row < Model()->Count(); ++row)
        QCOMPARE(Model()->Item(row).checked, row != 3);
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    for (const TArticleListItem &item : Model()->Items())
        QVERIFY(item.checked);
    Child<QAction>("pmiSelectNone")->trigger();
    QVERIFY(!Model()->Item(0).checked);
    // A new list is checked again.
    SelectNode("tvLanMu", QStringLiteral("宋词"));
    QVERIFY(Model()->Item(0).checked);

    // Away from the list, Ctrl+L is the window's list command.
    m_window->grab();
    const QPoint row = List()->visualRect(Model()->index(1, 2)).center();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(ActivePage(), Child<QWidget>("tsContent"));
    Tree("tvLanMu")->setFocus();
    // With focus on the tree, Ctrl+L returns to the list tab instead of clearing the marks, so row
    // 0 stays checked.
    QTest::keyClick(Tree("tvLanMu"), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(ActivePage(), Child<QWidget>("tsList"));
    QVERIFY(Model()->Item(0).checked);
}

void MainFormTest::hintsFollowTheMouse()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    m_window->grab();
    const int y = List()->visualRect(Model()->index(0, 0)).center().y();
    // Over "序号" the hint is the row's section.
    MoveMouse(List()->viewport(), QPoint(10, y));
    QCOMPARE(m_window->HoverItem(), 0);
    QCOMPARE(List()->toolTip(), FromGbk(Model()->Item(0).SubItem(lsSection)));
    // With columns of 40 and 120 pixels before it, x = 190 lies in the title column and x = 390 in
    // the author column.
    MoveMouse(List()->viewport(), QPoint(40 + 120 + 30, y));
    QCOMPARE(List()->toolTip(), QStringLiteral("唐诗01"));
    MoveMouse(List()->viewport(), QPoint(40 + 120 + 220 + 10, y));
    QCOMPARE(List()->toolTip(), QStringLiteral("李白"));

    // Over the section tree the hint is the caption under the mouse.
    TCatalogueTree *sections = Tree("tvLanMu");
    Child<QTabWidget>("pcTreeList")->setCurrentWidget(Child<QWidget>("tsLanMu"));
    QTreeWidgetItem *songs = FindItem(sections, QStringLiteral("宋词"));
    MoveMouse(sections->viewport(), sections->visualItemRect(songs).center());
    QCOMPARE(sections->toolTip(), QStringLiteral("宋词(3篇)"));
}

void MainFormTest::indexColumnAndToolBarToggle()
{
    OpenWindow();
    auto *button = Child<QToolButton>("tbIndexColumn");
    QTest::mouseClick(button, Qt::LeftButton);
    // Hiding the tree column swaps the button's caption and hint; the menu item's check mark
    // follows.
    QVERIFY(Child<QWidget>("pcTreeList")->isHidden());
    QCOMPARE(button->text(), QStringLiteral("导航"));
    QCOMPARE(button->toolTip(), QStringLiteral("显示左侧索引栏"));
    QVERIFY(!Child<QAction>("miIndexColumn")->isChecked());
    Child<QAction>("miIndexColumn")->trigger();
    QVERIFY(!Child<QWidget>("pcTreeList")->isHidden());
    QCOMPARE(button->text(), QStringLiteral("全屏"));
    QCOMPARE(Child<QAction>("miIndexColumn")->statusTip(), QStringLiteral("隐藏左侧索引栏"));
    QVERIFY(Child<QAction>("miIndexColumn")->isChecked());

    Child<QAction>("miToolColume")->trigger();
    QVERIFY(Child<QWidget>("CoolBar")->isHidden());
    QVERIFY(!Child<QAction>("miToolColume")->isChecked());
    Child<QAction>("miToolColume")->trigger();
    QVERIFY(!Child<QWidget>("CoolBar")->isHidden());
    QVERIFY(Child<QAction>("miToolColume")->isChecked());
}

void MainFormTest::descriptionPanelNeverClosesCompletely()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("诗歌"));
    auto *panel = Child<QFrame>("pnlListContent");
    auto *bar = Child<QFrame>("spListSplitter");
    QVERIFY(panel->isVisible());
    // The description panel starts one pixel high.
    QCOMPARE(panel->height(), 1);
    // Drag it open, then all the way up past the panel's top.
    DragBar(bar, 120);
    QCOMPARE(panel->height(), 121);
    // A 200-pixel drag upward from a height of 121 stops at 2, not at 0.
    DragBar(bar, -200);
    QCOMPARE(panel->height(), 2);
}

void MainFormTest::toolStripAppearsWithItsMovie()
{
    // The presence of TMAIN.DAT makes the tool strip show and play it.
    WriteProgramFile("TMAIN.DAT", "movie");
    OpenWindow();
    auto *strip = Child<TStartScreenControl>("tool_swf");
    QVERIFY(!strip->isHidden());
    QCOMPARE(strip->size(), QSize(156, 47));
    // The strip is placed against the right edge of the primary screen.
    QCOMPARE(strip->x(), QGuiApplication::primaryScreen()->geometry().width() - 156);
    QCOMPARE(strip->Movie(), QString::fromStdString(m_program->file("TMAIN.DAT")));
    QCOMPARE(strip->toolTip(), QStringLiteral("多媒体超链区"));
    // Any command first sets the quality back; unknown commands do nothing more.
    strip->SetQuality2(QStringLiteral("Low"));
    strip->SendCommand(QStringLiteral("nothing"));
    QCOMPARE(strip->Quality2(), QStringLiteral("High"));
}

void MainFormTest::closingWritesTheSettingsFile()
{
    // MLINFO.INI is created empty so there is a settings file for closing to write into.
    WriteProgramFile("MLINFO.INI", "");
    WriteProgramFile("MAIN.DAT", "start screen"); // the splash form, not the window, ends the run
    OpenWindow();
    // With MAIN.DAT present, creation starts no splash timer; closing shows the splash once
    // instead.
    QCOMPARE(m_splash->timerStarts, 0);
    Child<QSlider>("TrackBar")->setValue(8);
    QVERIFY(m_window->close());
    QCOMPARE(m_splash->shows, 1);
    SettingsState written;
    LoadSettings(written, Process().programDir);
    QCOMPARE(int(written.currentSettings.ScrollSpeed), 8);
    QVERIFY(!Child<QSlider>("TrackBar")->isVisible());
}

void MainFormTest::closingLeavesAReadOnlySettingsFileAlone()
{
    WriteProgramFile("MLINFO.INI", "old");
    WriteProgramFile("MAIN.DAT", "start screen");
    // The file is made read-only for its owner; closing must still succeed and leave "old"
    // untouched.
    std::filesystem::permissions(m_program->file("MLINFO.INI"), std::filesystem::perms::owner_read);
    OpenWindow();
    Child<QSlider>("TrackBar")->setValue(9);
    QVERIFY(m_window->close());
    const std::vector<std::uint8_t> kept = m_program->read("MLINFO.INI");
    QCOMPARE(std::string(kept.begin(), kept.end()), std::string("old"));
}

void MainFormTest::destructionRemovesThePageDocument()
{
    OpenWindow();
    const std::string document = Process().tempDir + "MLTEMP.PDF";
    std::ofstream(document) << "%PDF";
    QVERIFY(std::filesystem::exists(document));
    m_window.reset();
    QVERIFY(!std::filesystem::exists(document));
    // Destroying the window also removes MLTEMP.PDF from the temp folder and clears the data set's
    // main index.
    QVERIFY(!DataSet().mainIdx);
}

void MainFormTest::pictureNoteOpensAPictureWindow()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("散文"));
    SelectNode("tvLanMu", QStringLiteral("游记"));
    m_window->grab();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(Model()->index(0, 2)).center());
    TReadingViewer *viewer = m_window->ContentViewer();
    QCOMPARE(FromGbk(viewer->ArticleHeader().items[hiTitle]), QStringLiteral("游记一"));
    const std::vector<THotspot> pictures = RenderState().PictureHotspots;
    QCOMPARE(int(pictures.size()), 1);
    const TRect &spot = pictures.front().rect;
    // The hotspot is in document coordinates. Subtracting the scroll position and adding the band
    // origin gives viewer coordinates, and the +5 keeps the point inside the rectangle.
    const QPoint at(spot.left + 5 - viewer->ScrollPosition().x + viewer->BandOrigin().x,
                    spot.top + 5 - viewer->ScrollPosition().y + viewer->BandOrigin().y);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewer, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(viewer, &release);
    auto *note = m_window->findChild<QWidget *>(QStringLiteral("PictureNote"));
    QVERIFY(note);
    QVERIFY(note->isWindow());
    const QLabel *shown = note->findChild<QLabel *>();
    QVERIFY(shown);
    QCOMPARE(shown->pixmap().size(), QSize(64, 48));
    QCOMPARE(Child<QLineEdit>("edtShowRate")->text(), QStringLiteral("100%"));
}

void MainFormTest::pageImageTabFollowsTheSelectedRow()
{
    // This must be set before the window is built.
    Process().pageImagesEnabled = true;
    OpenWindow();
    auto *pages = Child<QWidget>("tsBanTuViewer");
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("PdfView")));
    // A hidden menu item reads as disabled; shown, it tells the state it was given.
    Child<QAction>("miBanTu")->setVisible(true);
    QVERIFY(Child<QAction>("miYuanBan")->isEnabled());
    // The date tree's first list is the first printed page: its rows have page images.
    QCOMPARE(Model()->Item(0).data, 0);
    QVERIFY(Pages()->isTabVisible(Pages()->indexOf(pages)));
    QVERIFY(Child<QAction>("miBanTu")->isEnabled());
    QCOMPARE(TagOf(pages), 0);

    // On the page tab the four commands move through pages, with their own captions.
    Child<QAction>("miYuanBan")->trigger();
    QCOMPARE(ActivePage(), pages);
    QCOMPARE(Child<QToolButton>("btnFirst")->text(), QStringLiteral("首页"));
    QCOMPARE(Child<QToolButton>("btnPrior")->text(), QStringLiteral("前页"));
    QCOMPARE(Child<QToolButton>("btnNext")->toolTip(), QStringLiteral("定位到当页的后面一页原版"));
    QCOMPARE(Child<QAction>("miLast")->text(), QStringLiteral("末页原版"));
    // The node has one printed page and the tab is on it: nowhere to go.
    QCOMPARE(m_window->CurrentNode()->count2, 1);
    for (const char *off : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
        QVERIFY2(!Child<QToolButton>(off)->isEnabled(), off);
    QVERIFY(Child<QWidget>("Yema_Ed")->isVisible());
    Child<QAction>("miContentList")->trigger();
    QCOMPARE(Child<QToolButton>("btnFirst")->text(), QStringLiteral("首篇"));
    QCOMPARE(Child<QAction>("miLast")->text(), QStringLiteral("末篇文章"));
    QVERIFY(!Child<QWidget>("Yema_Ed")->isVisible());

    // The long list has no printed pages: the tab goes.
    SelectNode("tvLanMu", QStringLiteral("长卷"));
    QCOMPARE(Model()->Item(0).data, -1);
    QVERIFY(!Pages()->isTabVisible(Pages()->indexOf(pages)));
    QVERIFY(!Child<QAction>("miBanTu")->isEnabled());
}

void MainFormTest::resultNodeGathersPagesAsRowsAreDrawn()
{
    Process().pageImagesEnabled = true;
    OpenWindow();
    // A search result holding the twelve 唐诗 (page A01) and the three 宋词 (page A02).
    TArticleVector hits(static_cast<std::size_t>(DataSet().ArticleCount()), 0);
    for (int article = 0; article < 15; ++article)
        hits[static_cast<std::size_t>(article)] = 1;
    TResultSets results(*DataSet().resultTree);
    TDataTreeNode *result = results.AddSearchResult(hits, TSearchList{});
    QVERIFY(result);
    // No page has been gathered before the node is shown.
    QCOMPARE(result->count2, 0);
    TCatalogueTree *tree = Tree("tvResult");
    tree->AddTreeLevel(result, tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(m_window->CurrentNode(), result);
    QCOMPARE(Model()->Count(), 15);
    // The first row has been read: its page is in the node's list and the page tab shows it.
    QCOMPARE(result->count2, 1);
    QCOMPARE(Model()->Item(0).data, 0);
    QVERIFY(Pages()->isTabVisible(Pages()->indexOf(Child<QWidget>("tsBanTuViewer"))));
    // Drawing the rows brings in the second page.
    m_window->grab();
    QCOMPARE(Model()->FilledCount(), 15);
    // Once all 15 rows are filled, both pages are known, in ascending order. Row 14, a 宋词 on A02,
    // points at the second page.
    QCOMPARE(result->count2, 2);
    QCOMPARE(result->list2.size(), std::size_t{2});
    QVERIFY(result->list2[0] < result->list2[1]);
    QCOMPARE(Model()->Item(14).data, 1);
}

void MainFormTest::printWithoutPrinterSaysSo()
{
    // The test expects the no-printer message, so it cannot run where a printer exists.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here");
    OpenWindow();
    QString shown;
    QTimer closer;
    // The timer polls every 10 ms for the modal dialog, reads its Message label and closes the
    // dialog with mrOk, so the print click returns.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (const QLabel *message = dialog->findChild<QLabel *>(QStringLiteral("Message")))
                shown = message->text();
            dialog->done(mrOk);
        }
    });
    closer.start();
    QTest::mouseClick(Child<QToolButton>("btnPrint"), Qt::LeftButton);
    closer.stop();
    QCOMPARE(shown, QStringLiteral("请先安装打印机"));
}

void MainFormTest::bookmarksFromTheSettingsFileFormAMenu()
{
    WriteProgramFile("MLINFO.INI", "");
    SettingsState stored;
    LoadSettings(stored, Process().programDir);
    stored.bookmarks.push_back({Gbk("唐诗02"), {}, 1, 0});
    stored.bookmarks.push_back({Gbk("宋词1"), {}, 12, 40});
    // Bookmarks are written through SaveSettings before the window reads them at creation.
    QVERIFY(SaveSettings(stored, Process().programDir, 5));
    WriteProgramFile("MAIN.DAT", "start screen");
    OpenWindow();
    auto *menu = Child<QMenu>("miGotoBookmark");
    QVERIFY(menu->menuAction()->isVisible());
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 4);
    // The last stored bookmark comes first; the separator and the clear command stay last.
    QCOMPARE(items[0]->text(), QStringLiteral("宋词1"));
    // The tag 1 is 宋词1's place in the stored list. Its third field, 12, is the article that the
    // trigger opens, and it opens without a history entry.
    QCOMPARE(TagOf(items[0]), 1);
    QCOMPARE(items[1]->text(), QStringLiteral("唐诗02"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], Child<QAction>("miClearBookmark"));
    items[0]->trigger();
    QCOMPARE(m_window->ContentViewer()->ArticleIndex(), 12);
    QVERIFY(m_window->ContentViewer()->History().empty());
}

void MainFormTest::autoScrollStopsWhenTheTabChanges()
{
    OpenWindow();
    SelectNode("tvLanMu", QStringLiteral("唐诗"));
    m_window->grab();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(Model()->index(0, 2)).center());
    QCOMPARE(ActivePage(), Child<QWidget>("tsContent"));
    QTest::mouseClick(Child<QToolButton>("tbAutoScroll"), Qt::LeftButton);
    QVERIFY(m_window->ContentViewer()->AutoScroll());
    QVERIFY(Child<QSlider>("TrackBar")->isVisible());
    // The lead-in equals the content tab's height and drops back to 0 when scrolling stops.
    QCOMPARE(RenderState().AutoScrollLeadIn, Child<QWidget>("tsContent")->height());
    QVERIFY(!Child<QAction>("miToolColume")->isEnabled());
    Child<QSlider>("TrackBar")->setValue(7);
    // The slider sets the viewer's scroll step directly.
    QCOMPARE(m_window->ContentViewer()->ScrollStep(), 7);

    Pages()->setCurrentWidget(Child<QWidget>("tsList"));
    QVERIFY(!m_window->ContentViewer()->AutoScroll());
    QVERIFY(!Child<QSlider>("TrackBar")->isVisible());
    QCOMPARE(RenderState().AutoScrollLeadIn, 0);
    QVERIFY(Child<QAction>("miToolColume")->isEnabled());

    // A new node also ends it.
    Pages()->setCurrentWidget(Child<QWidget>("tsContent"));
    QTest::mouseClick(Child<QToolButton>("tbAutoScroll"), Qt::LeftButton);
    QVERIFY(m_window->ContentViewer()->AutoScroll());
    // Selecting a new node also stops auto-scroll and re-enables the tool-strip command.
    SelectNode("tvLanMu", QStringLiteral("宋词"));
    QVERIFY(!m_window->ContentViewer()->AutoScroll());
    QVERIFY(Child<QAction>("miToolColume")->isEnabled());
}

// QTEST_MAIN supplies main and the application object for this test.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
