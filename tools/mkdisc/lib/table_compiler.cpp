/*
 * Compiles a ruled table description into the byte program that the reader's table interpreter
 * runs. TCompiler first lays out the main grid. Each column is sized from its cells' natural
 * widths and each row from its cells' natural heights, recursing into nested grids, and the
 * columns are stretched when caption lines are wider. It then writes a header with the total size
 * and line height, the caption lines above, the grid row by row with row-height and column-width
 * records followed by each cell's content, and the caption lines below. TProgram collects the
 * bytes.
 */
#include "tools/mkdisc/lib/table_compiler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace yx::mkdisc {

namespace {

// Room around text inside a cell, in line heights: the interpreter starts text 2 line widths
// right of the cell edge and keeps right-aligned figures 5 pixels from the right edge. At the
// reader's default zoom a table unit is one pixel, so the default line height of 14 units is
// a comfortable 14-pixel line.
constexpr double kCellPadWidth = 0.6;
// Added to every cell's natural height; with the default line height of 14 it is 4.2 units, while
// the width pad is 8.4.
constexpr double kCellPadHeight = 0.3;

// Sizes of one grid level in table units; Layout fills both, and EmitGrid sums the widths over
// each cell's span.
struct TGridLayout
{
    std::vector<double> widths;  // per column
    std::vector<double> heights; // per row
};

// Multi-byte numbers go low byte first, so Word(0x1234) writes 0x34 then 0x12, and Double writes
// the eight bytes of the value's bit pattern in the same order.
class TProgram
{
public:
    void Byte(std::uint8_t b) { bytes.push_back(b); }
    void Op(TTableOp op) { Byte(op); }
    void Double(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Word(std::uint16_t v)
    {
        Byte(static_cast<std::uint8_t>(v & 0xFF));
        Byte(static_cast<std::uint8_t>(v >> 8));
    }
    // Text goes in pieces of at most 255 bytes, never splitting a double-byte character.
    void Text(const std::string &text)
    {
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t n = 0;
            while (pos + n < text.size()) {
                // A byte above 128 is taken as the first of a two-byte character, so the piece
                // grows by 2 and stops before passing 255: 300 bytes of two-byte characters split
                // into pieces of 254 and 46.
                const std::size_t step = static_cast<unsigned char>(text[pos + n]) > 128 ? 2 : 1;
                if (n + step > 255)
                    break;
                n += step;
            }
            // Caps n when the text ends on a lone lead byte, whose step of 2 would reach past the
            // end.
            n = std::min(n, text.size() - pos);
            Op(toText);
            Byte(static_cast<std::uint8_t>(n));
            bytes.insert(bytes.end(), text.begin() + static_cast<std::ptrdiff_t>(pos),
                         text.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
        }
    }
    ByteArray bytes;
};

// Counts characters as Text splits them, a byte above 128 plus its follower being one; a lead byte
// at the very end counts alone. Vertical cells take their height from it, one line per character.
int CharacterCount(const std::string &gbk)
{
    int n = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) > 128 && i + 1 < gbk.size())
            ++i;
        ++n;
    }
    return n;
}

class TCompiler
{
public:
    // All padding and the minimum column width scale with the table's line height L; Compile
    // checks L's range before anything is laid out.
    explicit TCompiler(const TTableSource &table)
        : m_table(table), L(table.lineHeight), m_padWidth(kCellPadWidth * L), m_padHeight(kCellPadHeight * L),
          m_minColumn(L)
    {
    }

    ByteArray Compile();

private:
    // Each byte is half a line height wide, so a two-byte character is a full L: with L of 14,
    // four bytes measure 28.
    double TextWidth(const std::string &gbk) const { return static_cast<double>(gbk.size()) * L / 2.0; }
    double NaturalWidth(const TTableCell &cell, int depth) const;
    double NaturalHeight(const TTableCell &cell, int depth) const;
    int ColumnCount(const TTableGrid &grid) const;
    TGridLayout Layout(const TTableGrid &grid, double width, double height, int depth) const;
    void EmitGrid(const TTableGrid &grid, const TGridLayout &layout, int depth);
    void EmitCell(const TTableCell &cell, double width, double height, int depth, const TSourcePlace &place);
    void EmitSlantedCell(const TTableCell &cell, double width, double height);
    void EmitPoint(TCellCorner corner, double across, double down);
    const TTableGrid &NestedGrid(const TTableCell &cell) const;

    const TTableSource &m_table;
    const double L;
    const double m_padWidth;
    const double m_padHeight;
    const double m_minColumn;
    TProgram m_out;
};

