/*
 * Tests the article header block. MeasureHeader gives its size, DrawHeader draws it and advances a
 * TPoint, and HeaderLines lists the strings that would be drawn. With DetailedHeader set, each
 * shown field is a label followed by its value, and a long value wraps under its own left edge;
 * with it clear, a short summary is drawn instead. Label styles decide which fields are shown,
 * value styles decide how a label and value pair is aligned, and a drawn block ends with 4 × 3 =
 * 12 pixels of spacing. The numbers assume 16-pixel characters and 19-pixel lines, so a
 * four-character label is 64 pixels wide.
 */
#include "render/header_block.h"

#include "render_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yx::test {
namespace {

class HeaderTest : public RenderFixture
{
protected:
    HeaderTest()
    {
        settings.DetailedHeader = 1;
        header.items[hiTitle] = G("短标题");
    }

    // The label style's Alignment is used as the show switch: 0 hides a field and 1 shows it.
    // Styles are indexed by field number minus one.
    void ShowOnly(std::initializer_list<int> fields)
    {
        for (auto &style : settings.HeaderLabelStyles)
            style.Alignment = 0;
        for (const int i : fields)
            settings.HeaderLabelStyles[static_cast<std::size_t>(i - 1)].Alignment = 1;
    }

    std::vector<TDrawCall> Texts() { return canvas.TextCalls(); }

    TArticleHeader header;
    static constexpr int kLabelWidth = 64; // four Chinese characters
};

TEST_F(HeaderTest, NoShownFieldTakesNoSpace)
{
    ShowOnly({});
    EXPECT_EQ(MeasureHeader(ctx, header, 400), (TSize{0, 0}));
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    EXPECT_TRUE(canvas.Calls().empty());
    // With nothing shown, the point stays where it was and no spacing is added.
    EXPECT_EQ(point, (TPoint{0, 0}));
}

TEST_F(HeaderTest, EmptyValuesAreSkipped)
{
    ShowOnly({1, 2, 3});
    // These fields are shown, but the header holds no values for them, so they add no height.
    EXPECT_EQ(MeasureHeader(ctx, header, 400).cy, 0);
}

TEST_F(HeaderTest, ValueFollowsItsLabelOnTheSameLine)
{
    ShowOnly({hiTitle});
    TPoint point{10, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, G("标　题："));
    EXPECT_EQ(texts[0].rect.left, 10);
    EXPECT_EQ(texts[1].text, G("短标题"));
    // The value starts right after the 64-pixel label; its three characters make 48 pixels.
    EXPECT_EQ(texts[1].rect, (TRect{10 + kLabelWidth, 0, 10 + kLabelWidth + 48, 16}));
    EXPECT_EQ(point.y, kLineHeight + 4 * 3);
    EXPECT_EQ(MeasureHeader(ctx, header, 400), (TSize{400, kLineHeight + 4 * 3}));
}

TEST_F(HeaderTest, LeadInBandIsPartOfTheMeasuredHeight)
{
    ShowOnly({hiTitle});
    // The lead-in band of 25 is added to the measured height above the fields.
    state.AutoScrollLeadIn = 25;
    EXPECT_EQ(MeasureHeader(ctx, header, 400).cy, 25 + kLineHeight + 12);
}

TEST_F(HeaderTest, LongTitleWrapsUnderItselfNotUnderTheLabel)
{
    ShowOnly({hiTitle});
    header.items[hiTitle] = Repeat("长", 20);
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 200);
    // Width 200 - 64 = 136 for the value: 17 units, eight characters a line.
    const auto texts = Texts();
    // The calls are one label plus three value lines of eight, eight and four characters.
    ASSERT_EQ(texts.size(), 4u);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].rect.left, kLabelWidth);
        EXPECT_EQ(texts[i].rect.top, static_cast<int>(i - 1) * kLineHeight);
    }
    EXPECT_EQ(texts[3].text, Repeat("长", 4));
    EXPECT_EQ(point.y, 3 * kLineHeight + 12);
    EXPECT_EQ(MeasureHeader(ctx, header, 200).cy, point.y);
    // HeaderLines gives the label and then each wrapped value line, matching what was drawn.
    EXPECT_EQ(HeaderLines(ctx, header, 200),
              (std::vector<std::string>{G("标　题："), Repeat("长", 8), Repeat("长", 8), Repeat("长", 4)}));
}

