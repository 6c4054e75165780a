// The reading aids of the main window, driven offscreen on a disc built by yunxiu-mkdisc: back
// and forward with their drop-down lists, bookmarks across a restart, text and item zoom, the
// default style, auto-scroll running on and stopping, select all and block copy.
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
#include "store/data_set.h"
#include "tests/mainwindow/window_fixture.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace yx;

namespace {

// 60 characters, 120 bytes of GBK: the longest title of the disc.
QString LongTitle()
{
    // Ten characters repeated six times give sixty.
    QString title;
    for (int i = 0; i < 6; ++i)
        title += QStringLiteral("一二三四五六七八九十");
    return title;
}

// Eighteen long articles that scroll, and three short ones, the last with a 120-byte title.
QString DiscSource()
{
    // The disc text is given to the disc builder: a header with two sections and one issue,
    // followed by the articles.
    QString source = QStringLiteral(
        "@disc\ncoding: auto\n\n"
        "@section 长篇\ntitle: 长篇\n篇幅较长的文章。\n\n"
        "@section 短篇\ntitle: 短篇\n篇幅较短的文章。\n\n"
        "@issue 2003/1\nrunning: 1\n\n");
    // Forty numbered paragraphs make each long article scroll. The first and last ("第1段" and
    // "第40段") are what the copy tests look for.
    QString body;
    for (int line = 1; line <= 40; ++line)
        body += QStringLiteral("　　第%1段：天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。寒来暑往，秋收冬藏。闰余成岁，律吕调阳。\n").arg(line);
    for (int i = 1; i <= 18; ++i) {
        // Titles are zero-padded to two digits (长篇01 to 长篇18), which is why the tests rebuild them
        // with arg(n, 2, 10, '0').
        source += QStringLiteral("@article\npages: A01\ntitle: 长篇%1\nauthor: 周兴嗣\nsection: 长篇\n\n%2\n")
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(body);
    }
    // The three short articles fill rows 0 to 2 of the 短篇 section, and the 120-byte title is row
    // 2.
    for (const QString &title : {QStringLiteral("短篇一"), QStringLiteral("短篇二"), LongTitle()}) {
        source += QStringLiteral("@article\npages: A02\ntitle: %1\nauthor: 佚名\nsection: 短篇\n\n床前明月光。\n\n")
                      .arg(title);
    }
    return source;
}

} // namespace

// The disc is built once for the whole run. Each test gets a fresh installation folder, start
// screen and window, so settings and bookmarks do not carry over between tests.
class ReadingAidsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void historyIsALogOfVisits();
    void backAndForwardDoNothingAtTheEnds();
    void dropDownListsHoldTheNearestTen();
    void dropDownItemJumpsWithoutANewEntry();
    void longTitlesAreCutInTheDropDown();
    void bookmarkReopensTheArticleAfterARestart();
    void bookmarkTakesTheOpenArticle();
    void clearingBookmarksHidesTheMenu();
    void bookmarkOfAMissingArticleShowsNothing();
    void textZoomButtonsStopAtTheBounds();
    void typedPercentageNeedsEnterAndARange();
    void ruledTableZoomKeepsAWholeScale();
    void unruledTableAndPictureZoom();
    void defaultStyleCommands();
    void autoScrollRunsOnIntoTheNextArticle();
    void autoScrollStopsOnTheLastArticle();
    void selectAllAndBlockCopy();
    void shotsOfTheSampleDisc();

private:
    void OpenWindow();
    template <typename T>
    T *Child(const char *name) const { return test::Component<T>(m_window.get(), name); }
    TArticleListView *List() const { return Child<TArticleListView>("lvList"); }
    TArticleListModel *Model() const { return List()->ListModel(); }
    QTabWidget *Pages() const { return Child<QTabWidget>("pcViewer"); }
    TReadingViewer *Viewer() const { return m_window->ContentViewer(); }
    // Decodes the GBK title item of the viewer's article header.
    QString ShownTitle() const { return FromGbk(Viewer()->ArticleHeader().items[hiTitle]); }
    void SelectNode(const QString &caption);
    void OpenRow(int row);
    void OpenArticles(int count);
    QList<QAction *> MenuItems(const char *menu) const { return Child<QMenu>(menu)->actions(); }
    // These are the live settings that the zoom and style commands change.
    static SettingsBlock &Current() { return Settings().currentSettings; }

    // Built once in initTestCase and kept for every test.
    std::unique_ptr<test::TempDir> m_disc;
    std::unique_ptr<test::TempDir> m_program;
    std::unique_ptr<test::TFakeSplash> m_splash;
    // Created by OpenWindow, and reset in cleanup before the splash it was built with.
    std::unique_ptr<TfrmMain> m_window;
};

