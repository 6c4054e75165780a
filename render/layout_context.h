#pragma once
// Everything the layout engine reads besides the text and the canvas it draws on: the settings
// (fonts, zoom, spacing), the shared rendering state, the screen-resolution canvas that measuring
// uses, and the custom glyph tables. Passed explicitly to every layout routine.
#include "app/startup/settings_block.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "store/glyph_list.h"

namespace yx {

struct TLayoutContext {
    const SettingsBlock &settings;
    TRenderState &state;
    TCanvas &measureCanvas;
    const TGlyphTables *glyphs = nullptr;

    int HalfGlyphCount() const { return glyphs != nullptr ? glyphs->halfGlyphCount : 0; }
    int LineSpacing() const { return settings.LineSpacing; }
    int ItemMargin() const { return settings.ItemMargin; }
    double DisplayScale() const { return settings.DisplayScale; }
    bool Printing() const { return state.Printing(); }
};

} // namespace yx
