// bench_layout: the layout engine against Qt's QTextLayout on the same text at the same width.
//
//   bench_layout [--data DISC] [--width 800] [--view-height 600] [--runs 9]
//
// Articles: a synthetic 100 KB one (paragraphs of Chinese text with punctuation, numbers and
// words, generated from a fixed seed) and, with --data, the longest article of that disc. For each:
// MeasureArticle over the whole article, and DrawArticle of one band of six view heights from the
// middle of the article, each beside QTextLayout laying out (and drawing) the same plain text;
// the band is also drawn once before the timed runs, with an empty glyph cache. The
// figures are the best of the runs, in milliseconds: on a shared machine the fastest run is the
// one least disturbed by other work.
#include "app/common/text_helpers.h"
#include "app/startup/settings_block.h"
#include "platform/font_config.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "render/article.h"
#include "render/layout_context.h"
#include "render/qt/measure_surface.h"
#include "render/qt/qt_canvas.h"
#include "render/text_measure.h"
#include "store/article_reader.h"
#include "store/block_coding.h"
#include "store/data_set.h"
#include "store/index_records.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace yx;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string dataDir;
    int width = 800;
    int viewHeight = 600;
    int runs = 9;
};

double BestMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return *std::min_element(times.begin(), times.end());
}

// About 100 KB of GBK text in paragraphs of 200 to 2000 bytes.
TSectionList SyntheticArticle(std::size_t bytes)
{
    const std::string chars = Gbk("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈"
                                  "剑号巨阙珠称夜光果珍李柰菜重芥姜海咸河淡鳞潜羽翔龙师火帝鸟官人皇始制文字乃服衣裳推位让国");
    const std::string punctuation[] = {Gbk("，"), Gbk("。"), Gbk("、"), Gbk("；"), Gbk("《"), Gbk("》"), Gbk("“"), Gbk("”")};
    const std::string words[] = {"2003", "ISBN", "Qt", "1.414", "GBK", "TCP/IP"};
    std::mt19937 random(20030405);
    TSectionList items;
    std::size_t total = 0;
    while (total < bytes) {
        const std::size_t length = 200 + random() % 1800;
        std::string text = Gbk("　　");
        while (text.size() < length) {
            const unsigned pick = random() % 20;
            if (pick == 0)
                text += punctuation[random() % std::size(punctuation)];
            else if (pick == 1)
                text += words[random() % std::size(words)];
            else {
                const std::size_t c = (random() % (chars.size() / 2)) * 2;
                text += chars.substr(c, 2);
            }
        }
        text += Gbk("。");
        total += text.size();
        TSection item;
        item.kind = ikParagraph;
        item.styleSet = ssBody;
        item.data = text;
        item.highlights = {{}};
        items.push_back(std::move(item));
    }
    return items;
}

// The article with the longest body block of the disc.
bool LongestArticle(const std::string &dataDir, TDataSet &set, TSectionList &items, int &number)
{
    ProcessValues folders;
    folders.dataDir = dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
    folders.tempDir = folders.dataDir;
    Messages messages;
    if (!OpenDataSet(set, folders, messages))
        return false;
    const ByteArray index = LoadFileBytes(folders.dataDir + files::kMainIdx, bcNone);
    std::int64_t longest = -1;
    for (std::size_t at = 0, n = 0; at + kArticleRecordSize <= index.size(); at += kArticleRecordSize, ++n) {
        const TArticleRecord record = DecodeArticleRecord(index.data() + at);
        const std::int64_t length = record.bodyLength < 0 ? -std::int64_t{record.bodyLength} : record.bodyLength;
        if (length > longest) {
            longest = length;
            number = static_cast<int>(n);
        }
    }
    TArticle article;
    if (longest < 0 || !ReadArticle(set, number, {}, {}, article, messages))
        return false;
    items = std::move(article.sections);
    return true;
}

// Paragraph texts as QStrings without in-line codes, for QTextLayout.
std::vector<QString> PlainParagraphs(const TSectionList &items)
{
    std::vector<QString> texts;
    for (const TSection &item : items) {
        if (const std::string *text = item.Text())
            texts.push_back(FromGbk(PlainText(*text)));
        else if (const TLineList *lines = item.Lines())
            for (const std::string &line : *lines)
                texts.push_back(FromGbk(PlainText(line)));
    }
    return texts;
}

// The Qt canvas without the glyphs: every text is measured as usual but not painted, which
// separates the engine's own cost from glyph rasterisation.
class TUnpaintedTextCanvas : public TQtCanvas
{
public:
    using TQtCanvas::TQtCanvas;

protected:
    int DoTextOut(int, int, std::string_view gbk) override { return TextWidth(gbk); }
};

struct QtLaidOut {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<int> tops;
    int height = 0;
};

QtLaidOut QtLayoutAll(const std::vector<QString> &texts, const QFont &font, int width, int lineSpacing)
{
    QtLaidOut out;
    int y = 0;
    for (const QString &text : texts) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->beginLayout();
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y - 0.0));
            y += static_cast<int>(line.height()) + lineSpacing;
        }
        layout->endLayout();
        out.tops.push_back(y);
        out.layouts.push_back(std::move(layout));
    }
    out.height = y;
    return out;
}