void ReadingAidsTest::initTestCase()
{
    m_disc = std::make_unique<test::TempDir>();
    // A non-empty error text from the builder fails the run with that text.
    const QString error = test::BuildDisc(*m_disc, DiscSource());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void ReadingAidsTest::init()
{
    m_program = std::make_unique<test::TempDir>();
    // Points the process at the new folder as the program directory, with the built disc as its
    // data.
    test::UseInstallation(*m_program, *m_disc);
    // A settings file to write at close; with a start screen the window does not end the run.
    m_program->write("MLINFO.INI", "");
    m_program->write("MAIN.DAT", "start screen");
    m_splash = std::make_unique<test::TFakeSplash>();
}

void ReadingAidsTest::cleanup()
{
    // The window is built with *m_splash, so it is destroyed first; the folder goes last.
    m_window.reset();
    m_splash.reset();
    m_program.reset();
}

void ReadingAidsTest::OpenWindow()
{
    // Clearing the global settings and reading them again from the folder lets a second OpenWindow
    // see what the closed window saved.
    Settings() = SettingsState{};
    LoadSettings(Settings(), Process().programDir);
    m_window = std::make_unique<TfrmMain>(*m_splash);
    // A fixed size gives the list and viewer the same layout on every run.
    m_window->resize(1000, 700);
    m_window->show();
    // The list's row rectangles are only meaningful once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void ReadingAidsTest::SelectNode(const QString &caption)
{
    // Walks every item of the catalogue tree and selects the first one whose GBK caption decodes
    // to the given text. If none matches, the test fails with that caption as its message.
    auto *tree = Child<TCatalogueTree>("tvLanMu");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (FromGbk(NodeCaption(*TCatalogueTree::NodeOf(*it))) == caption) {
            tree->setCurrentItem(*it);
            return;
        }
    }
    QFAIL(qPrintable(caption));
}

// A double click on the row in the list tab, as the user opens an article.
void ReadingAidsTest::OpenRow(int row)
{
    Pages()->setCurrentWidget(Child<QWidget>("tsList"));
    // Column 2 is the one clicked. Scrolling makes the row visible, so its rectangle lies inside
    // the viewport.
    List()->scrollTo(Model()->index(row, 2));
    // Rendering the window makes the list lay out before the row rectangle is read.
    m_window->grab();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(Model()->index(row, 2)).center());
    // Opening an article must switch to the content tab.
    QCOMPARE(Pages()->currentWidget(), Child<QWidget>("tsContent"));
}

// The first count articles of the long section, each with a history entry.
void ReadingAidsTest::OpenArticles(int count)
{
    // Row 0 is opened by double click and the rest by the Next button. Each opening must add
    // exactly one history entry.
    SelectNode(QStringLiteral("长篇"));
    OpenRow(0);
    for (int i = 1; i < count; ++i)
        QTest::mouseClick(Child<QToolButton>("btnNext"), Qt::LeftButton);
    QCOMPARE(int(Viewer()->History().size()), count);
}

// Visits A, B and C are made, then two steps back: one by the button and one by the menu command.
// Opening D while at A then appends D after C and keeps every entry.
void ReadingAidsTest::historyIsALogOfVisits()
{
    OpenWindow();
    OpenArticles(3); // A, B, C
    QVERIFY(Child<QToolButton>("btnBack")->isEnabled());
    QVERIFY(!Child<QToolButton>("btnForward")->isEnabled());
    QTest::mouseClick(Child<QToolButton>("btnBack"), Qt::LeftButton);
    // The second step back goes through the menu command, not the button.
    Child<QAction>("miBackward")->trigger();
    QCOMPARE(ShownTitle(), QStringLiteral("长篇01"));
    // Going back moves the index but removes no entry.
    QCOMPARE(Viewer()->HistoryIndex(), 0);
    QCOMPARE(int(Viewer()->History().size()), 3);
    QVERIFY(!Child<QToolButton>("btnBack")->isEnabled());
    QVERIFY(Child<QToolButton>("btnForward")->isEnabled());

    // Opening D appends it after C: the history is a log of the visits.
    OpenRow(3);
    // The titles are read from the history itself, in log order.
    QStringList titles;
    for (const HistoryEntry &entry : Viewer()->History())
        titles << FromGbk(entry.title);
    QCOMPARE(titles, (QStringList{QStringLiteral("长篇01"), QStringLiteral("长篇02"), QStringLiteral("长篇03"),
                                  QStringLiteral("长篇04")}));
    // The index follows the new entry at the end, so there is nothing forward.
    QCOMPARE(Viewer()->HistoryIndex(), 3);
    QVERIFY(!Child<QToolButton>("btnForward")->isEnabled());

    // Back from D shows C, from any tab.
    Pages()->setCurrentWidget(Child<QWidget>("tsList"));
    // Back from the list tab also switches to the content tab.
    QTest::mouseClick(Child<QToolButton>("btnBack"), Qt::LeftButton);
    QCOMPARE(Pages()->currentWidget(), Child<QWidget>("tsContent"));
    QCOMPARE(ShownTitle(), QStringLiteral("长篇03"));
    QCOMPARE(Viewer()->HistoryIndex(), 2);
    // Going back logs nothing new: there are still four entries.
    QCOMPARE(int(Viewer()->History().size()), 4);
    Child<QAction>("miForward")->trigger();
    QCOMPARE(ShownTitle(), QStringLiteral("长篇04"));
}

