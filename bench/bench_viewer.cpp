// bench_viewer: frame times of the article viewer — one wheel step that stays inside the render
// band (the view is only copied from the band) against one that leaves it and against a band
// render on its own, with the measure of a whole article for scale.
//
//   bench_viewer [--data DISC] [--article N] [--width 800] [--height 600] [--steps 200]
//                [--png FILE]
//
// Without --data a disc with one synthetic long article (about 200 KB of text) is written to a
// temporary folder. With --data the article is N, or the one with the longest body block. Each
// frame is timed from the wheel event to the end of a synchronous repaint; the figures are the
// median and the 95th percentile in milliseconds. --png also saves the viewer as shown at the top
// of the article.
#include "app/common/process_values.h"
#include "app/startup/settings_state.h"
#include "platform/font_config.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "platform/widgets/font_substitutions.h"
#include "render/widgets/viewor.h"
#include "store/data_set.h"
#include "store/index_records.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace yx;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string dataDir;
    int article = -1;
    int width = 800;
    int height = 600;
    int steps = 200;
    std::string png;
};

struct Figures {
    double median = 0;
    double p95 = 0;
};

// Times work over runs; setUp runs before each, untimed.
Figures Measure(int runs, const std::function<void(int)> &work, const std::function<void(int)> &setUp = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setUp)
            setUp(i);
        const auto start = Clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)]};
}

// Paragraphs of Chinese text with punctuation, from a fixed seed, about bytes long.
std::string SyntheticBody(std::size_t bytes)
{
    const std::string chars = Gbk("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈");
    const std::string comma = Gbk("，");
    const std::string stop = Gbk("。");
    std::mt19937 random(20040101);
    std::string body;
    while (body.size() < bytes) {
        const std::size_t length = 200 + random() % 1200;
        std::string paragraph;
        while (paragraph.size() < length) {
            const std::size_t c = random() % (chars.size() / 2);
            paragraph += chars.substr(2 * c, 2);
            if (random() % 12 == 0)
                paragraph += comma;
        }
        body += paragraph + stop + "\n";
    }
    return body;
}

std::unique_ptr<test::TempDir> WriteSyntheticDisc()
{
    auto dir = std::make_unique<test::TempDir>();
    test::DiscContent disc;
    test::ArticleContent article;
    article.title = Gbk("合成长文");
    article.body = SyntheticBody(200 * 1024);
    disc.articles = {article};
    test::TreeEntry node;
    node.caption = Gbk("全部");
    node.list1 = {0};
    disc.sectionTree = {node};
    disc.dateTree = {node};
    test::WriteDisc(disc, dir->dir());
    return dir;
}

int LongestArticle(TDataSet &set)
{
    int best = -1;
    std::int64_t longest = -1;
    for (std::int32_t i = 0; i < set.ArticleCount(); ++i) {
        unsigned char raw[kArticleRecordSize];
        set.mainIdx->SeekRecord(i);
        if (!set.mainIdx->ReadRecords(raw, 1))
            continue;
        const TArticleRecord record = DecodeArticleRecord(raw);
        const std::int64_t length = record.bodyLength < 0 ? -std::int64_t{record.bodyLength} : record.bodyLength;
        if (length > longest) {
            longest = length;
            best = i;
        }
    }
    return best;
}

void SendWheel(QWidget &widget, int delta)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

bool ParseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue)
            options.dataDir = argv[++i];
        else if (arg == "--article" && hasValue)
            options.article = std::atoi(argv[++i]);
        else if (arg == "--width" && hasValue)
            options.width = std::max(100, std::atoi(argv[++i]));
        else if (arg == "--height" && hasValue)
            options.height = std::max(100, std::atoi(argv[++i]));
        else if (arg == "--steps" && hasValue)
            options.steps = std::max(10, std::atoi(argv[++i]));
        else if (arg == "--png" && hasValue)
            options.png = argv[++i];
        else
            return false;
    }
    if (!options.dataDir.empty() && options.dataDir.back() != '/')
        options.dataDir += '/';
    return true;
}

