// bench_mainwindow: the main window's own costs, offscreen.
//
//   bench_mainwindow [--data DISC] [--runs 5]
//
// Without --data a disc of 5,000 articles in one section (and 5,000 more across a few others)
// is built with yunxiu-mkdisc first. Figures, best of the runs, in milliseconds:
//   - open: creating the window (data set, trees, first list) until its list is first painted;
//   - select: choosing the largest catalogue list until the list is painted again (its rows are
//     read only as they are drawn, so this should not grow with the list).
#include "app/common/process_values.h"
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "mainwindow/splash_host.h"
#include "platform/font_config.h"
#include "platform/program_file.h"
#include "platform/widgets/font_substitutions.h"
#include "store/data_set.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace yx;
using Clock = std::chrono::steady_clock;

// Stands in for the splash host so the main window can be built with no splash shown and no start
// timer: every hook does nothing.
class TQuietSplash : public TSplashHost
{
public:
    void EnableStartMainTimer() override {}
    void ShowSplash() override {}
    void HideSplash() override {}
};

// Notes when a widget has been painted.
class TPaintWatch : public QObject
{
public:
    // Set by the first paint event and never cleared; WaitForPaint makes a fresh watch for each
    // wait.
    bool painted = false;

protected:
    // Passes every event on unchanged, so the widget still paints; it only records that a paint
    // arrived.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Blocks until the widget's next paint event, pumping the event loop in slices of at most 5 ms;
// update() asks for a repaint, so a paint is due even when nothing changed. If no paint event ever
// arrives, the loop does not end.
void WaitForPaint(QWidget &widget)
{
    TPaintWatch watch;
    // Installed before update(), so the paint that update() schedules cannot slip past unseen.
    widget.installEventFilter(&watch);
    widget.update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    widget.removeEventFilter(&watch);
}

// Writes a disc source of 10,000 articles, 5,000 in one section and 1,000 in each of five others,
// then runs the disc builder on it. True only when the source file could be written and the
// builder exits with code 0.
bool BuildDisc(const yx::test::TempDir &folder)
{
    QString source = QStringLiteral("@disc\ncoding: auto\n\n@year 2003\n@issue 2003/1\nrunning: 1\n\n");
    // Page numbers are 1 + i % 20, padded to two digits: i = 1 gives A02, i = 19 gives A20 and i =
    // 20 gives A01. Author numbers repeat every 97 articles.
    const auto add = [&source](const QString &section, int count) {
        for (int i = 1; i <= count; ++i)
            source += QStringLiteral("@article\npages: A%1\ntitle: %2第%3篇\nauthor: 作者%4\nsection: %2\n\n"
                                     "正文一段，用于计时。\n\n")
                          .arg(1 + i % 20, 2, 10, QLatin1Char('0'))
                          .arg(section)
                          .arg(i)
                          .arg(i % 97);
    };
    add(QStringLiteral("大栏目"), 5000);
    for (const char *other : {"甲", "乙", "丙", "丁", "戊"})
        add(QString::fromUtf8(other), 1000);
    QFile file(QString::fromStdString(folder.file("disc.yxs")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(source.toUtf8());
    file.close();
    std::printf("building a disc of 10,000 articles ...\n");
    return QProcess::execute(QStringLiteral(YUNXIU_MKDISC),
                             {QStringLiteral("--quiet"), QString::fromStdString(folder.file("disc.yxs")),
                              QString::fromStdString(folder.file("disc"))}) == 0;
}

// Returns the leaf node with the highest count1, or null when the tree holds no leaf. On a tie,
// the first leaf in tree order wins, because only a strictly larger count replaces it.
QTreeWidgetItem *LargestList(QTreeWidget &tree)
{
    // Open every level first, so that the deepest lists are in the tree.
    for (int pass = 0; pass < 4; ++pass) {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            tree.setCurrentItem(*it);
    }
    QTreeWidgetItem *largest = nullptr;
    // Starts below any count, so even a leaf whose count is 0 is taken.
    std::int32_t most = -1;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const TDataTreeNode *node = TCatalogueTree::NodeOf(*it);
        if (node && node->kind == tkLeaf && node->count1 > most) {
            most = node->count1;
            largest = *it;
        }
    }
    return largest;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string dataDir;
    int runs = 5;
    // An option without a following value is ignored. A --runs value below 1, or one that is not a
    // number, becomes 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            dataDir = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    // Falls back to the offscreen platform only when neither a platform nor an X display is set,
    // so the benchmark also runs headless.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseShippedFontConfig(FolderOf(RunningProgramFile()));
    QApplication app(argc, argv);
    InstallFontSubstitutions();

    // The temporary folder serves as program folder and temp folder, and also holds the built disc
    // when --data is not given.
    const yx::test::TempDir work;
    if (dataDir.empty()) {
        if (!BuildDisc(work)) {
            std::fprintf(stderr, "yunxiu-mkdisc failed\n");
            return 1;
        }
        dataDir = work.file("disc");
    }
    if (dataDir.back() != '/')
        dataDir += '/';
    Process().programDir = work.dir();
    Process().dataDir = dataDir;
    Process().tempDir = work.dir();
    // When the folder holds no settings file, LoadSettings fills both settings blocks with the
    // built-in defaults and clears the bookmarks.
    LoadSettings(Settings(), Process().programDir);

    double bestOpen = 1e300;
    double bestSelect = 1e300;
    int listed = 0;
    int filled = 0;
    for (int run = 0; run < runs; ++run) {
        TQuietSplash splash;
        const Clock::time_point opening = Clock::now();
        // The window is owned per run and destroyed at the end of each pass, so every run opens a
        // new window.
        auto window = std::make_unique<TfrmMain>(splash);
        window->resize(1280, 800);
        window->show();
        auto *list = window->findChild<TArticleListView *>(QStringLiteral("lvList"));
        // The open figure ends only once the list's viewport has painted, so showing the window
        // and drawing the first rows fall inside it.
        WaitForPaint(*list->viewport());
        bestOpen = std::min(bestOpen, Milliseconds(opening));

        auto *tree = window->findChild<TCatalogueTree *>(QStringLiteral("tvLanMu"));
        // LargestList selects every item while it walks the tree; this happens outside both timed
        // spans.
        QTreeWidgetItem *largest = LargestList(*tree);
        // With no leaf list there is nothing to select, so the loop stops. The select time and
        // both counts then keep their starting values.
        if (!largest)
            break;
        // Start from another list, so that the whole refill is timed.
        tree->setCurrentItem(tree->topLevelItem(0));
        // Waiting for this paint keeps the first list's drawing out of the select timing.
        WaitForPaint(*list->viewport());
        const Clock::time_point selecting = Clock::now();
        tree->setCurrentItem(largest);
        WaitForPaint(*list->viewport());
        bestSelect = std::min(bestSelect, Milliseconds(selecting));
        // Both counts are read after the largest list has painted. FilledCount is the figure
        // printed as rows read.
        listed = list->ListModel()->Count();
        filled = list->ListModel()->FilledCount();
    }
    std::printf("open window until the list is painted: %8.1f ms\n", bestOpen);
    std::printf("select a list of %d articles:          %8.1f ms (%d rows read)\n", listed, bestSelect, filled);
    return 0;
}
