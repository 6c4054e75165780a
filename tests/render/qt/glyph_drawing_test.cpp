// Text drawn by the Qt canvas against Qt's own text drawing of the same text: the canvas places
// Chinese characters from its face tables and draws cached glyph pictures, which must put the
// same pixels where QPainter::drawText would.
#include "platform/gbk_codec.h"
#include "render/qt/qt_canvas.h"
#include "render/qt/qt_glyph_cache.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace yx::test {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 60;

struct TFontCase {
    const char *name; // UTF-8
    int height;
    bool bold;
    bool italic;
};

const TFontCase kFonts[] = {
    {"宋体", -16, false, false},
    {"宋体", -12, false, false},
    {"黑体", -21, true, false},
    {"宋体", -19, false, true},
    {"Times New Roman", -16, false, false},
};

// Chinese with punctuation, Latin words and numbers that fonts kern, full-width forms, quotes
// and spaces: each run drawn with one text out, as the engine does.
const char *const kTexts[] = {
    "宽",
    "下马饮君酒，问君何所之。君言不得意，归卧南山陲。",
    "《诗经》“关关雎鸠”……在河之洲——窈窕淑女、君子好逑！",
    "2003年第5期 ISBN 7-5320-1234 AVATAR To Wa Yo 1.414",
    "天地玄黄，宇宙洪荒。1.414 AV Qt",
    "　　全角空格与ＡＢＣ１２３（括号）【方括号】～％＃",
    "Typography: AV Ta We fi fl ff, \"quoted\" (paren) [x]",
    "「引号」『双引号』（一）（二）——破折号……省略号·间隔号。」，“！？”",
    "αβγ ΑΒΓ абв АБВ ①②③ ⅠⅡⅢ ㈠㈡ ¤§№☆★○●◎◇◆□■△▲※→←↑↓〓",
};

TFont MakeFont(const TFontCase &c)
{
    TFont font;
    font.name = Gbk(c.name);
    font.height = c.height;
    font.bold = c.bold;
    font.italic = c.italic;
    return font;
}

// What Qt's own text drawing gives for the text: the cell top-left at (x, y), baseline 0.88 em.
QImage QtDrawn(const TFont &font, const std::string &gbk, int x, int y, QColor colour)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(TQtCanvas::ToQFont(font));
    painter.setPen(colour);
    const int em = std::abs(font.height);
    painter.drawText(QPoint(x, y + static_cast<int>(std::lround(em * 0.88))), FromGbk(gbk));
    return image;
}

QImage CanvasDrawn(TQtGlyphCache &cache, const TFont &font, const std::string &gbk, int x, int y, TColor colour,
                   int *advance = nullptr)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TQtCanvas canvas(painter, 96, &cache);
    canvas.SetFont(font);
    canvas.SetFontColor(colour);
    canvas.SetBrush({clWhite, bsClear});
    const int width = canvas.TextOut(x, y, gbk);
    if (advance != nullptr)
        *advance = width;
    return image;
}

// Pixels that differ, and the largest difference of one channel.
struct TDifference {
    int pixels = 0;
    int largest = 0;
};

TDifference Compare(const QImage &a, const QImage &b)
{
    TDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ++d.pixels;
            d.largest = std::max({d.largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
        }
    return d;
}

TEST(GlyphDrawing, BlackTextIsPixelIdenticalToQtsOwn)
{
    TQtGlyphCache cache;
    for (const TFontCase &fontCase : kFonts)
        for (const char *text : kTexts) {
            const TFont font = MakeFont(fontCase);
            const std::string gbk = Gbk(text);
            int advance = 0;
            // Twice: the first time renders the glyph pictures, the second uses them.
            for (int pass = 0; pass < 2; ++pass) {
                const QImage ours = CanvasDrawn(cache, font, gbk, 7, 20, clBlack, &advance);
                const QImage theirs = QtDrawn(font, gbk, 7, 20, Qt::black);
                // Where the edges of two glyphs share a pixel, the two ways of blending round
                // differently by a level.
                const TDifference d = Compare(ours, theirs);
                EXPECT_LE(d.largest, 1) << fontCase.name << " " << fontCase.height << " pass " << pass << ": " << text;
                EXPECT_LE(d.pixels, 8) << fontCase.name << " " << fontCase.height << " pass " << pass << ": " << text;
            }
            const int qtAdvance = QFontMetrics(TQtCanvas::ToQFont(font)).horizontalAdvance(FromGbk(gbk));
            EXPECT_EQ(advance, qtAdvance) << fontCase.name << ": " << text;
        }
    EXPECT_GT(cache.SpriteCount(), 0u);
}

} // namespace
} // namespace yx::test

