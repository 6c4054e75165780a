#pragma once
// The block above an article's body: either the detailed header (labelled fields the user chose,
// each value hanging to the right of its label) or the short summary (lead title, title,
// subtitle, author in their own fonts and alignments). The setting DetailedHeader picks the form.
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/article_header.h"

#include <string>
#include <vector>

namespace yx {

// size.cx = the widest field, size.cy = the block's height with the spacing below it, plus the
// auto-scroll lead-in band above it.
TSize MeasureHeader(const TLayoutContext &ctx, const TArticleHeader &header, int W);

// Draws the block from point; point.y ends below it (with its spacing).
void DrawHeader(const TLayoutContext &ctx, const TArticleHeader &header, TCanvas &canvas, TPoint &point,
                TBrushStyle brushStyle, int W);

// The lines the block is drawn in (labels and values as cut), for tools and tests.
std::vector<std::string> HeaderLines(const TLayoutContext &ctx, const TArticleHeader &header, int W);

} // namespace yx
