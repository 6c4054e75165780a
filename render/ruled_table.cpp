/*
 * Lays out and draws ruled tables stored as a byte block: a 17-byte head holding the table's width
 * and height, then a program of one-byte operations with their operands. Measuring reads only the
 * head; drawing runs the program through TTableProgram, which keeps a stack of grid levels (level
 * 0 for leaving the table, 1 for the table, deeper for nested grids) and a text cursor. Text is
 * gathered from toText operations and flushed when a layout operation arrives, placed either in
 * the current cell or in the band outside the table. A malformed operation stops the program, and
 * the height it reached is returned.
 */
#include "render/ruled_table.h"

#include "render/inline_codes.h"
#include "render/layout_math.h"
#include "render/text_measure.h"
#include "store/stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace yx {

namespace {

// One version byte, then width and height as little-endian doubles at offsets 1 and 9; the program
// starts right after.
constexpr std::size_t kHeadSize = 17;
// Any table coordinate beyond this comes from a damaged block; values are held to it.
constexpr std::int64_t kMaxTablePixels = 1 << 20;

// ToInt holds to ±2^30, inside int's range, so the cast cannot overflow even after pixel values
// are added together.
std::int64_t ClampPixels(std::int64_t v) { return std::clamp<std::int64_t>(v, -kMaxTablePixels, kMaxTablePixels); }
int ToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30)); }

// Reads the 8 bytes at `at` as little-endian and reinterprets their bits as a double; the caller
// must leave 8 bytes there.
double DoubleAt(const ByteArray &bytes, std::size_t at)
{
    return std::bit_cast<double>(TStream::FromLittleEndian<std::uint64_t>(bytes.data() + at));
}

// Bounds-checked reads over the program.
class TProgramReader
{
public:
    // Keeps a reference, so the block must outlive the reader; a read that lacks bytes returns
    // false and leaves the position unchanged.
    TProgramReader(const ByteArray &block, std::size_t from) : m_block(block), m_pos(from) {}

    bool AtEnd() const { return m_pos >= m_block.size(); }
    bool Byte(std::uint8_t &v)
    {
        if (m_pos >= m_block.size())
            return false;
        v = m_block[m_pos++];
        return true;
    }
    bool Word(std::uint16_t &v)
    {
        // Testing m_pos > size first keeps the subtraction from wrapping round.
        if (m_pos > m_block.size() || m_block.size() - m_pos < 2)
            return false;
        v = TStream::FromLittleEndian<std::uint16_t>(m_block.data() + m_pos);
        m_pos += 2;
        return true;
    }
    bool Double(double &v)
    {
        if (m_pos > m_block.size() || m_block.size() - m_pos < 8)
            return false;
        v = DoubleAt(m_block, m_pos);
        m_pos += 8;
        return true;
    }
    bool Text(std::string &text)
    {
        std::uint8_t length = 0;
        // A length byte, then that many bytes; Byte has already made m_pos <= size, so the
        // subtraction is safe.
        if (!Byte(length) || m_block.size() - m_pos < length)
            return false;
        text.assign(reinterpret_cast<const char *>(m_block.data() + m_pos), length);
        m_pos += length;
        return true;
    }

private:
    const ByteArray &m_block;
    std::size_t m_pos;
};

// One grid level's cursor: x and y are the top-left of the current cell, widths the columns of the
// current row.
struct TGridLevel {
    std::int64_t x = 0;
    std::int64_t y = 0;
    int column = 0; // 1-based; 100 once the row is finished
    int widthCount = 0;
    std::int64_t rowHeight = 0;
    std::int64_t previousRowHeight = 0;
    int border = 1; // 1: cells get borders
    std::int64_t subGridWidth = 0;
    std::array<std::int64_t, kMaxGridColumns> widths{};

    // Columns outside 1..kMaxGridColumns, such as kRowFinished, have width 0.
    std::int64_t Width(int c) const { return c >= 1 && c <= kMaxGridColumns ? widths[static_cast<std::size_t>(c - 1)] : 0; }
};

// Above every real column, so RowOpen is false and FinishRow's loop draws nothing until a new row
// starts.
constexpr int kRowFinished = 100;

