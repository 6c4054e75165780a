/*
 * Tests the line breaker and its measures. BreakLine cuts one line, starting at a 1-based byte
 * position, to fit a capacity in units, where a single-byte character is one unit and a
 * double-byte one is two. It writes the line, moves the position past it, and reports a shortfall
 * when an element cannot fit. With rules on, the break classes from BreakClassAt keep opening
 * marks off line ends and closing marks off line starts, and keep words and numbers whole.
 * TextUnits gives a text's width in units, in-line codes included, and LineHeightFactor gives the
 * height a line needs relative to a plain line.
 */
#include "render/line_breaker.h"

#include "render/layout_units.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yx::test {
namespace {

// In-line code sequences as bytes.
std::string Sup(const std::string &group) { return std::string("\x18\x13") + group + "\x13"; }
std::string RightSup(const std::string &group) { return std::string("\x1C\x13") + group + "\x13"; }
// The numerator and denominator share one group, separated by a semicolon.
std::string Fraction(const std::string &n, const std::string &d) { return std::string("\x14\x13") + n + ";" + d + "\x13"; }

// One BreakLine case: the capacity in units, the expected line, and next as the position after the
// call. By default there is no stop byte, the rules are on and the start is byte 1.
struct BreakCase {
    const char *name;
    std::string text;
    int capacity;
    std::string line;
    int next;
    std::uint8_t stop = 0;
    bool rules = true;
    int pos = 1;
};

std::vector<BreakCase> BreakCases()
{
    // In the first case, seven characters make 14 bytes; ten units take five characters, bytes 1
    // to 10, so the next position is 11. In the second case 《 would end the line, so the line
    // stops before it, at byte 9.
    return {
        {"plain cut at capacity", G("一二三四五六七"), 10, G("一二三四五"), 11},
        {"opening book mark never ends a line", G("一二三四《五六》七"), 10, G("一二三四"), 9},
        {"opening bracket in ASCII moves down", "abc d(efg", 6, "abc d", 6},
        {"full-width comma pulls the previous character down", G("一二三四五，六七"), 10, G("一二三四"), 9},
        {"full stop pulls the previous character down", G("一二三四五。六七"), 10, G("一二三四"), 9},
        {"closing quote and full stop go down together", G("一二三四五”。六七"), 10, G("一二三四"), 9},
        {"English word moves whole", G("一二三") + "abcdef", 10, G("一二三"), 7},
        {"number moves whole", G("一二三") + "12345678", 10, G("一二三"), 7},
        {"full-width digits move whole", G("一二三４５６７"), 10, G("一二三"), 7},
        {"word longer than a line is cut in two bytes", "abcdefghijklmn", 10, "ab", 3},
        {"ellipsis is never split", G("一二三四……五"), 10, G("一二三四"), 9},
        {"single ellipsis may end a line", G("一二三…四五"), 8, G("一二三…"), 9},
        {"superscript after the last fitting character stays",
         G("一二三四五") + Sup("2") + G("六"), 10, G("一二三四五") + Sup("2"), 15},
        {"overflowing right script stays with its character",
         G("一二三四") + RightSup("ab") + G("五六"), 9, G("一二三四") + RightSup("ab"), 14},
        {"rules stop at two bytes", G("《《《《《"), 4, G("《"), 3},
        {"double-byte character that does not fit is given back", "aaaaaaaaa" + G("一"), 10, "aaaaaaaaa", 10},
        {"rules off keeps the opening bracket", G("一二三四《五"), 10, G("一二三四《"), 11, 0, false},
        {"stop byte ends the line before it", "abc\ndef", 2, "abc", 4, '\n'},
        {"stop byte at the start gives an empty line", "\ndef", 2, "", 1, '\n'},
        {"capacity below one takes nothing", "abc", 0, "", 1},
        {"last character alone is never split", G("一二三四五") + "\xA3", 10, G("一二三四五"), 11},
        {"closing comma as the text's last character still moves down", G("一二三四五，"), 10, G("一二三四"), 9},
        {"no rules when only the last byte follows", G("一二三四五") + ")", 10, G("一二三四五"), 11},
        {"bold text is wider", "\x12" + G("一二三四五六"), 10, "\x12" + G("一二三四"), 10},
        {"from the middle of the text", G("一二三四五六七八"), 6, G("三四五"), 11, 0, true, 5},
        {"fraction counts as the wider part plus one", Fraction("123", "4") + G("一二三四"), 10,
         Fraction("123", "4") + G("一二三"), 15},
        {"line may begin with spaces", "    " + G("一二三四五"), 10, "    " + G("一二三"), 11},
    };
}

TEST(BreakLine, Cases)
{
    for (const BreakCase &c : BreakCases()) {
        int pos = c.pos;
        // The line and the shortfall start out as junk, so every case shows that BreakLine
        // overwrites the line.
        std::string line = "junk";
        int shortfall = -99;
        BreakLine(c.text, pos, c.capacity, line, c.stop, c.rules, shortfall, 2);
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_EQ(pos, c.next) << c.name;
    }
}

TEST(BreakLine, WholeLongWordRunsInTwoByteLines)
{
    const std::string text = "1234567890123"; // 13 bytes, 6 units a line
    // The 13 digits form one number too long for a line, so they are cut two bytes at a time: 12,
    // 34, 56. At byte 7, taking six bytes would leave only "3", so the plain cut 789012 stands.
    std::vector<std::string> lines;
    // Each call must move pos; the loop ends once pos passes the 13th byte.
    for (int pos = 1; pos <= static_cast<int>(text.size());) {
        std::string line;
        int shortfall = 0;
        BreakLine(text, pos, 6, line, 0, true, shortfall, 0);
        lines.push_back(line);
    }
    // The rules are not applied when only the text's last byte would follow the break.
    EXPECT_EQ(lines, (std::vector<std::string>{"12", "34", "56", "789012", "3"}));
}

TEST(BreakLine, EveryCallMakesProgressOnHostileText)
{
    // Codes without closers, lone lead bytes, nested openers: each call must take something.
    const std::string texts[] = {
        std::string("\x14\x14\x14\x14\x14\x14\x14\x14\x14", 9),
        std::string("\x11\x11\x11\x11", 4),
        std::string("\x13\x13\x13", 3) + G("，，，，"),
        std::string("\xA3\xA3\xA3\xA3\xA3", 5),
        std::string("\x18\x19\x1A\x1B\x1C\x1D", 6),
        G("《《《《《《《《《《"),
        std::string(1000, '\x14'),
    };
    for (const std::string &text : texts) {
        for (const int capacity : {1, 2, 3, 7}) {
            int pos = 1;
            int steps = 0;
            // The step cap stops a call that never advances from looping forever; the assertion
            // below then reports it.
            while (pos <= static_cast<int>(text.size()) && steps < 10000) {
                std::string line;
                int shortfall = 0;
                const int before = pos;
                BreakLine(text, pos, capacity, line, 0, true, shortfall, 0);
                ASSERT_GT(pos, before);
                ++steps;
            }
        }
    }
}

TEST(BreakLine, ShortfallOfAnOverWideElement)
{
    // A fraction of 21 units cannot fit 10: it stays alone on its line.
    const std::string text = Fraction("12345678901234567890", "1") + "ab";
    int pos = 1;
    std::string line;
    int shortfall = 0;
    BreakLine(text, pos, 10, line, 0, true, shortfall, 0);
    // The fraction is taken whole even though it overflows, and "ab" is left for the next call.
    EXPECT_EQ(line, Fraction("12345678901234567890", "1"));
    // The shortfall is the capacity minus the element's width: 10 - 21 = -11.
    EXPECT_EQ(shortfall, 10 - 21);
}

TEST(BreakClass, TableEntries)
{
    struct ClassCase {
        const char *utf8;
        std::uint8_t classes;
    };
    // The full-width comma and the ASCII comma both refuse a line start and also join words. 一,
    // the ellipsis and the space carry no class.
    const ClassCase cases[] = {
        {"《", brNotEnd}, {"“", brNotEnd}, {"（", brNotEnd}, {"$", brNotEnd}, {"【", brNotEnd},
        {"，", brNotStart | brWord}, {"。", brNotStart}, {"、", brNotStart}, {"》", brNotStart},
        {"）", brNotStart}, {"℃", brNotStart}, {"!", brNotStart}, {",", brNotStart | brWord},
        {"a", brWord}, {"Z", brWord}, {"7", brWord}, {".", brWord}, {"８", brWord}, {"ｂ", brWord},
        {"．", brWord}, {"一", 0}, {"…", 0}, {" ", 0},
    };
    for (const ClassCase &c : cases)
        EXPECT_EQ(BreakClassAt(G(c.utf8), 0), c.classes) << c.utf8;
    // The bold toggle byte has no class of its own.
    EXPECT_EQ(BreakClassAt(std::string("\x12", 1), 0), 0);
}

struct UnitCase {
    const char *name;
    std::string text;
    double units;
};

TEST(TextUnits, Cases)
{
    // In the bold case, a and c count one unit each while the bold b counts the bold factor of
    // about 1.045. A fraction counts its wider part, 3, plus one, giving 4. A superscript counts
    // 0.6 per character, so 2 × 0.6 = 1.2.
    const UnitCase cases[] = {
        {"ASCII", "abc", 3.0},
        {"Chinese", G("一二"), 4.0},
        {"bold toggles the factor", "a\x12" "b\x12" "c", 3.0454545},
        {"half glyph", "\x11" "1\x11", 1.0},
        {"full glyph", "\x11" "2\x11", 2.0},
        {"unknown glyph counts full", "\x11" "99\x11", 2.0},
        {"group", "\x13" "abc\x13", 3.0},
        {"fraction", Fraction("ab", "cde"), 4.0},
        {"stack", std::string("\x15\x13" "ab\ncd\x13"), 5.0},
        {"radical", std::string("\x16\x13" "ab\x13"), 3.0},
        {"superscript", Sup("ab"), 1.2},
        {"stacked scripts", Sup("abcd") + std::string("\x19\x13" "ab\x13"), 2.4},
        {"marks have no width", std::string("\x1A\x13" "abc\x13\x1B\x13" "d\x13"), 0.0},
        {"run break and underline", "\x17\x1E", 0.0},
        {"unterminated group runs to the end", "\x13" "abc", 3.0},
    };
    for (const UnitCase &c : cases)
        EXPECT_NEAR(TextUnits(c.text, 1, 2), c.units, 1e-6) << c.name;
    EXPECT_NEAR(TextUnits("\x12" "ab", 2, 0), 2 * kBoldUnitFactor, 1e-9);
    // A start past the end of the text measures nothing.
    EXPECT_EQ(TextUnits("abc", 9, 0), 0.0);
}

TEST(TextUnits, DeepNestingIsBounded)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "\x14";
    // 100000 openers without closers must still return a width; the test checks only that it is
    // not negative.
    EXPECT_GE(TextUnits(text, 1, 0), 0.0);
}

TEST(LineHeightFactor, Cases)
{
    EXPECT_DOUBLE_EQ(LineHeightFactor("abc"), 1.0);
    EXPECT_DOUBLE_EQ(LineHeightFactor(Fraction("a", "b")), 2.0);
    // A mark group raises the line's height factor to 1.6.
    EXPECT_DOUBLE_EQ(LineHeightFactor("a\x1A\x13-\x13"), 1.6);
    EXPECT_DOUBLE_EQ(LineHeightFactor("a" + Sup("2")), 1.2);
    // A line with both a script and a fraction takes the larger factor, 2.0, not their sum.
    EXPECT_DOUBLE_EQ(LineHeightFactor("a\x1D\x13" "2\x13" + Fraction("1", "2")), 2.0);
}

} // namespace
} // namespace yx::test
