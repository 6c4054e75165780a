// The search tab driven offscreen on a small disc built by yunxiu-mkdisc: the form's controls,
// searches becoming numbered result sets, searching inside a result, the set of all articles,
// the histories and their file, messages, stopping, and hits marked in the opened article.
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "app/startup/settings_state.h"
#include "app/startup/settings_file.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "mainwindow/splash_host.h"
#include "platform/gbk_codec.h"
#include "store/data_set.h"
#include "tests/mainwindow/window_fixture.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>

using namespace yx;

namespace {

// Twelve Tang poems, three Song lyrics (both with 明月 in their text) and one travel note.
QString DiscSource()
{
    // The fixed header comes first, and every call of the lambda below appends one @article block
    // after it, so all sixteen article blocks follow the section and issue declarations.
    QString source = QStringLiteral(
        "@disc\ncoding: auto\n\n"
        "@year 2003\ntitle: 二〇〇三年卷\n本年一期。\n\n"
        "@section 诗歌\ntitle: 诗歌\n按体裁分栏。\n\n"
        "@section 诗歌/唐诗\n@section 诗歌/宋词\n@section 散文\n\n"
        "@issue 2003/1\nrunning: 1\n\n");
    // Appends to source through the captured reference; each block gets the same page A01 and ends
    // with a blank line, so blocks stay separated.
    const auto article = [&source](const QString &title, const QString &author, const QString &section,
                                   const QString &body) {
        source += QStringLiteral("@article\npages: A01\ntitle: %1\nauthor: %2\nsection: %3\n\n%4\n\n")
                      .arg(title, author, section, body);
    };
    // Titles are zero-padded to two digits (1 gives 唐诗01, 12 gives 唐诗12), so a title search for 唐诗
    // finds all twelve, and these become articles 0 to 11 because they are added first.
    for (int i = 1; i <= 12; ++i)
        article(QStringLiteral("唐诗%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("李白"),
                QStringLiteral("诗歌/唐诗"), QStringLiteral("床前明月光，疑是地上霜。"));
    // The Song lyrics hold 明月 and 青天 but not 霜, which the tests rely on: 明月 over the whole disc
    // gives 12 + 3 = 15, and 明月-青天 keeps only the Tang poems.
    for (int i = 1; i <= 3; ++i)
        article(QStringLiteral("宋词%1").arg(i), QStringLiteral("苏轼"), QStringLiteral("诗歌/宋词"),
                QStringLiteral("明月几时有，把酒问青天。"));
    // The travel note has neither 明月 nor a section under 诗歌, so it shows up only in the
    // all-articles set.
    article(QStringLiteral("游记一"), QStringLiteral("徐霞客"), QStringLiteral("散文"), QStringLiteral("山高水长。"));
    return source;
}

// Must equal 12 + 3 + 1 from DiscSource; change both together.
constexpr int kArticles = 16;

// Counts pixels whose RGB is pure red, ignoring alpha, to tell whether the viewer drew any
// highlight.
int RedPixels(const QImage &image)
{
    int n = 0;
    const QRgb red = qRgb(255, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF);
    }
    return n;
}

} // namespace

// QtTest runs initTestCase once, then init, one test slot and cleanup for each private slot in
// turn.
class SearchTabTest : public QObject
{
    Q_OBJECT

private slots:
    // Builds the disc once; every test reads it.
    void initTestCase();
    // Gives each test a fresh program folder and an empty message list.
    void init();
    void cleanup();

    void formHasEveryControl();
    void logicEditsUseTheSharedList();
    void titleSearchMakesTheFirstResultSet();
    void searchInsideAResultNarrowsIt();
    void emptyBoxesGiveTheAllArticlesSet();
    void sameTextTwiceKeepsOneHistoryItem();
    void nothingUsableOrNothingFoundShowsTheMessage();
    void hitsAreMarkedOnlyFromAResultNode();
    void descriptionKeepsItsEmphasis();
    void historiesSurviveARestart();
    void readOnlySettingsFileLeavesHistoriesUnwritten();
    void stopEndsTheSearch();
    void destroyingTheWindowWhileSearchingIsSafe();
    void stopOnALargeDisc();
    void pictures();

private:
    void OpenWindow();
    void UseDisc(const std::string &dataDir);
    // Finds a named component under the current window, so it is used only after OpenWindow.
    template <typename T>
    T *Child(const char *name) const { return test::Component<T>(m_window.get(), name); }
    QFrame *Form() const { return Child<QFrame>("Sch_Bar"); }
    QComboBox *Box(const char *name) const { return Child<QComboBox>(name); }
    TCatalogueTree *Results() const { return Child<TCatalogueTree>("tvResult"); }
    TArticleListModel *ListModel() const { return Child<TArticleListView>("lvList")->ListModel(); }
    // The start button is hidden while a search runs, so its being shown means the tab is idle.
    bool Idle() const { return !Child<QToolButton>("btnStartSearch")->isHidden(); }
    // Types the texts into their boxes, presses "检索" and waits until the search has ended.
    void Search(std::initializer_list<std::pair<const char *, QString>> texts);
    // Caption of the given child of the results tree's first top-level item, or empty when there
    // is none.
    QString ResultCaption(int child) const;
    void OpenFirstRow();
    // Writes a file into the per-test program folder.
    void WriteProgramFile(const char *name, const std::string &bytes) const { m_program->write(name, bytes); }