// A space between two digits is dropped: digit groups written with spaces are joined.
std::string JoinDigitGroups(const std::string &text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For example "1 000 000" becomes "1000000", while "No 5" and a trailing space stay as
        // they are.
        if (text[i] == ' ' && i > 0 && i + 1 < text.size() && digit(text[i - 1]) && digit(text[i + 1]))
            continue;
        out += text[i];
    }
    return out;
}

// The characters of a GBK text, each as its own string.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < text.size();) {
        // A byte above 128 leads a two-byte character unless it is the last byte; for "A\xB0\xA1"
        // this gives "A" and "\xB0\xA1". The views point into `text`, which must outlive them.
        const std::size_t next = (static_cast<std::uint8_t>(text[i]) > 128 && i + 1 < text.size()) ? i + 2 : i + 1;
        chars.push_back(text.substr(i, next - i));
        i = next;
    }
    return chars;
}

// Runs one table program over a canvas; construct it once per run, since levels, text cursor and
// pending text carry across operations.
class TTableProgram
{
public:
    TTableProgram(const TLayoutContext &ctx, TCanvas &canvas, TPoint origin, int scale, const TRuledTableHead &head)
        : m_ctx(ctx), m_canvas(canvas), m_scale(scale), m_x0(origin.x), m_y0(origin.y)
    {
        m_lw = ctx.settings.TableLineWidth;
        m_tw = Units(head.width);
        m_th = Units(head.height);
        // Every level begins at the origin, two line widths above it; toTableStart lifts level 1
        // by another two.
        for (TGridLevel &level : m_levels) {
            level.x = m_x0;
            level.y = m_y0 - 2 * m_lw;
        }
        // The program's own default font is the out-of-table font at its size.
        m_canvas.SetFont(CanvasFont(ctx.settings.OutTableFont, ctx.settings.OutTableFont.Size, m_canvas.PixelsPerInch()));
        // Line height used until toLineHeight sets one; the font's height may be negative, so its
        // absolute value is taken.
        m_defaultLineHeight = std::abs(m_canvas.Font().height);
        // The pen is at least one pixel wide even when the table line width is 0.
        m_canvas.SetPen({ctx.settings.TableLineColor, std::max(1, static_cast<int>(m_lw)), psSolid});
        m_canvas.SetBrushStyle(bsClear);
    }

    // Returns the height drawn in pixels, from the origin down to the current level's y plus two
    // line widths.
    int Run(const ByteArray &block)
    {
        TProgramReader in(block, kHeadSize);
        bool ok = true;
        while (ok && !in.AtEnd()) {
            std::uint8_t op = 0;
            // Cannot fail: AtEnd was just checked.
            in.Byte(op);
            ok = Step(op, in);
        }
        // Pending text of a program that stopped on an error is dropped.
        if (ok)
            FlushText();
        const std::int64_t height = Level().y + 2 * m_lw - m_y0;
        // E.g. y0 100, line width 1 and a final y of 180 give 82; a height of zero or below gives
        // 0, which DrawRuledTable replaces with the head's height.
        return height > 0 ? ToInt(std::min(height, kMaxTablePixels)) : 0;
    }

private:
    // Table units to pixels, rounded half up and clamped: scale 3 and 10.5 give 32.
    std::int64_t Units(double value) const { return ClampPixels(RoundHalfUp(m_scale * value)); }
    TGridLevel &Level() { return m_levels[static_cast<std::size_t>(m_level)]; }
    // At level 0 or 1 the table's origin x; deeper, the parent level's x, the cell in which the
    // nested grid opened.
    std::int64_t LeftEdge() const { return m_level <= 1 ? m_x0 : m_levels[static_cast<std::size_t>(m_level - 1)].x; }
    std::int64_t LineHeight() const { return m_lineHeight > 0 ? m_lineHeight : m_defaultLineHeight; }
    bool RowOpen() { return Level().column >= 1 && Level().column <= kMaxGridColumns; }

    void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
    {
        m_canvas.MoveTo(ToInt(x1), ToInt(y1));
        m_canvas.LineTo(ToInt(x2), ToInt(y2));
    }

