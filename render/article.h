#pragma once
// An article's content items laid out one under another: measured once (sizes written into the
// items, for the scroll range and for skipping), then drawn from a start point onto any canvas.
#include "app/startup/settings_block.h"
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/section.h"

namespace yx {

// The style an item's text is drawn in: its kind's record in its style set's column (line blocks
// and paragraphs use the paragraph record). Unknown style sets use the body's.
const StyleRecord &ItemStyle(const SettingsBlock &settings, int kind, int styleSet);

// Writes every item's measured size; size.cx = the widest item, size.cy = the sum of heights + 20.
void MeasureArticle(const TLayoutContext &ctx, TSectionList &items, int W, TSize &size);

// Draws the items from point (point.y moves down) with the given brush style (clear on screen).
// Items wholly above the canvas only advance point.y; drawing stops once point.y reaches
// heightLimit (0: no limit). The hotspot lists are refilled.
void DrawArticle(const TLayoutContext &ctx, const TSectionList &items, TCanvas &canvas, TPoint &point,
                 TBrushStyle brushStyle, int heightLimit, int W);

} // namespace yx