// Before anything is shown, both commands do nothing and the list tab stays. At either end of the
// history, each command does nothing.
void ReadingAidsTest::backAndForwardDoNothingAtTheEnds()
{
    OpenWindow();
    // Nothing shown yet: both commands do nothing and the list tab stays.
    Child<QAction>("miBackward")->trigger();
    Child<QAction>("miForward")->trigger();
    QCOMPARE(Pages()->currentWidget(), Child<QWidget>("tsList"));
    // -1 means no article has been opened.
    QCOMPARE(Viewer()->ArticleIndex(), -1);

    OpenArticles(2);
    // An unchanged layout count shows that forward at the end did not even lay the article out
    // again.
    const TVieworCounters before = Viewer()->Counters();
    Child<QAction>("miForward")->trigger();
    QCOMPARE(Viewer()->Counters().measures, before.measures);
    Child<QAction>("miBackward")->trigger();
    // The second step back starts at index 0 and does nothing.
    Child<QAction>("miBackward")->trigger();
    QCOMPARE(Viewer()->HistoryIndex(), 0);
    QCOMPARE(ShownTitle(), QStringLiteral("长篇01"));
}

// Sixteen visits leave the index at 15. The back list holds indices 14 down to 5, and the forward
// list is empty. Both buttons carry their lists as drop-down menus.
void ReadingAidsTest::dropDownListsHoldTheNearestTen()
{
    OpenWindow();
    OpenArticles(16);
    QCOMPARE(Child<QToolButton>("btnBack")->menu(), Child<QMenu>("pmBackHistory"));
    QCOMPARE(Child<QToolButton>("btnForward")->menu(), Child<QMenu>("pmForwardHistory"));
    const QList<QAction *> back = MenuItems("pmBackHistory");
    QCOMPARE(back.size(), 10);
    for (int i = 0; i < back.size(); ++i) {
        // An item's tag is its history index. Index k shows 长篇 followed by k+1 padded, so tag 14
        // reads 长篇15.
        QCOMPARE(TagOf(back[i]), 14 - i);
        QCOMPARE(back[i]->text(), QStringLiteral("长篇%1").arg(15 - i, 2, 10, QLatin1Char('0')));
    }
    QVERIFY(MenuItems("pmForwardHistory").isEmpty());

    // Back at the first entry: the back list is empty, the forward list the next ten.
    for (int i = 0; i < 15; ++i)
        Child<QAction>("miBackward")->trigger();
    // After fifteen steps back the index is 0, so the back list is empty and the forward list
    // holds indices 1 to 10.
    QVERIFY(MenuItems("pmBackHistory").isEmpty());
    const QList<QAction *> forward = MenuItems("pmForwardHistory");
    QCOMPARE(forward.size(), 10);
    QCOMPARE(TagOf(forward.front()), 1);
    QCOMPARE(TagOf(forward.back()), 10);
}

// Twelve visits leave the index at 11. Choosing the item tagged 4 from the back list jumps there
// without adding an entry.
void ReadingAidsTest::dropDownItemJumpsWithoutANewEntry()
{
    OpenWindow();
    OpenArticles(12);
    Pages()->setCurrentWidget(Child<QWidget>("tsList"));
    // Searched by tag rather than by menu position.
    QAction *target = nullptr;
    for (QAction *item : MenuItems("pmBackHistory")) {
        if (TagOf(item) == 4)
            target = item;
    }
    QVERIFY(target);
    // The jump works from the list tab and switches to the content tab.
    target->trigger();
    QCOMPARE(Pages()->currentWidget(), Child<QWidget>("tsContent"));
    QCOMPARE(Viewer()->HistoryIndex(), 4);
    QCOMPARE(ShownTitle(), QStringLiteral("长篇05"));
    // The jump logs nothing new: there are still twelve entries.
    QCOMPARE(int(Viewer()->History().size()), 12);
    // The lists were rebuilt around the new position.
    QCOMPARE(MenuItems("pmBackHistory").size(), 4);
    // At index 4 there are four entries behind (3 to 0) and seven ahead (5 to 11), nearest first.
    QCOMPARE(MenuItems("pmForwardHistory").size(), 7);
    QCOMPARE(TagOf(MenuItems("pmForwardHistory").front()), 5);
    QVERIFY(Child<QToolButton>("btnForward")->isEnabled());
    // The replaced items go once the event loop runs again.
    QPointer<QAction> old(target);
    // The old items were scheduled with deleteLater. Delivering the pending deferred deletions
    // removes them, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
}

// The long title is kept whole in the history, at 120 bytes. The drop-down shows only 100 bytes,
// which is 50 characters, followed by "...".
void ReadingAidsTest::longTitlesAreCutInTheDropDown()
{
    OpenWindow();
    SelectNode(QStringLiteral("短篇"));
    OpenRow(2);
    QCOMPARE(Viewer()->History().back().title.size(), std::size_t{120});
    // It is the only entry, so back does nothing here.
    Child<QAction>("miBackward")->trigger(); // nothing before it
    OpenRow(0);
    // Opening row 0 adds a second entry, which puts the long-titled one into the back list.
    const QList<QAction *> back = MenuItems("pmBackHistory");
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.front()->text(), LongTitle().left(50) + QStringLiteral("..."));
}

