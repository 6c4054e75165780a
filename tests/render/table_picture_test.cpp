/*
 * Checks the ruled-table program interpreter, table and picture scaling, measuring and drawing,
 * and unruled tables against the recording canvas of RenderFixture. Each test sets settings and
 * state on the fixture, calls a render function with the shared ctx, then reads back the recorded
 * canvas calls, the moved point and the hotspot lists. Blocks are built with TableProgramWriter,
 * and each test class filters the recorded calls down to one kind, in drawing order. Assigning
 * state.PrintLineHook puts a call on the printing path, where scales are not capped and no
 * hotspots are recorded.
 */
#include "render/layout_math.h"
#include "render/picture_item.h"
#include "render/ruled_table.h"
#include "render/unruled_table.h"

#include "render_fixture.h"
#include "table_program_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace yx::test {
namespace {

class TableTest : public RenderFixture
{
protected:
    std::vector<TRect> Rectangles() const
    {
        std::vector<TRect> out;
        for (const TDrawCall &call : canvas.Calls())
            if (call.kind == TDrawCall::dcRectangle)
                out.push_back(call.rect);
        return out;
    }
    // Open cells that are closed when the row ends are drawn as single lines, not rectangles, so
    // they are checked here.
    std::vector<TRect> Lines() const
    {
        std::vector<TRect> out;
        for (const TDrawCall &call : canvas.Calls())
            if (call.kind == TDrawCall::dcLine)
                out.push_back(call.rect);
        return out;
    }

    // Two cells of 3 x 2 units holding "ab" and the given text, as one table row.
    static TableProgramWriter TwoCells(const std::string &second)
    {
        // The head is 6 by 2 units, and the row is 2 units high with two 3-unit columns, so the
        // cells fill the width exactly.
        TableProgramWriter w(6, 2);
        w.Op(toTableStart).Row(2, 3, 2).Text("ab").Op(toCell).Text(second).Op(toCell).Op(toTableEnd);
        return w;
    }
};

TEST_F(TableTest, FitScaleIsLimitedToSevenOnScreenOnly)
{
    // A negative zoom fits the table to the space. 1000 pixels over 10 units would give 100, which
    // the screen caps at 7, while 50 over 10 gives 5, under the cap.
    settings.RuledTableZoom = -1.0;
    EXPECT_EQ(TableScale(ctx, 10, 1000, true), 7);
    EXPECT_EQ(TableScale(ctx, 10, 50, true), 5);
    state.PrintLineHook = [](TCanvas &, TPoint &, int, int, int) {};
    // With the print hook set, the fitted 100 stands uncapped.
    EXPECT_EQ(TableScale(ctx, 10, 1000, true), 100);
}

TEST_F(TableTest, ZoomScaleUsesDisplayScaleAndPrintScale)
{
    // A set zoom is multiplied by DisplayScale, 7 x 1.5 = 10.5, and when printing also by
    // PrintScale, x 6.25 = 65.625. The available 100 plays no part.
    settings.RuledTableZoom = 7.0;
    settings.DisplayScale = 1.5;
    EXPECT_EQ(TableScale(ctx, 10, 100, true), 11); // rnd(10.5)
    state.PrintScale = 6.25;
    state.PrintLineHook = [](TCanvas &, TPoint &, int, int, int) {};
    EXPECT_EQ(TableScale(ctx, 10, 100, true), 66);  // rnd(65.625)
    EXPECT_EQ(TableScale(ctx, 10, 100, false), 11); // measuring never uses the printer factor
}

TEST_F(TableTest, MeasuredAtElevenTenthsOfTheDrawnSize)
{
    settings.RuledTableZoom = 7.0;
    const ByteArray block = TwoCells("cd").bytes;
    // With 20 pixels available the table keeps its own width, 6 x 1.1 x 7 = 46.2 rounded to 46, so
    // it may exceed the space. The height 2 x 1.1 x 7 = 15.4 rounds to 15, plus 6 of margin.
    EXPECT_EQ(MeasureRuledTable(ctx, block, 20), (TSize{Rnd(6 * 1.1 * 7), Rnd(2 * 1.1 * 7) + 6}));
    // With 400 available the whole width is reported, so a narrow table takes the full line.
    EXPECT_EQ(MeasureRuledTable(ctx, block, 400), (TSize{400, 15 + 6}));
    TPoint point{0, 0};
    // The 4 is the item number, which the hotspot test reads back from TableHotspots.
    DrawRuledTable(ctx, point, canvas, 4, block, 400);
    // Drawn: 14 pixels (2 units at 7) plus the margins: the scroll range keeps the extra only.
    EXPECT_EQ(point.y, 3 + 14 + 3);
}

TEST_F(TableTest, BlockWithoutTheMarkerIsEmptySpace)
{
    // Marker byte 0 replaces the writer's default 1, so the block carries no table and takes only
    // the 6 of margin.
    const ByteArray block = TableProgramWriter(6, 2, 0).bytes;
    EXPECT_EQ(MeasureRuledTable(ctx, block, 300), (TSize{300, 6}));
    TPoint point{0, 0};
    DrawRuledTable(ctx, point, canvas, 0, block, 300);
    EXPECT_EQ(point.y, 6);
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_TRUE(state.TableHotspots.empty());
    // A block shorter than the 17-byte head is treated the same way.
    EXPECT_EQ(MeasureRuledTable(ctx, ByteArray{1, 2, 3}, 300), (TSize{300, 6}));
}

TEST_F(TableTest, GridCellsAndRightAlignedFigures)
{
    const ByteArray block = TwoCells("cd").bytes;
    // At 10 pixels per unit the returned height is 2 x 10 = 20, and the cells run from 4 above the
    // origin to 16 below.
    EXPECT_EQ(RunTableProgram(ctx, canvas, {0, 0}, 10, block), 20);
    EXPECT_EQ(Rectangles(), (std::vector<TRect>{{0, -4, 30, 16}, {30, -4, 60, 16}}));
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[0].rect.left, 2); // column 1 of the outer grid stays left
    EXPECT_EQ(texts[0].rect.top, -3);
    // The second cell's figures are right-aligned: 30 + 2 + (30 - 16 - 5) = 41, where 16 is two
    // characters at 8 pixels each.
    EXPECT_EQ(texts[1].rect.left, 30 + 2 + (30 - 16 - 5));
    EXPECT_EQ(texts[1].font.height, -16);
    // Pen and brush of the canvas are as they were.
    EXPECT_EQ(canvas.Brush(), TBrush{});
}

