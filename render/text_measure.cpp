/*
 * Measures text as if monospaced, with each plain byte half the width of the reference glyph, and
 * walks the text for in-line code sequences that add their own widths or toggle bold and
 * underline. Groups inside codes recurse through RangePixels up to kMaxCodeNesting levels. The
 * public entry points save and restore the canvas font around the walk because the toggles change
 * it. CanvasFont and ApplyStyleToCanvas build the canvas font from a font record, with the point
 * size clamped.
 */
#include "render/text_measure.h"

#include "app/startup/font_style.h"
#include "platform/gbk_codec.h"
#include "render/inline_codes.h"
#include "render/layout_math.h"
#include "render/layout_units.h"

#include <algorithm>
#include <cstdlib>

namespace yx {

namespace {

// Font sizes outside this range come only from damaged settings; they are held to it.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 2000;

const std::string &ReferenceChar()
{
    // Built once, on first use, and shared by every later measurement.
    static const std::string wide = Gbk("宽");
    return wide;
}

int RangePixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text, int depth);

int GroupPixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view group, int depth)
{
    // Past the nesting limit a group measures 0 instead of recursing, which bounds the stack on
    // deeply nested data.
    return depth < kMaxCodeNesting ? RangePixels(ctx, canvas, group, depth + 1) : 0;
}

// Widest of the script groups, measured at 0.6 of the current font height.
int ScriptPixels(const TLayoutContext &ctx, TCanvas &canvas, const TCodeSequence &seq, int depth)
{
    const int h = canvas.Font().height;
    // For example, a height of 20 measures the scripts at 0.6 x 20 = 12.
    canvas.SetFontHeight(Rnd(0.6 * h));
    int width = GroupPixels(ctx, canvas, seq.group, depth);
    if (seq.secondCode != 0)
        width = std::max(width, GroupPixels(ctx, canvas, seq.secondGroup, depth));
    // Only the height is restored, so later runs are not measured small; bold or underline toggled
    // inside a script stay toggled.
    canvas.SetFontHeight(h);
    return width;
}

int ControlPixelsAt(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text, std::size_t &at, int depth)
{
    const TCodeSequence seq = ReadCodeSequence(text, at);
    at = seq.end;
    const int h = std::abs(canvas.Font().height);
    switch (seq.code) {
    case icCustomGlyph:
        // Glyph indices from 0 up to HalfGlyphCount are half width; any other index, negative ones
        // included, is full width. With h = 16 that is 8 or 16.
        return seq.glyph >= 0 && seq.glyph < ctx.HalfGlyphCount() ? h / 2 : h;
    case icBold:
        canvas.SetFontBold(!canvas.Font().bold);
        return 0;
    case icUnderline:
        canvas.SetFontUnderline(!canvas.Font().underline);
        return 0;
    case icGroup:
        return GroupPixels(ctx, canvas, seq.group, depth);
    case icFraction: {
        const TFractionParts parts = SplitFraction(seq.group);
        return std::max(GroupPixels(ctx, canvas, parts.numerator, depth),
                        GroupPixels(ctx, canvas, parts.denominator, depth));
    }
    case icStack: {
        int widest = 0;
        std::string_view rest = seq.group;
        while (true) {
            // Each line of the stack ends at '\n', and the last one runs to the end. A trailing
            // '\n' leaves an empty last line, which measures 0.
            const std::size_t lf = rest.find('\n');
            widest = std::max(widest, GroupPixels(ctx, canvas, rest.substr(0, lf), depth));
            if (lf == std::string_view::npos)
                break;
            rest.remove_prefix(lf + 1);
        }
        return widest;
    }
    case icRadical:
        // The radical adds one font height to the width of its contents.
        return GroupPixels(ctx, canvas, seq.group, depth) + h;
    case icLeftSup:
    case icLeftSub:
    case icRightSup:
    case icRightSub:
        return ScriptPixels(ctx, canvas, seq, depth);
    default:
        return 0;
    }
}

int RangePixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text, int depth)
{
    std::int64_t width = 0; // a paragraph of hundreds of megabytes must not overflow
    int reference = ReferenceWidth(canvas);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::size_t runStart = i;
        // Bytes from 32 upward are plain text; a byte below 32 starts a code sequence.
        while (i < n && static_cast<std::uint8_t>(text[i]) >= 32)
            ++i;
        if (i > runStart)
            width += (static_cast<std::int64_t>(i - runStart) * reference) / 2;
        if (i < n) {
            const bool bold = canvas.Font().bold;
            width += ControlPixelsAt(ctx, canvas, text, i, depth);
            // Only a change of bold re-measures the reference glyph, because underline does not
            // change widths.
            if (canvas.Font().bold != bold)
                reference = ReferenceWidth(canvas);
        }
    }
    // The total is capped at 2^30 so that it fits in the int result.
    return static_cast<int>(std::min<std::int64_t>(width, 1 << 30));
}

} // namespace

TFont CanvasFont(const FontRecord &record, int points, int pixelsPerInch)
{
    FontValue value;
    ApplyStyle(value, record, false);
    TFont font;
    font.name = value.name;
    // Points are held to 1..2000 before the conversion to pixels.
    font.height = PixelHeightFromPoints(std::clamp(points, kMinPoints, kMaxPoints), pixelsPerInch);
    font.color = value.color;
    font.bold = value.bold;
    font.italic = value.italic;
    font.underline = value.underline;
    font.strikeOut = value.strikeOut;
    font.charset = value.charset;
    return font;
}

void ApplyStyleToCanvas(const TLayoutContext &ctx, TCanvas &canvas, const FontRecord &record, bool scale)
{
    const int size = record.Size;
    // For example, size 10 at a display scale of 1.25 gives trunc(12.5) = 12 points.
    const int points = scale ? Trunc(size * ctx.DisplayScale()) : size;
    canvas.SetFont(CanvasFont(record, points, canvas.PixelsPerInch()));
}

int ReferenceWidth(TCanvas &canvas)
{
    return canvas.TextWidth(ReferenceChar());
}

TSize MeasureExtent(const TLayoutContext &ctx, TCanvas &canvas, const StyleRecord *style, std::string_view text,
                    bool scale)
{
    if (style != nullptr)
        ApplyStyleToCanvas(ctx, canvas, style->Font, scale);
    if (text.empty())
        return {0, 0};
    const TFont font = canvas.Font();
    TSize size;
    size.cx = RangePixels(ctx, canvas, text, 0);
    canvas.SetFont(font); // codes 18 and 30 toggled it while measuring
    // For example, a text height of 16, spacing 4 and a factor of 1.5 give rnd(20 x 1.5) = 30.
    size.cy = Rnd((canvas.TextHeight(text) + ctx.LineSpacing()) * LineHeightFactor(text));
    return size;
}

int TextPixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text)
{
    const TFont font = canvas.Font();
    const int width = RangePixels(ctx, canvas, text, 0);
    // Restored because code sequences may have toggled bold or underline during the walk.
    canvas.SetFont(font);
    return width;
}

int ControlPixels(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text, std::size_t &at)
{
    // Starts at depth 0 and leaves any bold or underline toggles on the canvas.
    return ControlPixelsAt(ctx, canvas, text, at, 0);
}

} // namespace yx