TEST_F(HeaderTest, WideLabelPutsTheValueOnTheNextLine)
{
    ShowOnly({hiTitle});
    settings.HeaderValueStyles[hiTitle - 1].Alignment = 22; // 20 spaces before the label
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 230);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Twenty 8-pixel spaces plus the 64-pixel label take 224 of the 230 pixels. That leaves 6
    // pixels for a 48-pixel value, so the value moves to the next line at the left edge.
    EXPECT_EQ(texts[0].text, std::string(20, ' ') + G("标　题："));
    EXPECT_EQ(texts[1].rect.left, 0);
    EXPECT_EQ(texts[1].rect.top, kLineHeight);
    EXPECT_EQ(point.y, 2 * kLineHeight + 12);
    EXPECT_EQ(MeasureHeader(ctx, header, 230).cy, point.y);
}

TEST_F(HeaderTest, CentredAndRightAlignedPairs)
{
    ShowOnly({hiTitle});
    settings.HeaderValueStyles[hiTitle - 1].Alignment = 0;
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    // Value Alignment 0 centres the label and value together: (400 - 64 - 48) / 2 = 144.
    EXPECT_EQ(Texts()[0].rect.left, (400 - kLabelWidth - 48) / 2);
    canvas.ClearCalls();
    settings.HeaderValueStyles[hiTitle - 1].Alignment = 1;
    point = {0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    // Alignment 1 puts the pair against the right edge, with the label at 288 and the value at
    // 352.
    EXPECT_EQ(Texts()[0].rect.left, 400 - kLabelWidth - 48);
    EXPECT_EQ(Texts()[1].rect.left, 400 - 48);
}

TEST_F(HeaderTest, SearchMatchInTheTitleIsBoxed)
{
    ShowOnly({hiTitle});
    // The hit starts at byte 3 and runs for two bytes, which in this title is 标 alone, so only
    // that character is drawn on the solid match box.
    header.hits[hiTitle] = {{3, 2}};
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    std::vector<std::string> boxed;
    for (const TDrawCall &call : Texts())
        if (call.brush.style == bsSolid && call.brush.color == 0x0000FF)
            boxed.push_back(call.text);
    EXPECT_EQ(boxed, (std::vector<std::string>{G("标")}));
}

TEST_F(HeaderTest, MultiLineFieldsHangAfterTheLabel)
{
    ShowOnly({hiSubtitles});
    header.subtitles = {G("第一行"), G("第二行")};
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Each subtitle hangs at the label's width, the second one a line lower than the first.
    EXPECT_EQ(texts[1].rect, (TRect{kLabelWidth, 0, kLabelWidth + 48, 16}));
    EXPECT_EQ(texts[2].rect, (TRect{kLabelWidth, kLineHeight, kLabelWidth + 48, kLineHeight + 16}));
}

TEST_F(HeaderTest, FieldsAboveTheCanvasOnlyAdvance)
{
    ShowOnly({hiYear, hiTitle});
    header.items[hiYear] = G("2003年");
    // Starting one line above the canvas, the year line only advances the point, so the title is
    // the first thing drawn, at 0.
    TPoint point{0, -kLineHeight};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, G("标　题："));
    EXPECT_EQ(texts[0].rect.top, 0);
    // The end point is -19 + 19 + 19 + 12: both lines and the block spacing count, whether drawn
    // or not.
    EXPECT_EQ(point.y, kLineHeight + 12);
}

TEST_F(HeaderTest, ShortSummaryBlock)
{
    settings.DetailedHeader = 0;
    header.leadTitles = {G("引题")};
    header.items[hiAuthors] = G("作者");
    // The section value is set, but it is not part of the short summary.
    header.items[hiSection] = G("栏目不显示");
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, G("引题")); // lead title: left, no indent
    EXPECT_EQ(texts[0].rect.left, 0);
    EXPECT_EQ(texts[1].text, G("短标题")); // title: centred
    EXPECT_EQ(texts[1].rect.left, (400 - 48) / 2);
    // The author line comes after the lead title and the title.
    EXPECT_EQ(texts[2].rect.top, 2 * kLineHeight);
    EXPECT_EQ(point.y, 3 * kLineHeight + 12);
    // Measuring adds one more line spacing for the author line.
    EXPECT_EQ(MeasureHeader(ctx, header, 400), (TSize{400, 3 * kLineHeight + 3 + 12}));
}

TEST_F(HeaderTest, EmptySummaryHasNoGap)
{
    settings.DetailedHeader = 0;
    // An empty header in summary mode has neither lines nor the trailing spacing.
    header = {};
    EXPECT_EQ(MeasureHeader(ctx, header, 400), (TSize{0, 0}));
    TPoint point{0, 0};
    DrawHeader(ctx, header, canvas, point, bsClear, 400);
    EXPECT_EQ(point.y, 0);
}

} // namespace
} // namespace yx::test
