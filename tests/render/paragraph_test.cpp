/*
 * Tests paragraph measuring and drawing at 12 points and 96 pixels per inch, where a character is
 * 16 pixels high, a line is 19 and a unit is 8 pixels wide. Lines are cut at K = trunc(width / 8)
 * units, and the TPoint advances by each line's height. The drawing functions box search hits and
 * invert and copy the selection band held in state. When state has a print line hook, each line is
 * handed to it and hits and selection are turned off. DrawRun is also tested on its own for
 * scripts, fractions, marks, custom glyphs and font toggles.
 */
#include "render/paragraph.h"

#include "render/draw_line.h"
#include "render/draw_run.h"
#include "render/text_measure.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace yx::test {
namespace {

class ParagraphTest : public RenderFixture
{
protected:
    // Text calls drawn on a red or black box, joined per line top.
    std::vector<std::pair<int, std::string>> BoxedTexts(TColor box)
    {
        // Collects, in draw order, the text calls drawn on a solid brush of the given colour, each
        // with its top.
        std::vector<std::pair<int, std::string>> boxed;
        for (const TDrawCall &call : canvas.TextCalls())
            if (call.brush.style == bsSolid && call.brush.color == box)
                boxed.emplace_back(call.rect.top, call.text);
        return boxed;
    }