namespace yx::test {
namespace {

// Coloured text, on white and on a solid box (a search match: white on red; a selection: white
// on black), comes out exactly as Qt draws it.
TEST(GlyphDrawing, ColouredTextIsQtsOwn)
{
    struct TColourCase {
        TColor text;
        TColor box;
        bool solid;
    };
    const TColourCase cases[] = {
        {MakeColor(255, 0, 0), clWhite, false},
        {MakeColor(0, 0, 128), clWhite, false},
        {clWhite, MakeColor(255, 0, 0), true},
        {clWhite, clBlack, true},
    };
    TQtGlyphCache cache;
    const TFont font = MakeFont(kFonts[0]);
    const std::string gbk = Gbk("下马饮君酒，问君何所之。2003年");
    for (const TColourCase &c : cases) {
        QImage ours(kWidth, kHeight, QImage::Format_RGB32);
        ours.fill(Qt::white);
        int advance = 0;
        {
            QPainter painter(&ours);
            painter.setRenderHint(QPainter::TextAntialiasing);
            TQtCanvas canvas(painter, 96, &cache);
            canvas.SetFont(font);
            canvas.SetFontColor(c.text);
            canvas.SetBrush({c.box, c.solid ? bsSolid : bsClear});
            advance = canvas.TextOut(5, 10, gbk);
        }
        QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
        theirs.fill(Qt::white);
        {
            QPainter painter(&theirs);
            painter.setRenderHint(QPainter::TextAntialiasing);
            if (c.solid)
                painter.fillRect(QRect(5, 10, advance, 16), TQtCanvas::ToQColor(c.box));
            painter.setFont(TQtCanvas::ToQFont(font));
            painter.setPen(TQtCanvas::ToQColor(c.text));
            painter.drawText(QPoint(5, 10 + 14), FromGbk(gbk));
        }
        const TDifference d = Compare(ours, theirs);
        EXPECT_EQ(d.pixels, 0) << std::hex << c.text << " on " << c.box;
    }
}

} // namespace
} // namespace yx::test