    // The font is cut to the point size in pixels at the measuring canvas's resolution and the
    // scale, but no taller than the current line height and at least 1: size 12 at 96 ppi and
    // scale 1 wants 16, a line height of 14 gives 14.
    void UseFont(bool insideTable)
    {
        const FontRecord &record = insideTable ? m_ctx.settings.InTableFont : m_ctx.settings.OutTableFont;
        TFont font = CanvasFont(record, record.Size, m_canvas.PixelsPerInch());
        const std::int64_t wanted =
            RoundHalfUp(static_cast<double>(record.Size) * m_ctx.measureCanvas.PixelsPerInch() * m_scale / 72.0);
        font.height = -ToInt(std::max<std::int64_t>(1, std::min(LineHeight(), ClampPixels(wanted))));
        m_canvas.SetFont(font);
    }

    void TextOut(std::int64_t x, std::int64_t y, std::string_view text) { m_canvas.TextOut(ToInt(x), ToInt(y), text); }

    // Closes the row of the current level: borders of the cells not yet drawn.
    void FinishRow()
    {
        // Draws only bordered grids (border 1). Each cell from the current column to the last
        // width shares its left edge with the previous cell's right edge, so only the first cell
        // draws a left edge; x ends on the last right edge.
        TGridLevel &level = Level();
        if (level.border == 1) {
            std::int64_t x = level.x;
            const std::int64_t y = level.y;
            const std::int64_t bottom = y + level.rowHeight;
            bool first = true;
            for (int c = std::max(level.column, 1); c <= level.widthCount; ++c) {
                const std::int64_t right = x + level.Width(c);
                if (first)
                    Line(x, y, x, bottom);
                Line(x, y, right, y);
                Line(right, y, right, bottom);
                Line(x, bottom, right, bottom);
                x = right;
                first = false;
            }
            level.x = x;
        }
        level.column = kRowFinished;
    }

    // Draws the gathered text at the cursor. The width is estimated, not measured: each byte
    // counts half a line height, so a two-byte character is a full line; with line height 16, "12"
    // is 16 pixels wide. movesLevel also moves the level down one line.
    void FlushText(bool movesLevel = false)
    {
        if (m_pending.empty())
            return;
        const std::string text = JoinDigitGroups(m_pending);
        m_pending.clear();
        TGridLevel &level = Level();
        // With no line started, text begins half a line width below the level's top and two line
        // widths in from its x.
        if (m_ty == 0) {
            m_ty = level.y + (m_lw + 1) / 2;
            m_tx = level.x + 2 * m_lw;
        }
        const std::int64_t L = std::max<std::int64_t>(1, LineHeight());
        const std::int64_t half = (L + 1) / 2;
        const std::int64_t d = half * static_cast<std::int64_t>(text.size());
        UseFont(m_inside);
        // Out of the table, centring uses the table width: width 300, x0 0, d 100 give x 100;
        // right alignment also keeps one line height clear. The cursor never moves back left.
        if (!m_inside) {
            std::int64_t x = m_x0;
            if (m_align == 1)
                x = m_x0 + (m_tw - d) / 2;
            else if (m_align == 2)
                x = m_x0 + m_tw - d - L;
            m_tx = std::max(x, m_tx);
        }
        // Vertical text goes down one line per character, then the cursor moves one column right
        // and vertical mode ends.
        if (m_vertical) {
            for (const std::string_view ch : Characters(text)) {
                TextOut(m_tx, m_ty, ch);
                m_ty += L;
            }
            m_tx += L;
            m_vertical = false;
        } else {
            const bool rowOpen = m_inside && RowOpen();
            const std::int64_t g = rowOpen ? level.Width(level.column) : m_tw;
            // The first cell of the top level is left as is; elsewhere cell 100 wide with text 40
            // wide moves the cursor 55 right.
            if (rowOpen && !(m_level == 1 && level.column == 1) && d < g - 5)
                m_tx += g - d - 5; // figures are right-aligned in their cells
            // Text that fits, or any aligned text, is drawn in one call; wider text wraps
            // character by character.
            if (d <= g || m_align != 0) {
                TextOut(m_tx, m_ty, text);
                m_tx += d;
            } else {
                const std::int64_t wrapLeft = m_inside ? level.x + 2 * m_lw : m_x0;
                const std::int64_t limit = (m_inside ? level.x : m_x0) + g;
                for (const std::string_view ch : Characters(text)) {
                    const std::int64_t width = ch.size() == 2 ? L : half;
                    // A character wraps only when the cursor is right of the wrap start, so one
                    // wider than the cell is drawn rather than wrapped forever.
                    if (m_tx + width > limit && m_tx > wrapLeft) {
                        m_tx = wrapLeft;
                        m_ty += L;
                    }
                    TextOut(m_tx, m_ty, ch);
                    m_tx += width;
                }
            }
        }
        m_align = 0;
        if (movesLevel)
            level.y += LineHeight();
    }