// A bookmark set on a search result keeps the article, the scroll position and the conditions.
// After a restart the conditions are gone, yet the article and position are restored. The jump
// shows no hit marks and logs no history entry.
void ReadingAidsTest::bookmarkReopensTheArticleAfterARestart()
{
    OpenWindow();
    // A result set over the long articles whose conditions mark "长篇" in the titles.
    TArticleVector hits(static_cast<std::size_t>(DataSet().ArticleCount()), 0);
    // One flag per article, where 1 marks a hit. The eighteen long articles come first in the disc
    // text, so they are indices 0 to 17.
    for (int article = 0; article < 18; ++article)
        hits[static_cast<std::size_t>(article)] = 1;
    TSearchList conditions;
    // A single title condition on 长篇, so the viewer marks hits in the title.
    conditions.Append(llAnd, ckTitle, TStrSearchList{{llAnd, Gbk("长篇")}});
    // The result is attached to the disc's result tree, and AddTreeLevel then shows it under the
    // tree's top item.
    TResultSets results(*DataSet().resultTree);
    TDataTreeNode *result = results.AddSearchResult(hits, conditions);
    QVERIFY(result);
    auto *tree = Child<TCatalogueTree>("tvResult");
    // The new result becomes the first child of the top item, which the next line selects.
    tree->AddTreeLevel(result, tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(m_window->CurrentNode(), result);
    OpenRow(5);
    QCOMPARE(ShownTitle(), QStringLiteral("长篇06"));
    // The title hit shows that the conditions of the result reached the viewer.
    QVERIFY(!Viewer()->ArticleHeader().hits[hiTitle].empty());
    const std::int32_t article = Viewer()->ArticleIndex();
    // The long article scrolls further than 300, so the position is kept exactly.
    Viewer()->SetVertPosition(300);
    QCOMPARE(Viewer()->VertPosition(), 300);

    // The go-to menu stays hidden until there is a bookmark.
    QVERIFY(!Child<QMenu>("miGotoBookmark")->menuAction()->isVisible());
    Child<QAction>("miSetBookmark")->trigger();
    QVERIFY(Child<QMenu>("miGotoBookmark")->menuAction()->isVisible());
    QCOMPARE(Settings().BookmarkCount(), 1);
    const TBookMark &mark = Settings().bookmarks.front();
    QCOMPARE(FromGbk(mark.name), QStringLiteral("长篇06"));
    QCOMPARE(mark.articleIndex, article);
    QCOMPARE(mark.scrollPosition, 300);
    // The set bookmark carries the one condition of the result set.
    QCOMPARE(mark.searchList.size(), std::size_t{1});
    QCOMPARE(MenuItems("miGotoBookmark").front()->text(), QStringLiteral("长篇06"));

    // Close and open the window again over the same installation folder.
    QVERIFY(m_window->close());
    // The window is closed before it is destroyed.
    m_window.reset();
    OpenWindow();
    QCOMPARE(Settings().BookmarkCount(), 1);
    // The bookmark comes back from the saved settings without its conditions.
    QVERIFY(Settings().bookmarks.front().searchList.empty());
    QVERIFY(Child<QMenu>("miGotoBookmark")->menuAction()->isVisible());
    QAction *item = MenuItems("miGotoBookmark").front();
    QCOMPARE(item->text(), QStringLiteral("长篇06"));
    // The content tab is shown before the jump.
    Child<QAction>("miViewContent")->trigger();
    item->trigger();
    QCOMPARE(Viewer()->ArticleIndex(), article);
    QCOMPARE(ShownTitle(), QStringLiteral("长篇06"));
    QCOMPARE(Viewer()->VertPosition(), 300);
    QVERIFY(Viewer()->Conditions().empty());
    QVERIFY(Viewer()->ArticleHeader().hits[hiTitle].empty());
    // A bookmark jump logs no history entry.
    QVERIFY(Viewer()->History().empty());
}

// A bookmark records the article shown in the viewer, not the row selected in the list.
void ReadingAidsTest::bookmarkTakesTheOpenArticle()
{
    OpenWindow();
    OpenArticles(2);
    // Back to the first article while the list still selects the second one.
    Child<QAction>("miBackward")->trigger();
    // After going back, the list still selects the second row while the viewer shows the first
    // article.
    QCOMPARE(List()->SelectedRow(), 1);
    // The bookmark takes 长篇01, the shown article, even though row 1 is selected.
    Child<QAction>("miSetBookmark")->trigger();
    QCOMPARE(Settings().bookmarks.back().articleIndex, Viewer()->ArticleIndex());
    QCOMPARE(FromGbk(Settings().bookmarks.back().name), QStringLiteral("长篇01"));

    // Without a selected row the open article is taken too.
    List()->DeselectAll();
    // With no row selected, the shown article is still taken.
    QCOMPARE(List()->SelectedRow(), -1);
    Child<QAction>("miSetBookmark")->trigger();
    QCOMPARE(Settings().BookmarkCount(), 2);
    QCOMPARE(Settings().bookmarks.back().articleIndex, Viewer()->ArticleIndex());
}

// With nothing open no bookmark is made. The menu lists bookmarks newest first, with the tag as
// the index in the stored list, then a separator and the clear command. Clearing hides the menu
// but keeps those last two items.
void ReadingAidsTest::clearingBookmarksHidesTheMenu()
{
    OpenWindow();
    // Nothing open: no bookmark.
    Child<QAction>("miSetBookmark")->trigger();
    // No bookmark is set when nothing is open.
    QCOMPARE(Settings().BookmarkCount(), 0);

    // The first bookmark is set on 长篇02 and, after going back, the second on 长篇01.
    OpenArticles(2);
    Child<QAction>("miSetBookmark")->trigger();
    Child<QAction>("miBackward")->trigger();
    Child<QAction>("miSetBookmark")->trigger();
    QList<QAction *> items = MenuItems("miGotoBookmark");
    // Two bookmarks, the separator and the clear command make four items.
    QCOMPARE(items.size(), 4);
    // The newest first; the separator and the clear command last.
    QCOMPARE(items[0]->text(), QStringLiteral("长篇01"));
    // The newest is second in the list, so its tag is 1.
    QCOMPARE(TagOf(items[0]), 1);
    QCOMPARE(items[1]->text(), QStringLiteral("长篇02"));
    QCOMPARE(TagOf(items[1]), 0);
    QVERIFY(items[2]->isSeparator());
    // Choosing the older bookmark opens its article.
    items[1]->trigger();
    QCOMPARE(ShownTitle(), QStringLiteral("长篇02"));

    Child<QAction>("miClearBookmark")->trigger();
    QCOMPARE(Settings().BookmarkCount(), 0);
    // The menu is hidden but not emptied.
    QVERIFY(!Child<QMenu>("miGotoBookmark")->menuAction()->isVisible());
    items = MenuItems("miGotoBookmark");
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0]->isSeparator());
    // The clear command itself stays as the last item.
    QCOMPARE(items[1], Child<QAction>("miClearBookmark"));

    // A bookmark set afterwards is numbered from 0 again.
    Child<QAction>("miSetBookmark")->trigger();
    // The new bookmark is the only one stored, so its tag is 0.
    QCOMPARE(TagOf(MenuItems("miGotoBookmark").front()), 0);
    QCOMPARE(MenuItems("miGotoBookmark").size(), 3);
}

