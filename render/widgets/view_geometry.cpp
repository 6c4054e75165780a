/*
 * Implements the scrolling arithmetic declared in the header as stateless integer functions. The
 * viewer calls them while measuring, on each bar move and for the auto-scroll timer. Wherever a
 * sum or product of view sizes could overflow int, the work is done in 64 bits and narrowed back
 * through SaturateInt.
 */
#include "render/widgets/view_geometry.h"

#include "render/layout_math.h"

#include <algorithm>

namespace yx {

int SmallChange(int viewExtent)
{
    // Negative extents count as 0 and the division truncates: a 600-pixel view gives 30, and any
    // view under 20 pixels gives 0.
    return std::max(0, viewExtent) / 20;
}

int LargeChange(int viewExtent)
{
    return std::max(0, viewExtent) - SmallChange(viewExtent);
}

int VertRange(int leadIn, int contentHeight, int viewHeight)
{
    // Example: lead-in 100, content 2000 and view 600 give 100 + 2000 - 300 = 1800. A short
    // document gives a negative sum, which is held at 0.
    const std::int64_t range = std::int64_t{leadIn} + contentHeight - viewHeight / 2;
    return SaturateInt(std::max<std::int64_t>(0, range));
}

int BandHeight(int viewHeight, bool tiledPicture, int pictureHeight)
{
    const std::int64_t view = std::max(1, viewHeight);
    if (!tiledPicture || pictureHeight <= 0)
        return SaturateInt(6 * view);
    // Example: a 600-pixel view over 256-pixel tiles gives 3000 / 256 = 11, plus 1, so 12 tiles
    // and a band of 3072 pixels.
    const std::int64_t tiles = 5 * view / pictureHeight + 1;
    return SaturateInt(tiles * pictureHeight);
}

TBandSize LimitBandSize(int viewWidth, int viewHeight, int bandWidth, int bandHeight, int tileHeight)
{
    TBandSize size{std::max({1, viewWidth, bandWidth}), std::max({1, viewHeight, bandHeight})};
    const int minHeight = std::max(1, viewHeight);
    if (std::int64_t{size.width} * size.height > kMaxBandPixels) {
        // Example: a width of 4000 allows 33554432 / 4000 = 8388 rows, unless the view is taller
        // than that.
        int height = static_cast<int>(std::max<std::int64_t>(minHeight, kMaxBandPixels / size.width));
        // Keep whole tiles while they still cover the view.
        if (tileHeight > 0 && height >= tileHeight) {
            // Rounds down to whole tiles: 8388 rows over 256-pixel tiles gives 32 tiles, or 8192
            // rows.
            const int tiled = height / tileHeight * tileHeight;
            if (tiled >= minHeight)
                height = tiled;
        }
        size.height = std::min(size.height, height);
    }
    // The width is cut only when the view height alone still breaks the limit, and never below the
    // view width.
    if (std::int64_t{size.width} * size.height > kMaxBandPixels)
        size.width = static_cast<int>(
            std::max<std::int64_t>(std::max(1, viewWidth), kMaxBandPixels / size.height));
    return size;
}

std::optional<int> MovedBandOrigin(int origin, int bandExtent, int scroll, int viewExtent)
{
    // The view runs past the band's end, so the new band starts at the scroll point.
    if (std::int64_t{origin} + bandExtent < std::int64_t{scroll} + viewExtent)
        return scroll;
    if (scroll < origin)
        return SaturateInt(std::int64_t{scroll} + viewExtent - bandExtent);
    return std::nullopt;
}

int RelayoutPosition(int oldPosition, int oldRange, int newRange, int controlHeight)
{
    // A range no longer than the control plus two pixels counts as nothing to scroll.
    if (newRange <= controlHeight + 2)
        return 0;
    if (oldRange <= 0)
        oldRange = 1;
    return Rnd(static_cast<double>(oldPosition) * newRange / oldRange);
}

int TimerIntervalForStep(int step)
{
    // The step is clamped to 1..11 first: step 5 gives 70 ms, and 11 gives 10 ms.
    return 120 - 10 * std::clamp(step, kMinScrollStep, kMaxScrollStep);
}

int ScrollStepForInterval(int intervalMs)
{
    return 12 - intervalMs / 10;
}

int WheelMovement(int delta)
{
    // One notch forward (120) gives -30, which moves the bar up 30 pixels.
    return -delta / 4;
}

} // namespace yx
