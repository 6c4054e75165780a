/*
 * Lays out an article's items top to bottom. MeasureArticle asks MeasureItem for each item's size,
 * stores it in the item and adds up the heights. DrawArticle later walks the same list, uses those
 * stored heights to skip items above the canvas, and hands the rest to DrawItem. Both dispatch on
 * item kind to the paragraph, table and picture routines and take text styles from ItemStyle.
 * MeasureArticle must run first so that item.size is current; DrawArticle empties the shared
 * hotspot lists before drawing.
 */
#include "render/article.h"

#include "render/paragraph.h"
#include "render/picture_item.h"
#include "render/ruled_table.h"
#include "render/unruled_table.h"

#include <algorithm>

namespace yx {

namespace {

// Highlights are indexed by line. Lines beyond the highlight list get null.
const TPointList *LineHighlights(const TSection &item, std::size_t line)
{
    return line < item.highlights.size() ? &item.highlights[line] : nullptr;
}

// In DrawItem, heading alignment 0 centres and 1 right-aligns. From 2 up the value is a left
// indent offset by 2, so 5 gives indent 3.
int HeadingIndent(AlignmentByte a) { return a >= 2 ? a - 2 : 0; }

TSize MeasureItem(const TLayoutContext &ctx, TSection &item, int W)
{
    const StyleRecord &style = ItemStyle(ctx.settings, item.kind, item.styleSet);
    const int spacing = ctx.LineSpacing();
    TSize size;
    switch (item.kind) {
    case ikLeftLines:
    case ikCentredLines:
    case ikRightLines:
    case ikSubLeadTitle:
    case ikSubSubtitle:
    case ikHeading1:
    case ikHeading2:
    case ikHeading3: {
        const TLineList *lines = item.Lines();
        if (lines == nullptr)
            break;
        // This relies on the heading kinds following ikSubLeadTitle in the enum. Heading lines
        // pass 4 * spacing where plain lines pass 0, as DrawItem does.
        const bool heading = item.kind >= ikSubLeadTitle;
        for (const std::string &line : *lines) {
            const TSize one = heading ? MeasureParagraph(ctx, HeadingIndent(style.Alignment), line, W, 4 * spacing, style)
                                      : MeasureParagraph(ctx, 0, line, W, 0, style);
            // A block is as wide as its widest line and as tall as all its lines stacked.
            size.cx = std::max(size.cx, one.cx);
            size.cy += one.cy;
        }
        break;
    }
    case ikParagraph:
        if (const std::string *text = item.Text())
            size = MeasureParagraph(ctx, style.Alignment, *text, W, 0, style);
        break;
    case ikRuledTable:
        if (const ByteArray *block = item.TableBytes())
            size = MeasureRuledTable(ctx, *block, W);
        break;
    case ikUnruledTable:
        if (auto *table = std::get_if<TWXBSection>(&item.data))
            size = MeasureUnruledTable(ctx, *table);
        break;
    default:
        if (IsPictureKind(item.kind)) {
            if (const TBitmap *picture = item.Picture())
                size = MeasurePicture(ctx, *picture, W);
        }
        break; // hidden blocks and unknown kinds take no room
    }
    return size;
}

void DrawItem(const TLayoutContext &ctx, const TSection &item, int index, TCanvas &canvas, TPoint &point, int W)
{
    const StyleRecord &style = ItemStyle(ctx.settings, item.kind, item.styleSet);
    const int spacing = ctx.LineSpacing();
    const TLineList *lines = item.Lines();
    switch (item.kind) {
    case ikLeftLines:
    case ikCentredLines:
    case ikRightLines:
        if (lines == nullptr)
            break;
        // Each line is drawn as its own paragraph with highlight entry i.
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const std::string &line = (*lines)[i];
            if (item.kind == ikLeftLines)
                DrawParagraphLeft(ctx, point, 0, canvas, 0, LineHighlights(item, i), style, W, line);
            else if (item.kind == ikCentredLines)
                DrawParagraphCentred(ctx, point, canvas, line, 0, LineHighlights(item, i), style, W);
            else
                DrawParagraphRight(ctx, point, canvas, line, 0, LineHighlights(item, i), style, W);
        }
        break;
    case ikSubLeadTitle:
    case ikSubSubtitle:
    case ikHeading1:
    case ikHeading2:
    case ikHeading3:
        if (lines == nullptr)
            break;
        // Headings get 2 * spacing above and again below their lines.
        point.y += 2 * spacing;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const std::string &line = (*lines)[i];
            if (style.Alignment == 0)
                DrawParagraphCentred(ctx, point, canvas, line, 0, LineHighlights(item, i), style, W);
            else if (style.Alignment == 1)
                DrawParagraphRight(ctx, point, canvas, line, 4 * spacing, LineHighlights(item, i), style, W);
            else
                DrawParagraphLeft(ctx, point, style.Alignment - 2, canvas, 4 * spacing, LineHighlights(item, i),
                                  style, W, line);
        }
        point.y += 2 * spacing;
        break;
    case ikParagraph:
        // A paragraph's alignment value goes to the left-drawing routine as its indent argument,
        // and the paragraph uses only the first highlight list.
        if (const std::string *text = item.Text())
            DrawParagraphLeft(ctx, point, style.Alignment, canvas, 0, LineHighlights(item, 0), style, W, *text);
        break;
    case ikRuledTable:
        if (const ByteArray *block = item.TableBytes())
            DrawRuledTable(ctx, point, canvas, index, *block, W);
        break;
    case ikUnruledTable:
        if (const TWXBSection *table = item.Table())
            DrawUnruledTable(ctx, point, canvas, *table);
        break;
    default:
        if (IsPictureKind(item.kind)) {
            if (const TBitmap *picture = item.Picture())
                DrawPicture(ctx, W, point, canvas, index, *picture);
        }
        break;
    }
}

} // namespace

