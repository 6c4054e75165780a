#pragma once
// Unruled tables: blocks of pre-broken lines in the unruled-table font, drawn line by line as they
// are (no re-breaking), with search matches and selection as in the body text.
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/section.h"

namespace yx {

// Measures the table and fills its per-line height factors.
TSize MeasureUnruledTable(const TLayoutContext &ctx, TWXBSection &table);
void DrawUnruledTable(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, const TWXBSection &table);

} // namespace yx
