#pragma once
// The rendering state shared by the viewer, the layout engine and printing: the selected block and
// its text, where tables and pictures were drawn, the page-break hook of a print job and the print
// scale, and the blank lead-in band of auto-scrolling. One drawing client uses it at a time.
#include "render/canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace yx {

// The block the user drags out, in band coordinates: where the drag started and where it is now.
struct TSelectionBand {
    TPoint anchor;
    TPoint current;
    bool Empty() const { return anchor == current; }
    void Clear() { anchor = current = {}; }
};

// Where a ruled table or picture was drawn (band coordinates) and its index in the article's items.
struct THotspot {
    TRect rect;
    int item = 0;
    friend bool operator==(const THotspot &, const THotspot &) = default;
};

// Asked before each line, table or picture strip of `needed` pixels is drawn for print; it may
// start a new page and move `position`. Tile numbers are 0, 0 except for picture strips.
using TPrintLineHook =
    std::function<void(TCanvas &canvas, TPoint &position, int needed, int tileRow, int tileColumn)>;

struct TRenderState {
    TSelectionBand SelectionBand;
    std::string CopyBuffer; // the selected lines, each followed by "\r\n" (GBK)
    std::vector<THotspot> PictureHotspots;
    std::vector<THotspot> TableHotspots;
    // Set only while a print job or the print preview is laid out: the engine then draws for print.
    TPrintLineHook PrintLineHook;
    int AutoScrollLeadIn = 0; // height of the blank band above the article while auto-scrolling
    // Printer pixels per screen pixel and the picture strip height of the current print job.
    double PrintScale = 1.0;
    int PrintStep = 12;

    bool Printing() const { return static_cast<bool>(PrintLineHook); }
};

// The program's one instance (tests keep their own).
TRenderState &RenderState();

// Hit test over a hotspot list, bounds inclusive: the item index of the first entry containing
// the point, or -1.
int FindHotspot(const std::vector<THotspot> &hotspots, TPoint point);

} // namespace yx
