#pragma once
// The arithmetic of the viewer's scrolling: scroll-bar steps and ranges, the height of the render
// band, when the view has left the band, the position kept across a relayout and the auto-scroll
// timer. Pure functions, so the rules can be checked without a window.
#include <cstdint>
#include <optional>

namespace yx {

// Line step of a scroll bar: a twentieth of the visible extent.
int SmallChange(int viewExtent);
// Page step: the visible extent less one line step, so a page keeps one line of context.
int LargeChange(int viewExtent);

// Vertical range: the text can be scrolled until its end reaches the middle of the view. The
// lead-in band counts on top of the content height (which already holds it once).
int VertRange(int leadIn, int contentHeight, int viewHeight);

// Height of the render band: six view heights over a plain colour; over a tiled picture a whole
// number of tiles covering more than five view heights.
int BandHeight(int viewHeight, bool tiledPicture, int pictureHeight);

// Largest render band in pixels; wider or taller documents are banded in both directions.
inline constexpr std::int64_t kMaxBandPixels = std::int64_t{32} << 20;

struct TBandSize {
    int width = 1;
    int height = 1;
};
// The band for a view and a wanted band size, cut down to kMaxBandPixels but never smaller than
// the view (or 1 pixel).
TBandSize LimitBandSize(int viewWidth, int viewHeight, int bandWidth, int bandHeight, int tileHeight);

// Where the band must start along one axis after scrolling to scroll, or nothing while the view
// [scroll, scroll + viewExtent) still lies inside the band [origin, origin + bandExtent). Below
// the band the new band starts at the view; above it the new band ends at the view's end.
std::optional<int> MovedBandOrigin(int origin, int bandExtent, int scroll, int viewExtent);

// Position after a relayout: the same fraction of the new range (half-up), or 0 when the new
// range is no more than the control height + 2. A hidden bar counts as range 1, position 0.
int RelayoutPosition(int oldPosition, int oldRange, int newRange, int controlHeight);

// Auto-scroll: speed v moves v pixels every 120 - 10 v milliseconds (v is kept to 1..11).
inline constexpr int kMinScrollStep = 1;
inline constexpr int kMaxScrollStep = 11;
int TimerIntervalForStep(int step);
int ScrollStepForInterval(int intervalMs);

// Bar movement for a wheel turn (delta in eighths of a degree; one notch is 120).
int WheelMovement(int delta);

} // namespace yx
