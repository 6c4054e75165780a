/*
 * Cuts paragraph text into lines by counting layout units. CutLine fills a line with whole
 * elements until the width reaches the capacity. It gives back an overflowing element that would
 * fit a line alone and pulls a following script or mark onto the line. With applyRules it then
 * steps back one element at a time until the break obeys the classes BreakClassAt reads from a
 * table built once. It reports the bold state at the next line so callers can chain cuts, while
 * BreakLine recounts that state with BoldAt.
 */
#include "render/line_breaker.h"

#include "render/inline_codes.h"
#include "render/layout_math.h"
#include "render/layout_units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace yx {

namespace {

// Bits add up per byte: the ASCII comma is both brNotStart and brWord.
struct TBreakTable {
    std::array<std::uint8_t, 256> ascii{};
    std::array<std::uint8_t, 256> rowA1{}; // second byte of A1xx
    std::array<std::uint8_t, 256> rowA3{}; // second byte of A3xx
};

TBreakTable MakeBreakTable()
{
    TBreakTable t;
    auto mark = [](std::array<std::uint8_t, 256> &row, std::initializer_list<int> bytes, std::uint8_t bit) {
        for (const int b : bytes)
            row[static_cast<std::size_t>(b)] |= bit;
    };
    auto markRange = [](std::array<std::uint8_t, 256> &row, int from, int to, std::uint8_t bit) {
        for (int b = from; b <= to; ++b)
            row[static_cast<std::size_t>(b)] |= bit;
    };
    // $ ( < [ {
    mark(t.ascii, {0x24, 0x28, 0x3C, 0x5B, 0x7B}, brNotEnd);
    // ‘ “ 〔 〈 《 「 『 〖 【 ∑ ∫ ∮ ＄ ￡ § №
    mark(t.rowA1, {0xAE, 0xB0, 0xB2, 0xB4, 0xB6, 0xB8, 0xBA, 0xBC, 0xBE, 0xC6, 0xD2, 0xD3, 0xE7, 0xEA, 0xEC, 0xED},
         brNotEnd);
    // ￥ （ ＜ ［ ｛
    mark(t.rowA3, {0xA4, 0xA8, 0xBC, 0xDB, 0xFB}, brNotEnd);

    // ! % ) , : ; > ? ] }
    mark(t.ascii, {0x21, 0x25, 0x29, 0x2C, 0x3A, 0x3B, 0x3E, 0x3F, 0x5D, 0x7D}, brNotStart);
    // 、 。 ’ ” 〕 〉 》 」 』 〗 】 ° ℃ ‰
    mark(t.rowA1, {0xA2, 0xA3, 0xAF, 0xB1, 0xB3, 0xB5, 0xB7, 0xB9, 0xBB, 0xBD, 0xBF, 0xE3, 0xE6, 0xEB}, brNotStart);
    // ！ ％ ） ， ： ； ＞ ？ ］ ｝
    mark(t.rowA3, {0xA1, 0xA5, 0xA9, 0xAC, 0xBA, 0xBB, 0xBE, 0xBF, 0xDD, 0xFD}, brNotStart);

    // , . digits letters
    mark(t.ascii, {0x2C, 0x2E}, brWord);
    markRange(t.ascii, 0x30, 0x39, brWord);
    markRange(t.ascii, 0x41, 0x5A, brWord);
    markRange(t.ascii, 0x61, 0x7A, brWord);
    // ， ． full-width digits and letters
    mark(t.rowA3, {0xAC, 0xAE}, brWord);
    markRange(t.rowA3, 0xB0, 0xB9, brWord);
    markRange(t.rowA3, 0xC1, 0xDA, brWord);
    markRange(t.rowA3, 0xE1, 0xFA, brWord);
    return t;
}

const TBreakTable &BreakTable()
{
    static const TBreakTable table = MakeBreakTable();
    return table;
}

bool IsEllipsisAt(std::string_view text, std::size_t at)
{
    return at + 1 < text.size() && static_cast<std::uint8_t>(text[at]) == 0xA1 &&
           static_cast<std::uint8_t>(text[at + 1]) == 0xAD;
}

} // namespace

std::uint8_t BreakClassAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const auto b = static_cast<std::uint8_t>(text[at]);
    // Codes, other lead bytes and a lead byte that ends the text give 0; the last goes through the
    // ascii row, which marks nothing above 127.
    if (b < 32)
        return 0;
    if (b > 128 && at + 1 < text.size()) {
        const auto trail = static_cast<std::uint8_t>(text[at + 1]);
        if (b == 0xA1)
            return BreakTable().rowA1[trail];
        if (b == 0xA3)
            return BreakTable().rowA3[trail];
        return 0;
    }
    return BreakTable().ascii[b];
}

