#pragma once
// Ruled tables: a compact drawing program (grid rows and cells, nested grids, slanted header cells,
// text inside and around the table) read from the illustration block and run on a canvas.
#include "render/canvas.h"
#include "render/layout_context.h"
#include "store/byte_array.h"

namespace yx {

// Operation codes of the table program.
enum TTableOp : std::uint8_t {
    toTableStart = 2,
    toNestedGrid = 3,
    toBorderless = 4,
    toRow = 5,
    toCell = 6,
    toVertical = 7,
    toLineFeed = 8,
    toCentre = 9,
    toRight = 10,
    toDiagonal = 11,
    toSlantLabel = 12,
    toText = 14,
    toLineHeight = 15,
    toSkip = 16,
    toTableEnd = 18,
    toCloseGrid = 19,
    toLeaveTable = 20,
    toSubGrid = 32,
    toCloseSubGrid = 48,
};

// Sub-records of a row definition.
enum TRowRecord : std::uint8_t { trRowHeight = 1, trColumnWidths = 2 };

constexpr int kMaxGridLevels = 5;
constexpr int kMaxGridColumns = 40;
// Pixels per table unit on screen when fitting a table to the width.
constexpr int kMaxFitTableScale = 7;

// The block's head: marker 1 means drawable; width and height in table units.
struct TRuledTableHead {
    bool drawable = false;
    double width = 0;
    double height = 0;
};
TRuledTableHead ReadRuledTableHead(const ByteArray &block);

// Integer pixels per table unit: from the zoom setting (times the print scale while printing,
// when forDrawing), or fitted to W, on screen at most 7.
int TableScale(const TLayoutContext &ctx, double tableWidth, int W, bool forDrawing);

TSize MeasureRuledTable(const TLayoutContext &ctx, const ByteArray &block, int W);
void DrawRuledTable(const TLayoutContext &ctx, TPoint &point, TCanvas &canvas, int item, const ByteArray &block,
                    int W);

// Runs the program with its top-left at origin and `scale` pixels per unit; returns the height it
// drew (0 when it drew nothing). A program that ends inside an operation, opens more than five
// grid levels or holds an unknown operation stops drawing there.
int RunTableProgram(const TLayoutContext &ctx, TCanvas &canvas, TPoint origin, int scale, const ByteArray &block);

} // namespace yx
