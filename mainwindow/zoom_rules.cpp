/*
 * Implements the zoom commands as pure functions: each takes the current factors and returns the
 * new value with a changed flag for the caller to store. Stepped values pass through StepZoom's
 * 1e-9 snap, and every bound check uses the tolerant comparisons. Ruled tables move the integer
 * step N and derive T as N / Z, and RuledTableStep recovers N from Z x T.
 */
#include "mainwindow/zoom_rules.h"

#include "app/common/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace yx {

namespace {

constexpr double kSnapGrid = 1e9;

bool Usable(double value)
{
    return std::isfinite(value);
}

} // namespace

bool ZoomAtLeast(double a, double b)
{
    return a >= b - kZoomTolerance;
}

bool ZoomAtMost(double a, double b)
{
    return a <= b + kZoomTolerance;
}

double StepZoom(double value, double delta)
{
    const double stepped = value + delta;
    // Non-finite sums, and sums above 1e6 in magnitude, are returned without the snap.
    if (!Usable(stepped) || std::fabs(stepped) > 1e6)
        return stepped;
    return std::round(stepped * kSnapGrid) / kSnapGrid;
}

TZoomChange EnlargeTextZoom(double zoom)
{
    if (!Usable(zoom) || TextZoomAtTop(zoom))
        return {zoom, false};
    return {StepZoom(zoom, kZoomStep), true};
}

TZoomChange ShrinkTextZoom(double zoom)
{
    if (!Usable(zoom) || TextZoomAtBottom(zoom))
        return {zoom, false};
    return {StepZoom(zoom, -kZoomStep), true};
}

bool TextZoomAtTop(double zoom)
{
    return ZoomAtLeast(zoom, kMaxTextZoom);
}

bool TextZoomAtBottom(double zoom)
{
    return ZoomAtMost(zoom, kMinTextZoom);
}

std::optional<double> TypedTextZoom(std::string_view text)
{
    const double percent = ParseReal(text, 0, ' ', 10);
    // Written as a negated range so that a NaN percent, which fails both comparisons, is rejected
    // too.
    if (!(percent >= kMinTypedPercent && percent <= kMaxTypedPercent))
        return std::nullopt;
    return percent * 0.01;
}

std::string ZoomPercentText(double zoom)
{
    // Independent of the C locale's decimal separator.
    char digits[64];
    // Fifteen significant digits in general format hide the product's binary noise: 1.1 x 100 is
    // 110.00000000000001 but prints as 110.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, zoom * 100, std::chars_format::general, 15);
    return std::string(digits, written.ptr) + "%";
}

int RuledTableStep(double zoom, double ruled)
{
    const double product = std::fabs(zoom * ruled);
    if (!Usable(product))
        return 0;
    // Adding the tolerance before truncating makes a product a hair below a whole number count as
    // that number: 6.999999999999999 gives 7, not 6.
    const double step = std::trunc(product + kZoomTolerance);
    if (step > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(step);
}

TRuledZoomChange EnlargeRuledTables(double zoom, double ruled, int step)
{
    TRuledZoomChange result{ruled, step, false};
    if (!Usable(ruled))
        return result;
    if (result.ruled < 0) {
        result.ruled = -result.ruled;
        result.changed = true;
    }
    if (!(Usable(zoom) && zoom > 0) || ZoomAtLeast(result.ruled, kMaxItemZoom)
        || step == std::numeric_limits<int>::max())
        return result;
    result.step = step + 1;
    // T is derived from N so that Z x T stays whole: with Z = 1.5 and N = 3, N becomes 4 and T = 4
    // / 1.5, and RuledTableStep then gives 4 back.
    result.ruled = result.step / zoom;
    result.changed = true;
    return result;
}

TRuledZoomChange ShrinkRuledTables(double zoom, double ruled, int step)
{
    TRuledZoomChange result{ruled, step, false};
    if (!Usable(ruled))
        return result;
    if (result.ruled < 0) {
        result.ruled = -result.ruled;
        result.changed = true;
    }
    // Stopping at N = 1 keeps N from reaching 0, which would make T zero.
    if (!(Usable(zoom) && zoom > 0) || ZoomAtMost(result.ruled, kMinItemZoom) || step <= 1)
        return result;
    result.step = step - 1;
    result.ruled = result.step / zoom;
    result.changed = true;
    return result;
}

namespace {

// One 0.1 step of an unruled-table or picture factor; a fixed-width (negative) factor first returns
// to normal mode, and a factor already at the bound in the step's direction stays.
TZoomChange StepItemZoom(double factor, double step)
{
    TZoomChange result{factor, false};
    if (!Usable(factor))
        return result;
    if (result.value < 0) {
        result.value = -result.value;
        result.changed = true;
    }
    // Each direction checks only its own bound, so a factor above 99 can still shrink.
    if (step > 0 ? ZoomAtLeast(result.value, kMaxItemZoom) : ZoomAtMost(result.value, kMinItemZoom))
        return result;
    result.value = StepZoom(result.value, step);
    result.changed = true;
    return result;
}

} // namespace

TZoomChange EnlargeItemZoom(double factor)
{
    return StepItemZoom(factor, kZoomStep);
}

TZoomChange ShrinkItemZoom(double factor)
{
    return StepItemZoom(factor, -kZoomStep);
}

TZoomMenuEnabling ZoomMenuEnabling(double zoom, double ruled, double unruled, double picture)
{
    const auto below = [](double value, double bound) { return value < bound - kZoomTolerance; };
    const auto above = [](double value, double bound) { return value > bound + kZoomTolerance; };
    TZoomMenuEnabling on;
    on.ruledEnlarge = below(std::fabs(ruled), kMaxItemZoom);
    // Shrink also needs N above 1, matching the stop in ShrinkRuledTables.
    on.ruledShrink = above(std::fabs(ruled), kMinItemZoom) && RuledTableStep(zoom, ruled) > 1;
    on.ruledFixed = ruled > 0;
    on.unruledEnlarge = below(std::fabs(unruled), kMaxItemZoom);
    on.unruledShrink = above(unruled, kMinItemZoom);
    on.pictureEnlarge = below(std::fabs(picture), kMaxItemZoom);
    on.pictureShrink = above(std::fabs(picture), kMinItemZoom);
    on.pictureFixed = picture > 0;
    return on;
}

} // namespace yx
