/*
 * Interprets paragraph text byte by byte with its in-line codes, either drawing it or only
 * measuring it. TRunWalker::Walk gathers plain characters into runs, each written with one
 * text-out, and passes every code sequence to the script, mark or Control handlers. Those handlers
 * recurse into groups through Walk, up to kMaxCodeNesting levels. A walker built with draw false
 * follows the same path without painting, which is how GroupWidth gets the widths used to centre
 * marks and fractions. DrawRun, SkipRun and RunAdvance each wrap one walk and differ in what they
 * restore afterwards. DrawCustomGlyph scales a bitmap from the context's glyph store into a mask.
 */
#include "render/draw_run.h"

#include "platform/gbk_codec.h"
#include "render/inline_codes.h"
#include "render/layout_math.h"
#include "render/layout_units.h"
#include "store/glyph_list.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace yx {

namespace {

// Glyph masks larger than this (from absurd font sizes) are not drawn.
constexpr int kMaxGlyphPixels = 4096;

// Mark groups that are a hyphen or the full-width minus from Gbk are drawn as a rule, not as text.
bool IsMinusGroup(std::string_view group)
{
    static const std::string fullWidthMinus = Gbk("－");
    return group == "-" || group == fullWidthMinus;
}

// Walks text once, drawing it (or only measuring it) from x on line top y, and returns the end x.
class TRunWalker
{
public:
    TRunWalker(const TLayoutContext &ctx, TCanvas &canvas, TColor colour, bool draw)
        : m_ctx(ctx), m_canvas(canvas), m_colour(colour), m_draw(draw)
    {
    }

    // Returns the x after the text; runs, scripts and Control advance x, marks never do.
    int Walk(std::string_view text, int x, int y, int depth)
    {
        // Before any plain run, a mark sits on a zero-width box at the start x.
        TLastRun last{{}, x, 0};
        std::size_t i = 0;
        std::size_t runBegin = 0;
        const std::size_t n = text.size();
        // flush draws the pending plain bytes [runBegin, end) as one run and starts the next run
        // at end.
        auto flush = [&](std::size_t end) {
            if (end > runBegin)
                x = DrawPlain(text.substr(runBegin, end - runBegin), x, y, last);
            runBegin = end;
        };
        while (i < n) {
            const auto b = static_cast<std::uint8_t>(text[i]);
            if (b >= 32) {
                // Bytes above 128 take the next byte along as a two-byte character, so its trail
                // byte is never read as a code.
                i = (b > 128 && i + 1 < n) ? i + 2 : i + 1;
                continue;
            }
            const TCodeSequence seq = ReadCodeSequence(text, i);
            // The scripts are drawn at x first and the pending run follows them, which puts the
            // scripts in front of the run they were written after.
            if (seq.code == icLeftSup || seq.code == icLeftSub) {
                // Scripts go in front of the text run they were written after.
                x += Scripts(seq, x, y, depth);
                flush(i);
            } else if (seq.code == icRightSup || seq.code == icRightSub) {
                flush(i);
                x += Scripts(seq, x, y, depth);
            } else if (IsMarkCode(seq.code)) {
                // The run is flushed so the mark lands on the character just before the code; a
                // second mark in the same sequence goes on the same character.
                flush(i);
                Mark(seq.code, seq.group, last, y, depth);
                if (seq.secondCode != 0)
                    Mark(seq.secondCode, seq.secondGroup, last, y, depth);
            } else {
                flush(i);
                x = Control(seq, x, y, depth);
            }
            // seq.end is the byte after the whole sequence, groups included.
            i = seq.end;
            runBegin = i;
        }
        flush(n);
        return x;
    }

private:
    // The last plain run drawn: marks go over or under its last character.
    struct TLastRun {
        std::string_view run;
        int x;
        int width;
    };
    struct TCharBox {
        int x;
        int width;
    };