    // Fails when all grid levels are in use. The child starts at the parent's current cell corner
    // with no columns and its row marked finished, so nothing is drawn until its first toRow.
    bool OpenLevel(std::int64_t subGridWidth)
    {
        if (m_level >= kMaxGridLevels)
            return false;
        FlushText();
        const TGridLevel &parent = Level();
        TGridLevel child;
        child.x = parent.x;
        child.y = parent.y;
        child.column = kRowFinished;
        child.subGridWidth = subGridWidth;
        ++m_level;
        Level() = child;
        m_ty = 0;
        return true;
    }

    // A point of a slanted header cell: a corner of the current cell moved into it.
    bool ReadPoint(std::uint8_t corner, TProgramReader &in, TPoint &point)
    {
        // Corner 1 is top-left, 2 bottom-left, 3 top-right and 4 bottom-right. Then records follow
        // until a 0: kind 1 moves x and kind 2 moves y inward from that corner, e.g. corner 4 with
        // kind 1, value 5 at scale 2 is ten pixels left of the right edge.
        TGridLevel &level = Level();
        const std::int64_t w = level.Width(level.column);
        const bool right = corner == 3 || corner == 4;
        const bool bottom = corner == 2 || corner == 4;
        std::int64_t x = level.x + (right ? w : 0);
        std::int64_t y = level.y + (bottom ? level.rowHeight : 0);
        while (true) {
            std::uint8_t kind = 0;
            if (!in.Byte(kind))
                return false;
            if (kind == 0)
                break;
            double value = 0;
            if ((kind != 1 && kind != 2) || !in.Double(value))
                return false;
            const std::int64_t offset = Units(value);
            if (kind == 1)
                x += right ? -offset : offset;
            else
                y += bottom ? -offset : offset;
        }
        point = {ToInt(x), ToInt(y)};
        return true;
    }

    // Points are read until the closing toDiagonal byte even outside a table, so the reader stays
    // in step; only inside a table is a line drawn, and only between the first two points.
    bool Diagonal(TProgramReader &in)
    {
        std::vector<TPoint> points;
        while (true) {
            std::uint8_t b = 0;
            if (!in.Byte(b))
                return false;
            if (b == toDiagonal)
                break;
            TPoint point;
            if (b < 1 || b > 4 || !ReadPoint(b, in, point))
                return false;
            points.push_back(point);
        }
        if (m_inside && points.size() >= 2) {
            m_canvas.MoveTo(points[0].x, points[0].y);
            m_canvas.LineTo(points[1].x, points[1].y);
        }
        return true;
    }

    // Collects points and text parts until the closing toSlantLabel. One point takes the text as
    // is; with two, the characters are spread from the first toward the second at j/n, so four
    // characters from x 0 to 40 land at 0, 10, 20 and 30.
    bool SlantLabel(TProgramReader &in)
    {
        std::vector<TPoint> points;
        std::string text;
        while (true) {
            std::uint8_t b = 0;
            if (!in.Byte(b))
                return false;
            if (b == toSlantLabel)
                break;
            if (b == toText) {
                std::string part;
                if (!in.Text(part))
                    return false;
                text += part;
                continue;
            }
            TPoint point;
            if (b < 1 || b > 4 || !ReadPoint(b, in, point))
                return false;
            points.push_back(point);
        }
        if (!m_inside || points.empty() || text.empty())
            return true;
        UseFont(true);
        if (points.size() == 1) {
            m_canvas.TextOut(points[0].x, points[0].y, text);
            return true;
        }
        const auto chars = Characters(text);
        const auto n = static_cast<double>(chars.size());
        for (std::size_t j = 0; j < chars.size(); ++j) {
            const int x = points[0].x + Rnd((points[1].x - points[0].x) * static_cast<double>(j) / n);
            const int y = points[0].y + Rnd((points[1].y - points[0].y) * static_cast<double>(j) / n);
            m_canvas.TextOut(x, y, chars[j]);
        }
        return true;
    }