    // Lives for the whole run; m_program is recreated by init for each test.
    std::unique_ptr<test::TempDir> m_disc;
    std::unique_ptr<test::TempDir> m_program;
    // Handed to the window's constructor.
    test::TFakeSplash m_splash;
    // Reset in cleanup and in some tests before m_program, so anything the window writes while
    // being destroyed lands in a folder that still exists.
    std::unique_ptr<TfrmMain> m_window;
    QTimer m_closer;       // answers every message box and keeps its text
    // Text of each answered message box, in order; cleared by init.
    QStringList m_messages;
};

void SearchTabTest::initTestCase()
{
    m_disc = std::make_unique<test::TempDir>();
    // An empty string means the disc was built.
    const QString error = test::BuildDisc(*m_disc, DiscSource());
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Polls every 10 ms; a modal dialog runs its own event loop on this thread, so the timer still
    // fires while a message box is open.
    m_closer.setInterval(10);
    connect(&m_closer, &QTimer::timeout, this, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Only a label named Message is recorded; dialogs without one are still closed.
            if (const QLabel *message = dialog->findChild<QLabel *>(QStringLiteral("Message")))
                m_messages << message->text();
            // Every modal dialog is answered with mrOk, so no test blocks on a box.
            dialog->done(mrOk);
        }
    });
}

void SearchTabTest::init()
{
    m_program = std::make_unique<test::TempDir>();
    // The program folder is set up to use the disc built in initTestCase.
    test::UseInstallation(*m_program, *m_disc);
    // Closing the window leaves the end of the run to the start screen, not to the window.
    WriteProgramFile("MAIN.DAT", "start screen");
    // Messages from an earlier test must not count in this one.
    m_messages.clear();
    m_closer.start();
}

// Sets the process-wide data folder; called before OpenWindow so the window opens that folder.
void SearchTabTest::UseDisc(const std::string &dataDir)
{
    Process().dataDir = dataDir;
}

// The closer stops first, then the window goes, then the program folder it may write into.
void SearchTabTest::cleanup()
{
    m_closer.stop();
    m_window.reset();
    m_program.reset();
}

void SearchTabTest::OpenWindow()
{
    // Settings are reloaded from the program folder each time, so a settings file created, made
    // read-only or removed earlier in the test takes effect.
    LoadSettings(Settings(), Process().programDir);
    m_window = std::make_unique<TfrmMain>(m_splash);
    // A fixed size keeps the layout the same in every test.
    m_window->resize(1000, 700);
    m_window->show();
    // Waits until the window is shown so clicks and grabs reach laid-out widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// With an empty list it just presses 检索 with whatever the boxes already hold.
void SearchTabTest::Search(std::initializer_list<std::pair<const char *, QString>> texts)
{
    for (const auto &[box, text] : texts)
        Box(box)->setEditText(text);
    QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
    // Waits up to 20 seconds for the start button to reappear.
    QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
}

QString SearchTabTest::ResultCaption(int child) const
{
    const QTreeWidgetItem *root = Results()->topLevelItem(0);
    // Guards both a missing root and a child index past the end.
    return root && child < root->childCount() ? root->child(child)->text(0) : QString();
}

// Double-clicks the centre of column 2 of row 0; grabbing before and after makes the list and then
// the opened article draw.
void SearchTabTest::OpenFirstRow()
{
    m_window->grab(); // rows are read as they are drawn
    TArticleListView *list = Child<TArticleListView>("lvList");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(ListModel()->index(0, 2)).center());
    m_window->grab();
}