TEST_F(TableTest, DigitGroupsAreJoined)
{
    // The spaces between the digits are dropped, so the figure is drawn as one group.
    const ByteArray block = TwoCells("1 2 3").bytes;
    RunTableProgram(ctx, canvas, {0, 0}, 10, block);
    EXPECT_EQ(canvas.TextCalls()[1].text, "123");
}

TEST_F(TableTest, RowFinishingDrawsTheOpenCells)
{
    TableProgramWriter w(6, 2);
    // There are three 2-unit columns but only one cell op, so ending the table has to close the
    // other two.
    w.Op(toTableStart).Row(2, 2, 3).Op(toCell).Op(toTableEnd);
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    EXPECT_EQ(Rectangles(), (std::vector<TRect>{{0, -4, 20, 16}}));
    // Cells 2 and 3: left edge of the first, then top, right, bottom of each.
    EXPECT_EQ(Lines(), (std::vector<TRect>{{20, -4, 20, 16}, {20, -4, 40, -4}, {40, -4, 40, 16}, {20, 16, 40, 16},
                                           {40, -4, 60, -4}, {60, -4, 60, 16}, {40, 16, 60, 16}}));
}

TEST_F(TableTest, SlantedHeaderCell)
{
    TableProgramWriter w(6, 2);
    w.Op(toTableStart).Row(2, 3, 2);
    // From the top-left corner to the bottom-right corner moved one unit left.
    w.Op(toDiagonal).Op(1).Op(0).Op(4).Op(1).Double(1).Op(0).Op(toDiagonal);
    w.Op(toSlantLabel).Op(1).Op(2).Double(0.5).Op(0).Op(toText).Op(2).Op('x').Op('y').Op(toSlantLabel);
    w.Op(toCell).Op(toCell).Op(toTableEnd);
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    ASSERT_FALSE(Lines().empty());
    // The cell's right edge at 30, less one unit of 10, gives the end x of 20. The line spans the
    // full cell height, from -4 to 16.
    EXPECT_EQ(Lines()[0], (TRect{0, -4, 20, 16}));
    const auto texts = canvas.TextCalls();
    // The label's text is drawn once, by the slant label, and the two empty cells add no text.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "xy");
    EXPECT_EQ(texts[0].rect.left, 0);
    EXPECT_EQ(texts[0].rect.top, 1);
}

