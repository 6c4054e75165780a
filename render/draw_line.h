#pragma once
// Drawing of one line of a paragraph: the line is cut with the line breaker, search matches are
// boxed in red (on screen only), the part inside the user's selection is drawn inverted and
// collected in the copy buffer, and the print hook is asked first so a page can break before it.
#include "render/canvas.h"
#include "render/layout_context.h"
#include "render/line_breaker.h"
#include "store/highlight.h"

#include <string_view>

namespace yx {

// Colour of the boxes behind search matches.
constexpr TColor kMatchBoxColor = MakeColor(255, 0, 0);
constexpr TColor kSelectionBoxColor = clBlack;

// Draws the line of text that starts at 1-based pos with capacity K units, at point (its left
// and top); point.y moves below it. unit is the pixel width of one layout unit (for mapping the
// selection), lineHeight the paragraph's measured line height. Highlight starts are shifted by
// highlightOffset (the indent added in front of the paragraph). Returns the next line's position.
int DrawLine(const TLayoutContext &ctx, TCanvas &canvas, TPoint &point, std::string_view text, double unit,
             int lineHeight, const TPointList *highlights, int highlightOffset, int capacity, int pos);

// The same with the bold state at pos known (paragraph loops carry it from line to line).
TLineCut DrawLineFrom(const TLayoutContext &ctx, TCanvas &canvas, TPoint &point, std::string_view text, double unit,
                      int lineHeight, const TPointList *highlights, int highlightOffset, int capacity, int pos,
                      bool boldAtPos);

} // namespace yx