// Checks the form's placement, colours, captions, hints, tags and which controls start hidden or
// disabled.
void SearchTabTest::formHasEveryControl()
{
    OpenWindow();
    QFrame *form = Form();
    QCOMPARE(form->parentWidget(), Child<QWidget>("tsSearch"));
    // The form may be wider than 169 but has a fixed height of 217.
    QVERIFY(form->minimumWidth() >= 169);
    QCOMPARE(form->height(), 217);
    QCOMPARE(form->palette().color(QPalette::Window), QColor(0x5A, 0xCA, 0xF5));

    QCOMPARE(Child<QCheckBox>("ckZhengWen")->text(), QStringLiteral("检索全文时包含标题"));
    QVERIFY(Child<QCheckBox>("ckZhengWen")->isChecked());
    QCOMPARE(Child<QCheckBox>("ckSearchScope")->text(), QStringLiteral("二次检索："));
    QVERIFY(!Child<QCheckBox>("ckSearchScope")->isEnabled());
    QVERIFY(!Child<QComboBox>("cbSearchScope")->isEnabled());
    QCOMPARE(Child<QComboBox>("cbSearchScope")->toolTip(),
             QStringLiteral("检索范围指对整张光盘或某次检索结果进行下述条件检索"));
    QCOMPARE(Child<QToolButton>("btnStartSearch")->text(), QStringLiteral("检索"));
    QCOMPARE(Child<QToolButton>("btnStartSearch")->toolTip(), QStringLiteral("开始执行检索条件，进行检索"));
    QCOMPARE(Child<QToolButton>("btnStopSearch")->text(), QStringLiteral("停止"));
    QCOMPARE(Child<QToolButton>("btnStopSearch")->toolTip(), QStringLiteral("终止检索过程"));
    QVERIFY(!Child<QToolButton>("btnStopSearch")->isEnabled());
    QVERIFY(Child<QWidget>("Animate")->isHidden());
    QVERIFY(Child<QLabel>("Image1")->isVisible());
    QCOMPARE(Child<QToolButton>("btnLanMu")->text(), QStringLiteral("栏目"));
    QCOMPARE(Child<QToolButton>("btnLanMu")->toolTip(), QStringLiteral("政策法规类别"));

    // Each row gives a box's tooltip, its Tag kind and whether it starts shown; only 栏目, 标题 and 正文
    // are visible.
    const struct {
        const char *box;
        const char *hint;
        int kind;
        bool shown;
    } boxes[] = {
        {"cbQiHao", "年内期号", 1, false},     {"cbZQiHao", "总期号", 2, false},
        {"cbBanHao", "文章所在的版号", 3, false}, {"cbZuoZhe", "文章的作者", 8, false},
        {"cbLanMu", "文章的栏目", 4, true},     {"cbBiaoTi", "文章的主标题", 6, true},
        {"cbZhengWen", "", 0, true},
    };
    for (const auto &row : boxes) {
        QComboBox *box = Box(row.box);
        QCOMPARE(box->toolTip(), QString::fromUtf8(row.hint));
        QCOMPARE(box->property("Tag").toInt(), row.kind);
        QCOMPARE(box->isVisible(), row.shown);
        // Boxes are editable with no completer, and with NoInsert typing never adds an item, so
        // the history lists hold only what the form itself puts there.
        QVERIFY2(box->isEditable() && !box->completer(), row.box);
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
    }
    // The buttons for the hidden boxes exist with their captions but stay hidden.
    for (const auto &[name, caption] : {std::pair{"btnQiHao", "期号"}, {"btnZQiHao", "总期"}, {"btnBanHao", "页号"},
                                         {"btnZuoZhe", "作者"}}) {
        QCOMPARE(Child<QToolButton>(name)->text(), QString::fromUtf8(caption));
        QVERIFY2(Child<QToolButton>(name)->isHidden(), name);
    }
    // Every logic edit starts as 并且 with Tag 0 and hidden.
    for (const char *edit : {"edtQiHao", "edtZQiHao", "edtBanHao", "edtBiaoTi", "edtZuoZhe", "edtLanMu", "edtZhengWen"}) {
        QCOMPARE(Child<QLineEdit>(edit)->text(), QStringLiteral("并且"));
        QCOMPARE(Child<QLineEdit>(edit)->property("Tag").toInt(), 0);
        QVERIFY2(Child<QLineEdit>(edit)->isHidden(), edit);
    }
    // One shared logic list with three entries, the third being 与非.
    QComboBox *logic = Child<QComboBox>("cbLogic");
    QVERIFY(logic->isHidden());
    QCOMPARE(logic->toolTip(), QStringLiteral("各条件项目间的逻辑关系"));
    QCOMPARE(logic->count(), 3);
    QCOMPARE(logic->itemText(2), QStringLiteral("与非"));
    // A label passes only if some QLabel in the form has exactly that text and is visible.
    for (const char *label : {"检索项目", "检索条件", "标题", "全文", "(作者)"}) {
        bool found = false;
        for (const QLabel *shown : form->findChildren<QLabel *>())
            found = found || (shown->text() == QString::fromUtf8(label) && shown->isVisible());
        QVERIFY2(found, label);
    }

    // A picker answering "cancelled" leaves the box as it was.
    Box("cbLanMu")->setEditText(QStringLiteral("唐诗+宋词"));
    QTest::mouseClick(Child<QToolButton>("btnLanMu"), Qt::LeftButton);
    QCOMPARE(Box("cbLanMu")->currentText(), QStringLiteral("唐诗+宋词"));
}

