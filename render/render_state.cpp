/*
 * Returns the program's one render state, built on first use, and hit-tests a hotspot list in
 * order, so earlier entries win where rectangles overlap.
 */
#include "render/render_state.h"

namespace yx {

TRenderState &RenderState()
{
    static TRenderState state;
    return state;
}

int FindHotspot(const std::vector<THotspot> &hotspots, TPoint point)
{
    for (const THotspot &spot : hotspots) {
        if (point.x >= spot.rect.left && point.x <= spot.rect.right && point.y >= spot.rect.top &&
            point.y <= spot.rect.bottom)
            return spot.item;
    }
    return -1;
}

} // namespace yx
