/*
 * Draws through the Qt canvas onto a 200 by 100 white RGB32 image via a QPainter, then reads back
 * pixels to check metrics, ink, pen position, boxes, shapes, pictures and masks. A global
 * GoogleTest environment creates one QGuiApplication for the whole program, because fonts need it.
 * Each fixture builds a fresh image, painter and canvas set to a 16-pixel 宋体 font. Pixels are read
 * only after the painter is ended, so ending it is each test's last drawing step. The last test
 * renders a whole article image and checks its margins, height and highlight colour.
 */
#include "render/qt/qt_canvas.h"

#include "app/startup/settings_block.h"
#include "platform/font_config.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "render/paragraph.h"
#include "render/qt/article_image.h"
#include "render/qt/measure_surface.h"
#include "store/bitmap.h"
#include "store/item_kind.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace yx::test {
namespace {

// Fonts need a GUI application; it lives for the whole test program.
class QtEnvironment : public ::testing::Environment
{
public:
    // Font configuration is set before the application exists. The offscreen platform is chosen
    // only when neither QT_QPA_PLATFORM nor DISPLAY is set, so a run without a display still works
    // and an explicit choice is kept.
    void SetUp() override
    {
        // The program's font names resolve as in the reader: through the shipped configuration.
        UseShippedFontConfig(FolderOf(RunningProgramFile()));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QGuiApplication keeps referring to argc and argv for its whole
        // life, and locals would be gone once SetUp returns.
        static int argc = 1;
        static char name[] = "test_render_qt";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// Registration happens at namespace scope, so the environment is in place before the tests run;
// the pointer itself is never used.
[[maybe_unused]] ::testing::Environment *const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment); // owned by GoogleTest

class QtCanvasTest : public ::testing::Test
{
protected:
    // The image is built in the initializer so the painter can open on it. At 96 dpi, height -16
    // gives a 16-pixel em.
    QtCanvasTest() : image(200, 100, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas = std::make_unique<TQtCanvas>(*painter, 96);
        TFont font;
        font.name = Gbk("宋体");
        font.height = -16;
        canvas->SetFont(font);
    }
    // The canvas holds a reference to the painter, so it is destroyed first.
    ~QtCanvasTest() override
    {
        canvas.reset();
        painter.reset();
    }

    // Pixels in the rectangle that are not white.
    int Ink(const QRect &area)
    {
        // Ending the painter flushes its drawing into the image before pixels are read; nothing
        // can be drawn through it afterwards.
        painter->end();
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return ink;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TQtCanvas> canvas;
};

TEST_F(QtCanvasTest, ChineseCharactersAreOneEmWideAndHigh)
{
    EXPECT_EQ(canvas->TextHeight(Gbk("宽")), 16);
    EXPECT_EQ(canvas->TextWidth(Gbk("宽")), 16);
    // Each Chinese character is one 16-pixel em, so three of them give 3 × 16 = 48.
    EXPECT_EQ(canvas->TextWidth(Gbk("宽宽宽")), 48);
    EXPECT_EQ(canvas->TextWidth(""), 0);
    EXPECT_GT(canvas->TextWidth("abc"), 0);
    // With no clip set, the clip bounds are the whole image.
    EXPECT_EQ(canvas->ClipBounds(), (TRect{0, 0, 200, 100}));
}

TEST_F(QtCanvasTest, TextOutInksItsCellAndMovesThePen)
{
    const int advance = canvas->TextOut(10, 20, Gbk("汉字"));
    EXPECT_EQ(advance, 32);
    // The pen moves by the advance: 10 + 32 = 42, with y unchanged.
    EXPECT_EQ(canvas->PenPos(), (TPoint{42, 20}));
    EXPECT_GT(Ink(QRect(10, 20, 32, 16)), 20);
    EXPECT_EQ(Ink(QRect(0, 50, 200, 50)), 0);
}

TEST_F(QtCanvasTest, SolidBrushBoxesTheText)
{
    canvas->SetBrush({MakeColor(255, 0, 0), bsSolid});
    canvas->SetFontColor(clWhite);
    canvas->TextOut(0, 0, Gbk("红"));
    painter->end();
    int red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    // The box is 16 × 16 = 256 pixels; more than 96 still red means the white strokes cover fewer
    // than 160.
    EXPECT_GT(red, 96); // the box, less the white strokes of the character
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // The box covers exactly one cell, so the pixels at x 16 and y 16 are untouched.
    EXPECT_EQ(image.pixel(16, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 16), qRgb(255, 255, 255));
}

TEST_F(QtCanvasTest, RectanglesLinesAndFills)
{
    canvas->SetPen({MakeColor(0, 0, 255), 1, psSolid});
    canvas->SetBrush({clWhite, bsClear});
    canvas->Rectangle({10, 10, 20, 20});
    canvas->SetBrush({MakeColor(0, 255, 0), bsSolid});
    canvas->FillRect({50, 50, 60, 60});
    canvas->MoveTo(100, 5);
    canvas->LineTo(150, 5);
    painter->end();
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    // Corners at (10,10) and (19,19) show a 10-pixel outline whose right and bottom edges are
    // exclusive; the clear brush leaves (15,15) white.
    EXPECT_EQ(image.pixel(19, 19), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(55, 55), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(120, 5), qRgb(0, 0, 255));
}

TEST_F(QtCanvasTest, PicturesAndMasks)
{
    TBitmap picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {0xFF000000, 0xFFFFFFFF}; // black, white
    canvas->SetBrush({clWhite, bsClear});
    canvas->FillRect({0, 0, 0, 0});
    painter->fillRect(QRect(0, 0, 40, 10), QColor(0, 0, 255));
    // The 2 × 1 picture is stretched to 20 × 10, so its black pixel fills x 0–9 and its white one
    // x 10–19. With the transparency flag set, the blue fill drawn beforehand shows through there.
    canvas->StretchDraw({0, 0, 20, 10}, picture, true);
    // With the mask {1,0,0,1} at (100,50), only the set cells are painted red.
    canvas->DrawMask(100, 50, 2, 2, {1, 0, 0, 1}, MakeColor(255, 0, 0));
    painter->end();
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 5), qRgb(0, 0, 255)); // white was transparent
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(101, 50), qRgb(255, 255, 255));
}

TEST(ArticleImage, ParagraphsAreDrawnWithinTheMargins)
{
    SettingsBlock settings{};
    ApplyDefaultSettings(settings, "/nonexistent-folder/");
    TRenderState state;
    TQtMeasureSurface surface;
    const TLayoutContext ctx{settings, state, surface.Canvas(), nullptr};
    TArticleHeader header;
    header.items[hiTitle] = Gbk("标题");
    TSection paragraph;
    paragraph.kind = ikParagraph;
    paragraph.styleSet = ssBody;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += Gbk("文");
    paragraph.data = text;
    paragraph.highlights = {{{9, 4}}};
    TSectionList items{paragraph};
    const TArticleImage result = RenderArticleImage(ctx, header, items, 400);
    // 340 pixels of text width: 21 characters a line (K = 43 units), then the rest.
    EXPECT_EQ(result.image.width(), 400);
    EXPECT_EQ(result.article.cy, 3 * 19 + 20);
    EXPECT_EQ(result.image.height(), result.header.cy + result.article.cy + 60);
    bool red = false;
    // The first 30 columns lie in the margin and must stay white on every row.
    for (int y = 0; y < result.image.height(); ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(result.image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    for (int y = 0; y < result.image.height() && !red; ++y)
        for (int x = 0; x < result.image.width() && !red; ++x)
            red = result.image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

} // namespace
} // namespace yx::test