const StyleRecord &ItemStyle(const SettingsBlock &settings, int kind, int styleSet)
{
    // Only the subtitle and heading kinds have their own record; line blocks, paragraphs and every
    // other kind read the paragraph record.
    const int styleKind = (kind >= ikSubLeadTitle && kind <= ikHeading3) ? kind : static_cast<int>(ikParagraph);
    if (const StyleRecord *style = settings.BodyStyle(styleKind, styleSet))
        return *style;
    // When the item's set has no record, the body set's is used. This dereference requires the
    // body set to hold both records used here.
    return *settings.BodyStyle(styleKind, ssBody);
}

void MeasureArticle(const TLayoutContext &ctx, TSectionList &items, int W, TSize &size)
{
    // Heights are summed in 64 bits, then the 20-pixel margin is added and the result clamped to
    // INT32_MAX, so many tall items cannot overflow. Example: items 100, 50 and 30 high give cy
    // 200.
    size = {};
    std::int64_t height = 0;
    for (TSection &item : items) {
        const TSize one = MeasureItem(ctx, item, W);
        // DrawArticle reads this stored height to skip items above the canvas.
        item.size = {one.cx, one.cy};
        size.cx = std::max(size.cx, one.cx);
        height += one.cy;
    }
    size.cy = static_cast<int>(std::min<std::int64_t>(height + 20, INT32_MAX));
}

void DrawArticle(const TLayoutContext &ctx, const TSectionList &items, TCanvas &canvas, TPoint &point,
                 TBrushStyle brushStyle, int heightLimit, int W)
{
    // The hotspot lists are rebuilt on every draw, so positions from an earlier draw do not
    // remain.
    ctx.state.PictureHotspots.clear();
    ctx.state.TableHotspots.clear();
    canvas.SetBrushStyle(brushStyle);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TSection &item = items[i];
        // With a limit of 0 everything is drawn. Otherwise drawing stops before the first item
        // that starts at or below the limit.
        if (heightLimit != 0 && point.y >= heightLimit)
            break;
        // An item is skipped only when it ends above y 0; one straddling the top edge is drawn
        // whole. Example: at point.y -120 an item 100 high is skipped, leaving point.y at -20, and
        // the next item, 40 high, is drawn.
        if (point.y < 0 && point.y + item.size.y < 0) {
            point.y += item.size.y;
            continue;
        }
        DrawItem(ctx, item, static_cast<int>(i), canvas, point, W);
    }
}

} // namespace yx