// A bookmark is saved to the settings before the window opens. Its values lie far beyond anything
// on this disc, so jumping to it must show no article and must keep the scroll position within the
// scroll bar's range.
void ReadingAidsTest::bookmarkOfAMissingArticleShowsNothing()
{
    SettingsState stored;
    // The existing settings in the folder are read first, so saving keeps everything else in them.
    LoadSettings(stored, Process().programDir);
    stored.bookmarks.push_back({Gbk("不存在"), {}, 99999, 1 << 30});
    QVERIFY(SaveSettings(stored, Process().programDir, 5));
    OpenWindow();
    Child<QAction>("miViewContent")->trigger();
    // The data store may say the article cannot be read; whatever it says is closed here.
    QStringList shown;
    // The jump may open a modal message, whose loop would block the test. A timer polling every 10
    // ms records the text of any modal dialog and closes it.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (const QLabel *message = dialog->findChild<QLabel *>(QStringLiteral("Message")))
                shown << message->text();
            // done ends the dialog's modal loop, so the trigger call can return.
            dialog->done(mrOk);
        }
    });
    closer.start();
    // The timer is started before the trigger, so it runs inside any modal loop that the trigger
    // opens.
    MenuItems("miGotoBookmark").front()->trigger();
    closer.stop();
    // At most one message may appear, and showing none at all also passes.
    QVERIFY(shown.size() <= 1);
    QVERIFY(Viewer()->ArticleHeader().items[hiTitle].empty());
    // The huge stored position must not be kept, and the position must stay between 0 and the
    // scroll bar's maximum.
    QVERIFY(Viewer()->VertPosition() >= 0);
    QVERIFY(Viewer()->VertPosition() <= std::max(0, Viewer()->VertScrollBar()->maximum()));
}

// Each click steps the text zoom by 0.1, relays out the article and updates the percentage box. At
// each bound the button in that direction turns off.
void ReadingAidsTest::textZoomButtonsStopAtTheBounds()
{
    OpenWindow();
    OpenArticles(1);
    auto *enlarge = Child<QToolButton>("btnEnlarge");
    auto *shrink = Child<QToolButton>("btnMinish");
    auto *rate = Child<QLineEdit>("edtShowRate");
    // Layout counts from before the first click, to show which viewers were laid out again.
    const int measures = Viewer()->Counters().measures;
    // The description viewer is laid out again exactly when its panel is shown with the node,
    // whichever tab is active.
    const bool described = !Child<QWidget>("pnlListContent")->isHidden();
    // The list tab's description viewer has its own layout count.
    const int listMeasures = m_window->ListViewer()->Counters().measures;
    QTest::mouseClick(enlarge, Qt::LeftButton);
    QCOMPARE(double(Current().DisplayScale), 1.1);
    QCOMPARE(rate->text(), QStringLiteral("110%"));
    QVERIFY(Viewer()->Counters().measures > measures);
    QCOMPARE(m_window->ListViewer()->Counters().measures > listMeasures, described);

    // From 1.1 only 29 steps reach 4.0, so the remaining clicks land on a disabled button and
    // change nothing.
    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(enlarge, Qt::LeftButton);
    QCOMPARE(double(Current().DisplayScale), 4.0);
    QVERIFY(!enlarge->isEnabled());
    QVERIFY(shrink->isEnabled());
    QCOMPARE(rate->text(), QStringLiteral("400%"));

    // From 4.0, 38 steps reach 0.2, and the extra clicks change nothing.
    for (int i = 0; i < 45; ++i)
        QTest::mouseClick(shrink, Qt::LeftButton);
    // Repeated steps leave float drift, so 0.2 is checked with a tolerance.
    QVERIFY(std::fabs(Current().DisplayScale - 0.2) < 1e-12);
    QVERIFY(!shrink->isEnabled());
    QVERIFY(enlarge->isEnabled());
    QCOMPARE(rate->text(), QStringLiteral("20%"));
}

