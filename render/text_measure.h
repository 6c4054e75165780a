#pragma once
// Pixel measuring of paragraph text: the canvas font from a style, the width of text with its
// in-line codes, and the line height. Text is measured as if monospaced: a run of plain bytes is
// bytes x (width of "宽") / 2, so a paragraph needs one glyph measurement, not one per character.
#include "render/canvas.h"
#include "render/layout_context.h"

#include <cstddef>
#include <string_view>

namespace yx {

// The canvas font for a font record at a size in points (name, style bits, charset, colour).
TFont CanvasFont(const FontRecord &record, int points, int pixelsPerInch);

// Sets the canvas font from the record; with scale the size becomes trunc(size x DisplayScale).
void ApplyStyleToCanvas(const TLayoutContext &ctx, TCanvas &canvas, const FontRecord &record, bool scale);

// Width in pixels of "宽" in the canvas's current font: two layout units.
int ReferenceWidth(TCanvas &canvas);

// size.cx: the width of text in the canvas font (after applying style, when given); size.cy: the
// line height rnd((text height + LineSpacing) x LineHeightFactor). Empty text measures 0 x 0.
// The canvas keeps the style's font afterwards.
TSize MeasureExtent(const TLayoutContext &ctx, TCanvas &canvas, const StyleRecord *style, std::string_view text,
                    bool scale);

// Width of text in the canvas's current font, measured as MeasureExtent measures it.
int TextPixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text);

// Pixel advance of the code sequence at 0-based `at` in the current font, which moves past it.
// Codes 18 and 30 toggle bold and underline on the canvas font as they would when drawn.
int ControlPixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text, std::size_t &at);

} // namespace yx