const TTableGrid &TCompiler::NestedGrid(const TTableCell &cell) const
{
    // cell.grid indexes m_table.grids, and at() rejects an index past the end.
    return m_table.grids.at(static_cast<std::size_t>(cell.grid));
}

// The count is the larger of the declared columns and the widest row's total span; with declared
// columns a row may cover fewer but not more.
int TCompiler::ColumnCount(const TTableGrid &grid) const
{
    int columns = static_cast<int>(grid.columns.size());
    for (const TTableRow &row : grid.rows) {
        int n = 0;
        for (const TTableCell &cell : row.cells)
            n += cell.span;
        if (!grid.columns.empty() && n > columns)
            row.place.Fail("this row covers " + std::to_string(n) + " columns, the grid has " + std::to_string(columns));
        columns = std::max(columns, n);
    }
    if (columns > kMaxTableColumns)
        grid.place.Fail("a grid has at most " + std::to_string(kMaxTableColumns) + " columns");
    if (columns == 0)
        grid.place.Fail("a grid needs at least one row with one cell");
    return columns;
}

// Width a cell needs before stretching: a text cell its widest line, a vertical cell one
// character, a slanted cell both labels side by side plus L/2, and a nested grid the sum of its
// own natural columns, laid out one level deeper.
double TCompiler::NaturalWidth(const TTableCell &cell, int depth) const
{
    switch (cell.kind) {
    case TCellKind::Text: {
        double w = 0;
        for (const std::string &line : cell.lines)
            w = std::max(w, TextWidth(line));
        return w + m_padWidth;
    }
    case TCellKind::Vertical: return L + m_padWidth;
    case TCellKind::Slanted: return TextWidth(cell.lines.at(0)) + TextWidth(cell.lines.at(1)) + m_padWidth + L / 2;
    case TCellKind::Grid: {
        const TGridLayout layout = Layout(NestedGrid(cell), 0, 0, depth + 1);
        return std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
    }
    }
    return m_minColumn;
}

// Height a cell needs: L per line for text with at least one line, L per character for vertical
// text, two lines plus L/5 for a slanted cell, and the sum of the rows for a nested grid.
double TCompiler::NaturalHeight(const TTableCell &cell, int depth) const
{
    switch (cell.kind) {
    case TCellKind::Text: return static_cast<double>(std::max<std::size_t>(cell.lines.size(), 1)) * L + m_padHeight;
    case TCellKind::Vertical: return CharacterCount(cell.lines.at(0)) * L + m_padHeight;
    case TCellKind::Slanted: return 2 * L + m_padHeight + L / 5;
    case TCellKind::Grid: {
        const TGridLayout layout = Layout(NestedGrid(cell), 0, 0, depth + 1);
        return std::accumulate(layout.heights.begin(), layout.heights.end(), 0.0);
    }
    }
    return L + m_padHeight;
}

TGridLayout TCompiler::Layout(const TTableGrid &grid, double width, double height, int depth) const
{
    // Depth counts the main grid as 1, so this allows kMaxGridLevels - 1 levels of nesting below
    // it.
    if (depth > kMaxGridLevels)
        grid.place.Fail("grids nest at most " + std::to_string(kMaxGridLevels - 1) + " deep");
    const int columns = ColumnCount(grid);
    TGridLayout layout;
    // Declared column widths are taken as given; cells are not measured against them.
    if (!grid.columns.empty()) {
        layout.widths = grid.columns;
    } else {
        layout.widths.assign(static_cast<std::size_t>(columns), m_minColumn);
        // Single cells first, then make every spanning cell fit by widening its last column.
        for (const bool spans : {false, true}) {
            for (const TTableRow &row : grid.rows) {
                int c = 0;
                for (const TTableCell &cell : row.cells) {
                    if ((cell.span > 1) == spans) {
                        const double need = NaturalWidth(cell, depth);
                        double have = 0;
                        for (int k = c; k < c + cell.span; ++k)
                            have += layout.widths[static_cast<std::size_t>(k)];
                        // A shortfall goes to the cell's last column: with columns starting at 14
                        // and a cell needing 36.4, that column becomes 36.4.
                        if (need > have)
                            layout.widths[static_cast<std::size_t>(c + cell.span - 1)] += need - have;
                    }
                    c += cell.span;
                }
            }
        }
    }
    const double natural = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
    // A requested width above the natural one scales every column by the same factor, so 30 and 70
    // stretched to 200 become 60 and 140; a smaller request is ignored.
    if (width > natural && natural > 0) {
        for (double &w : layout.widths)
            w = w * width / natural;
    }
    for (const TTableRow &row : grid.rows) {
        double h = row.height;
        // A row height of zero or less means automatic: the tallest cell, but never less than one
        // padded line.
        if (h <= 0) {
            h = L + m_padHeight;
            for (const TTableCell &cell : row.cells)
                h = std::max(h, NaturalHeight(cell, depth));
        }
        layout.heights.push_back(h);
    }
    const double naturalHeight = std::accumulate(layout.heights.begin(), layout.heights.end(), 0.0);
    // Any extra requested height goes entirely to the last row.
    if (height > naturalHeight && !layout.heights.empty())
        layout.heights.back() += height - naturalHeight;
    return layout;
}

