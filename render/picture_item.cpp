/*
 * Measures and draws a picture item with a margin m on every side. The drawn size has three cases:
 * a non-negative zoom scales the picture; when printing, or when the picture is too wide, it is
 * fitted to the layout width W; otherwise it keeps its own size. On screen the picture is drawn in
 * one stretch, centred in W, and its rectangle is recorded with the item number for clicks. In
 * print it goes out in horizontal strips of PrintStep rows, and each strip is announced to
 * PrintLineHook first. Both paths, and the empty case, advance point.y by exactly the height
 * MeasurePicture reports.
 */
#include "render/picture_item.h"

#include "render/layout_math.h"

#include <algorithm>
#include <cstdint>

namespace yx {

namespace {

// Drawn sizes beyond this come from absurd zoom values; they are held to it.
constexpr int kMaxPicturePixels = 1 << 20;

// Negative sizes become 0 and anything larger than 2^20 is held at 2^20.
int ClampSize(int v) { return std::clamp(v, 0, kMaxPicturePixels); }

// The size the picture is drawn at (without its margins).
TSize DrawnSize(const TLayoutContext &ctx, const TBitmap &picture, int W)
{
    const int m = ctx.ItemMargin();
    const double zoom = ctx.settings.PictureZoom;
    // A non-negative zoom multiplies by display scale times zoom: a 200×100 picture at scale 1.5
    // and zoom 2 comes out 600×300. A negative zoom selects fitting.
    if (zoom >= 0) {
        const double factor = ctx.DisplayScale() * zoom;
        return {ClampSize(Trunc(picture.width * factor)), ClampSize(Trunc(picture.height * factor))};
    }
    // The fitted width is W less both margins, at least 1, and the height keeps the aspect ratio:
    // picture 800×400, W 420, m 10 gives 400×200.
    if (ctx.Printing() || picture.width + 2 * m > W) {
        const int width = std::max(1, W - 2 * m);
        return {ClampSize(width), ClampSize(Trunc(static_cast<double>(picture.height) * width / picture.width))};
    }
    // The natural size is returned without clamping.
    return {picture.width, picture.height};
}

} // namespace

TSize MeasurePicture(const TLayoutContext &ctx, const TBitmap &picture, int W)
{
    const int m = ctx.ItemMargin();
    // An empty picture still takes its two margins, which matches what DrawPicture advances for
    // it.
    if (picture.empty())
        return {2 * m, 2 * m};
    const TSize size = DrawnSize(ctx, picture, W);
    return {size.cx + 2 * m, size.cy + 2 * m};
}

void DrawPicture(const TLayoutContext &ctx, int W, TPoint &point, TCanvas &canvas, int item, const TBitmap &picture)
{
    const int m = ctx.ItemMargin();
    if (picture.empty()) {
        point.y += 2 * m;
        return;
    }
    const TSize size = DrawnSize(ctx, picture, W);
    const int boxWidth = size.cx + 2 * m;
    // The box is centred when it is narrower than W: W 500 and box 300 put the picture at x + 100
    // + m. A box at least W wide starts at x + m.
    const int left = point.x + (boxWidth < W ? (W - boxWidth) / 2 : 0) + m;
    if (!ctx.Printing()) {
        const TRect dest{left, point.y + m, left + size.cx, point.y + m + size.cy};
        canvas.StretchDraw(dest, picture, ctx.settings.PictureTransparent != 0);
        // This rectangle and item pair is what a click on the picture is matched against.
        ctx.state.PictureHotspots.push_back({dest, item});
        point.y += size.cy + 2 * m;
        return;
    }
    // For print the picture goes out in strips, each announced to the page-break hook.
    const int step = std::max(1, ctx.state.PrintStep);
    // One call with strip 0 of 0 and the step as its height comes before the top margin and the
    // strips.
    ctx.state.PrintLineHook(canvas, point, step, 0, 0);
    point.y += m;
    // This is a ceiling division: a drawn height of 250 with step 100 gives 3 strips of 100, 100
    // and 50 rows.
    const int strips = size.cy / step + (size.cy % step != 0 ? 1 : 0);
    for (int k = 0; k < strips; ++k) {
        const int top = k * step;
        const int height = std::min(step, size.cy - top);
        ctx.state.PrintLineHook(canvas, point, height, k + 1, strips);
        // Each strip maps back to source rows in proportion, using 64-bit products. Source height
        // 1000 drawn at 250, strip at top 100 and height 100, reads rows 400 to 800.
        const auto sourceTop = static_cast<int>(std::int64_t{top} * picture.height / size.cy);
        const auto sourceBottom = static_cast<int>(std::int64_t{top + height} * picture.height / size.cy);
        // The source is at least one row tall, even when a strip maps to less than a row of a
        // picture drawn larger than it is. Print always passes true for white transparency,
        // whatever the setting.
        canvas.StretchDraw({left, point.y, left + size.cx, point.y + height}, picture,
                           {0, sourceTop, picture.width, std::max(sourceBottom, sourceTop + 1)}, true);
        point.y += height;
    }
    point.y += m;
}

} // namespace yx
