/*
 * Lays out one paragraph string. ParagraphMetrics measures the whole text once on a canvas to get
 * pixels per unit and the line height. Each routine turns the width W into a capacity K in units
 * and cuts lines with CutLine, handing each cut's boldAfter to the next. Left-aligned text gets
 * its indent as leading spaces; centred and right-aligned text has no indent and a balanced K.
 * Every loop stops when a cut does not move forward.
 */
#include "render/paragraph.h"

#include "render/draw_line.h"
#include "render/draw_run.h"
#include "render/layout_math.h"
#include "render/layout_units.h"
#include "render/line_breaker.h"
#include "render/text_measure.h"

#include <algorithm>

namespace yx {

namespace {

// Indents come from a settings byte; anything beyond that is a damaged value.
constexpr int kMaxIndent = 255;

std::string Indented(int indent, std::string_view text)
{
    // The indent is clamped to 0..255, so a negative one adds no spaces.
    std::string full(static_cast<std::size_t>(std::clamp(indent, 0, kMaxIndent)), ' ');
    full.append(text);
    return full;
}

// Capacity in units for drawing: half-up rounding, at least 2.
int DrawCapacity(int W, double unit) { return std::max(Rnd(W / unit), 2); }

// Centred and right-aligned text is cut into lines of nearly equal length.
int BalancedCapacity(const TLayoutContext &ctx, std::string_view text, int K)
{
    const int f = Rnd(TextUnits(text, 1, ctx.HalfGlyphCount()));
    // With 50 units and K = 20 there are 3 lines, and Rnd(16.67) + 1 = 18, so K becomes 18; text
    // that fits one line keeps K.
    if (f > K) {
        const int lines = f / K + (f % K != 0 ? 1 : 0);
        const int balanced = Rnd(static_cast<double>(f) / lines) + 1;
        if (balanced < K)
            K = balanced;
    }
    return K;
}

void DrawAligned(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, std::string_view text, int S,
                 const TPointList *highlights, const StyleRecord &style, int W, TParagraphAlign align)
{
    // S is split half above and half below, so an odd S loses a pixel.
    point.y += S / 2;
    const TParagraphMetrics metrics = ParagraphMetrics(ctx, canvas, style, text);
    const int K = BalancedCapacity(ctx, text, DrawCapacity(W, metrics.unit));
    const int left = point.x;
    const auto length = static_cast<int>(text.size());
    int pos = 1;
    bool bold = false;
    while (pos <= length) {
        // The cut only supplies this line's text for its advance w; DrawLineFrom gets the same
        // pos, K and bold.
        const TLineCut cut = CutLine(text, pos, K, 0, true, ctx.HalfGlyphCount(), bold);
        const int w = RunAdvance(ctx, canvas, text.substr(cut.begin, cut.end - cut.begin));
        // Centred lines wider than W start at the left edge; right-aligned lines end at left + W
        // even when they are wider than W.
        if (align == TParagraphAlign::centred)
            point.x = w < W ? left + (W - w) / 2 : left;
        else
            point.x = left + W - w;
        DrawLineFrom(ctx, canvas, point, text, metrics.unit, metrics.lineHeight, highlights, 0, K, pos, bold);
        // Guards against a cut that does not move forward.
        if (cut.next <= pos)
            break;
        pos = cut.next;
        bold = cut.boldAfter;
    }
    point.x = left;
    point.y += S / 2;
}

} // namespace

TParagraphMetrics ParagraphMetrics(const TLayoutContext &ctx, TCanvas &canvas, const StyleRecord &style,
                                   std::string_view text)
{
    const TSize size = MeasureExtent(ctx, canvas, &style, text, true);
    const double units = TextUnits(text, 1, ctx.HalfGlyphCount());
    TParagraphMetrics metrics;
    metrics.lineHeight = size.cy;
    // Text with no units (empty, or only zero-width codes) takes half the canvas's reference
    // width.
    metrics.unit = units > 0 ? size.cx / units : ReferenceWidth(canvas) / 2.0;
    // Also catches NaN, zero and negative values, so dividing by unit stays finite.
    if (!(metrics.unit > 0))
        metrics.unit = 1.0;
    return metrics;
}

TSize MeasureParagraph(const TLayoutContext &ctx, int indent, std::string_view text, int W, int S,
                       const StyleRecord &style)
{
    const TParagraphMetrics metrics = ParagraphMetrics(ctx, ctx.measureCanvas, style, text);
    // Measuring truncates where drawing rounds half up: W = 300 at 7 pixels per unit gives K = 42
    // here and 43 when drawn.
    const int K = std::max(2, Trunc(W / metrics.unit));
    const std::string full = Indented(indent, text);
    const auto length = static_cast<int>(full.size());
    // The width starts at W, so it is never less; the height starts with the half spacing above.
    TSize size{W, S / 2};
    // Empty text has no line, only the two half spacings.
    if (!text.empty()) {
        int pos = 1;
        bool bold = false;
        while (pos <= length) {
            const TLineCut cut = CutLine(full, pos, K, 0, true, ctx.HalfGlyphCount(), bold);
            size.cy += metrics.lineHeight;
            // The width is K + shortfall units in pixels, truncated: K = 40, shortfall 2 and 7.5
            // pixels per unit give 315.
            size.cx = std::max(size.cx, Trunc((K + cut.shortfall) * metrics.unit));
            if (cut.next <= pos)
                break;
            pos = cut.next;
            bold = cut.boldAfter;
        }
    }
    size.cy += S / 2;
    return size;
}

void DrawParagraphLeft(const TLayoutContext &ctx, TPoint &point, int indent, TCanvas &canvas, int S,
                       const TPointList *highlights, const StyleRecord &style, int W, std::string_view text)
{
    point.y += S / 2;
    const TParagraphMetrics metrics = ParagraphMetrics(ctx, canvas, style, text);
    const int K = DrawCapacity(W, metrics.unit);
    // Empty text stays empty, so no indent-only line is drawn.
    const std::string full = text.empty() ? std::string() : Indented(indent, text);
    // The same clamped indent that Indented used.
    const int offset = std::clamp(indent, 0, kMaxIndent);
    const auto length = static_cast<int>(full.size());
    int pos = 1;
    bool bold = false;
    while (pos <= length) {
        const TLineCut cut = DrawLineFrom(ctx, canvas, point, full, metrics.unit, metrics.lineHeight, highlights,
                                          offset, K, pos, bold);
        if (cut.next <= pos)
            break;
        pos = cut.next;
        bold = cut.boldAfter;
    }
    point.y += S / 2;
}

void DrawParagraphCentred(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, std::string_view text, int S,
                          const TPointList *highlights, const StyleRecord &style, int W)
{
    DrawAligned(ctx, point, canvas, text, S, highlights, style, W, TParagraphAlign::centred);
}

void DrawParagraphRight(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, std::string_view text, int S,
                        const TPointList *highlights, const StyleRecord &style, int W)
{
    DrawAligned(ctx, point, canvas, text, S, highlights, style, W, TParagraphAlign::right);
}

std::vector<std::string> ParagraphLines(const TLayoutContext &ctx, TCanvas &canvas, TParagraphAlign align,
                                        int indent, std::string_view text, const StyleRecord &style, int W)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    const TParagraphMetrics metrics = ParagraphMetrics(ctx, canvas, style, text);
    int K = DrawCapacity(W, metrics.unit);
    // The same capacity as drawing; for centred and right text it is balanced on the text without
    // indent.
    std::string full;
    if (align == TParagraphAlign::left)
        full = Indented(indent, text);
    else {
        full = std::string(text);
        K = BalancedCapacity(ctx, text, K);
    }
    const auto length = static_cast<int>(full.size());
    int pos = 1;
    bool bold = false;
    while (pos <= length) {
        const TLineCut cut = CutLine(full, pos, K, 0, true, ctx.HalfGlyphCount(), bold);
        lines.emplace_back(full.substr(cut.begin, cut.end - cut.begin));
        if (cut.next <= pos)
            break;
        pos = cut.next;
        bold = cut.boldAfter;
    }
    return lines;
}

} // namespace yx