    const std::string tenChars = G("一二三四五六七八九十");
    const std::string fifteenChars = G("甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
};

TEST_F(ParagraphTest, MeasureExtentCountsBytesAtHalfTheReferenceWidth)
{
    // Six bytes at 8 pixels each give 48 pixels; the height is one line.
    const TSize size = MeasureExtent(ctx, measure, &ParagraphStyle(), G("一二") + "ab", true);
    EXPECT_EQ(size, (TSize{48, kLineHeight}));
    // Empty text measures zero in both directions.
    EXPECT_EQ(MeasureExtent(ctx, measure, &ParagraphStyle(), "", true), (TSize{0, 0}));
}

TEST_F(ParagraphTest, DisplayScaleTruncatesThePointSize)
{
    settings.DisplayScale = 1.5; // 12 * 1.5 = 18 points = 24 pixels at 96 per inch
    // Here a line is the character height plus 3: 24 + 3 = 27. With false, the display scale is
    // ignored.
    EXPECT_EQ(MeasureExtent(ctx, measure, &ParagraphStyle(), G("一"), true), (TSize{24, 27}));
    EXPECT_EQ(MeasureExtent(ctx, measure, &ParagraphStyle(), G("一"), false), (TSize{16, 19}));
    settings.DisplayScale = 1.1; // trunc(13.2) = 13 points = 17 pixels
    EXPECT_EQ(MeasureExtent(ctx, measure, &ParagraphStyle(), G("一"), true).cy, 20);
}

TEST_F(ParagraphTest, MeasureParagraphCountsLinesAndSpacing)
{
    // K = trunc(80 / 8) = 10 units: five characters a line.
    EXPECT_EQ(MeasureParagraph(ctx, 0, fifteenChars, 80, 0, ParagraphStyle()), (TSize{80, 3 * kLineHeight}));
    // Four spaces of indent push the text into a fourth line; spacing 12 adds 6 above and below.
    EXPECT_EQ(MeasureParagraph(ctx, 4, fifteenChars, 80, 12, ParagraphStyle()), (TSize{80, 4 * kLineHeight + 12}));
    // Empty text still reports the full width, with a height of 0.
    EXPECT_EQ(MeasureParagraph(ctx, 0, "", 80, 0, ParagraphStyle()), (TSize{80, 0}));
}

TEST_F(ParagraphTest, LongCentredTitleSplitsIntoTwoEqualLines)
{
    // 30 characters; 24 fit (K = 48): balanced to 31 units, so 15 characters a line.
    const std::string title = Repeat("题", 30);
    TPoint point{0, 0};
    DrawParagraphCentred(ctx, point, canvas, title, 0, nullptr, ParagraphStyle(), 384);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, Repeat("题", 15));
    EXPECT_EQ(texts[1].text, Repeat("题", 15));
    // Each 15-character line is 240 pixels wide, centred in 384 at 72. The point's x stays 0 while
    // y grows by two lines.
    EXPECT_EQ(texts[0].rect.left, (384 - 240) / 2);
    EXPECT_EQ(texts[1].rect.top, kLineHeight);
    EXPECT_EQ(point, (TPoint{0, 2 * kLineHeight}));
}

TEST_F(ParagraphTest, RightAlignedLineEndsAtTheRightEdge)
{
    TPoint point{10, 0};
    DrawParagraphRight(ctx, point, canvas, G("一二三"), 0, nullptr, ParagraphStyle(), 400);
    ASSERT_EQ(canvas.TextCalls().size(), 1u);
    // The line's 48 pixels end at point.x plus the width, and point.x itself is left unchanged.
    EXPECT_EQ(canvas.TextCalls()[0].rect.left, 10 + 400 - 48);
    EXPECT_EQ(point.x, 10);
}

TEST_F(ParagraphTest, FractionLineIsTwiceAsHigh)
{
    TPoint plain{0, 0};
    DrawParagraphLeft(ctx, plain, 0, canvas, 0, nullptr, ParagraphStyle(), 400, "a+b");
    TPoint withFraction{0, 0};
    DrawParagraphLeft(ctx, withFraction, 0, canvas, 0, nullptr, ParagraphStyle(), 400, "a+\x14\x13" "1;2\x13");
    EXPECT_EQ(plain.y, kLineHeight);
    // The fraction makes its line twice 19 pixels high, and measuring agrees.
    EXPECT_EQ(withFraction.y, 2 * kLineHeight);
    EXPECT_EQ(MeasureParagraph(ctx, 0, "a+\x14\x13" "1;2\x13", 400, 0, ParagraphStyle()).cy, 2 * kLineHeight);
}

TEST_F(ParagraphTest, MatchOverTwoLinesIsBoxedOnBoth)
{
    // K = 10: five characters a line; the match covers 四五 | 六七.
    const TPointList hits{{7, 8}};
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, &hits, ParagraphStyle(), 80, tenChars);
    // A hit is a 1-based start byte and a length. Bytes 7 to 14 are 四五六七, which the line break
    // splits into two boxes.
    const auto boxed = BoxedTexts(kMatchBoxColor);
    ASSERT_EQ(boxed.size(), 2u);
    EXPECT_EQ(boxed[0], std::make_pair(0, G("四五")));
    EXPECT_EQ(boxed[1], std::make_pair(kLineHeight, G("六七")));
    // The match text takes the background colour; the rest keeps the style's colour.
    for (const TDrawCall &call : canvas.TextCalls())
        EXPECT_EQ(call.font.color, call.brush.style == bsSolid && call.brush.color == kMatchBoxColor ? clWhite : clBlack);
    // TextAtY joins all the text drawn at one top, so the boxed and plain pieces of the first line
    // read as one string.
    EXPECT_EQ(canvas.TextAtY(0), G("一二三四五"));
}

TEST_F(ParagraphTest, MatchInsideACharacterTakesTheWholeCharacter)
{
    const TPointList hits{{4, 2}}; // second byte of 二 and first of 三
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, &hits, ParagraphStyle(), 400, tenChars);
    const auto boxed = BoxedTexts(kMatchBoxColor);
    ASSERT_EQ(boxed.size(), 1u);
    // Both partly covered characters are boxed whole, in a single call.
    EXPECT_EQ(boxed[0].second, G("二三"));
}

TEST_F(ParagraphTest, ParagraphIndentShiftsTheMatches)
{
    const TPointList hits{{3, 2}};
    TPoint point{0, 0};
    // The hit at bytes 3 to 4 is 二 in the text. Shifted by the four indent bytes, it still lands
    // on 二, which is drawn at 4 × 8 + 16 = 48.
    DrawParagraphLeft(ctx, point, 4, canvas, 0, &hits, ParagraphStyle(), 400, tenChars);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "    " + G("一"));
    EXPECT_EQ(texts[1].text, G("二"));
    EXPECT_EQ(texts[1].rect.left, 4 * 8 + 16);
}