void Report(const char *what, double ours, double theirs, const char *goal)
{
    std::printf("  %-34s %9.2f ms   QTextLayout %9.2f ms   x%6.1f   %s\n", what, ours, theirs,
                ours > 0 ? theirs / ours : 0.0, goal);
}

void Bench(const char *name, TSectionList &items, const TGlyphTables *glyphs, const Options &options)
{
    SettingsBlock settings{};
    ApplyDefaultSettings(settings, "");
    TRenderState state;
    TQtMeasureSurface surface;
    const TLayoutContext ctx{settings, state, surface.Canvas(), glyphs};
    const int W = options.width;

    std::size_t bytes = 0;
    for (const TSection &item : items) {
        if (const std::string *text = item.Text())
            bytes += text->size();
        else if (const TLineList *lines = item.Lines())
            for (const std::string &line : *lines)
                bytes += line.size();
    }
    TSize size;
    const double measure = BestMs(options.runs, [&] { MeasureArticle(ctx, items, W, size); });

    // The same text through QTextLayout, in the paragraph font.
    const StyleRecord &style = *settings.BodyStyle(ikParagraph, ssBody);
    const QFont font = TQtCanvas::ToQFont(CanvasFont(style.Font, style.Font.Size, 96));
    const std::vector<QString> texts = PlainParagraphs(items);
    QtLaidOut qt;
    const double qtMeasure = BestMs(options.runs, [&] { qt = QtLayoutAll(texts, font, W, settings.LineSpacing); });

    // One band of six view heights from the middle of the article.
    const int bandHeight = 6 * options.viewHeight;
    const int origin = std::max(0, size.cy / 2 - bandHeight / 2);
    QImage band(W + 60, bandHeight, QImage::Format_RGB32);
    // As the viewer draws its bands: every canvas shares the measuring surface's glyph cache,
    // which the first drawing fills (reported apart) and later ones reuse.
    auto drawBand = [&] {
        band.fill(Qt::white);
        QPainter painter(&band);
        painter.setRenderHint(QPainter::TextAntialiasing);
        TQtCanvas canvas(painter, 96, &surface.GlyphCache());
        TPoint point{30, 30 - origin};
        DrawArticle(ctx, items, canvas, point, bsClear, bandHeight, W);
    };
    const double firstDraw = BestMs(1, drawBand);
    const double draw = BestMs(options.runs, drawBand);
    const double engineOnly = BestMs(options.runs, [&] {
        band.fill(Qt::white);
        QPainter painter(&band);
        TUnpaintedTextCanvas canvas(painter, 96, &surface.GlyphCache());
        TPoint point{30, 30 - origin};
        DrawArticle(ctx, items, canvas, point, bsClear, bandHeight, W);
    });
    const double qtDraw = BestMs(options.runs, [&] {
        band.fill(Qt::white);
        QPainter painter(&band);
        for (std::size_t i = 0; i < qt.layouts.size(); ++i) {
            const QRectF box = qt.layouts[i]->boundingRect();
            if (box.bottom() - origin < 0 || box.top() - origin > bandHeight)
                continue;
            qt.layouts[i]->draw(&painter, QPointF(30, 30 - origin));
        }
    });

    std::printf("%s: %zu items, %zu bytes of text, %d x %d px laid out (QTextLayout: %d px high)\n", name,
                items.size(), bytes, size.cx, size.cy, qt.height);
    Report("MeasureArticle", measure, qtMeasure, measure * 10 <= qtMeasure ? "goal >= 10x: met" : "goal >= 10x: NOT met");
    Report("DrawArticle, one 6-view band", draw, qtDraw, draw <= 16 ? "goal <= 16 ms: met" : "goal <= 16 ms: NOT met");
    std::printf("  %-34s %9.2f ms   (the same band with the glyphs left unpainted)\n", "DrawArticle without glyph painting",
                engineOnly);
    std::printf("  %-34s %9.2f ms   (the first band, glyph pictures made as they are met)\n", "DrawArticle, first band", firstDraw);
}

Options ParseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--data")
            options.dataDir = value;
        else if (name == "--width")
            options.width = std::max(100, std::atoi(value.c_str()));
        else if (name == "--view-height")
            options.viewHeight = std::max(100, std::atoi(value.c_str()));
        else if (name == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = ParseOptions(argc, argv);
    yx::UseShippedFontConfig(yx::FolderOf(yx::RunningProgramFile()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("bench_layout: width %d px, view height %d px, best of %d runs\n", options.width,
                options.viewHeight, options.runs);

    TSectionList synthetic = SyntheticArticle(100 * 1024);
    Bench("synthetic 100 KB article", synthetic, nullptr, options);

    if (!options.dataDir.empty()) {
        TDataSet set;
        TSectionList items;
        int number = -1;
        if (!LongestArticle(options.dataDir, set, items, number)) {
            std::fprintf(stderr, "bench_layout: no readable data set in %s\n", options.dataDir.c_str());
            return 1;
        }
        const std::string name = "longest article of the disc (" + std::to_string(number) + ")";
        Bench(name.c_str(), items, &set.glyphs, options);
    }
    return 0;
}