    // Only the run's last element is measured and placed at the run's right end, e.g. a run at x
    // 100, 60 wide, whose last character is 12 wide gives {148, 12}.
    TCharBox LastChar(const TLastRun &last)
    {
        if (last.run.empty())
            return {last.x, 0};
        std::size_t lastStart = 0;
        for (std::size_t e = 0; e < last.run.size(); e = ElementEnd(last.run, e))
            lastStart = e;
        const int width = m_canvas.TextWidth(last.run.substr(lastStart));
        return {last.x + last.width - width, width};
    }

    int Height() const { return std::abs(m_canvas.Font().height); }

    int DrawPlain(std::string_view run, int x, int y, TLastRun &last)
    {
        // A measuring walker uses TextWidth in place of TextOut, so drawing and measuring advance
        // alike.
        const int width = m_draw ? m_canvas.TextOut(x, y, run) : m_canvas.TextWidth(run);
        last = {run, x, width};
        return x + width;
    }

    int Group(std::string_view group, int x, int y, int depth)
    {
        // Beyond kMaxCodeNesting a group is neither drawn nor measured and adds no width.
        return depth < kMaxCodeNesting ? Walk(group, x, y, depth + 1) : x;
    }

    int GroupWidth(std::string_view group, int depth)
    {
        if (depth >= kMaxCodeNesting)
            return 0;
        // A fresh non-drawing walker measures the group; the font is saved and restored so bold or
        // underline codes inside it do not leak out.
        TRunWalker measure(m_ctx, m_canvas, m_colour, false);
        const TFont font = m_canvas.Font();
        const int width = measure.Walk(group, 0, 0, depth + 1);
        m_canvas.SetFont(font);
        return width;
    }

    void Line(int x1, int y1, int x2, int y2)
    {
        if (!m_draw)
            return;
        m_canvas.MoveTo(x1, y1);
        m_canvas.LineTo(x2, y2);
    }

    // Draws one or two stacked scripts at 0.6 size from x; returns the wider one's width.
    int Scripts(const TCodeSequence &seq, int x, int y, int depth)
    {
        // Both scripts start at the same x at 60% of the font height, with its sign kept;
        // subscripts drop by 60% of its absolute value, e.g. height 20 gives 12-pixel scripts
        // dropped 12 pixels.
        const int h = m_canvas.Font().height;
        const int lowered = Rnd(0.6 * std::abs(h));
        m_canvas.SetFontHeight(Rnd(0.6 * h));
        auto one = [&](std::uint8_t code, std::string_view group) {
            const bool sub = code == icLeftSub || code == icRightSub;
            return Group(group, x, sub ? y + lowered : y, depth) - x;
        };
        int width = one(seq.code, seq.group);
        if (seq.secondCode != 0)
            width = std::max(width, one(seq.secondCode, seq.secondGroup));
        // Only the height is restored; toggles inside the scripts stay.
        m_canvas.SetFontHeight(h);
        return width;
    }

    void Mark(std::uint8_t code, std::string_view group, const TLastRun &lastRun, int y, int depth)
    {
        // Marks centre on the last character's box: at x 100, width 16 and a mark 8 wide, the mark
        // starts at 104.
        const TCharBox last = LastChar(lastRun);
        const int h = m_canvas.Font().height;
        const int th = std::abs(h);
        if (IsMinusGroup(group)) {
            // A minus mark is a rule 2 pixels above the line top when over, or one font height
            // below it when under.
            const int lineY = code == icMarkOver ? y - 2 : y + th;
            Line(last.x, lineY, last.x + last.width, lineY);
            return;
        }
        // The smaller height is set before GroupWidth, so centring uses the width at mark size.
        m_canvas.SetFontHeight(Rnd(0.6 * h));
        const int width = GroupWidth(group, depth);
        // An over mark rises by its own reduced height so it ends at the line top; an under mark
        // starts one height below.
        const int markY = code == icMarkOver ? y - Rnd(0.6 * th) : y + th;
        Group(group, last.x + (last.width - width) / 2, markY, depth);
        m_canvas.SetFontHeight(h);
    }