TEST_F(ParagraphTest, NoMatchBoxesWhilePrinting)
{
    std::vector<int> needed;
    state.PrintLineHook = [&](TCanvas &, TPoint &, int height, int, int) { needed.push_back(height); };
    const TPointList hits{{7, 8}};
    TPoint point{0, 0};
    // With a print hook, the hit draws no box, and the lines are cut as before. The hook receives
    // each line's character height of 16, not the line height of 19.
    DrawParagraphLeft(ctx, point, 0, canvas, 0, &hits, ParagraphStyle(), 80, tenChars);
    EXPECT_TRUE(BoxedTexts(kMatchBoxColor).empty());
    EXPECT_EQ(canvas.TextAtY(kLineHeight), G("六七八九十"));
    EXPECT_EQ(needed, (std::vector<int>{kCharHeight, kCharHeight}));
}

TEST_F(ParagraphTest, PrintHookMayMoveTheLine)
{
    state.PrintLineHook = [&](TCanvas &, TPoint &position, int, int, int) {
        if (position.y >= kLineHeight)
            position.y = 1000; // a new page
    };
    TPoint point{0, 0};
    // The hook moved the second line to 1000, and the point continues from there.
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, tenChars);
    EXPECT_EQ(canvas.TextAtY(1000), G("六七八九十"));
    EXPECT_EQ(point.y, 1000 + kLineHeight);
}

TEST_F(ParagraphTest, SelectionOverThreeLinesFillsTheCopyBuffer)
{
    // The band runs from (16, 5) to (40, 43). The first line starts at 16 / 8 = 2 units, just
    // after 甲, and the middle line is taken whole. The last line stops at 5 units; 寅 spans 4 to 6,
    // so it is left out. Each copied line ends in CR LF.
    state.SelectionBand = {{16, 5}, {40, 2 * kLineHeight + 5}};
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, fifteenChars);
    EXPECT_EQ(state.CopyBuffer, G("乙丙丁戊") + "\r\n" + G("己庚辛壬癸") + "\r\n" + G("子丑") + "\r\n");
    const auto inverted = BoxedTexts(kSelectionBoxColor);
    ASSERT_EQ(inverted.size(), 3u);
    EXPECT_EQ(inverted[0], std::make_pair(0, G("乙丙丁戊")));
    EXPECT_EQ(inverted[2], std::make_pair(2 * kLineHeight, G("子丑")));
}

TEST_F(ParagraphTest, NoSelectionWhilePrinting)
{
    state.SelectionBand = {{0, 5}, {400, 2 * kLineHeight + 5}};
    // Any hook, even one that does nothing, turns the selection off.
    state.PrintLineHook = [](TCanvas &, TPoint &, int, int, int) {};
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, fifteenChars);
    EXPECT_TRUE(state.CopyBuffer.empty());
    EXPECT_TRUE(BoxedTexts(kSelectionBoxColor).empty());
}

TEST_F(ParagraphTest, SelectionDraggedUpwardsIsNormalised)
{
    // The start and end are swapped before use, so the band covers whole lines from x 0 to 400.
    state.SelectionBand = {{400, 2 * kLineHeight + 5}, {0, 5}};
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, fifteenChars);
    EXPECT_EQ(state.CopyBuffer, G("甲乙丙丁戊") + "\r\n" + G("己庚辛壬癸") + "\r\n" + G("子丑寅卯辰") + "\r\n");
}

TEST_F(ParagraphTest, SelectionWithinOneLineUsesBothXValues)
{
    state.SelectionBand = {{40, 5}, {8, 10}};
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, fifteenChars);
    // From trunc(8 / 8) = 1 unit (inside 甲: snapped back to it) to rnd(40 / 8) = 5 (inside 丙).
    EXPECT_EQ(state.CopyBuffer, G("甲乙") + "\r\n");
}