// A typed zoom is applied only on Return or Enter and only within the accepted range. A refused
// value leaves the zoom, the text and the focus as they were and causes no layout.
void ReadingAidsTest::typedPercentageNeedsEnterAndARange()
{
    OpenWindow();
    OpenArticles(1);
    auto *rate = Child<QLineEdit>("edtShowRate");
    const int measures = Viewer()->Counters().measures;

    // 250 is outside the typed range.
    rate->setText(QStringLiteral("250"));
    QTest::keyClick(rate, Qt::Key_Return);
    QCOMPARE(double(Current().DisplayScale), 1.0);
    QCOMPARE(rate->text(), QStringLiteral("250"));
    // Focus stays in the box, so the value can be corrected.
    QCOMPARE(m_window->focusWidget(), rate);
    QCOMPARE(Viewer()->Counters().measures, measures);

    // A key other than Enter changes nothing either.
    rate->setText(QStringLiteral("50"));
    // Tab is not a confirming key, so nothing changes.
    QTest::keyClick(rate, Qt::Key_Tab);
    QCOMPARE(double(Current().DisplayScale), 1.0);

    rate->setText(QStringLiteral("20%"));
    // The keypad Enter works as well as Return.
    QTest::keyClick(rate, Qt::Key_Enter);
    QCOMPARE(double(Current().DisplayScale), 0.2);
    QCOMPARE(rate->text(), QStringLiteral("20%"));
    QVERIFY(Viewer()->Counters().measures > measures);
    // The buttons follow the typed zoom: at 0.2 only enlarging is possible.
    QVERIFY(!Child<QToolButton>("btnMinish")->isEnabled());
    QVERIFY(Child<QToolButton>("btnEnlarge")->isEnabled());

    // Going back up to 150 turns the shrink button on again.
    rate->setText(QStringLiteral("150%"));
    QTest::keyClick(rate, Qt::Key_Return);
    QCOMPARE(double(Current().DisplayScale), 1.5);
    QVERIFY(Child<QToolButton>("btnMinish")->isEnabled());
}

// The ruled commands keep zoom times ruled at a whole N. The fixed-width command makes ruled
// negative and disables itself. An enlarge from fixed width restores the normal mode and steps in
// one command.
void ReadingAidsTest::ruledTableZoomKeepsAWholeScale()
{
    OpenWindow();
    OpenArticles(1);
    // The settings are set directly, and the next call refreshes the menu items and step from
    // them.
    Current().DisplayScale = 1.3;
    Current().RuledTableZoom = 1.0;
    // UpdateZoomControls is what makes the new values show in the menu items and in RuledStep.
    m_window->UpdateZoomControls(Viewer());
    QCOMPARE(m_window->RuledStep(), 1);
    QVERIFY(!Child<QAction>("miYXXiao")->isEnabled());
    // Refused at N = 1.
    Child<QAction>("miYXXiao")->trigger();
    // The refused shrink leaves ruled at 1.0.
    QCOMPARE(double(Current().RuledTableZoom), 1.0);

    // 1.3 times 2/1.3 is a scale of 2.
    Child<QAction>("miYXDa")->trigger();
    QCOMPARE(m_window->RuledStep(), 2);
    QCOMPARE(double(Current().RuledTableZoom), 2 / 1.3);
    QVERIFY(Child<QAction>("miYXXiao")->isEnabled());
    Child<QAction>("miYXXiao")->trigger();
    QCOMPARE(m_window->RuledStep(), 1);
    // 1/1.3 keeps the scale at exactly 1 rather than returning to ruled 1.0.
    QCOMPARE(double(Current().RuledTableZoom), 1 / 1.3);

    // 定宽 toggles fixed width; an enlarge first returns to normal mode, then enlarges.
    QVERIFY(Child<QAction>("miYXDing")->isEnabled());
    // Fixed width negates ruled and keeps its magnitude.
    Child<QAction>("miYXDing")->trigger();
    QCOMPARE(double(Current().RuledTableZoom), -1 / 1.3);
    QVERIFY(!Child<QAction>("miYXDing")->isEnabled());
    Child<QAction>("miYXDa")->trigger();
    // From -1/1.3, which is N 1, the enlarge goes to the normal 2/1.3.
    QCOMPARE(double(Current().RuledTableZoom), 2 / 1.3);
    QCOMPARE(m_window->RuledStep(), 2);
    QVERIFY(Child<QAction>("miYXDing")->isEnabled());
}