void Print(const char *what, const Figures &f)
{
    std::printf("  %-44s median %8.3f ms   p95 %8.3f ms\n", what, f.median, f.p95);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_viewer [--data DISC] [--article N] [--width W] [--height H] "
                             "[--steps N] [--png FILE]\n");
        return 2;
    }
    UseShippedFontConfig(FolderOf(RunningProgramFile()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallFontSubstitutions();

    std::unique_ptr<test::TempDir> synthetic;
    if (options.dataDir.empty()) {
        synthetic = WriteSyntheticDisc();
        options.dataDir = synthetic->dir();
    }
    ProcessValues &folders = Process();
    folders.programDir = options.dataDir;
    folders.dataDir = options.dataDir;
    folders.tempDir = options.dataDir;
    ApplyDefaultSettings(Settings().currentSettings, options.dataDir);
    Messages messages;
    if (!OpenDataSet(messages)) {
        std::fprintf(stderr, "cannot open the data set in %s\n", options.dataDir.c_str());
        return 1;
    }
    const int article = options.article >= 0 ? options.article : LongestArticle(DataSet());
    if (article < 0 || article >= DataSet().ArticleCount()) {
        std::fprintf(stderr, "no such article\n");
        return 1;
    }

    TViewor viewer;
    viewer.SetBackColor(Settings().currentSettings.BackColor);
    viewer.resize(options.width, options.height);
    viewer.show();
    QCoreApplication::processEvents();

    const auto showStart = Clock::now();
    viewer.ShowArticle(article, true, {});
    viewer.repaint();
    const double showMs = std::chrono::duration<double, std::milli>(Clock::now() - showStart).count();
    if (!options.png.empty()) {
        if (!viewer.grab().save(QString::fromStdString(options.png)))
            std::fprintf(stderr, "cannot write %s\n", options.png.c_str());
    }

    const int range = viewer.VertScrollBar()->maximum();
    const int bandHeight = viewer.RenderBand().height();
    const int viewHeight = viewer.ViewRect().height();
    std::printf("viewer %dx%d, article %d \"%s\": content %d x %d px, band %d x %d px, vertical range %d\n",
                options.width, options.height, article, Utf8FromGbk(viewer.ArticleHeader().items[hiTitle]).c_str(),
                viewer.ContentSize().cx, viewer.ContentSize().cy, viewer.RenderBand().width(), bandHeight, range);
    if (range < 2 * bandHeight) {
        std::fprintf(stderr, "the article is too short to leave the band; choose a longer one\n");
        return 1;
    }
    std::printf("  %-44s %8.3f ms\n", "show article (read, measure, render, paint)", showMs);

    // Inside the band: one notch down then one up, around the band's middle.
    viewer.SetVertPosition(bandHeight / 2 - viewHeight / 2);
    viewer.repaint();
    int renders = viewer.Counters().renders;
    int measures = viewer.Counters().measures;
    const Figures inside = Measure(options.steps, [&](int i) {
        SendWheel(viewer, i % 2 == 0 ? -120 : 120);
        viewer.repaint();
    });
    const int insideRenders = viewer.Counters().renders - renders;
    const int insideMeasures = viewer.Counters().measures - measures;

    // Leaving the band: the view is first put (untimed) at the band's end, then one notch down
    // takes it past the end and a new band is rendered. Near the article's end it starts over.
    renders = viewer.Counters().renders;
    int leavingRenders = 0;
    const Figures newBand = Measure(options.steps, [&](int) {
        SendWheel(viewer, -120);
        viewer.repaint();
        leavingRenders += viewer.Counters().renders - renders;
    }, [&](int) {
        if (viewer.BandOrigin().y + 2 * bandHeight > range)
            viewer.SetVertPosition(0);
        viewer.SetVertPosition(viewer.BandOrigin().y + bandHeight - viewHeight);
        renders = viewer.Counters().renders;
    });

    const Figures render = Measure(options.steps, [&](int) {
        viewer.RefreshView(2);
        viewer.repaint();
    });

    const Figures relayout = Measure(std::max(5, options.steps / 20), [&](int) {
        viewer.Relayout();
        viewer.repaint();
    });

    Print("wheel step inside the band (copy only)", inside);
    std::printf("  %-44s renders %d, measures %d over %d steps\n", "", insideRenders, insideMeasures, options.steps);
    Print("wheel step leaving the band (new band)", newBand);
    std::printf("  %-44s renders %d over %d steps\n", "", leavingRenders, options.steps);
    Print("band render + paint (RefreshView 2)", render);
    Print("relayout (measure whole article + render)", relayout);
    return 0;
}