TEST_F(ParagraphTest, ParagraphLinesAreTheDrawnLines)
{
    // The four indent spaces are four units, so 甲乙丙 fill the rest of the first line's ten; the
    // following lines take 5, 5 and 2 characters.
    const auto lines = ParagraphLines(ctx, measure, TParagraphAlign::left, 4, fifteenChars, ParagraphStyle(), 80);
    EXPECT_EQ(lines, (std::vector<std::string>{"    " + G("甲乙丙"), G("丁戊己庚辛"), G("壬癸子丑寅"), G("卯辰")}));
    // Centred lines are balanced the same way as when drawing.
    const auto centred = ParagraphLines(ctx, measure, TParagraphAlign::centred, 0, Repeat("题", 30), ParagraphStyle(), 384);
    EXPECT_EQ(centred, (std::vector<std::string>{Repeat("题", 15), Repeat("题", 15)}));
}

TEST_F(ParagraphTest, LeftScriptIsDrawnBeforeItsRun)
{
    // A 12-point font at 96 pixels per inch has height -16.
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    DrawRun(ctx, canvas, 0, 0, "C\x18\x13" "14\x13", clBlack);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "14");
    EXPECT_EQ(texts[0].font.height, -10); // rnd(0.6 x -16)
    EXPECT_EQ(texts[1].text, "C");
    // The left script's two 5-pixel digits push C to x 10. The pen ends after C at 18, and the
    // font returns to full size.
    EXPECT_EQ(texts[1].rect.left, 10);
    EXPECT_EQ(canvas.PenPos(), (TPoint{18, 0}));
    EXPECT_EQ(canvas.Font().height, -16);
}

TEST_F(ParagraphTest, RightSubscriptIsLowered)
{
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    DrawRun(ctx, canvas, 0, 0, "H\x1D\x13" "2\x13" "O", clBlack);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_EQ(texts[1].rect.left, 8);
    EXPECT_EQ(texts[1].rect.top, 10); // rnd(0.6 x 16)
    // O follows the 5-pixel subscript at 8 + 5 = 13.
    EXPECT_EQ(texts[2].rect.left, 13);
}

TEST_F(ParagraphTest, FractionGeometry)
{
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    // The run's y is 50.
    DrawRun(ctx, canvas, 0, 50, "\x14\x13" "1;22\x13", clBlack);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    // Width 16 (the denominator); offsets rnd((16 + 3) / 2) = 10; the rule at y + 8.
    EXPECT_EQ(texts[0].rect.left, 3 + 4);
    EXPECT_EQ(texts[0].rect.top, 40);
    EXPECT_EQ(texts[1].rect.left, 3);
    EXPECT_EQ(texts[1].rect.top, 60);
    std::vector<TRect> lines;
    for (const TDrawCall &call : canvas.Calls())
        if (call.kind == TDrawCall::dcLine)
            lines.push_back(call.rect);
    EXPECT_EQ(lines, (std::vector<TRect>{{3, 58, 19, 58}}));
    // The pen moves past the 16-pixel width plus 3 pixels on each side.
    EXPECT_EQ(canvas.PenPos().x, 16 + 6);
}

TEST_F(ParagraphTest, MinusMarkIsALineOverTheCharacter)
{
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    // Each mark group gives one line call spanning the 8 pixels of the character before it: b at 8
    // to 16 and c at 16 to 24.
    DrawRun(ctx, canvas, 0, 20, "ab\x1A\x13-\x13" "c\x1B\x13" + G("－") + "\x13", clBlack);
    std::vector<TRect> lines;
    for (const TDrawCall &call : canvas.Calls())
        if (call.kind == TDrawCall::dcLine)
            lines.push_back(call.rect);
    EXPECT_EQ(lines, (std::vector<TRect>{{8, 18, 16, 18}, {16, 36, 24, 36}}));
}

TEST_F(ParagraphTest, CustomGlyphsAreScaledMasks)
{
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    DrawRun(ctx, canvas, 0, 0, "\x11" "0\x11\x11" "2\x11\x11" "7\x11" "a", clBlack);
    std::vector<TDrawCall> masks;
    for (const TDrawCall &call : canvas.Calls())
        if (call.kind == TDrawCall::dcMask)
            masks.push_back(call);
    ASSERT_EQ(masks.size(), 2u);
    // Glyph 0 draws at half width, 8 by 16, and glyph 2 at full width, 16 by 16, both from the
    // same 8 by 16 mask cells.
    EXPECT_EQ(masks[0].rect, (TRect{0, 0, 8, 16}));
    EXPECT_EQ(masks[0].maskCells, 8 * 16);
    EXPECT_EQ(masks[1].rect, (TRect{8, 0, 24, 16}));
    EXPECT_EQ(masks[1].maskCells, 8 * 16);
    // Glyph 7 is in neither table: nothing drawn, but its width is kept.
    ASSERT_EQ(canvas.TextCalls().size(), 1u);
    // The a lands at 8 + 16 + 16 = 40, after the half glyph, the full glyph and the undrawn one.
    EXPECT_EQ(canvas.TextCalls()[0].rect.left, 40);
}

