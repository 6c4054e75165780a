/*
 * Draws one broken line of paragraph text. DrawLineFrom first calls the print hook, then cuts the
 * line with CutLine and splits the cut into normal, match and selection segments. Each segment
 * goes to DrawRun, or to SkipRun when the line lies outside the clip, and point.y then moves down
 * by the line's scaled height. SelectedRange turns the screen selection band into byte offsets
 * within the cut, and every boundary is snapped to element starts found with ElementEnd. Font
 * colour, brush and pen are saved before drawing and restored afterwards, while bold and underline
 * toggles made by the runs stay in force.
 */
#include "render/draw_line.h"

#include "render/draw_run.h"
#include "render/inline_codes.h"
#include "render/layout_math.h"
#include "render/layout_units.h"

#include <algorithm>
#include <vector>

namespace yx {

namespace {

// Normal segments keep the caller's brush and font colour; match and selection segments are drawn
// on a solid box with the text in the saved brush colour.
enum class TPaint { normal, match, selection };

// A byte range [begin, end) of the whole text, not of the cut.
struct TSegment {
    std::size_t begin;
    std::size_t end;
    TPaint paint;
};

// The selected part of the line [lineBegin, lineEnd) as 0-based indexes, or false.
bool SelectedRange(const TSelectionBand &band, TPoint point, int lineHeight, double unit, int capacity,
                   std::size_t lineBegin, std::size_t lineEnd, std::size_t &selBegin, std::size_t &selEnd)
{
    if (band.Empty())
        return false;
    // The corners are ordered by y only, so upper.x may lie right of lower.x; x is ordered
    // separately only when both corners fall on this line.
    TPoint upper = band.anchor;
    TPoint lower = band.current;
    if (lower.y < upper.y)
        std::swap(upper, lower);
    const int top = point.y;
    const int bottom = point.y + lineHeight;
    // The line covers rows [top, bottom) and takes part if any of that span lies between the two
    // corners.
    if (!(top <= lower.y && bottom > upper.y))
        return false;
    // A zero or negative unit would divide by zero or flip the mapping in map.
    if (unit <= 0)
        unit = 1;
    const int left = point.x;
    // Offsets in units from the line start, which count bytes for plain text.
    auto map = [&](int x, bool start) -> std::int64_t {
        if (x < left)
            return 0;
        // Past the line's last unit the offset is capacity, which the clamp below cuts to the byte
        // length.
        if (x >= left + capacity * unit)
            return capacity;
        const double units = (x - left) / unit;
        // A start truncates so the unit under the pointer is included, an end goes through Rnd;
        // e.g. left 10, unit 8 and x 31 give 2.625 units and a start offset of 2.
        return start ? Trunc(units) : Rnd(units);
    };
    const bool hasUpper = upper.y >= top && upper.y < bottom;
    const bool hasLower = lower.y >= top && lower.y < bottom;
    std::int64_t from = 0;
    std::int64_t to = static_cast<std::int64_t>(lineEnd - lineBegin);
    // Both corners on the line select between them, only the upper from it to the end, only the
    // lower from the start to it; with neither, the line lies between the corners and keeps the
    // whole range.
    if (hasUpper && hasLower) {
        from = map(std::min(upper.x, lower.x), true);
        to = map(std::max(upper.x, lower.x), false);
    } else if (hasUpper) {
        from = map(upper.x, true);
    } else if (hasLower) {
        to = map(lower.x, false);
    }
    const auto length = static_cast<std::int64_t>(lineEnd - lineBegin);
    // Offsets are counted in units but used as byte offsets, so they are held to the cut's length
    // before being added to lineBegin.
    from = std::clamp<std::int64_t>(from, 0, length);
    to = std::clamp<std::int64_t>(to, 0, length);
    selBegin = lineBegin + static_cast<std::size_t>(from);
    selEnd = lineBegin + static_cast<std::size_t>(to);
    return true;
}

} // namespace

TLineCut DrawLineFrom(const TLayoutContext &ctx, TCanvas &canvas, TPoint &point, std::string_view text, double unit,
                      int lineHeight, const TPointList *highlights, int highlightOffset, int capacity, int pos,
                      bool boldAtPos)
{
    TRenderState &state = ctx.state;
    if (state.PrintLineHook)
        state.PrintLineHook(canvas, point, canvas.TextHeight(text), 0, 0);

    const TColor fontColour = canvas.Font().color;
    const TBrush brush = canvas.Brush();
    const TPen pen = canvas.Pen();
    const int lineH = canvas.TextHeight(text) + ctx.LineSpacing();
    // cut gives this line's byte range [begin, end) in text and next, the position DrawLine
    // returns.
    const TLineCut cut = CutLine(text, pos, capacity, 0, true, ctx.HalfGlyphCount(), boldAtPos);
    const std::string_view line = text.substr(cut.begin, cut.end - cut.begin);
    const double factor = LineHeightFactor(line);
    int y = point.y;
    // Tall content (factor above 1) draws the text lower by half the extra height, e.g. lineH 20
    // and factor 1.5 move y down by 5.
    if (factor > 1)
        y += Rnd((factor - 1) * lineH) / 2;

    // Element boundaries: matches and selections are widened or narrowed to whole characters.
    std::vector<std::size_t> bounds;
    // bounds holds every element start in the cut plus cut.end, ascending, so snap can
    // binary-search it.
    for (std::size_t e = cut.begin; e < cut.end; e = ElementEnd(text, e))
        bounds.push_back(e);
    bounds.push_back(cut.end);
    // snap rounds p down to the last element start at or before it, and gives cut.begin for p
    // before the cut.
    auto snap = [&](std::size_t p) {
        const auto it = std::upper_bound(bounds.begin(), bounds.end(), p);
        return it == bounds.begin() ? cut.begin : *(it - 1);
    };

    std::vector<TSegment> segments;
    std::size_t selBegin = 0, selEnd = 0;
    // The screen's selection is not printed (its band coordinates mean nothing on paper).
    if (!state.Printing() &&
        SelectedRange(state.SelectionBand, point, lineHeight, unit, capacity, cut.begin, cut.end, selBegin, selEnd) &&
        snap(selBegin) < snap(selEnd)) {
        // A selection replaces match boxes on this line; the selected bytes, snapped down at both
        // ends, are appended with CRLF to CopyBuffer each time the line is drawn.
        selBegin = snap(selBegin);
        selEnd = snap(selEnd);
        segments.push_back({cut.begin, selBegin, TPaint::normal});
        segments.push_back({selBegin, selEnd, TPaint::selection});
        segments.push_back({selEnd, cut.end, TPaint::normal});
        state.CopyBuffer.append(text.substr(selBegin, selEnd - selBegin));
        state.CopyBuffer.append("\r\n");
    } else {
        std::size_t current = cut.begin;
        if (highlights != nullptr && !state.Printing()) {
            std::vector<std::pair<std::int64_t, std::int64_t>> matches; // 0-based [begin, end)
            for (const HighlightRange &range : *highlights) {
                // x holds a 1-based start and y a length; zero or negative lengths are dropped.
                if (range.y <= 0)
                    continue;
                // Converted to a 0-based byte index: x 5 with highlightOffset 2 and length 3 gives
                // [6, 9).
                const std::int64_t begin = std::int64_t{range.x} + highlightOffset - 1;
                matches.emplace_back(begin, begin + range.y);
            }
            // Sorted by start; since current only moves forward, a later overlapping match is
            // trimmed to begin where the previous one ended.
            std::sort(matches.begin(), matches.end());
            for (const auto &[matchBegin, matchEnd] : matches) {
                // Clipped to the unpainted rest of this cut, so matches on other lines fall out
                // here.
                const auto begin = std::max<std::int64_t>(matchBegin, static_cast<std::int64_t>(current));
                const auto end = std::min<std::int64_t>(matchEnd, static_cast<std::int64_t>(cut.end));
                if (begin >= end)
                    continue;
                // Whole characters only: a match cut inside one takes all of it.
                const std::size_t from = std::max(snap(static_cast<std::size_t>(begin)), current);
                std::size_t until = static_cast<std::size_t>(end);
                // An end inside a character is pushed to that character's end, then held to
                // cut.end.
                if (until < cut.end && snap(until) != until)
                    until = ElementEnd(text, snap(until));
                until = std::min(until, cut.end);
                if (from >= until)
                    continue;
                // The gap before the match may be empty; empty segments are skipped when drawing.
                segments.push_back({current, from, TPaint::normal});
                segments.push_back({from, until, TPaint::match});
                current = until;
            }
        }
        segments.push_back({current, cut.end, TPaint::normal});
    }

    // A line wholly outside the canvas is only walked (pen and font toggles), not drawn.
    const TRect clip = canvas.ClipBounds();
    const int drawnHeight = Rnd(lineH * factor);
    // Printing always draws; on screen the span [point.y, point.y + drawnHeight) must overlap the
    // clip rows.
    const bool visible = state.Printing() || (point.y + drawnHeight > clip.top && point.y < clip.bottom);
    canvas.MoveTo(point.x, y);
    int x = point.x;
    for (const TSegment &segment : segments) {
        if (segment.end <= segment.begin)
            continue;
        const std::string_view part = text.substr(segment.begin, segment.end - segment.begin);
        if (!visible) {
            // SkipRun still applies bold and underline toggles and moves the pen, so later text
            // keeps the right font state.
            SkipRun(ctx, canvas, x, y, part);
        } else if (segment.paint == TPaint::normal) {
            canvas.SetBrush(brush);
            DrawRun(ctx, canvas, x, y, part, fontColour);
        } else {
            canvas.SetBrush({segment.paint == TPaint::match ? kMatchBoxColor : kSelectionBoxColor, bsSolid});
            // Box colour behind and text in the saved brush colour give the inverted look.
            DrawRun(ctx, canvas, x, y, part, brush.color);
        }
        // Each run leaves the pen at its end, where the next segment starts.
        x = canvas.PenPos().x;
    }

    canvas.SetFontColor(fontColour);
    canvas.SetBrush(brush);
    canvas.SetPen(pen);
    point.y += drawnHeight;
    return cut;
}

int DrawLine(const TLayoutContext &ctx, TCanvas &canvas, TPoint &point, std::string_view text, double unit,
             int lineHeight, const TPointList *highlights, int highlightOffset, int capacity, int pos)
{
    // BoldAt gives the bold state in force at pos; only the cut's next position is returned.
    return DrawLineFrom(ctx, canvas, point, text, unit, lineHeight, highlights, highlightOffset, capacity, pos,
                        BoldAt(text, pos))
        .next;
}

} // namespace yx
