#pragma once
// The in-line codes of paragraph text: bytes below 32 that carry formulas, custom glyphs and font
// toggles. Reading one code sequence is shared by unit counting, pixel measuring and drawing, so all
// three agree on where a sequence ends, however the bytes are damaged.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yx {

enum TInlineCode : std::uint8_t {
    icCustomGlyph = 17, // 17 digits 17
    icBold = 18,        // toggle bold
    icGroup = 19,       // 19 group 19; also the opener of the codes below that take a group
    icFraction = 20,    // 20 19 numerator ; denominator 19
    icStack = 21,       // 21 19 line 10 line ... 19
    icRadical = 22,     // 22 19 group 19
    icRunBreak = 23,    // ends the pending text run
    icLeftSup = 24,
    icLeftSub = 25,
    icMarkOver = 26,
    icMarkUnder = 27,
    icRightSup = 28,
    icRightSub = 29,
    icUnderline = 30, // toggle underline
};

constexpr bool IsCodeByte(std::uint8_t b) { return b < 32; }
constexpr bool IsScriptCode(std::uint8_t b) { return b == 24 || b == 25 || b == 28 || b == 29; }
constexpr bool IsMarkCode(std::uint8_t b) { return b == 26 || b == 27; }
// Codes 24-29: a script or mark that belongs to the text before it.
constexpr bool IsAttachedCode(std::uint8_t b) { return b >= 24 && b <= 29; }

// Groups nested deeper than this are skipped (they count and draw as nothing), so hostile text
// cannot exhaust the stack.
constexpr int kMaxCodeNesting = 6;

struct TCodeSequence {
    std::uint8_t code = 0;
    std::size_t end = 0;   // index just past the whole sequence
    std::string_view group; // the (first) group; empty for codes without one
    // A stacked partner script (24 with 25, 28 with 29) or a second mark (26/27) and its group.
    std::uint8_t secondCode = 0;
    std::string_view secondGroup;
    // Code 17: the glyph number; -1 when the digits are missing or too many.
    std::int64_t glyph = -1;
};

// Reads the sequence of the code byte at index `at` (0-based) of text. A missing closing byte
// makes the sequence run to the end of the text; the result always ends after `at`.
TCodeSequence ReadCodeSequence(std::string_view text, std::size_t at);

// Index just past the element at `at`: a double-byte character (lead byte above 128 with a byte
// after it), a single byte, or a whole code sequence.
std::size_t ElementEnd(std::string_view text, std::size_t at);

// The numerator and denominator of a fraction group, split at its first ';'.
struct TFractionParts {
    std::string_view numerator;
    std::string_view denominator;
};
TFractionParts SplitFraction(std::string_view group);

} // namespace yx