TEST_F(ParagraphTest, BoldAndUnderlineToggles)
{
    canvas.SetFont(CanvasFont(ParagraphStyle().Font, 12, 96));
    DrawRun(ctx, canvas, 0, 0, "a\x12" "b\x1E" "c\x12" "d", clBlack);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_FALSE(texts[0].font.bold);
    EXPECT_TRUE(texts[1].font.bold);
    EXPECT_TRUE(texts[2].font.bold && texts[2].font.underline);
    // Each toggle flips only its own attribute, so bold ends at the second bold toggle while
    // underline stays on.
    EXPECT_TRUE(!texts[3].font.bold && texts[3].font.underline);
}

TEST_F(ParagraphTest, LinesOutsideTheCanvasAreWalkedNotDrawn)
{
    // Bold from the start: four characters a line (4 x 2.09 units; the fifth would pass 10).
    canvas.SetClipBounds({0, 0, 400, 30});
    // 甲乙丙丁 at -19 is only walked, 戊己庚辛 is drawn at 0 and 壬癸子丑 at 19. 寅卯辰 at 38 lies below the clip
    // of 30 and is not drawn, yet the point still passes all four lines.
    TPoint point{0, -kLineHeight};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 80, "\x12" + fifteenChars);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, G("戊己庚辛"));
    EXPECT_EQ(texts[0].rect.top, 0);
    EXPECT_TRUE(texts[0].font.bold); // the toggle in the line above the canvas still counts
    EXPECT_EQ(texts[1].rect.top, kLineHeight);
    EXPECT_EQ(point.y, -kLineHeight + 4 * kLineHeight);
    EXPECT_EQ(canvas.PenPos().x, 3 * 16);
}

TEST_F(ParagraphTest, RandomTextNeverCrashes)
{
    // The fixed seed makes all 1500 rounds repeat exactly.
    std::mt19937 random(1987);
    const std::string alphabet = std::string("\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\n;-0123ab ") +
                                 G("，。《……一") + "\xA3\xA1\x81";
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const int W = static_cast<int>(random() % 300);
        state.SelectionBand = {{0, 0}, {static_cast<int>(random() % 300), static_cast<int>(random() % 200)}};
        // Hit starts may be negative or past the end of the text, and widths may be zero.
        const TPointList hits{{static_cast<int>(random() % 50) - 5, static_cast<int>(random() % 30)}};
        TPoint point{0, 0};
        DrawParagraphLeft(ctx, point, static_cast<int>(random() % 6), canvas, 4, &hits, ParagraphStyle(), W, text);
        DrawParagraphCentred(ctx, point, canvas, text, 0, &hits, ParagraphStyle(), W);
        DrawParagraphRight(ctx, point, canvas, text, 0, nullptr, ParagraphStyle(), W);
        const TSize size = MeasureParagraph(ctx, 2, text, W, 0, ParagraphStyle());
        // Only a non-negative height is checked; otherwise a round passes if nothing crashes or
        // hangs.
        EXPECT_GE(size.cy, 0);
        canvas.ClearCalls();
    }
}

TEST_F(ParagraphTest, DrawingHostileTextTerminates)
{
    std::string text;
    // The bytes cycle from 17 to 30, every one of them an in-line code; at width 40 the capacity
    // is 5 units.
    for (int i = 0; i < 2000; ++i)
        text += static_cast<char>(17 + i % 14);
    TPoint point{0, 0};
    DrawParagraphLeft(ctx, point, 0, canvas, 0, nullptr, ParagraphStyle(), 40, text);
    // The point must move down by some height.
    EXPECT_GT(point.y, 0);
}

} // namespace
} // namespace yx::test