// One shared logic combo is placed over whichever logic edit gains focus and writes its choice
// back when it loses focus.
void SearchTabTest::logicEditsUseTheSharedList()
{
    OpenWindow();
    QLineEdit *edit = Child<QLineEdit>("edtBiaoTi");
    QComboBox *logic = Child<QComboBox>("cbLogic");
    // Focus events are sent directly to the widgets.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(edit, &focusIn);
    QVERIFY(!logic->isHidden());
    // The combo takes the edit's exact geometry.
    QCOMPARE(logic->geometry(), edit->geometry());
    QCOMPARE(logic->currentIndex(), 0);
    // Index 1 is expected to come back as 或者 with Tag 1.
    logic->setCurrentIndex(1);
    // Opening its own drop-down is not leaving it.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(logic, &popup);
    QVERIFY(!logic->isHidden());
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    // A real focus-out hides the combo and stores index 1 in the edit as text 或者 and Tag 1.
    QApplication::sendEvent(logic, &focusOut);
    QVERIFY(logic->isHidden());
    QCOMPARE(edit->text(), QStringLiteral("或者"));
    QCOMPARE(edit->property("Tag").toInt(), 1);
    // Coming back shows the edit's own choice.
    QApplication::sendEvent(edit, &focusIn);
    QCOMPARE(logic->currentIndex(), 1);
}

