#pragma once
// Pictures in the body: zoomed or fitted to the width, centred, optionally transparent; on screen
// their rectangle is recorded for clicks, in print they go out in strips so a page can break inside.
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/bitmap.h"

namespace yx {

TSize MeasurePicture(const TLayoutContext &ctx, const TBitmap &picture, int W);
void DrawPicture(const TLayoutContext &ctx, int W, TPoint &point, TCanvas &canvas, int item, const TBitmap &picture);

} // namespace yx