TEST_F(TableTest, TextAroundTheTableAndLineFeeds)
{
    TableProgramWriter w(10, 4);
    w.LineHeight(2).Op(toCentre).Text("T").Op(toLineFeed).Text("ab").Op(toRight).Text("cd");
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 3u);
    // Line height 20: monospaced width 10 a byte; centred across TW = 100.
    EXPECT_EQ(texts[0].rect.left, (100 - 10) / 2);
    EXPECT_EQ(texts[0].rect.top, -2 + 1);
    EXPECT_EQ(texts[1].rect.left, 2);
    // The line feed moves the next line down by the line height of 20.
    EXPECT_EQ(texts[1].rect.top, -1 + 20);
    // 'cd' is 20 wide at 10 a byte, and its expected left edge leaves a further 20 before TW.
    EXPECT_EQ(texts[2].rect.left, 100 - 20 - 20);
}

TEST_F(TableTest, VerticalText)
{
    TableProgramWriter w(10, 4);
    w.LineHeight(2).Op(toVertical).Text(G("竖排")).Text("").Op(toLineFeed);
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    const auto texts = canvas.TextCalls();
    // Vertical text is drawn one character per call, each a line height of 20 below the last at
    // the same x. The empty text adds no call.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, G("竖"));
    EXPECT_EQ(texts[1].rect.top, texts[0].rect.top + 20);
    EXPECT_EQ(texts[1].rect.left, texts[0].rect.left);
}

TEST_F(TableTest, LongCellTextWraps)
{
    TableProgramWriter w(6, 4);
    w.Op(toTableStart).Row(4, 3, 1).Text("abcdefgh").Op(toCell).Op(toTableEnd);
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    // d = 8 x 8 = 64 > 30: character by character, wrapping at the cell's right edge.
    std::string firstLine;
    int wrapped = 0;
    for (const TDrawCall &call : canvas.TextCalls()) {
        if (call.rect.top == -3)
            firstLine += call.text;
        else
            ++wrapped;
    }
    // Starting 2 in, three characters reach 26, and a fourth would end at 34, past the cell's
    // right edge at 30. The other five characters are each drawn below.
    EXPECT_EQ(firstLine, "abc");
    EXPECT_EQ(wrapped, 5);
}

TEST_F(TableTest, NestedGridsStopBeyondFiveLevels)
{
    TableProgramWriter w(6, 2);
    w.Op(toTableStart).Row(2, 3, 2);
    // Each pass opens one more grid, one unit square, inside the last and writes one cell of text
    // in it.
    for (int i = 0; i < 6; ++i)
        w.Op(toNestedGrid).Row(1, 1, 1).Text("x").Op(toCell);
    EXPECT_GE(RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes), 0);
    // Five levels were opened and drew their cell text; the sixth stopped the program.
    EXPECT_EQ(canvas.TextCalls().size(), 4u);
}

TEST_F(TableTest, SubGridMovesTheParentOn)
{
    TableProgramWriter w(6, 2);
    // The sub-grid is 3 units wide and sits in the first 3-unit cell. It holds three 1-unit cells
    // in a row 1 unit high.
    w.Op(toTableStart).Row(2, 3, 2).Op(toSubGrid).Double(3).Row(1, 1, 3).Op(toCell).Op(toCell).Op(toCell);
    w.Op(toCloseSubGrid).Text("z").Op(toCell).Op(toTableEnd);
    RunTableProgram(ctx, canvas, {0, 0}, 10, w.bytes);
    const auto rects = Rectangles();
    ASSERT_EQ(rects.size(), 4u);
    // The third sub-cell spans x 20 to 30 and runs one unit, 10 pixels, down from -4.
    EXPECT_EQ(rects[2], (TRect{20, -4, 30, 6}));
    // After the sub-grid closes, the parent's second cell starts at x 30.
    EXPECT_EQ(rects[3].left, 30);
}