// A point is a corner byte, then optional offset records each followed by its double, then a zero
// byte; zero offsets are left out.
void TCompiler::EmitPoint(TCellCorner corner, double across, double down)
{
    m_out.Byte(corner);
    if (across != 0) {
        m_out.Byte(kOffsetAcross);
        m_out.Double(across);
    }
    if (down != 0) {
        m_out.Byte(kOffsetDown);
        m_out.Double(down);
    }
    m_out.Byte(0);
}

void TCompiler::EmitSlantedCell(const TTableCell &cell, double width, double height)
{
    // The diagonal from the top-left to the bottom-right corner.
    m_out.Op(toDiagonal);
    EmitPoint(ccTopLeft, 0, 0);
    EmitPoint(ccBottomRight, 0, 0);
    m_out.Op(toDiagonal);
    // lines[0] is the lower-left label and lines[1] the upper-right one; at() requires both to
    // exist, and an empty one is skipped.
    const std::string &lower = cell.lines.at(0);
    const std::string &upper = cell.lines.at(1);
    // Upper-right label: above the diagonal, against the top-right corner (or spread along the top).
    if (!upper.empty()) {
        m_out.Op(toDiagonalLabel);
        // Spread gives the label two points, from 45% across the top to near the top-right corner;
        // otherwise one point is set off from the top-right corner by the label's width plus L/5.
        if (cell.spread) {
            EmitPoint(ccTopLeft, width * 0.45, L / 10);
            EmitPoint(ccTopRight, L * 0.15, L / 10);
        } else {
            EmitPoint(ccTopRight, TextWidth(upper) + L / 5, L / 10);
        }
        m_out.Text(upper);
        m_out.Op(toDiagonalLabel);
    }
    // Lower-left label: below the diagonal, against the bottom-left corner.
    if (!lower.empty()) {
        m_out.Op(toDiagonalLabel);
        // The drop from the bottom-left corner is 1.05 L but never more than the cell's height.
        EmitPoint(ccBottomLeft, L / 5, std::min(L * 1.05, height));
        m_out.Text(lower);
        m_out.Op(toDiagonalLabel);
    }
}

void TCompiler::EmitCell(const TTableCell &cell, double width, double height, int depth, const TSourcePlace &place)
{
    switch (cell.kind) {
    case TCellKind::Text:
        for (std::size_t i = 0; i < cell.lines.size(); ++i) {
            if (i > 0)
                m_out.Op(toLineFeed);
            m_out.Text(cell.lines[i]);
        }
        break;
    case TCellKind::Vertical:
        m_out.Op(toVerticalText);
        m_out.Text(cell.lines.at(0));
        break;
    case TCellKind::Slanted:
        if (m_table.frameless)
            place.Fail("a frameless table has no slanted header cell");
        EmitSlantedCell(cell, width, height);
        break;
    case TCellKind::Grid: {
        if (m_table.frameless)
            place.Fail("a frameless table has no nested grids");
        const TTableGrid &grid = NestedGrid(cell);
        m_out.Op(toNestedGrid);
        EmitGrid(grid, Layout(grid, width, height, depth + 1), depth + 1);
        m_out.Op(toNestedGridEnd);
        return; // closing the level moves on to the next cell
    }
    }
    // A framed table ends each cell with a cell-end op; a frameless one instead moves right by the
    // cell's width.
    if (m_table.frameless) {
        m_out.Op(toMoveRight);
        m_out.Double(width);
    } else {
        m_out.Op(toCellEnd);
    }
}

