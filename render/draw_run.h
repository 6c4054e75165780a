#pragma once
// Drawing of one piece of paragraph text with its in-line codes: plain characters in runs (one
// text-out each), custom glyphs, bold and underline toggles, groups, fractions, stacks, radicals,
// left and right scripts, and marks over or under a character.
#include "render/canvas.h"
#include "render/layout_context.h"

#include <cstdint>
#include <string_view>

namespace yx {

// Draws text from (x, y) in colour (pen and font). The pen is left at the end of the text; the
// font height is restored, while bold and underline toggles stay in force for the text after it.
void DrawRun(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, std::string_view text, TColor colour);

// The advance DrawRun would make for text, without drawing; the canvas font is left as it was.
int RunAdvance(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text);

// Everything DrawRun does but the drawing: the pen moves to the end and bold and underline toggles
// take effect. For text that lies outside the canvas.
void SkipRun(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, std::string_view text);

// Custom glyph n scaled (nearest neighbour) to width x height at (x, y) in the canvas font colour.
// Numbers outside both tables draw nothing.
void DrawCustomGlyph(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, int width, int height,
                     std::int64_t n);

} // namespace yx
