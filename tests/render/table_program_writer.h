/*
 * Builds a ruled-table block as bytes. The constructor writes the marker byte, then the width and
 * the height; each chainable call after that appends one op or operand and returns *this. The
 * tests pass marker 0 to get a block that holds no table.
 */
#pragma once
// Writes ruled-table blocks for tests: the 17-byte head and the drawing program, op by op.
#include "render/ruled_table.h"
#include "store/byte_array.h"

#include <bit>
#include <cstdint>
#include <string>

namespace yx::test {

class TableProgramWriter
{
public:
    TableProgramWriter(double width, double height, std::uint8_t marker = 1)
    {
        bytes.push_back(marker);
        Double(width);
        Double(height);
    }

    TableProgramWriter &Op(std::uint8_t op)
    {
        bytes.push_back(op);
        return *this;
    }
    TableProgramWriter &Double(double value)
    {
        // Doubles are written as their raw bit pattern and words as two bytes, both low byte
        // first.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    TableProgramWriter &Word(std::uint16_t value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    TableProgramWriter &Text(const std::string &text)
    {
        Op(toText);
        // The length is a single byte, so a text must stay within 255 bytes.
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A row: its height and one run of equal column widths.
    TableProgramWriter &Row(double height, double width, std::uint16_t count)
    {
        Op(toRow).Op(trRowHeight).Double(height).Op(trColumnWidths).Double(width).Word(count).Op(toRow);
        return *this;
    }
    // A line height of 2 units at scale 10 gives the 20-pixel lines the tests expect.
    TableProgramWriter &LineHeight(double units) { return Op(toLineHeight).Double(units); }

    ByteArray bytes;
};

} // namespace yx::test
