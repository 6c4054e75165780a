#pragma once
// One paragraph string laid out in a width: measured once for its unit width and line height, then
// cut into lines by counting units. Left-aligned paragraphs may have a first-line indent; centred
// and right-aligned ones balance their lines so a long title splits into lines of similar length.
#include "app/startup/settings_block.h"
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/highlight.h"

#include <string>
#include <string_view>
#include <vector>

namespace yx {

enum class TParagraphAlign { left, centred, right };

struct TParagraphMetrics {
    double unit = 1.0;  // pixels per layout unit
    int lineHeight = 0; // measured line height (the whole paragraph's line height factor)
};

// Applies style (scaled by DisplayScale) to canvas and measures text: unit = width / units.
TParagraphMetrics ParagraphMetrics(const TLayoutContext &ctx, TCanvas &canvas, const StyleRecord &style,
                                   std::string_view text);

// Size of the paragraph with `indent` leading spaces in width W with S pixels of spacing (half
// above, half below), measured on the measuring canvas. The width is at least W.
TSize MeasureParagraph(const TLayoutContext &ctx, int indent, std::string_view text, int W, int S,
                       const StyleRecord &style);

void DrawParagraphLeft(const TLayoutContext &ctx, TPoint &point, int indent, TCanvas &canvas, int S,
                       const TPointList *highlights, const StyleRecord &style, int W, std::string_view text);
void DrawParagraphCentred(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, std::string_view text, int S,
                          const TPointList *highlights, const StyleRecord &style, int W);
void DrawParagraphRight(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, std::string_view text, int S,
                        const TPointList *highlights, const StyleRecord &style, int W);

// The lines the drawing routines cut the paragraph into (the indent included), for tools and tests.
std::vector<std::string> ParagraphLines(const TLayoutContext &ctx, TCanvas &canvas, TParagraphAlign align,
                                        int indent, std::string_view text, const StyleRecord &style, int W);

} // namespace yx