// Checks the form both straight after the click, while the search is still running, and after it
// ends.
void SearchTabTest::titleSearchMakesTheFirstResultSet()
{
    OpenWindow();
    Box("cbBiaoTi")->setEditText(QStringLiteral("唐诗"));
    QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
    // Until the worker's end arrives on this thread the form shows a running search.
    QCOMPARE(m_window->Status(0), QStringLiteral("正在检索……"));
    QCOMPARE(m_window->Status(1), QString());
    QCOMPARE(m_window->Status(2), QString());
    QVERIFY(Child<QToolButton>("btnStartSearch")->isHidden());
    QVERIFY(Child<QToolButton>("btnStopSearch")->isEnabled());
    QVERIFY(!Child<QWidget>("Animate")->isHidden());
    // The box is cleared as soon as the search starts.
    QCOMPARE(Box("cbBiaoTi")->currentText(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);

    QVERIFY(!Child<QToolButton>("btnStopSearch")->isEnabled());
    QVERIFY(Child<QWidget>("Animate")->isHidden());
    // The first result set is captioned 第1次 under the results root and becomes the current item.
    QCOMPARE(ResultCaption(0), QStringLiteral("第1次"));
    const TDataTreeNode *node = m_window->CurrentNode();
    QVERIFY(node);
    QCOMPARE(Results()->currentItem(), Results()->topLevelItem(0)->child(0));
    QCOMPARE(node->count1, 12);
    QCOMPARE(ListModel()->Count(), 12);
    // Compares only the node text's first line, decoded from GBK; the \x12 marks surround the kind
    // name.
    QCOMPARE(FromGbk(node->text.substr(0, node->text.find('\n'))),
             QStringLiteral("w第1次检索w\x12标题\x12包含“唐诗”"));
    // One filled box gives one condition.
    QCOMPARE(node->searchList.size(), std::size_t{1});
    QVERIFY(Child<QWidget>("pnlListContent")->isVisible());
    QCOMPARE(FromGbk(m_window->ListViewer()->TextTitle()), QStringLiteral("第1次检索"));
    // The scope list gets one entry per result set, and its checkbox becomes usable but stays
    // unticked.
    QCOMPARE(Child<QComboBox>("cbSearchScope")->count(), 1);
    QCOMPARE(Child<QComboBox>("cbSearchScope")->itemText(0), QStringLiteral("第1次检索结果"));
    QCOMPARE(Child<QComboBox>("cbSearchScope")->currentIndex(), 0);
    QVERIFY(Child<QCheckBox>("ckSearchScope")->isEnabled());
    QVERIFY(!Child<QCheckBox>("ckSearchScope")->isChecked());
    // Status 1 reads article 1 of 12.
    QCOMPARE(m_window->Status(1), QStringLiteral("第1篇共12篇"));
    QVERIFY(m_messages.isEmpty());
}

void SearchTabTest::searchInsideAResultNarrowsIt()
{
    OpenWindow();
    // Two sets are made first: 12 Tang poems, then 3 Song lyrics.
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}});
    QCOMPARE(m_window->CurrentNode()->count1, 12);
    Search({{"cbBiaoTi", QStringLiteral("宋词")}});
    QCOMPARE(m_window->CurrentNode()->count1, 3);

    // Ticking the scope enables its list; the bottom entry is the first result set.
    QCheckBox *scope = Child<QCheckBox>("ckSearchScope");
    QComboBox *scopes = Child<QComboBox>("cbSearchScope");
    // Two sets give two entries, newest on top, so index 1 is the first set.
    QCOMPARE(scopes->count(), 2);
    scope->setChecked(true);
    QVERIFY(scopes->isEnabled());
    scopes->setCurrentIndex(1);
    QCOMPARE(scopes->currentText(), QStringLiteral("第1次检索结果"));
    // Searching 明月 inside the first set (the 12 Tang poems) makes the third set.
    Search({{"cbZhengWen", QStringLiteral("明月")}});
    // After a search the scope is unticked and its list disabled again.
    QVERIFY(!scope->isChecked());
    QVERIFY(!scopes->isEnabled());
    QCOMPARE(ResultCaption(2), QStringLiteral("第3次"));
    const TDataTreeNode *inside = m_window->CurrentNode();
    // All twelve Tang poems hold 明月, and they are articles 0 to 11, so the inner search keeps
    // every one.
    QCOMPARE(inside->list1, (IntegerArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // The same text over the whole disc finds every poem.
    Search({{"cbZhengWen", QStringLiteral("明月")}});
    // Without a scope all 15 poems are found; the travel note lacks 明月.
    QCOMPARE(m_window->CurrentNode()->count1, 15);
    // Four sets now, newest first: index 0 is 第4次 and index 3 is 第1次.
    QCOMPARE(scopes->itemText(0), QStringLiteral("第4次检索结果"));
    QCOMPARE(scopes->itemText(3), QStringLiteral("第1次检索结果"));
}

void SearchTabTest::emptyBoxesGiveTheAllArticlesSet()
{
    OpenWindow();
    for (int round = 1; round <= 2; ++round) {
        // Pressing 检索 with every box empty, twice, gives 第1次 and then 第2次.
        QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
        // Made at once, without a worker.
        QVERIFY(Idle());
        QVERIFY(!Child<QToolButton>("btnStopSearch")->isEnabled());
        QVERIFY(Child<QWidget>("Animate")->isHidden());
        const TDataTreeNode *node = m_window->CurrentNode();
        QVERIFY(node);
        // Round 1 checks child 0 for 第1次, round 2 checks child 1 for 第2次.
        QCOMPARE(ResultCaption(round - 1), QStringLiteral("第%1次").arg(round));
        QCOMPARE(node->count1, kArticles);
        // The all-articles set carries no conditions and all 16 articles.
        QVERIFY(node->searchList.empty());
        QCOMPARE(FromGbk(node->text), QStringLiteral("w第%1次检索w所有文章").arg(round));
        QCOMPARE(Child<QComboBox>("cbSearchScope")->itemText(0), QStringLiteral("第%1次检索结果").arg(round));
        QCOMPARE(ListModel()->Count(), kArticles);
    }
    QVERIFY(m_messages.isEmpty());
}

// After 唐诗, 宋词, 唐诗 the history holds two items, the repeated text moved back to the top.
void SearchTabTest::sameTextTwiceKeepsOneHistoryItem()
{
    OpenWindow();
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}});
    Search({{"cbBiaoTi", QStringLiteral("宋词")}});
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}});
    QComboBox *box = Box("cbBiaoTi");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("唐诗"));
    QCOMPARE(box->itemText(1), QStringLiteral("宋词"));
    // The edit text is cleared after each search even though the history keeps it.
    QCOMPARE(box->currentText(), QString());
    // Choosing an item from the drop-down list searches with it again.
    box->setCurrentIndex(1);
    QCOMPARE(box->currentText(), QStringLiteral("宋词"));
    // Presses 检索 with the chosen text still in the box.
    Search({});
    QCOMPARE(m_window->CurrentNode()->count1, 3);
    // Searching 宋词 again moves it to the top.
    QCOMPARE(box->itemText(0), QStringLiteral("宋词"));
}

