#pragma once
// A ruled table as the source writes it: a grid of rows and cells (GBK text), with nested grids,
// a slanted header cell, vertical cells and spans, plus text lines above and below. The table
// compiler turns it into the drawing program of a ruled-table block.
#include "tools/mkdisc/lib/source_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yx::mkdisc {

enum class TCellKind { Text, Vertical, Slanted, Grid };

struct TTableCell
{
    TCellKind kind = TCellKind::Text;
    std::vector<std::string> lines; // Text: the lines; Vertical: one line; Slanted: lower-left, upper-right
    bool spread = false;            // Slanted: the upper label's characters are spread along the top
    int span = 1;                   // columns of the grid this cell covers
    int grid = -1;                  // Grid: index into TTableSource::grids
};

struct TTableRow
{
    std::vector<TTableCell> cells;
    double height = 0; // table units; 0 = as high as the content needs
    TSourcePlace place;
};

struct TTableGrid
{
    std::string name;
    std::vector<double> columns; // table units; empty = as wide as the content needs
    std::vector<TTableRow> rows;
    TSourcePlace place;
};

enum class TTableTextAlign : std::uint8_t { Left = 0, Centre = 1, Right = 2 };

struct TTableTextLine
{
    std::string text; // GBK
    TTableTextAlign align = TTableTextAlign::Left;
};

struct TTableSource
{
    std::vector<TTableTextLine> above; // caption lines
    std::vector<TTableTextLine> below; // notes
    double lineHeight = 14;            // table units (a pixel each at the default zoom); sets the text size
    bool frameless = false;            // cells laid out in columns without any lines
    std::vector<TTableGrid> grids;     // grids[0] is the table itself
    TSourcePlace place;
};

} // namespace yx::mkdisc