    // Inside a table this closes the previous row and remembers its height, reads row records
    // until the closing toRow, then moves down by that height and opens column 1 at the left edge.
    // Outside a table the records are read and ignored.
    bool Row(TProgramReader &in)
    {
        if (m_inside) {
            FinishRow();
            Level().previousRowHeight = Level().rowHeight;
        }
        while (true) {
            std::uint8_t record = 0;
            if (!in.Byte(record))
                return false;
            if (record == toRow)
                break;
            double value = 0;
            if (record == trRowHeight) {
                if (!in.Double(value))
                    return false;
                if (m_inside)
                    Level().rowHeight = Units(value);
            } else if (record == trColumnWidths) {
                std::uint16_t count = 0;
                if (!in.Double(value) || !in.Word(count))
                    return false;
                if (!m_inside)
                    continue;
                TGridLevel &level = Level();
                // FinishRow marked the row finished, so the first widths record of each row
                // replaces the old widths; a row with none keeps them.
                if (level.column > kMaxGridColumns) {
                    level.widthCount = 0;
                    level.widths.fill(0);
                    level.column = 1;
                }
                const std::int64_t width = Units(value);
                // One width repeated `count` times, up to the column limit; further ones are
                // dropped.
                for (int k = 0; k < count && level.widthCount < kMaxGridColumns; ++k)
                    level.widths[static_cast<std::size_t>(level.widthCount++)] = width;
            } else {
                // Any unknown record stops the program.
                return false;
            }
        }
        if (m_inside) {
            TGridLevel &level = Level();
            level.y += level.previousRowHeight;
            level.column = 1;
            level.x = LeftEdge();
        }
        return true;
    }

