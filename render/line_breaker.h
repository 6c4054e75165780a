#pragma once
// Cutting paragraph text into lines by counting layout units, with the Chinese punctuation rules
// (no opening bracket at a line end, no closing punctuation at a line start) and the word rule
// (words, numbers and "……" move whole).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yx {

// Break classes of a character.
enum TBreakClassBit : std::uint8_t {
    brNotEnd = 1,   // may not end a line
    brNotStart = 2, // may not start a line
    brWord = 4,     // part of a word or number
};

// Classes of the element starting at 0-based index `at`; 0 for codes and unlisted characters.
std::uint8_t BreakClassAt(std::string_view text, std::size_t at);

// One cut line: text[begin, end) (0-based) and the 1-based position of the next line.
struct TLineCut {
    int next = 1;
    std::size_t begin = 0;
    std::size_t end = 0;
    int shortfall = 0;
    bool boldAfter = false; // bold state at `next`, for callers that walk a paragraph line by line
};

// Takes one line from 1-based `pos` with a capacity of `capacity` units. A non-zero stopByte lifts
// the width limit and ends the line before that byte. boldAtPos is the bold state at pos.
TLineCut CutLine(std::string_view text, int pos, int capacity, std::uint8_t stopByte, bool applyRules,
                 int halfGlyphCount, bool boldAtPos);

// The same with the bold state found from the text: pos moves to the next line's first byte.
// Capacities below 1 take nothing and leave pos unchanged.
void BreakLine(std::string_view text, int &pos, int capacity, std::string &line, std::uint8_t stopByte,
               bool applyRules, int &shortfall, int halfGlyphCount);

} // namespace yx