namespace yx::test {
namespace {

// Black text on grounds other than white (a background colour, a picture) and on a painter
// that scales (a print preview) or turns off anti-aliasing: Qt's pixels, except that over a
// coloured ground the two ways of blending an edge pixel may round apart by two levels.
TEST(GlyphDrawing, BlackTextOnAnyGroundAndPainter)
{
    struct TPainterCase {
        const char *what;
        QColor ground;
        bool gradient;
        qreal scale;
        bool antialias;
        int tolerance; // levels
    };
    const TPainterCase cases[] = {
        {"white ground", QColor(Qt::white), false, 1.0, true, 1},
        {"light yellow ground", QColor(255, 255, 224), false, 1.0, true, 2},
        {"dark ground", QColor(40, 60, 90), false, 1.0, true, 2},
        {"picture ground", QColor(), true, 1.0, true, 2},
        {"scaled painter", QColor(Qt::white), false, 2.0, true, 0},
        {"no anti-aliasing", QColor(Qt::white), false, 1.0, false, 0},
    };
    TQtGlyphCache cache;
    const TFont font = MakeFont(kFonts[0]);
    const std::string gbk = Gbk("天地玄黄，宇宙洪荒。1.414 AV Qt");
    for (const TPainterCase &c : cases) {
        auto ground = [&](QImage &image) {
            if (!c.gradient) {
                image.fill(c.ground);
                return;
            }
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb(x % 256, (x + 3 * y) % 256, 255 - y * 4));
        };
        auto prepare = [&](QPainter &painter) {
            painter.setRenderHint(QPainter::TextAntialiasing, c.antialias);
            if (c.scale != 1.0)
                painter.scale(c.scale, c.scale);
        };
        QImage ours(kWidth, kHeight, QImage::Format_RGB32);
        ground(ours);
        {
            QPainter painter(&ours);
            prepare(painter);
            TQtCanvas canvas(painter, 96, &cache);
            canvas.SetFont(font);
            canvas.SetBrush({clWhite, bsClear});
            EXPECT_EQ(canvas.TextOut(7, 20, gbk), QFontMetrics(TQtCanvas::ToQFont(font)).horizontalAdvance(FromGbk(gbk)));
        }
        QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
        ground(theirs);
        {
            QPainter painter(&theirs);
            prepare(painter);
            painter.setFont(TQtCanvas::ToQFont(font));
            painter.setPen(Qt::black);
            painter.drawText(QPoint(7, 20 + 14), FromGbk(gbk));
        }
        EXPECT_LE(Compare(ours, theirs).largest, c.tolerance) << c.what;
    }
}

// Bytes that are not valid GBK (a lead byte at the end, a lead byte with a bad trail byte,
// 0x80, 0xFF) are measured and drawn as Qt decodes them, without reading past the text.
TEST(GlyphDrawing, MalformedTextIsDrawnAsQtDecodesIt)
{
    TQtGlyphCache cache;
    const TFont font = MakeFont(kFonts[0]);
    const std::string texts[] = {
        Gbk("汉字") + "\xB0",
        "\xB0\x20" + Gbk("字"),
        "\x80\xFF" + Gbk("字") + "\xFF",
        std::string("\xA1\xA1\xA1", 3),
    };
    for (const std::string &gbk : texts) {
        int advance = 0;
        const QImage ours = CanvasDrawn(cache, font, gbk, 2, 10, clBlack, &advance);
        const QImage theirs = QtDrawn(font, gbk, 2, 10, Qt::black);
        EXPECT_LE(Compare(ours, theirs).largest, 1);
        EXPECT_EQ(advance, QFontMetrics(TQtCanvas::ToQFont(font)).horizontalAdvance(FromGbk(gbk)));
    }
}

// Faces are resolved once per font, whatever its colour, and glyph pictures once per glyph.
TEST(GlyphDrawing, TheCacheResolvesEachFaceAndGlyphOnce)
{
    TQtGlyphCache cache;
    TFont font = MakeFont(kFonts[0]);
    const std::string gbk = Gbk("天地玄黄天地玄黄");
    CanvasDrawn(cache, font, gbk, 0, 0, clBlack);
    EXPECT_EQ(cache.FaceCount(), 1u);
    EXPECT_EQ(cache.SpriteCount(), 4u);
    CanvasDrawn(cache, font, gbk, 5, 5, clBlack);
    CanvasDrawn(cache, font, gbk, 5, 5, MakeColor(255, 0, 0)); // drawn by Qt
    EXPECT_EQ(cache.FaceCount(), 1u);
    EXPECT_EQ(cache.SpriteCount(), 4u);
    font.bold = true;
    CanvasDrawn(cache, font, gbk, 0, 0, clBlack);
    EXPECT_EQ(cache.FaceCount(), 2u);
    EXPECT_EQ(cache.SpriteCount(), 8u);
}

} // namespace
} // namespace yx::test

namespace yx::test {
namespace {

// Many new glyphs in one run (rendered in several strips), large fonts, and fonts too large for
// glyph pictures (drawn by Qt): all as Qt draws them.
TEST(GlyphDrawing, LongRunsAndLargeFonts)
{
    struct TSizeCase {
        int height;
        int characters;
    };
    const TSizeCase cases[] = {{-40, 300}, {-100, 12}, {-200, 4}};
    TQtGlyphCache cache;
    for (const TSizeCase &c : cases) {
        // Distinct characters of the first GBK level: rows B0.., cells A1..FE.
        std::string gbk;
        for (int i = 0; i < c.characters; ++i) {
            gbk += static_cast<char>(0xB0 + i / 94);
            gbk += static_cast<char>(0xA1 + i % 94);
        }
        TFont font = MakeFont(kFonts[0]);
        font.height = c.height;
        const int em = -c.height;
        const QFont qfont = TQtCanvas::ToQFont(font);
        const int width = QFontMetrics(qfont).horizontalAdvance(FromGbk(gbk)) + 20;
        QImage ours(width, em * 2, QImage::Format_RGB32);
        ours.fill(Qt::white);
        {
            QPainter painter(&ours);
            painter.setRenderHint(QPainter::TextAntialiasing);
            TQtCanvas canvas(painter, 96, &cache);
            canvas.SetFont(font);
            canvas.SetBrush({clWhite, bsClear});
            canvas.TextOut(4, em / 2, gbk);
        }
        QImage theirs(width, em * 2, QImage::Format_RGB32);
        theirs.fill(Qt::white);
        {
            QPainter painter(&theirs);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(qfont);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(4, em / 2 + static_cast<int>(std::lround(em * 0.88))), FromGbk(gbk));
        }
        EXPECT_LE(Compare(ours, theirs).largest, 1) << em;
    }
}

} // namespace
} // namespace yx::test