TEST_F(TableTest, TruncatedAndDamagedProgramsStop)
{
    const ByteArray good = TwoCells("cd").bytes;
    // Cuts start at 17, so the head stays whole and only the program is cut, at every length.
    for (std::size_t cut = 17; cut < good.size(); ++cut) {
        const ByteArray truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        TTestCanvas c;
        EXPECT_GE(RunTableProgram(ctx, c, {0, 0}, 10, truncated), 0);
    }
    TableProgramWriter unknown(6, 2);
    // An unknown op ends the program before the row, so no cell is drawn.
    unknown.Op(toTableStart).Op(99).Row(2, 3, 2).Op(toCell);
    RunTableProgram(ctx, canvas, {0, 0}, 10, unknown.bytes);
    EXPECT_TRUE(Rectangles().empty());

    TableProgramWriter longText(6, 2);
    longText.Op(toText).Op(200).Op('a'); // 200 bytes announced, 1 there
    // Text announced past the end of the block stops the program with height 0.
    EXPECT_EQ(RunTableProgram(ctx, canvas, {0, 0}, 10, longText.bytes), 0);

    TableProgramWriter manyWidths(6, 2);
    manyWidths.Op(toTableStart).Row(2, 1, 65535).Op(toTableEnd);
    canvas.ClearCalls();
    RunTableProgram(ctx, canvas, {0, 0}, 10, manyWidths.bytes);
    // 65535 columns are announced. The expected count follows the row-finishing pattern, one left
    // edge and three lines per cell, for 40 cells.
    EXPECT_EQ(Lines().size(), 1u + 3u * 40u);

    TableProgramWriter absurd(1e300, -1e300);
    absurd.Op(toTableStart).Row(1e300, 1e300, 3).Op(toCell).Op(toTableEnd);
    // Sizes that no scale can draw measure like an empty block: the available width and the 6 of
    // margin.
    EXPECT_EQ(MeasureRuledTable(ctx, absurd.bytes, 100), (TSize{100, 6}));
    EXPECT_GE(RunTableProgram(ctx, canvas, {0, 0}, 10, TableProgramWriter(1e300, 1e300).Op(toTableStart).Row(1e300, 1e300, 3).Op(toCell).bytes), 0);
}

TEST_F(TableTest, RandomProgramsNeverCrash)
{
    // The fixed seed replays the same 3000 programs on every run, so a failure can be repeated.
    std::mt19937 random(20030405);
    const std::uint8_t ops[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 18, 19, 20, 32, 48, 0, 1};
    for (int round = 0; round < 3000; ++round) {
        TableProgramWriter w(1 + random() % 20, 1 + random() % 20);
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            // One op in three is any byte, and the rest come from the list.
            if (random() % 3 == 0)
                w.Op(static_cast<std::uint8_t>(random()));
            else
                w.Op(ops[random() % std::size(ops)]);
        }
        TTestCanvas c;
        const int height = RunTableProgram(ctx, c, {5, 5}, 1 + static_cast<int>(random() % 12), w.bytes);
        EXPECT_GE(height, 0);
    }
}

TEST_F(TableTest, DrawingRecordsTheHotspotOnScreenOnly)
{
    settings.RuledTableZoom = 7.0;
    const ByteArray block = TwoCells("cd").bytes;
    TPoint point{10, 100};
    DrawRuledTable(ctx, point, canvas, 4, block, 400);
    // The table is drawn 6 x 7 = 42 wide, centred in 400 from x 10, so its left edge is 10 + 179 =
    // 189. It starts 3 below point.y and is 2 x 7 = 14 high.
    const int w = 42;
    ASSERT_EQ(state.TableHotspots.size(), 1u);
    EXPECT_EQ(state.TableHotspots[0], (THotspot{{10 + (400 - w) / 2, 103, 10 + (400 - w) / 2 + w, 103 + 14}, 4}));
    // A point on the right and bottom edges still hits, so the far edges count as inside. One
    // pixel further gives -1.
    EXPECT_EQ(FindHotspot(state.TableHotspots, {10 + (400 - w) / 2 + w, 117}), 4);
    EXPECT_EQ(FindHotspot(state.TableHotspots, {10 + (400 - w) / 2 + w + 1, 117}), -1);

    std::vector<int> needed;
    state.TableHotspots.clear();
    // When printing, the hook receives the drawn height, 14, and no hotspot is recorded.
    state.PrintLineHook = [&](TCanvas &, TPoint &, int height, int, int) { needed.push_back(height); };
    point = {0, 0};
    DrawRuledTable(ctx, point, canvas, 4, block, 400);
    EXPECT_EQ(needed, (std::vector<int>{14}));
    EXPECT_TRUE(state.TableHotspots.empty());
}

class PictureTest : public RenderFixture
{
protected:
    static TBitmap Picture(int width, int height)
    {
        TBitmap picture;
        picture.width = width;
        picture.height = height;
        // Every pixel has all bits set. The size_t casts keep width x height from overflowing int.
        picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFF);
        return picture;
    }
    std::vector<TDrawCall> Pictures() const
    {
        std::vector<TDrawCall> out;
        for (const TDrawCall &call : canvas.Calls())
            if (call.kind == TDrawCall::dcPicture)
                out.push_back(call);
        return out;
    }
};

