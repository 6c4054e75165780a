#pragma once
// Reads the readable grid form of a ruled table (the lines between "@table" and "@end"):
//   caption: 表1 …          a line above the table, centred (caption-left:, caption-right:)
//   note: 注：…              a line below it, left-aligned (note-center:, note-right:)
//   columns: 8 6 6          column widths in table units (optional)
//   line-height: 2          text line height in table units (optional)
//   frame: none             cells without lines
//   ref: tab | 12 | 13 | 14 how the content refers to the table
//   [h=3] | a | [span=2] b | one row; cells may start with [span=N] [v] [slant] [slant-spread]
//                           or [grid:NAME]; "\n" breaks a cell's line, "\|" is a bar
//   @grid NAME … @end       a nested grid (its own columns: and rows)
#include "tools/mkdisc/lib/source_lines.h"
#include "tools/mkdisc/lib/table_model.h"
#include "tools/mkdisc/lib/text_encoder.h"

#include <vector>

namespace yx::mkdisc {

struct TParsedTable
{
    TTableSource table;
    char marker = 9; // reference marker in the content: 9 (TAB) or 12, 13, 14
};

TParsedTable ParseTableBlock(const std::vector<TSourceLine> &lines, const TSourcePlace &place, TTextEncoder &encoder);

} // namespace yx::mkdisc