    // One operation; false stops the program.
    bool Step(std::uint8_t op, TProgramReader &in)
    {
        double value = 0;
        switch (op) {
        // Flushes text one line down, then restarts level 1 with no widths and the row finished,
        // so the first toRow draws no borders.
        case toTableStart: {
            FlushText(true);
            m_level = 1;
            TGridLevel &level = Level();
            level.y -= 2 * m_lw;
            m_inside = true;
            level.border = 1;
            level.column = kRowFinished;
            level.widthCount = 0;
            level.widths.fill(0);
            level.rowHeight = 0;
            m_ty = 0;
            return true;
        }
        case toNestedGrid:
            // Ignored outside a table; inside, fails once the nesting limit is reached.
            return !m_inside || OpenLevel(0);
        // Border 2 keeps FinishRow and toCell from drawing, and column 1 is open without a toRow.
        case toBorderless: {
            FlushText();
            m_inside = true;
            m_level = 1;
            TGridLevel &level = Level();
            level.x = m_x0;
            level.border = 2;
            level.column = 1;
            return true;
        }
        case toRow:
            return Row(in);
        case toCell: {
            if (!m_inside)
                return true;
            FlushText();
            m_ty = 0;
            TGridLevel &level = Level();
            // The clear brush set in the constructor leaves the rectangle unfilled, so text
            // already drawn stays visible.
            if (level.column >= 1 && level.column <= kMaxGridColumns) {
                const std::int64_t w = level.Width(level.column);
                if (level.border == 1)
                    m_canvas.Rectangle({ToInt(level.x), ToInt(level.y), ToInt(level.x + w), ToInt(level.y + level.rowHeight)});
                level.x += w;
            }
            // Counting stops at kRowFinished + 1, so repeated cells past a finished row cannot
            // overflow.
            level.column = std::min(level.column + 1, kRowFinished + 1);
            return true;
        }
        case toVertical:
            FlushText();
            m_vertical = true;
            return true;
        case toLineFeed: {
            FlushText();
            const std::int64_t L = LineHeight();
            TGridLevel &level = Level();
            // The first line feed starts a line half a line width below the level's top; later
            // ones move one line down.
            m_ty = m_ty != 0 ? m_ty + L : level.y + (m_lw + 1) / 2;
            // Out of the table each line also pushes the level down one line plus two line widths,
            // so that text adds to the height Run returns.
            if (!m_inside)
                level.y += L + 2 * m_lw;
            m_tx = level.x + 2 * m_lw;
            m_lineHeight = 0;
            return true;
        }
        case toCentre:
        case toRight:
            FlushText();
            m_align = op == toCentre ? 1 : 2;
            return true;
        case toDiagonal:
            return Diagonal(in);
        case toSlantLabel:
            return SlantLabel(in);
        case toText: {
            std::string part;
            if (!in.Text(part))
                return false;
            m_pending += part;
            return true;
        }
        case toLineHeight:
            if (!in.Double(value))
                return false;
            FlushText();
            // Outside a table the current line takes the largest line height set on it.
            m_defaultLineHeight = std::max<std::int64_t>(0, Units(value));
            if (!m_inside)
                m_lineHeight = std::max(m_lineHeight, m_defaultLineHeight);
            return true;
        case toSkip:
            if (!in.Double(value))
                return false;
            if (m_inside) {
                FlushText();
                // The operand is read even outside a table, keeping the reader in step.
                Level().x += Units(value);
            }
            return true;
        case toTableEnd: {
            if (!m_inside)
                return true;
            // Closes the last row and puts level 1, now out of the table, two line widths below
            // it, where the next text starts.
            FinishRow();
            m_inside = false;
            m_level = 1;
            TGridLevel &level = Level();
            level.border = 0;
            level.x = m_x0;
            level.y += level.rowHeight + 2 * m_lw;
            m_ty = level.y;
            return true;
        }
        case toCloseGrid: {
            if (!m_inside || m_level < 1)
                return true;
            FinishRow();
            // The parent takes the nested grid's right edge as its x and moves on to its next
            // column.
            const std::int64_t closedX = Level().x;
            --m_level;
            Level().x = closedX;
            Level().column = std::min(Level().column + 1, kRowFinished + 1);
            m_ty = 0;
            return true;
        }
        case toLeaveTable:
            m_inside = false;
            // Level 0 is the array slot kept for text after the table.
            m_level = 0;
            Level().border = 0;
            m_ty = 0;
            return true;
        case toSubGrid:
            if (!in.Double(value))
                return false;
            // Like toNestedGrid, but remembers a width that toCloseSubGrid adds to the parent's x
            // instead of using the child's edge.
            return !m_inside || OpenLevel(Units(value));
        case toCloseSubGrid:
            if (m_inside && m_level > 1) {
                const std::int64_t width = Level().subGridWidth;
                --m_level;
                Level().x += width;
            }
            m_ty = 0;
            return true;
        default:
            // Any unknown operation stops the program.
            return false;
        }
    }

    const TLayoutContext &m_ctx;
    TCanvas &m_canvas;
    int m_scale;
    std::int64_t m_x0;
    std::int64_t m_y0;
    std::int64_t m_lw = 1;
    std::int64_t m_tw = 0;
    std::int64_t m_th = 0;
    // Index 0 is the out-of-table level; 1 to kMaxGridLevels hold the table and its nested grids.
    std::array<TGridLevel, kMaxGridLevels + 1> m_levels{};
    int m_level = 1;
    std::int64_t m_defaultLineHeight = 0;
    std::int64_t m_lineHeight = 0; // of the current out-of-table line; 0 = none set
    std::string m_pending;
    std::int64_t m_tx = 0;
    std::int64_t m_ty = 0; // 0: no text line started
    bool m_inside = false;
    bool m_vertical = false;
    int m_align = 0; // next out-of-table text: 0 left, 1 centred, 2 right
};

} // namespace