TLineCut CutLine(std::string_view text, int pos, int capacity, std::uint8_t stopByte, bool applyRules,
                 int halfGlyphCount, bool boldAtPos)
{
    TLineCut cut;
    cut.next = pos;
    cut.boldAfter = boldAtPos;
    const std::size_t len = text.size();
    const std::size_t start = pos < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(pos - 1), len);
    cut.begin = cut.end = start;

    double K = capacity;
    if (stopByte != 0)
        K = static_cast<double>(len);
    // A capacity below 1, or empty text with a stop byte, takes nothing and leaves next at pos.
    if (K < 1)
        return cut;

    // Fill with whole elements while the line has room.
    std::size_t i = start;
    double w = 0.0;
    std::size_t lastI = i;
    double lastW = 0.0;
    bool bold = boldAtPos;
    // An element is added while there is room before it, so w may end above K; lastI and lastW
    // hold the state before the last element.
    while (i < len && w < K) {
        lastI = i;
        lastW = w;
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (stopByte != 0 && b == stopByte)
            break;
        if (b > 128 && i + 1 < len) {
            w += 2.0 * UnitFactor(bold);
            i += 2;
        } else if (b >= 32) {
            w += UnitFactor(bold);
            ++i;
        } else {
            const std::size_t codeAt = i;
            w += ControlUnits(text, i, bold, halfGlyphCount);
            // Moving lastI and lastW past an overflowing script makes the give-back below leave it
            // on the line.
            if (w > K && IsScriptCode(static_cast<std::uint8_t>(text[codeAt]))) {
                // A script that overflows stays with the character it belongs to.
                lastI = i;
                lastW = w;
            }
        }
    }

    // Give back the element that overflowed, unless it is wider than a line by itself.
    if (w > K && w < K + lastW && lastI + 1 < len && !IsAttachedCode(static_cast<std::uint8_t>(text[lastI]))) {
        // An element is given back only if it alone is narrower than K (w - lastW < K). With K =
        // 10 and lastW = 9, a 2-unit character (w = 11) moves to the next line, while a 12-unit
        // fraction (w = 21) stays.
        i = lastI;
        w = lastW;
    }
    // A script or mark never starts a line: it joins this one.
    if (i + 1 < len && IsAttachedCode(static_cast<std::uint8_t>(text[i]))) {
        w += ControlUnits(text, i, bold, halfGlyphCount);
        lastI = i;
        lastW = w;
    }
    if (w > K) {
        // With K = 10 and lastW = 9, an element left for the next line gives shortfall 1; a kept
        // one gives 10 minus its truncated w, at most 0.
        if (w < K + lastW) {
            cut.shortfall = Trunc(K) - Trunc(lastW);
            i = lastI;
        } else {
            cut.shortfall = Trunc(K) - Trunc(w);
        }
    }

    // Rules apply only when at least two bytes follow the line.
    if (applyRules && i + 1 < len) {
        std::vector<std::size_t> starts; // element starts of the line, to step back one at a time
        for (std::size_t e = start; e < i; e = ElementEnd(text, e))
            starts.push_back(e);
        // Steps back over the last element; never empties the line.
        auto stepBack = [&]() {
            if (starts.empty() || starts.back() <= start)
                return false;
            i = starts.back();
            starts.pop_back();
            return true;
        };
        // Rules stop at 2 bytes or fewer, so a lone double-byte character is never moved.
        auto longEnough = [&]() { return i - start > 2; };
        // The start of the line's last element; len when there is none, where BreakClassAt gives
        // 0.
        auto before = [&]() { return starts.empty() ? std::size_t{len} : starts.back(); };
        bool changed = true;
        // Passes repeat because a step for one rule can leave a break that another rule rejects.
        while (changed && longEnough()) {
            changed = false;
            while (longEnough() && (BreakClassAt(text, before()) & brNotEnd) != 0 && stepBack())
                changed = true;
            while (longEnough() && (BreakClassAt(text, i) & brNotStart) != 0 && stepBack())
                changed = true;
            while (longEnough()) {
                const std::size_t b = before();
                // Digits, letters, ',' and '.' are brWord, so "3.14" and "abc" move whole.
                const bool words = (BreakClassAt(text, b) & brWord) != 0 && (BreakClassAt(text, i) & brWord) != 0;
                // b + 2 == i means the last element is one double-byte character: the first half
                // of "……", with the second half at i.
                const bool ellipsis = b + 2 == i && IsEllipsisAt(text, b) && IsEllipsisAt(text, i);
                if (!(words || ellipsis) || !stepBack())
                    break;
                changed = true;
            }
        }
    }

    // Every line takes something unless it stopped at the stop byte.
    if (i == start && start < len && !(stopByte != 0 && static_cast<std::uint8_t>(text[start]) == stopByte))
        i = ElementEnd(text, start);

    cut.end = i;
    // next is i + 1 in 1-based terms; a stop byte at the start leaves it at pos.
    cut.next = static_cast<int>(i) + 1;
    const auto toggles = std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                    text.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char>(icBold));
    // Recounted over the bytes kept, since give-back and step-back moved i after the loop's own
    // bold flag had changed.
    cut.boldAfter = boldAtPos != ((toggles & 1) != 0);
    return cut;
}

void BreakLine(std::string_view text, int &pos, int capacity, std::string &line, std::uint8_t stopByte,
               bool applyRules, int &shortfall, int halfGlyphCount)
{
    line.clear();
    const TLineCut cut = CutLine(text, pos, capacity, stopByte, applyRules, halfGlyphCount, BoldAt(text, pos));
    shortfall = cut.shortfall;
    if (cut.end > cut.begin)
        line.assign(text.substr(cut.begin, cut.end - cut.begin));
    pos = cut.next;
}

} // namespace yx