    int Fraction(std::string_view group, int x, int y, int depth)
    {
        const TFractionParts parts = SplitFraction(group);
        const int spacing = m_ctx.LineSpacing();
        const int th = Height();
        const int numerator = GroupWidth(parts.numerator, depth);
        const int denominator = GroupWidth(parts.denominator, depth);
        const int width = std::max(numerator, denominator);
        // Numerator and denominator sit half a line (text height plus spacing) above and below y,
        // each centred on the wider one; height 20 and spacing 4 give an offset of 12 and a rule
        // at y + 10.
        const int offset = Rnd((th + spacing) / 2.0);
        Group(parts.numerator, x + spacing + (width - numerator) / 2, y - offset, depth);
        Group(parts.denominator, x + spacing + (width - denominator) / 2, y + offset, depth);
        const int ruleY = y + Rnd(th / 2.0);
        Line(x + spacing, ruleY, x + spacing + width, ruleY);
        // spacing is kept on both sides of the fraction.
        return x + width + 2 * spacing;
    }

    int Stack(std::string_view group, int x, int y, int depth)
    {
        std::vector<std::string_view> lines;
        // Split at every newline; no newline gives one row, and a trailing newline adds an empty
        // last row.
        for (std::string_view rest = group;;) {
            const std::size_t lf = rest.find('\n');
            lines.push_back(rest.substr(0, lf));
            if (lf == std::string_view::npos)
                break;
            rest.remove_prefix(lf + 1);
        }
        const int h = Height();
        // Every row uses the height of the whole group, and the rows are centred on the current
        // line: three rows of 20 start 20 above y.
        const int lineHeight = m_canvas.TextHeight(group);
        const int count = static_cast<int>(lines.size());
        const int top = y - ((count - 1) * lineHeight) / 2;
        int widest = 0;
        for (int k = 0; k < count; ++k)
            widest = std::max(widest, Group(lines[static_cast<std::size_t>(k)], x + h, top + k * lineHeight, depth) - (x + h));
        // Closing mark: an upper arm, a point at the middle and a lower arm, h wide.
        const int left = x + h + widest;
        // The closing mark spans the full stack, from the first row's top to the last row's
        // bottom.
        const int bottom = top + count * lineHeight;
        const int middle = (top + bottom) / 2;
        const int quarter = std::max(1, h / 4);
        if (m_draw) {
            m_canvas.Polyline({{left, top}, {left + h / 2, top + quarter}, {left + h / 2, middle - quarter}, {left + h, middle}});
            m_canvas.Polyline({{left + h, middle}, {left + h / 2, middle + quarter}, {left + h / 2, bottom - quarter}, {left, bottom}});
        }
        // The stack takes h before its rows and h after them for the mark.
        return left + h;
    }

    int Radical(std::string_view group, int x, int y, int depth)
    {
        const int h = Height();
        // The content goes first, h in from x, so its end fixes the bar's right end.
        const int end = Group(group, x + h, y, depth);
        // Tall content raises the bar by the extra height LineHeightFactor reports, so the bar
        // clears it.
        const int raised = Rnd((LineHeightFactor(group) - 1.0) * (m_canvas.TextHeight(group) + m_ctx.LineSpacing()));
        const int top = y - raised;
        // The sign runs from the bar's right end left to x + 0.9h, down to the bottom at 0.6h, up
        // to a notch and a short tick at the left.
        if (m_draw)
            m_canvas.Polyline({{end, top},
                               {x + Rnd(0.9 * h), top},
                               {x + Rnd(0.6 * h), y + h},
                               {x + Rnd(0.3 * h), y + Rnd(0.6 * h)},
                               {x + Rnd(0.15 * h), y + Rnd(0.7 * h)}});
        // No space follows the radical.
        return end;
    }