void SearchTabTest::nothingUsableOrNothingFoundShowsTheMessage()
{
    OpenWindow();
    // A section that does not exist parses to nothing: no worker, no set.
    Search({{"cbLanMu", QStringLiteral("小说")}});
    // The closer caught exactly one box with this text.
    QCOMPARE(m_messages, QStringList{QStringLiteral("没有符合检索条件的文章！")});
    // No result set was added.
    QCOMPARE(Results()->topLevelItem(0)->childCount(), 0);
    QVERIFY(!Child<QCheckBox>("ckSearchScope")->isEnabled());
    // A text found nowhere runs the search and ends with the same message.
    Search({{"cbZhengWen", QStringLiteral("江南")}});
    // Waits for the second box instead of assuming it was answered by the time the tab was idle.
    QTRY_COMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.back(), QStringLiteral("没有符合检索条件的文章！"));
    QCOMPARE(Results()->topLevelItem(0)->childCount(), 0);
    // With no set made the scope list stays empty.
    QCOMPARE(Child<QComboBox>("cbSearchScope")->count(), 0);
    // The texts still join their histories.
    QCOMPARE(Box("cbZhengWen")->itemText(0), QStringLiteral("江南"));
}

void SearchTabTest::hitsAreMarkedOnlyFromAResultNode()
{
    OpenWindow();
    // Every Tang and Song poem matches, so row 0 is article 0, 唐诗01.
    Search({{"cbZhengWen", QStringLiteral("明月")}});
    QCOMPARE(ListModel()->Item(0).imageIndex, 0);
    OpenFirstRow();
    TReadingViewer *viewer = m_window->ContentViewer();
    // The row opened article 0 and the viewer carries the search's conditions.
    QCOMPARE(viewer->ArticleIndex(), 0);
    QVERIFY(!viewer->Conditions().empty());
    bool marked = false;
    // At least one section must hold a non-empty list of highlight points.
    for (const TSection &section : viewer->Sections()) {
        for (const TPointList &line : section.highlights)
            marked = marked || !line.empty();
    }
    QVERIFY(marked);
    // More than 20 pure red pixels in the rendered band count as drawn hits.
    QVERIFY(RedPixels(viewer->RenderBand()) > 20);

    // The same article from its section: no conditions, no boxes.
    QTreeWidgetItem *tang = nullptr;
    TCatalogueTree *sections = Child<TCatalogueTree>("tvLanMu");
    // Walks the whole section tree for the node captioned 唐诗.
    for (QTreeWidgetItemIterator it(sections); *it; ++it) {
        if (FromGbk(NodeCaption(*TCatalogueTree::NodeOf(*it))) == QStringLiteral("唐诗"))
            tang = *it;
    }
    QVERIFY(tang);
    sections->setCurrentItem(tang);
    // Coming back to the section page makes its chosen node current again.
    Child<QTabWidget>("pcTreeList")->setCurrentWidget(Child<QWidget>("tsLanMu"));
    QCOMPARE(FromGbk(NodeCaption(*m_window->CurrentNode())), QStringLiteral("唐诗"));
    // The same article 0 is row 0 here too.
    QCOMPARE(ListModel()->Item(0).imageIndex, 0);
    OpenFirstRow();
    QCOMPARE(viewer->ArticleIndex(), 0);
    QVERIFY(viewer->Conditions().empty());
    // Opened from a section, the article has no conditions and no red at all.
    QCOMPARE(RedPixels(viewer->RenderBand()), 0);
}