void TCompiler::EmitGrid(const TTableGrid &grid, const TGridLayout &layout, int depth)
{
    const int columns = static_cast<int>(layout.widths.size());
    // Starts empty, so the first row always writes its widths; later rows write them only when
    // they differ from the previous row.
    std::vector<double> current; // the widths the interpreter holds for this level
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const TTableRow &row = grid.rows[r];
        // Fill a short row with empty cells so every row spans the whole grid.
        std::vector<TTableCell> cells = row.cells;
        int used = 0;
        for (const TTableCell &cell : cells)
            used += cell.span;
        // Adds one default cell for each column not yet covered.
        for (; used < columns; ++used)
            cells.push_back(TTableCell{});
        std::vector<double> widths;
        int c = 0;
        for (const TTableCell &cell : cells) {
            double w = 0;
            for (int k = c; k < c + cell.span; ++k)
                w += layout.widths[static_cast<std::size_t>(k)];
            widths.push_back(w);
            c += cell.span;
        }
        const double height = layout.heights[r];
        // Each row is a toRow op, its height record, any width records, then a second toRow before
        // its cells.
        m_out.Op(toRow);
        m_out.Byte(kRowHeightRecord);
        m_out.Double(height);
        if (widths != current) {
            // Runs of equal widths, each as one record with its count.
            std::size_t i = 0;
            while (i < widths.size()) {
                std::size_t j = i;
                // Widths compare exactly, so only identical doubles join a run: 20, 20, 20, 35
                // becomes 20 with count 3 and 35 with count 1.
                while (j < widths.size() && widths[j] == widths[i])
                    ++j;
                m_out.Byte(kColumnWidthRecord);
                m_out.Double(widths[i]);
                m_out.Word(static_cast<std::uint16_t>(j - i));
                i = j;
            }
            current = widths;
        }
        m_out.Op(toRow);
        for (std::size_t k = 0; k < cells.size(); ++k)
            EmitCell(cells[k], widths[k], height, depth, row.place);
    }
}

ByteArray TCompiler::Compile()
{
    // grids[0] is the main grid; the others are reached through Grid cells.
    if (m_table.grids.empty())
        m_table.place.Fail("a table needs at least one row");
    // The negated range test also rejects a NaN line height.
    if (!(L >= kMinLineHeight && L <= kMaxLineHeight))
        m_table.place.Fail("line-height is a number of table units from 4 to 200");
    const TTableGrid &main = m_table.grids[0];
    double lineWidth = 0;
    // Each caption line needs its text width plus L; if the widest is wider than the grid, the
    // grid is laid out again stretched to it.
    for (const auto *lines : {&m_table.above, &m_table.below})
        for (const TTableTextLine &line : *lines)
            lineWidth = std::max(lineWidth, TextWidth(line.text) + L);
    TGridLayout layout = Layout(main, 0, 0, 1);
    const double natural = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
    if (lineWidth > natural)
        layout = Layout(main, lineWidth, 0, 1);
    const double width = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
    double height = std::accumulate(layout.heights.begin(), layout.heights.end(), 0.0);
    // Adds L per line above, L per line below plus one more for the line feed that precedes them,
    // and a final L/4.
    height += static_cast<double>(m_table.above.size()) * L;
    if (!m_table.below.empty())
        height += static_cast<double>(m_table.below.size() + 1) * L;
    height += L / 4;

    // The program begins with the byte 1 and the total width and height as doubles.
    m_out.Byte(1);
    m_out.Double(width);
    m_out.Double(height);
    m_out.Op(toLineHeight);
    m_out.Double(L);
    // Left alignment writes no op.
    const auto alignOp = [this](TTableTextAlign align) {
        if (align == TTableTextAlign::Centre)
            m_out.Op(toCentre);
        else if (align == TTableTextAlign::Right)
            m_out.Op(toRightAlign);
    };
    // Each caption line ends with a line feed, which draws it and moves the table below it.
    for (const TTableTextLine &line : m_table.above) {
        alignOp(line.align);
        m_out.Text(line.text);
        m_out.Op(toLineFeed);
    }
    m_out.Op(m_table.frameless ? toFramelessStart : toTableStart);
    EmitGrid(main, layout, 1);
    m_out.Op(toTableEnd);
    if (!m_table.below.empty()) {
        // A line feed first: it brings the text position back to the left edge under the table.
        m_out.Op(toLineFeed);
        for (const TTableTextLine &line : m_table.below) {
            alignOp(line.align);
            m_out.Text(line.text);
            m_out.Op(toLineFeed);
        }
    }
    // The buffer is moved out, so each TCompiler compiles only once.
    return std::move(m_out.bytes);
}

} // namespace

ByteArray CompileRuledTable(const TTableSource &table)
{
    // A fresh compiler per table; it holds a reference to table, which outlives the call.
    return TCompiler(table).Compile();
}

} // namespace yx::mkdisc