TEST_F(PictureTest, FitShrinksWidePicturesAndKeepsSmallOnes)
{
    ASSERT_LT(settings.PictureZoom, 0.0);
    // Fitting leaves 3 pixels a side, so 800 shrinks to 394. The height keeps the ratio, 400 x 394
    // / 800 = 197, plus 6 of margin.
    EXPECT_EQ(MeasurePicture(ctx, Picture(800, 400), 400), (TSize{400, 197 + 6}));
    // A picture that already fits keeps its size, plus the margin.
    EXPECT_EQ(MeasurePicture(ctx, Picture(100, 50), 400), (TSize{106, 56}));
    TPoint point{0, 0};
    DrawPicture(ctx, 400, point, canvas, 7, Picture(800, 400));
    DrawPicture(ctx, 400, point, canvas, 8, Picture(100, 50));
    const auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rect, (TRect{3, 3, 397, 200}));
    // (400 - 106) / 2 = 147 centres the framed picture, which starts at y 203, below the first
    // one.
    EXPECT_EQ(pictures[1].rect, (TRect{147 + 3, 203 + 3, 147 + 3 + 100, 203 + 3 + 50}));
    EXPECT_FALSE(pictures[1].transparentWhite);
    EXPECT_EQ(point.y, 203 + 56);
    ASSERT_EQ(state.PictureHotspots.size(), 2u);
    EXPECT_EQ(FindHotspot(state.PictureHotspots, {200, 230}), 8);
}

TEST_F(PictureTest, ZoomAndTransparency)
{
    settings.PictureZoom = 0.5;
    settings.DisplayScale = 2.0;
    settings.PictureTransparent = 1;
    // Zoom 0.5 x DisplayScale 2 = 1, so the picture keeps its size even though it is wider than
    // the 40 available.
    EXPECT_EQ(MeasurePicture(ctx, Picture(101, 51), 40), (TSize{101 + 6, 51 + 6}));
    TPoint point{0, 0};
    DrawPicture(ctx, 40, point, canvas, 0, Picture(101, 51));
    EXPECT_TRUE(Pictures()[0].transparentWhite);
}

TEST_F(PictureTest, PrintedInStripsThroughTheHook)
{
    struct Call {
        int needed, row, column;
        bool operator==(const Call &) const = default;
    };
    std::vector<Call> calls;
    settings.PictureZoom = 1.0; // 60 x 30 as it is
    state.PrintStep = 12;
    state.PrintLineHook = [&](TCanvas &, TPoint &, int needed, int row, int column) {
        calls.push_back({needed, row, column});
    };
    TPoint point{0, 0};
    DrawPicture(ctx, 400, point, canvas, 0, Picture(60, 30));
    // 30 rows in strips of PrintStep 12 ask for 12, 12 and a last 6. The hook is called once more
    // than strips are drawn.
    EXPECT_EQ(calls, (std::vector<Call>{{12, 0, 0}, {12, 1, 3}, {12, 2, 3}, {6, 3, 3}}));
    const auto strips = Pictures();
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0].rect.top, 3);
    // The last strip copies source rows 24 to 30 and is drawn at 3 + 24 = 27. It is centred at x
    // (400 - 66) / 2 + 3 = 170.
    EXPECT_EQ(strips[2].rect, (TRect{170, 27, 230, 33}));
    EXPECT_EQ(strips[2].source, (TRect{0, 24, 60, 30}));
    // Printed strips have transparentWhite set, although this test leaves PictureTransparent
    // untouched.
    EXPECT_TRUE(strips[0].transparentWhite);
    EXPECT_TRUE(state.PictureHotspots.empty());
    EXPECT_EQ(point.y, 30 + 6);
}

TEST_F(PictureTest, UnruledTableLinesAndHeights)
{
    TWXBSection table;
    table.width = 10;
    table.lines = {"a  b", std::string("x\x18\x13" "2\x13"), G("表")};
    table.highlights = {{}, {}, {{1, 2}}};
    const TSize size = MeasureUnruledTable(ctx, table);
    // A width of 10 measures 80. The second line is measured at 1.2 line heights, and that factor
    // is stored back into table.heights.
    EXPECT_EQ(size, (TSize{80, kLineHeight + Rnd(kLineHeight * 1.2f) + kLineHeight}));
    EXPECT_FLOAT_EQ(table.heights[1], 1.2f);
    TPoint point{5, 0};
    DrawUnruledTable(ctx, point, canvas, table);
    EXPECT_EQ(canvas.TextAtY(0), "a  b");
    // Drawing moves the point past the measured height plus 3 more.
    EXPECT_EQ(point.y, size.cy + 3);
    const auto texts = canvas.TextCalls();
    // The highlighted range of the last line is drawn with its own brush, and the canvas brush
    // style is restored afterwards.
    EXPECT_EQ(texts.back().brush.color, 0x0000FFu);
    EXPECT_EQ(canvas.Brush().style, TBrush{}.style);
}

} // namespace
} // namespace yx::test
