/*
 * Counts the width of text in layout units for line breaking. RangeUnitsAt walks a range element
 * by element and hands each code byte to ControlUnitsAt. ControlUnitsAt reads the whole sequence
 * and recurses into its groups through RangeUnitsAt one level deeper. A single bold flag, toggled
 * by code 18 wherever it appears, runs through the whole walk. The public functions start at depth
 * 0.
 */
#include "render/layout_units.h"

#include "render/inline_codes.h"

#include <algorithm>

namespace yx {

namespace {

// Declared ahead because the two walkers call each other.
double RangeUnitsAt(std::string_view text, bool &bold, int halfGlyphCount, int depth);

double ControlUnitsAt(std::string_view text, std::size_t &at, bool &bold, int halfGlyphCount, int depth)
{
    const TCodeSequence seq = ReadCodeSequence(text, at);
    at = seq.end;
    auto groupUnits = [&](std::string_view group) {
        // A group past kMaxCodeNesting adds 0 units and is not walked, so its code 18 bytes leave
        // bold as it is.
        return depth < kMaxCodeNesting ? RangeUnitsAt(group, bold, halfGlyphCount, depth + 1) : 0.0;
    };
    switch (seq.code) {
    case icCustomGlyph:
        // Glyph numbers 0 to halfGlyphCount-1 take 1 unit and any other number (or -1) takes 2;
        // bold does not widen them.
        return seq.glyph >= 0 && seq.glyph < halfGlyphCount ? 1.0 : 2.0;
    case icBold:
        bold = !bold;
        return 0.0;
    case icGroup:
        return groupUnits(seq.group);
    case icFraction: {
        const TFractionParts parts = SplitFraction(seq.group);
        const double numerator = groupUnits(parts.numerator);
        const double denominator = groupUnits(parts.denominator);
        // For "ab;c" in normal weight: max(2, 1) + 1 = 3 units.
        return std::max(numerator, denominator) + 1.0;
    }
    case icStack:
    case icRadical:
        return groupUnits(seq.group) + 1.0;
    case icLeftSup:
    case icLeftSub:
    case icRightSup:
    case icRightSub: {
        const double first = groupUnits(seq.group);
        const double second = seq.secondCode != 0 ? groupUnits(seq.secondGroup) : 0.0;
        // A script "xy" stacked with "z" takes 0.6 * max(2, 1) = 1.2 units.
        return 0.6 * std::max(first, second);
    }
    case icMarkOver:
    case icMarkUnder:
        // No width of their own; the groups are still walked so code 18 inside them counts.
        groupUnits(seq.group);
        if (seq.secondCode != 0)
            groupUnits(seq.secondGroup);
        return 0.0;
    default:
        return 0.0;
    }
}

double RangeUnitsAt(std::string_view text, bool &bold, int halfGlyphCount, int depth)
{
    double units = 0.0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b > 128 && i + 1 < n) {
            units += 2.0 * UnitFactor(bold);
            i += 2;
        } else if (b >= 32) {
            units += UnitFactor(bold);
            ++i;
        } else {
            units += ControlUnitsAt(text, i, bold, halfGlyphCount, depth);
        }
    }
    return units;
}

} // namespace

bool BoldAt(std::string_view text, int from)
{
    if (from <= 1)
        return false;
    // Counts every byte 18 in text[0, from-1), the bytes before 1-based from: for 18 'a' and from
    // 2 that is one toggle, so the text is bold.
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(from - 1), text.size());
    const auto count = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end),
                                  static_cast<char>(icBold));
    return (count & 1) != 0;
}

double TextUnits(std::string_view text, int from, int halfGlyphCount)
{
    // Positions below 1 count from the start; past the end the result is 0.
    if (from < 1)
        from = 1;
    if (static_cast<std::size_t>(from) > text.size())
        return 0.0;
    bool bold = BoldAt(text, from);
    return RangeUnitsAt(text.substr(static_cast<std::size_t>(from - 1)), bold, halfGlyphCount, 0);
}

double ControlUnits(std::string_view text, std::size_t &at, bool &bold, int halfGlyphCount)
{
    return ControlUnitsAt(text, at, bold, halfGlyphCount, 0);
}

double RangeUnits(std::string_view text, bool &bold, int halfGlyphCount)
{
    return RangeUnitsAt(text, bold, halfGlyphCount, 0);
}

double LineHeightFactor(std::string_view text)
{
    double extra = 0.0;
    for (const char c : text) {
        switch (static_cast<std::uint8_t>(c)) {
        // Only the largest extra applies, so a fraction with a script gives 2.0, not 2.2; bytes
        // are checked one by one, not read as sequences.
        case icFraction: extra = std::max(extra, 1.0); break;
        case icMarkOver:
        case icMarkUnder: extra = std::max(extra, 0.6); break;
        case icLeftSup:
        case icLeftSub:
        case icRightSup:
        case icRightSub: extra = std::max(extra, 0.2); break;
        default: break;
        }
    }
    return 1.0 + extra;
}

} // namespace yx