// At 0.3 one shrink reaches the 0.2 bound, which disables the shrink, and a second shrink changes
// nothing. For pictures, fixed width sets -1.0, and a shrink from there gives the positive 0.9.
void ReadingAidsTest::unruledTableAndPictureZoom()
{
    OpenWindow();
    OpenArticles(1);
    // The settings are set directly and then refreshed into the menu below.
    Current().UnruledTableZoom = 0.3;
    Current().PictureZoom = 1.0;
    m_window->UpdateZoomControls(Viewer());
    Child<QAction>("miWXXiao")->trigger();
    QCOMPARE(double(Current().UnruledTableZoom), 0.2);
    QVERIFY(!Child<QAction>("miWXXiao")->isEnabled());
    // At the bound a second shrink leaves 0.2.
    Child<QAction>("miWXXiao")->trigger();
    QCOMPARE(double(Current().UnruledTableZoom), 0.2);
    Child<QAction>("miWXDa")->trigger();
    QCOMPARE(double(Current().UnruledTableZoom), 0.3);

    // Fixed width turns the picture factor to -1.0 and disables its own item.
    Child<QAction>("miPictDing")->trigger();
    QCOMPARE(double(Current().PictureZoom), -1.0);
    QVERIFY(!Child<QAction>("miPictDing")->isEnabled());
    // Shrinking from -1.0 steps from its magnitude to 0.9, which leaves fixed width and turns the
    // fixed item back on.
    Child<QAction>("miPictXiao")->trigger();
    QCOMPARE(double(Current().PictureZoom), 0.9);
    QVERIFY(Child<QAction>("miPictDing")->isEnabled());
    Child<QAction>("miPictDa")->trigger();
    QCOMPARE(double(Current().PictureZoom), 1.0);
}

// The default style copies the defaults into the current settings and shows their zoom. Setting
// the current settings as default copies the other way and relays out nothing.
void ReadingAidsTest::defaultStyleCommands()
{
    OpenWindow();
    OpenArticles(1);
    Current().DisplayScale = 1.5;
    Current().PictureZoom = 2.0;
    // memcmp compares the two settings blocks byte for byte, not field by field.
    QVERIFY(std::memcmp(&Settings().currentSettings, &Settings().defaultSettings, sizeof(SettingsBlock)) != 0);
    Child<QAction>("miDefaultStyle")->trigger();
    QVERIFY(std::memcmp(&Settings().currentSettings, &Settings().defaultSettings, sizeof(SettingsBlock)) == 0);
    QCOMPARE(Child<QLineEdit>("edtShowRate")->text(),
             QString::fromStdString(std::to_string(int(Settings().defaultSettings.DisplayScale * 100))) + "%");

    Current().DisplayScale = 2.0;
    const int measures = Viewer()->Counters().measures;
    // Saving the current style as the default copies 2.0 into the defaults.
    Child<QAction>("miSetDefaultStyle")->trigger();
    QCOMPARE(double(Settings().defaultSettings.DisplayScale), 2.0);
    QVERIFY(std::memcmp(&Settings().currentSettings, &Settings().defaultSettings, sizeof(SettingsBlock)) == 0);
    // Only the defaults change here, so the article is not laid out again.
    QCOMPARE(Viewer()->Counters().measures, measures);
}

// When auto-scroll reaches the bottom, one tick opens the next article. That article is selected
// and logged, and it starts at the top below a blank lead-in band as tall as the content tab.
// Scrolling keeps running until it is toggled off, which removes the band.
void ReadingAidsTest::autoScrollRunsOnIntoTheNextArticle()
{
    OpenWindow();
    OpenArticles(1);
    QTest::mouseClick(Child<QToolButton>("tbAutoScroll"), Qt::LeftButton);
    QVERIFY(Viewer()->AutoScroll());
    QScrollBar *bar = Viewer()->VertScrollBar();
    // Moving the scroll bar to its end puts the viewer at the bottom.
    bar->setValue(bar->maximum());
    // The tick is called directly rather than waiting for the timer.
    Viewer()->ScrollTick();
    // The list follows the viewer to the second row.
    QCOMPARE(List()->SelectedRows(), std::vector<int>{1});
    QCOMPARE(ShownTitle(), QStringLiteral("长篇02"));
    QCOMPARE(int(Viewer()->History().size()), 2);
    QVERIFY(Viewer()->AutoScroll());
    QVERIFY(Child<QSlider>("TrackBar")->isVisible());
    // The lead-in band is exactly as tall as the content tab.
    QCOMPARE(RenderState().AutoScrollLeadIn, Child<QWidget>("tsContent")->height());
    // The new article starts at the top, below the blank lead-in band.
    QCOMPARE(Viewer()->VertPosition(), 0);
    // A second click on the tool button turns auto-scroll off.
    QTest::mouseClick(Child<QToolButton>("tbAutoScroll"), Qt::LeftButton);
    QVERIFY(!Viewer()->AutoScroll());
    QCOMPARE(RenderState().AutoScrollLeadIn, 0);
}

// Row 2 is the last article of its section. A tick at its bottom stops auto-scroll instead of
// moving on: the slider is hidden, the lead-in band is removed, miToolColume is enabled again, and
// the selection and history stay as they were.
void ReadingAidsTest::autoScrollStopsOnTheLastArticle()
{
    OpenWindow();
    SelectNode(QStringLiteral("短篇"));
    OpenRow(2);
    QTest::mouseClick(Child<QToolButton>("tbAutoScroll"), Qt::LeftButton);
    QVERIFY(Viewer()->AutoScroll());
    QVERIFY(Child<QSlider>("TrackBar")->isVisible());
    // miToolColume is off while auto-scroll runs.
    QVERIFY(!Child<QAction>("miToolColume")->isEnabled());
    QScrollBar *bar = Viewer()->VertScrollBar();
    bar->setValue(bar->maximum());
    Viewer()->ScrollTick();
    QVERIFY(!Viewer()->AutoScroll());
    QVERIFY(!Child<QSlider>("TrackBar")->isVisible());
    QCOMPARE(RenderState().AutoScrollLeadIn, 0);
    QVERIFY(Child<QAction>("miToolColume")->isEnabled());
    // The selection stays on the last row, and no entry is logged.
    QCOMPARE(List()->SelectedRows(), std::vector<int>{2});
    QCOMPARE(int(Viewer()->History().size()), 1);
}

