#pragma once
// The arithmetic of the zoom commands: the text zoom factor Z and its 0.1 steps within 0.2-4.0,
// the typed percentage, the ruled-table step N and the ruled-table, unruled-table and picture
// factors (negative: fixed-width mode, the magnitude still the zoom), and which zoom menu items
// are enabled.
//
// Repeated 0.1 steps drift in binary floating point (1.0 shrunk eight times is
// 0.20000000000000015, not 0.2), so every bound is compared with a small tolerance and every
// stepped value is snapped to a 1e-9 grid; typed values such as 1.25 keep their own digits.
#include <optional>
#include <string>
#include <string_view>

namespace yx {

inline constexpr double kMinTextZoom = 0.2;
inline constexpr double kMaxTextZoom = 4.0;
inline constexpr double kZoomStep = 0.1;
inline constexpr double kMinItemZoom = 0.2; // tables and pictures
inline constexpr double kMaxItemZoom = 99.0;
inline constexpr double kZoomTolerance = 1e-9;
inline constexpr double kMinTypedPercent = 20;
inline constexpr double kMaxTypedPercent = 200;

// a >= b and a <= b, allowing for the drift of repeated steps.
bool ZoomAtLeast(double a, double b);
bool ZoomAtMost(double a, double b);

// value + delta, snapped to the 1e-9 grid.
double StepZoom(double value, double delta);

// A zoom factor after a command; changed is false when the command did nothing.
struct TZoomChange {
    double value = 1.0;
    bool changed = false;
};

// Text zoom: one step up or down, nothing at the bounds 4.0 and 0.2.
TZoomChange EnlargeTextZoom(double zoom);
TZoomChange ShrinkTextZoom(double zoom);
bool TextZoomAtTop(double zoom);    // the enlarge button is off
bool TextZoomAtBottom(double zoom); // the shrink button is off

// The typed percentage: the number at the start of text (spaces before it are skipped, a
// trailing "%" or anything else ends it) times 0.01 when it lies within 20-200, else nothing.
std::optional<double> TypedTextZoom(std::string_view text);

// Z x 100 as the shortest decimal text of at most 15 significant digits, then "%": 1.1 gives
// "110%" (not the 110.00000000000001 of the binary product), 1.25 gives "125%".
std::string ZoomPercentText(double zoom);

// N: the integer part of |Z x T|, so that Z x (N / Z) = N counts as N again.
int RuledTableStep(double zoom, double ruled);

// The ruled-table commands move N and keep Z x T whole: T becomes N / Z. A negative T first
// turns positive (leaving fixed-width mode), which counts as a change even when the command
// then stops at its bound (T >= 99 for enlarge; T <= 0.2 or N <= 1 for shrink). A zoom that is
// not a positive number changes nothing.
struct TRuledZoomChange {
    double ruled = 1.0;
    int step = 1;
    bool changed = false;
};
TRuledZoomChange EnlargeRuledTables(double zoom, double ruled, int step);
TRuledZoomChange ShrinkRuledTables(double zoom, double ruled, int step);

// Unruled tables and pictures: a negative factor first turns positive; then one 0.1 step,
// nothing at the bounds 99 and 0.2.
TZoomChange EnlargeItemZoom(double factor);
TZoomChange ShrinkItemZoom(double factor);

// The fixed-width toggles of ruled tables and pictures.
inline double ToggleFixedWidth(double factor) { return -factor; }

struct TZoomMenuEnabling {
    bool ruledEnlarge = false;   // miYXDa
    bool ruledShrink = false;    // miYXXiao
    bool ruledFixed = false;     // miYXDing
    bool unruledEnlarge = false; // miWXDa
    bool unruledShrink = false;  // miWXXiao
    bool pictureEnlarge = false; // miPictDa
    bool pictureShrink = false;  // miPictXiao
    bool pictureFixed = false;   // miPictDing
    friend bool operator==(const TZoomMenuEnabling &, const TZoomMenuEnabling &) = default;
};

// Z text zoom, T ruled tables, U unruled tables, P pictures.
TZoomMenuEnabling ZoomMenuEnabling(double zoom, double ruled, double unruled, double picture);

} // namespace yx
