#pragma once
// Compiles a ruled table into the block the reader's table interpreter runs: marker 1, the table
// width and height in table units (IEEE doubles), then the drawing program. Column widths and row
// heights that the source leaves open are sized from the text (a double-byte character is one
// line height wide); nested grids are stretched to fill their cell.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/table_model.h"

#include <cstdint>

namespace yx::mkdisc {

// Operation codes of the drawing program.
enum TTableOp : std::uint8_t {
    toTableStart = 2,
    toNestedGrid = 3,
    toFramelessStart = 4,
    toRow = 5,
    toCellEnd = 6,
    toVerticalText = 7,
    toLineFeed = 8,
    toCentre = 9,
    toRightAlign = 10,
    toDiagonal = 11,
    toDiagonalLabel = 12,
    toText = 14,
    toLineHeight = 15,
    toMoveRight = 16,
    toTableEnd = 18,
    toNestedGridEnd = 19,
};

// Sub-records of a row record (code 5 … 5).
inline constexpr std::uint8_t kRowHeightRecord = 1;
inline constexpr std::uint8_t kColumnWidthRecord = 2;
// Corners of a cell for diagonals and their labels, and the two offset kinds.
enum TCellCorner : std::uint8_t { ccTopLeft = 1, ccBottomLeft = 2, ccTopRight = 3, ccBottomRight = 4 };
inline constexpr std::uint8_t kOffsetAcross = 1;
inline constexpr std::uint8_t kOffsetDown = 2;

inline constexpr int kMaxTableColumns = 40;
inline constexpr double kMinLineHeight = 4;
inline constexpr double kMaxLineHeight = 200;
inline constexpr int kMaxGridLevels = 5;

// Throws TSourceError (at the table's or a row's place) for tables the program cannot express.
ByteArray CompileRuledTable(const TTableSource &table);

} // namespace yx::mkdisc