// Select all copies the whole article, first paragraph to last, as GBK into the copy buffer and
// shows the block-copy command. Block copy puts the decoded text on the clipboard. Opening another
// article clears the block again.
void ReadingAidsTest::selectAllAndBlockCopy()
{
    OpenWindow();
    OpenArticles(1);
    auto *copy = Child<QAction>("miBlockCopy");
    // No block exists yet, so the copy command is hidden.
    QVERIFY(RenderState().CopyBuffer.empty());
    QVERIFY(!copy->isVisible());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // With no block the clipboard keeps its text.
    copy->trigger(); // nothing selected: the clipboard keeps its text
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    Child<QAction>("miSelectAll")->trigger();
    const std::string block = RenderState().CopyBuffer;
    QVERIFY(!block.empty());
    // The block holds both the last and the first paragraph.
    QVERIFY(FromGbk(block).contains(QStringLiteral("第40段")));
    QVERIFY(FromGbk(block).contains(QStringLiteral("第1段")));
    QVERIFY(copy->isVisible());
    const TSelectionBand &band = RenderState().SelectionBand;
    // The selection band runs from the anchor to the far corner of the content, so it covers the
    // whole content size.
    QCOMPARE(band.current.x - band.anchor.x, Viewer()->ContentSize().cx);
    QCOMPARE(band.current.y - band.anchor.y, Viewer()->ContentSize().cy);

    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), FromGbk(block));

    // Another article clears the block and hides the command again.
    QTest::mouseClick(Child<QToolButton>("btnNext"), Qt::LeftButton);
    // Moving to the next article empties the buffer.
    QVERIFY(RenderState().CopyBuffer.empty());
    QVERIFY(!copy->isVisible());

    // The keys work in the article although select all stays out of the pop-up menu.
    QVERIFY(!Child<QAction>("miSelectAll")->isVisible());
    // The clipboard is cleared so that the Ctrl+C check cannot pass on text left over from before.
    QApplication::clipboard()->clear();
    // Ctrl+A reaches the viewer even though the menu item is hidden.
    QTest::keyClick(Viewer(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(FromGbk(RenderState().CopyBuffer).contains(QStringLiteral("第40段")));
    QVERIFY(copy->isVisible());
    QTest::keyClick(Viewer(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), FromGbk(RenderState().CopyBuffer));
}

// Pictures for looking at, written only when asked for: YUNXIU_SHOTS names the folder and
// YUNXIU_SAMPLE_DISC the sample disc.
void ReadingAidsTest::shotsOfTheSampleDisc()
{
    // Both variables must be set, or the test is skipped.
    const QByteArray shots = qgetenv("YUNXIU_SHOTS");
    const QByteArray sample = qgetenv("YUNXIU_SAMPLE_DISC");
    if (shots.isEmpty() || sample.isEmpty())
        QSKIP("YUNXIU_SHOTS and YUNXIU_SAMPLE_DISC not set");
    // The data folder points at the sample disc, with a trailing separator added.
    Process().dataDir = sample.toStdString() + "/";
    OpenWindow();
    m_window->resize(1100, 760);
    Child<QTabWidget>("pcTreeList")->setCurrentWidget(Child<QWidget>("tsLanMu"));
    // A section with a few articles; visiting a group adds its children, so look again.
    auto *tree = Child<TCatalogueTree>("tvLanMu");
    // Selecting a group adds its children to the tree. Up to four rounds of visiting every item
    // are made, stopping once a node lists at least five articles.
    for (int round = 0; round < 4 && Model()->Count() < 5; ++round) {
        // The items are collected first, because selecting one can add new items to the tree while
        // it is being walked.
        QList<QTreeWidgetItem *> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items << *it;
        for (QTreeWidgetItem *item : items) {
            tree->setCurrentItem(item);
            if (Model()->Count() >= 5)
                break;
        }
    }
    QVERIFY(Model()->Count() >= 5);
    OpenRow(0);
    // Four more articles fill the back list that is drawn next.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(Child<QToolButton>("btnNext"), Qt::LeftButton);
    auto *button = Child<QToolButton>("btnBack");
    QMenu *menu = button->menu();
    // The drop-down opens below the back button.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // The open menu is its own top-level window, which the window's grab does not include. It is
    // painted onto the picture at its position mapped into window coordinates.
    QImage picture = m_window->grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(m_window->mapFromGlobal(menu->pos()), menu->grab());
    }
    // The picture is written to the folder named by YUNXIU_SHOTS, and saving must succeed.
    QVERIFY(picture.save(QString::fromLocal8Bit(shots) + "/history-menu.png"));
    menu->hide();

    auto *rate = Child<QLineEdit>("edtShowRate");
    rate->setText(QStringLiteral("150%"));
    QTest::keyClick(rate, Qt::Key_Return);
    QCOMPARE(rate->text(), QStringLiteral("150%"));
    // The window is grabbed again, now at the 150% zoom.
    QVERIFY(m_window->grab().save(QString::fromLocal8Bit(shots) + "/zoom150.png"));
}

QTEST_MAIN(ReadingAidsTest)
#include "reading_aids_test.moc"
