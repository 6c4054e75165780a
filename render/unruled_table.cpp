/*
 * Prepare sets the zoomed unruled-table font and measures a string of spaces as wide as the
 * table's column count, which gives pixels per column, the total width and the line height.
 * Measuring sums each line's height scaled by that line's factor; drawing hands each line to
 * DrawLine with the same metrics. Measuring uses the shared measure canvas and restores its brush
 * style afterwards; drawing restores the caller's brush style.
 */
#include "render/unruled_table.h"

#include "render/draw_line.h"
#include "render/layout_math.h"
#include "render/layout_units.h"
#include "render/text_measure.h"

#include <algorithm>
#include <string>

namespace yx {

namespace {

// A width field beyond this is damaged data; the table is measured at this many columns.
constexpr int kMaxColumns = 4096;

struct TUnruledMetrics {
    // Pixels per column.
    double unit = 1.0;
    // The text height plus LineSpacing, before any per-line factor.
    int lineHeight = 0;
    int width = 0;
};

// Sets the unruled-table font (zoomed) and a clear brush, and measures the table's column grid.
TUnruledMetrics Prepare(const TLayoutContext &ctx, TCanvas &canvas, const TWXBSection &table)
{
    const FontRecord &record = ctx.settings.UnruledTableFont;
    const double zoom = ctx.settings.UnruledTableZoom;
    // For example, size 10, display scale 1.0 and zoom 1.2 give trunc(12.0) = 12 points.
    canvas.SetFont(CanvasFont(record, Trunc(record.Size * ctx.DisplayScale() * zoom), canvas.PixelsPerInch()));
    canvas.SetBrushStyle(bsClear);
    // A width of 0 or less is still measured as one column.
    const int columns = std::clamp(table.width, 1, kMaxColumns);
    const std::string spaces(static_cast<std::size_t>(columns), ' ');
    TUnruledMetrics metrics;
    metrics.width = canvas.TextWidth(spaces);
    // With a zero measured width the unit falls back to 1.0 rather than 0.
    metrics.unit = metrics.width > 0 ? static_cast<double>(metrics.width) / columns : 1.0;
    metrics.lineHeight = canvas.TextHeight(spaces) + ctx.LineSpacing();
    return metrics;
}

} // namespace

TSize MeasureUnruledTable(const TLayoutContext &ctx, TWXBSection &table)
{
    const TBrushStyle brushStyle = ctx.measureCanvas.Brush().style;
    const TUnruledMetrics metrics = Prepare(ctx, ctx.measureCanvas, table);
    ctx.measureCanvas.SetBrushStyle(brushStyle);
    // The factors are stored as float and each line is rounded on its own: a line height of 20
    // with factor 1.5 adds 30.
    table.heights.resize(table.lines.size());
    std::int64_t height = 0;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        table.heights[i] = static_cast<float>(LineHeightFactor(table.lines[i]));
        height += Rnd(metrics.lineHeight * static_cast<double>(table.heights[i]));
    }
    // The height is capped at 2^30 to fit the int size.
    return {metrics.width, static_cast<int>(std::min<std::int64_t>(height, 1 << 30))};
}

void DrawUnruledTable(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, const TWXBSection &table)
{
    const TBrushStyle brushStyle = canvas.Brush().style;
    const TUnruledMetrics metrics = Prepare(ctx, canvas, table);
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const std::string &line = table.lines[i];
        // The highlight list may be shorter than the line list; lines without an entry get null.
        const TPointList *hits = i < table.highlights.size() ? &table.highlights[i] : nullptr;
        DrawLine(ctx, canvas, point, line, metrics.unit, metrics.lineHeight, hits, 0, static_cast<int>(line.size()), 1);
    }
    // The item margin follows the table.
    point.y += ctx.ItemMargin();
    canvas.SetBrushStyle(brushStyle);
}

} // namespace yx