void SearchTabTest::descriptionKeepsItsEmphasis()
{
    OpenWindow();
    // Every Tang poem holds 霜, so 明月-霜 leaves none: one message and no set.
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}, {"cbZhengWen", QStringLiteral("明月-霜")}});
    // Every Tang poem has 霜: nothing is left.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(Results()->topLevelItem(0)->childCount(), 0);
    // 青天 is only in the Song lyrics, so excluding it keeps all twelve Tang poems and makes a set.
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}, {"cbZhengWen", QStringLiteral("明月-青天")}});
    const TSectionList &lines = m_window->ListViewer()->Sections();
    // One description line per filled box.
    QCOMPARE(lines.size(), std::size_t{2});
    // The kind names keep their emphasis marks, which the layout draws in bold.
    QCOMPARE(*lines[0].Text(), Gbk("\x12标题\x12包含“唐诗”"));
    // The second line starts with 并且, the logic joining it to the first.
    QCOMPARE(*lines[1].Text(), Gbk("并且\x12正文\x12包含“明月”并且不包含“青天”"));
}

void SearchTabTest::historiesSurviveARestart()
{
    // An empty settings file is present, which lets the histories be written.
    WriteProgramFile("MLINFO.INI", "");
    OpenWindow();
    Search({{"cbBiaoTi", QStringLiteral("宋词")}});
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}, {"cbZhengWen", QStringLiteral("明月")}});
    // close must be accepted before the window is destroyed.
    QVERIFY(m_window->close());
    m_window.reset();
    QVERIFY(std::filesystem::exists(m_program->file("SEARCH.CFG")));

    OpenWindow();
    // The reopened window lists the titles newest first and leaves the edit text empty.
    QCOMPARE(Box("cbBiaoTi")->count(), 2);
    QCOMPARE(Box("cbBiaoTi")->itemText(0), QStringLiteral("唐诗"));
    QCOMPARE(Box("cbBiaoTi")->itemText(1), QStringLiteral("宋词"));
    QCOMPARE(Box("cbBiaoTi")->currentText(), QString());
    QCOMPARE(Box("cbZhengWen")->itemText(0), QStringLiteral("明月"));
    // The section box was never searched, so its history stays empty.
    QCOMPARE(Box("cbLanMu")->count(), 0);
}

void SearchTabTest::readOnlySettingsFileLeavesHistoriesUnwritten()
{
    WriteProgramFile("MLINFO.INI", "");
    // Only the owner may read the file.
    std::filesystem::permissions(m_program->file("MLINFO.INI"), std::filesystem::perms::owner_read);
    OpenWindow();
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}});
    QVERIFY(m_window->close());
    m_window.reset();
    // With a read-only settings file no history file is written on close.
    QVERIFY(!std::filesystem::exists(m_program->file("SEARCH.CFG")));

    // Without any settings file nothing is written either.
    std::filesystem::remove(m_program->file("MLINFO.INI"));
    OpenWindow();
    Search({{"cbBiaoTi", QStringLiteral("唐诗")}});
    // Destroyed without close; still nothing is written with no settings file.
    m_window.reset();
    QVERIFY(!std::filesystem::exists(m_program->file("SEARCH.CFG")));
}