    int Control(const TCodeSequence &seq, int x, int y, int depth)
    {
        const int h = Height();
        switch (seq.code) {
        case icCustomGlyph: {
            // Glyph numbers in [0, HalfGlyphCount) are half width; all others are full width.
            const int width = seq.glyph >= 0 && seq.glyph < m_ctx.HalfGlyphCount() ? h / 2 : h;
            if (m_draw)
                DrawCustomGlyph(m_ctx, m_canvas, x, y, width, h, seq.glyph);
            return x + width;
        }
        case icBold:
            // Bold and underline flip the current font and the walker never undoes them, so they
            // carry into later text.
            m_canvas.SetFontBold(!m_canvas.Font().bold);
            return x;
        case icUnderline:
            m_canvas.SetFontUnderline(!m_canvas.Font().underline);
            return x;
        case icGroup:
            return Group(seq.group, x, y, depth);
        case icFraction:
            return Fraction(seq.group, x, y, depth);
        case icStack:
            return Stack(seq.group, x, y, depth);
        case icRadical:
            return Radical(seq.group, x, y, depth);
        default: // run break and unknown codes: nothing but the end of the run
            return x;
        }
    }

    const TLayoutContext &m_ctx;
    TCanvas &m_canvas;
    // Only passed on to nested measuring walkers; drawing takes its colour from the pen and font
    // DrawRun sets.
    TColor m_colour;
    bool m_draw;
};

} // namespace

void DrawRun(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, std::string_view text, TColor colour)
{
    // Pen and font both take the colour, so text and drawn strokes (rules, bars, stack and radical
    // lines) match.
    TPen pen = canvas.Pen();
    pen.color = colour;
    canvas.SetPen(pen);
    canvas.SetFontColor(colour);
    const int height = canvas.Font().height;
    TRunWalker walker(ctx, canvas, colour, true);
    const int end = walker.Walk(text, x, y, 0);
    // Only the height is restored; bold and underline stay as toggled.
    canvas.SetFontHeight(height);
    // The pen ends at the text's end, where DrawLineFrom reads it for the next segment.
    canvas.MoveTo(end, y);
}

void SkipRun(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, std::string_view text)
{
    const int height = canvas.Font().height;
    TRunWalker walker(ctx, canvas, canvas.Font().color, false);
    const int end = walker.Walk(text, x, y, 0);
    canvas.SetFontHeight(height);
    canvas.MoveTo(end, y);
}

int RunAdvance(const TLayoutContext &ctx, TCanvas &canvas, std::string_view text)
{
    // Unlike DrawRun and SkipRun, the whole font is restored, so toggles inside the text do not
    // carry over.
    const TFont font = canvas.Font();
    TRunWalker walker(ctx, canvas, font.color, false);
    const int end = walker.Walk(text, 0, 0, 0);
    canvas.SetFont(font);
    return end;
}

void DrawCustomGlyph(const TLayoutContext &ctx, TCanvas &canvas, int x, int y, int width, int height, std::int64_t n)
{
    // Nothing is drawn without a glyph store, for negative or non-int32 numbers, or for sizes that
    // are non-positive or above kMaxGlyphPixels.
    if (ctx.glyphs == nullptr || n < 0 || n > INT32_MAX || width <= 0 || height <= 0 || width > kMaxGlyphPixels ||
        height > kMaxGlyphPixels)
        return;
    bool full = false;
    const ByteArray *bits = GlyphBitmap(*ctx.glyphs, static_cast<std::int32_t>(n), full);
    if (bits == nullptr)
        return;
    // A full glyph has 16 columns in 2 bytes per row, a half glyph 8 columns in 1 byte; both have
    // 16 rows.
    const int columns = full ? 16 : 8;
    const int bytesPerRow = full ? 2 : 1;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r) {
        // Nearest neighbour: each target pixel takes the source pixel at the same fraction, e.g.
        // height 32 maps rows 4 and 5 to source row 2.
        const int sourceRow = r * 16 / height;
        for (int c = 0; c < width; ++c) {
            const int sourceColumn = c * columns / width;
            const std::size_t index = static_cast<std::size_t>(sourceRow * bytesPerRow + sourceColumn / 8);
            // Bytes past the bitmap's end leave the pixel clear.
            if (index >= bits->size())
                continue;
            // The leftmost column is the byte's highest bit.
            const int bit = 7 - sourceColumn % 8;
            mask[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(((*bits)[index] >> bit) & 1);
        }
    }
    // Set mask pixels are painted in the canvas font colour.
    canvas.DrawMask(x, y, width, height, mask, canvas.Font().color);
}

} // namespace yx
