/*
 * Tests MeasureArticle and DrawArticle on a list of TSection items. The fixture builds four items:
 * a heading line, a one-entry paragraph, a 100 by 50 picture and hidden lines. Measuring must come
 * first, because drawing walks the items by the size measuring stored in each one. Drawing
 * advances a TPoint, clears table hotspots, records a picture hotspot for each drawn picture and
 * stops at a height limit. RenderFixture supplies ctx, settings, state and a recording canvas; the
 * numbers assume 16-pixel characters and 19-pixel lines.
 */
#include "render/article.h"

#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace yx::test {
namespace {

class ArticleTest : public RenderFixture
{
protected:
    ArticleTest()
    {
        items.push_back(Lines(ikHeading1, {G("标题")}));
        TSection paragraph;
        paragraph.kind = ikParagraph;
        paragraph.styleSet = ssBody;
        paragraph.data = G("正文");
        // One empty highlight list, for the paragraph's single text.
        paragraph.highlights = {{}};
        items.push_back(paragraph);
        TSection picture;
        picture.kind = ikPicture;
        picture.styleSet = ssBody;
        auto bitmap = std::make_shared<TBitmap>();
        bitmap->width = 100;
        bitmap->height = 50;
        bitmap->pixels.assign(5000, 0xFF000000);
        picture.data = bitmap;
        items.push_back(picture);
        items.push_back(Lines(ikHiddenLines, {G("不显示")}));
    }

    // Gives the item one empty highlight list per line; the count is taken before the lines are
    // moved into data.
    static TSection Lines(std::uint8_t kind, TLineList lines, std::uint8_t styleSet = ssBody)
    {
        TSection item;
        item.kind = kind;
        item.styleSet = styleSet;
        item.highlights.resize(lines.size());
        item.data = std::move(lines);
        return item;
    }

    TSectionList items;
};

TEST_F(ArticleTest, MeasureWritesEveryItemsSize)
{
    TSize size;
    MeasureArticle(ctx, items, 400, size);
    EXPECT_EQ(items[0].size.y, 6 + kLineHeight + 6); // 4 x line spacing around each heading line
    EXPECT_EQ(items[1].size.y, kLineHeight);
    // The 100 by 50 bitmap measures 6 wider and 6 taller.
    EXPECT_EQ(items[2].size.x, 106);
    EXPECT_EQ(items[2].size.y, 56);
    EXPECT_EQ(items[3].size.y, 0);
    EXPECT_EQ(size, (TSize{400, 31 + 19 + 56 + 20}));
}

TEST_F(ArticleTest, DrawPlacesItemsOneUnderAnother)
{
    TSize size;
    MeasureArticle(ctx, items, 400, size);
    state.TableHotspots.push_back({{0, 0, 1, 1}, 99});
    TPoint point{0, 0};
    // With 0 in the limit argument, every item is drawn here.
    DrawArticle(ctx, items, canvas, point, bsClear, 0, 400);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 2u);
    // The two-character heading is 32 pixels wide, centred in 400 and starting 6 down.
    EXPECT_EQ(texts[0].rect, (TRect{(400 - 32) / 2, 6, (400 - 32) / 2 + 32, 6 + 16}));
    EXPECT_EQ(texts[1].text, "    " + G("正文"));
    EXPECT_EQ(texts[1].rect.top, 31);
    EXPECT_EQ(texts[1].brush.style, bsClear);
    // The hotspot planted before drawing is gone, so drawing starts a fresh table hotspot list.
    EXPECT_TRUE(state.TableHotspots.empty());
    ASSERT_EQ(state.PictureHotspots.size(), 1u);
    EXPECT_EQ(state.PictureHotspots[0].item, 2);
    // The point ends below the picture; drawing does not add the trailing 20 that measuring gave.
    EXPECT_EQ(point.y, 31 + 19 + 56);
}

TEST_F(ArticleTest, ItemsAboveTheCanvasAreSkippedByTheirMeasuredHeight)
{
    TSize size;
    MeasureArticle(ctx, items, 400, size);
    // Starting 40 above the canvas, the 31-high heading lies wholly outside and only advances the
    // point, so the paragraph's text starts at 31 - 40 = -9.
    TPoint point{0, -40};
    DrawArticle(ctx, items, canvas, point, bsClear, 0, 400);
    const auto texts = canvas.TextCalls();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.top, -40 + 31);
}

TEST_F(ArticleTest, DrawingStopsAtTheHeightLimit)
{
    TSize size;
    MeasureArticle(ctx, items, 400, size);
    TPoint point{0, 0};
    // With a limit of 31, drawing ends after the heading, so neither the paragraph nor the picture
    // is drawn.
    DrawArticle(ctx, items, canvas, point, bsClear, 31, 400);
    EXPECT_EQ(canvas.TextCalls().size(), 1u);
    EXPECT_TRUE(state.PictureHotspots.empty());
    EXPECT_EQ(point.y, 31);
}

TEST_F(ArticleTest, StyleSetSelectsTheColumnOfStyles)
{
    settings.BodyStyle(ikParagraph, ssPreface)->Font.Color = 0x123456;
    items[1].styleSet = ssPreface;
    TSize size;
    MeasureArticle(ctx, items, 400, size);
    TPoint point{0, 0};
    DrawArticle(ctx, items, canvas, point, bsClear, 0, 400);
    EXPECT_EQ(canvas.TextCalls()[1].font.color, 0x123456u);
    // Centred lines with an out-of-range style set of 200 resolve to the very same body paragraph
    // style object.
    EXPECT_EQ(&ItemStyle(settings, ikCentredLines, 200), settings.BodyStyle(ikParagraph, ssBody));
}

TEST_F(ArticleTest, RightAlignedHeadingsGetLineSpacing)
{
    settings.BodyStyle(ikHeading2, ssBody)->Alignment = 1;
    TSectionList list{Lines(ikHeading2, {G("右"), G("右")})};
    TSize size;
    MeasureArticle(ctx, list, 400, size);
    TPoint point{0, 0};
    DrawArticle(ctx, list, canvas, point, bsClear, 0, 400);
    // 6 above the block, then each line with 12 of spacing, then 6 below.
    EXPECT_EQ(canvas.TextCalls()[1].rect.top, 6 + 6 + 19 + 12);
    // The first line's top is 6 + 6 = 12 and the second's is 12 + 19 + 12 = 43. The item's own
    // height leaves out the outer 6 above and 6 below.
    EXPECT_EQ(point.y, 6 + 2 * (12 + 19) + 6);
    EXPECT_EQ(list[0].size.y, 2 * (12 + 19));
}

TEST_F(ArticleTest, ItemsWithMismatchedDataAreEmpty)
{
    TSection odd;
    odd.kind = ikParagraph;
    odd.data = TLineList{G("行")};
    TSection table;
    table.kind = ikRuledTable;
    table.data = std::string("not bytes");
    TSectionList list{odd, table};
    TSize size;
    MeasureArticle(ctx, list, 300, size);
    // A paragraph holding a line list and a ruled table holding a string both measure as nothing,
    // leaving only the 20, and drawing makes no canvas call at all.
    EXPECT_EQ(size, (TSize{0, 20}));
    TPoint point{0, 0};
    DrawArticle(ctx, list, canvas, point, bsClear, 0, 300);
    EXPECT_TRUE(canvas.Calls().empty());
}

} // namespace
} // namespace yx::test