TRuledTableHead ReadRuledTableHead(const ByteArray &block)
{
    TRuledTableHead head;
    // Fewer than 17 bytes or a version other than 1 leaves the head as default-constructed.
    if (block.size() < kHeadSize || block[0] != 1)
        return head;
    head.width = DoubleAt(block, 1);
    head.height = DoubleAt(block, 9);
    // A table without a finite, positive size cannot be laid out.
    head.drawable = std::isfinite(head.width) && std::isfinite(head.height) && head.width > 0 && head.height >= 0;
    return head;
}

// A zoom of zero or more scales by zoom times the display scale, and for print drawing by the
// print scale too. A negative zoom fits the table to W in whole pixels per unit: W 600 and width
// 250 give 2, capped on screen only. The result is held to 0..100000.
int TableScale(const TLayoutContext &ctx, double tableWidth, int W, bool forDrawing)
{
    const double zoom = ctx.settings.RuledTableZoom;
    std::int64_t scale = 0;
    if (zoom >= 0) {
        double value = zoom * ctx.DisplayScale();
        if (forDrawing && ctx.Printing())
            value *= ctx.state.PrintScale;
        scale = RoundHalfUp(value);
    } else {
        // The 1e9 bound keeps a tiny table width from overflowing the integer conversion.
        scale = tableWidth > 0 ? static_cast<std::int64_t>(std::trunc(std::min(W / tableWidth, 1e9))) : 0;
        if (!ctx.Printing())
            scale = std::min<std::int64_t>(scale, kMaxFitTableScale);
    }
    return static_cast<int>(std::clamp<std::int64_t>(scale, 0, 100000));
}

// Reserves the head's size plus a tenth, at least W wide, with a margin above and below: width
// 100, height 50, scale 2, margin 4 and W 150 give 220 by 118.
TSize MeasureRuledTable(const TLayoutContext &ctx, const ByteArray &block, int W)
{
    const int m = ctx.ItemMargin();
    const TRuledTableHead head = ReadRuledTableHead(block);
    if (!head.drawable)
        return {W, 2 * m};
    const int scale = TableScale(ctx, head.width, W, false);
    const auto width = ClampPixels(RoundHalfUp(head.width * 1.1 * scale));
    const auto height = ClampPixels(RoundHalfUp(head.height * 1.1 * scale));
    return {std::max(static_cast<int>(width), W), static_cast<int>(height) + 2 * m};
}

// Advances `point` by the margins and the height drawn; narrower tables are centred in W.
void DrawRuledTable(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, int item, const ByteArray &block,
                    int W)
{
    const int m = ctx.ItemMargin();
    point.y += m;
    const TRuledTableHead head = ReadRuledTableHead(block);
    if (head.drawable) {
        const int scale = TableScale(ctx, head.width, W, true);
        const int w = static_cast<int>(ClampPixels(RoundHalfUp(scale * head.width)));
        const int h = static_cast<int>(ClampPixels(RoundHalfUp(scale * head.height)));
        const int x = point.x + (w < W ? (W - w) / 2 : 0);
        // The print hook may start a new page and move `point` before the table is drawn.
        if (ctx.state.PrintLineHook)
            ctx.state.PrintLineHook(canvas, point, h, 0, 0);
        int drawn = RunTableProgram(ctx, canvas, {x, point.y}, scale, block);
        if (drawn == 0)
            drawn = h;
        // The hotspot covers the height actually drawn, and is recorded only on screen.
        if (!ctx.Printing())
            ctx.state.TableHotspots.push_back({{x, point.y, x + w, point.y + drawn}, item});
        point.y += drawn;
    }
    point.y += m;
}

// Returns the pixel height drawn, or 0 for an unreadable head.
int RunTableProgram(const TLayoutContext &ctx, TCanvas &canvas, TPoint origin, int scale, const ByteArray &block)
{
    const TRuledTableHead head = ReadRuledTableHead(block);
    if (!head.drawable)
        return 0;
    TCanvasStateSaver saver(canvas);
    TTableProgram program(ctx, canvas, origin, scale, head);
    return program.Run(block);
}

} // namespace yx