void SearchTabTest::stopEndsTheSearch()
{
    OpenWindow();
    Box("cbZhengWen")->setEditText(QStringLiteral("明月"));
    Box("cbBiaoTi")->setEditText(QStringLiteral("唐诗"));
    QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
    QToolButton *stop = Child<QToolButton>("btnStopSearch");
    // Enabled right after the click, so the search is still running when stop is pressed.
    QVERIFY(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
    QVERIFY(!stop->isEnabled());
    QVERIFY(Child<QWidget>("Animate")->isHidden());
    // Whatever was found up to the stop became a set (or the message told there was nothing).
    const int sets = Results()->topLevelItem(0)->childCount();
    // Either one set or one message.
    QVERIFY(sets == 1 || m_messages.size() == 1);
    // The tab is ready for the next search.
    Search({{"cbBiaoTi", QStringLiteral("宋词")}});
    // A later search still gives the three Song lyrics.
    QCOMPARE(m_window->CurrentNode()->count1, 3);
}

void SearchTabTest::destroyingTheWindowWhileSearchingIsSafe()
{
    WriteProgramFile("MLINFO.INI", "");
    OpenWindow();
    // Three full-text terms within section 诗歌 make the worker search.
    Box("cbZhengWen")->setEditText(QStringLiteral("明月+青天+霜"));
    Box("cbLanMu")->setEditText(QStringLiteral("诗歌"));
    QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
    // Destroyed right after the click, while the search runs.
    m_window.reset();
    QCoreApplication::processEvents(); // the end the worker posted went with the window
    // The history file is still written, since a settings file exists.
    QVERIFY(std::filesystem::exists(m_program->file("SEARCH.CFG")));
}

// A measurement, not a check: with YUNXIU_LARGE_DISC naming a large data folder, how long the
// stop button takes to end a running full-text search, and how often the window's own timer
// ran meanwhile.
void SearchTabTest::stopOnALargeDisc()
{
    // Skipped unless the variable names a folder.
    const QByteArray large = qgetenv("YUNXIU_LARGE_DISC");
    if (large.isEmpty())
        QSKIP("set YUNXIU_LARGE_DISC to a large data folder to measure");
    // Adds a trailing slash when missing.
    UseDisc(large.toStdString() + (large.endsWith('/') ? "" : "/"));
    OpenWindow();
    // YUNXIU_LARGE_QUERY overrides the default five-term query.
    const QString query = qEnvironmentVariable("YUNXIU_LARGE_QUERY", QStringLiteral("明月+春风+白云+不知+人间"));
    // Presses stop after 20, 60 and 150 ms in turn.
    for (int wait : {20, 60, 150}) {
        Box("cbZhengWen")->setEditText(query);
        int ticks = 0;
        // A 5 ms ticker counts how often this thread's event loop ran during the search and stop.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(5);
        QElapsedTimer run;
        run.start();
        QTest::mouseClick(Child<QToolButton>("btnStartSearch"), Qt::LeftButton);
        QTest::qWait(wait);
        // Records whether the search was still running when stop was pressed.
        const bool running = !Idle();
        QElapsedTimer stopping;
        stopping.start();
        QTest::mouseClick(Child<QToolButton>("btnStopSearch"), Qt::LeftButton);
        // Pumps events in 1 ms slices until idle, with no time limit.
        while (!Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // With no current node the count is logged as -1.
        const TDataTreeNode *found = m_window->CurrentNode();
        qInfo("stop after %d ms: %s, ended %lld ms after the stop (%lld ms in all, %d articles found); "
              "timer ticks meanwhile: %d; messages: %s",
              wait, running ? "running" : "already ended", static_cast<long long>(stopping.elapsed()),
              static_cast<long long>(run.elapsed()), found ? found->count1 : -1, ticks,
              qPrintable(m_messages.join(QLatin1Char('|'))));
        // Each round logs only its own messages.
        m_messages.clear();
    }
}

// Not a check: with YUNXIU_SHOT_DISC naming a data folder and YUNXIU_SHOT_DIR a folder for the
// pictures, the window after a search and an article opened from the result, as PNG files.
void SearchTabTest::pictures()
{
    // Skipped unless both variables are set.
    const QByteArray disc = qgetenv("YUNXIU_SHOT_DISC");
    const QString shots = qEnvironmentVariable("YUNXIU_SHOT_DIR");
    if (disc.isEmpty() || shots.isEmpty())
        QSKIP("set YUNXIU_SHOT_DISC and YUNXIU_SHOT_DIR to take the pictures");
    // Adds a trailing slash when missing.
    UseDisc(disc.toStdString() + (disc.endsWith('/') ? "" : "/"));
    OpenWindow();
    m_window->resize(1100, 760);
    // YUNXIU_SHOT_TITLE and YUNXIU_SHOT_TEXT override the two search texts.
    Search({{"cbBiaoTi", qEnvironmentVariable("YUNXIU_SHOT_TITLE", QStringLiteral("唐诗"))}});
    Search({{"cbZhengWen", qEnvironmentVariable("YUNXIU_SHOT_TEXT", QStringLiteral("山水"))}});
    // Typed but never searched, so the picture shows text in the title box.
    Box("cbBiaoTi")->setEditText(QStringLiteral("诗"));
    // The description panel opened as far as a drag on its splitter would.
    Child<QWidget>("pnlListContent")->setFixedHeight(120);
    QCoreApplication::processEvents();
    // The first grab makes the rows draw before the saved one.
    m_window->grab();
    QVERIFY(m_window->grab().save(shots + QStringLiteral("/search-tab.png")));
    // The second picture is the first row's article opened from the last result.
    OpenFirstRow();
    QVERIFY(m_window->grab().save(shots + QStringLiteral("/highlight.png")));
}

// Creates the application and runs the slots in order.
QTEST_MAIN(SearchTabTest)
#include "search_tab_test.moc"
