// Text helpers over GBK bytes and the printing colours.
#include "app/common/print_colour.h"
#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace yx;

// PosFrom is 1-based. 'b' in 'abcb' from 1 gives 2, from 3 gives 4, and a start past the end gives
// 0; a start of 0 or below acts as 1. An empty sub or s, or a sub longer than s, gives 0.
TEST(PosFrom, Table)
{
    struct Case {
        std::string sub;
        std::string s;
        int from;
        int expected;
    };
    const std::string space = Gbk("　");       // A1 A1
    const std::string straddled = Gbk("啊。"); // B0 A1 | A1 A3: A1 A1 straddles the two characters
    // Matches start only at whole GBK characters. The space's bytes A1 A1 straddle the two
    // characters, so the first straddled case gives 0, and the appended space is found after 2+2
    // bytes at 5. 'A' after the two-byte character is at 3, and the second Gbk("中") from 3 is at
    // 5.
    const Case cases[] = {
        {"b", "abcb", 1, 2},
        {"b", "abcb", 3, 4},
        {"b", "abcb", 5, 0},
        {"b", "abcb", 0, 2},
        {"b", "abcb", -4, 2},
        {"cb", "abcb", 1, 3},
        {"abcbx", "abcb", 1, 0},
        {"", "abcb", 1, 0},
        {"a", "", 1, 0},
        {space, straddled, 1, 0},
        {space, straddled + space, 1, 5},
        {"\xA1", Gbk("啊"), 1, 0},              // a second byte never starts a match
        {"A", Gbk("啊") + "A", 1, 3},
        {Gbk("中"), Gbk("中国中"), 3, 5},
        {"\x80", "x\x80y", 1, 2},               // 0x80 is a single-byte character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s + " / " + c.sub + " from " + std::to_string(c.from));
        EXPECT_EQ(PosFrom(c.sub, c.s, c.from), c.expected);
    }
}

// Bytes below 0x20 are dropped. A pair of 0x11 marks drops itself and what lies between, while a
// 0x11 without a partner goes alone and keeps the digits after it. GBK pairs, a trailing lone lead
// byte and space through 0x7F pass through.
TEST(PlainText, Table)
{
    struct Case {
        std::string in;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\x01" "b\x1F" "c\n", "abc"},
        {"ab\x11" "123\x11" "cd", "abcd"},
        {Gbk("啊") + "\x11" "5\x11" + Gbk("中"), Gbk("啊中")},
        {"\x11" "7\x11\x11" "8\x11", ""},
        {"x\x11" "12", "x12"},                  // an unclosed mark is dropped alone
        {Gbk("年鉴"), Gbk("年鉴")},
        {"a\xB0", "a\xB0"},                     // a lone lead byte at the end is kept
        {" ~\x7F", " ~\x7F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PlainText(c.in), c.expected);
    }
}

// A count of zero or below, or an empty piece, gives an empty string, and GBK pieces repeat as
// whole byte pairs.
TEST(RepeatString, Table)
{
    EXPECT_EQ(RepeatString(3, "ab"), "ababab");
    EXPECT_EQ(RepeatString(1, "ab"), "ab");
    EXPECT_EQ(RepeatString(0, "ab"), "");
    EXPECT_EQ(RepeatString(-2, "ab"), "");
    EXPECT_EQ(RepeatString(4, ""), "");
    EXPECT_EQ(RepeatString(2, Gbk("－")), Gbk("－－"));
}

// A string longer than width is cut to its first width bytes whatever the mode. Mode 1 pads on the
// right, while modes 0 and 2 pad on the left with fill. A width of 0 or below gives an empty
// string.
TEST(PadString, Table)
{
    struct Case {
        std::string s;
        int width;
        int mode;
        char fill;
        std::string expected;
    };
    const Case cases[] = {
        {"ab", 5, 1, ' ', "ab   "},
        {"abcdef", 3, 1, ' ', "abc"},
        {"abcdef", 3, 0, ' ', "abc"},
        {"ab", 5, 0, '*', "***ab"},
        {"ab", 5, 2, '0', "000ab"},
        {"ab", 2, 1, 'x', "ab"},
        {"", 3, 1, '-', "---"},
        {"ab", 0, 1, ' ', ""},
        {"ab", -1, 0, ' ', ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s + " width " + std::to_string(c.width) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(PadString(c.s, c.width, c.mode, c.fill), c.expected);
    }
}

// part overwrites as many bytes as it has from 1-based pos and may lengthen s. Pos 6 in 'abcdef'
// replaces 'f' and adds 'Y', a pos past the end appends, pos 0 acts as 1, and an empty part
// changes nothing.
TEST(ReplaceAt, Table)
{
    struct Case {
        std::string s;
        std::string part;
        int pos;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", "XY", 3, "abXYef"},
        {"abcdef", "XY", 1, "XYcdef"},
        {"abcdef", "XY", 6, "abcdeXY"},
        {"abc", "XY", 4, "abcXY"},
        {"abc", "XY", 10, "abcXY"},
        {"abc", "XY", 0, "XYc"},
        {"abc", "", 2, "abc"},
        {"", "XY", 1, "XY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s + " <- " + c.part + " at " + std::to_string(c.pos));
        EXPECT_EQ(ReplaceAt(c.s, c.part, c.pos), c.expected);
    }
}

// The 0-based index of the first match, so the repeated 5 gives 0; no match or an empty list gives
// -1.
TEST(IndexOfInt, Table)
{
    const std::vector<std::int32_t> list = {5, 7, 5, -1};
    EXPECT_EQ(IndexOfInt(list, 5), 0);
    EXPECT_EQ(IndexOfInt(list, 7), 1);
    EXPECT_EQ(IndexOfInt(list, -1), 3);
    EXPECT_EQ(IndexOfInt(list, 9), -1);
    EXPECT_EQ(IndexOfInt({}, 0), -1);
}

// For logic 0 to 3 the four-byte word and the two bytes after it are removed. Text shorter than
// those six bytes gives an empty string. Any other logic value returns the text unchanged.
TEST(StripLogicPrefix, Table)
{
    struct Case {
        std::string text;
        int logic;
        std::string expected;
    };
    const Case cases[] = {
        {Gbk("并且") + "  A01", 0, "A01"},
        {Gbk("或者") + ": " + Gbk("要闻"), 1, Gbk("要闻")},
        {Gbk("与非") + "  2003", 2, "2003"},
        {Gbk("区间") + "  12", 3, "12"},
        {Gbk("并且") + "  ", 0, ""},
        {Gbk("并且") + " ", 0, ""},             // shorter than the word and its two bytes
        {"ab", 1, ""},
        {"", 2, ""},
        {"xyz", 4, "xyz"},                      // not a logic value: nothing to strip
        {"xyz", -1, "xyz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " logic " + std::to_string(c.logic));
        EXPECT_EQ(StripLogicPrefix(c.text, c.logic), c.expected);
    }
}

// Each channel is 255 less the ink's full-strength amount scaled by percent, rounded half up and
// kept within 0 to 255. At 200 percent, ink 0 gives green 255-154=101 (0x65) and blue 255-40=215
// (0xD7). Percent 0 or below, and inks outside 0 to 2, give white.
TEST(PrintColour, InkRowsAndStrengths)
{
    struct Case {
        int ink;
        int percent;
        std::uint32_t expected; // 0x00BBGGRR
    };
    const Case cases[] = {
        {0, 100, 0xEBB200}, // cyan-blue: 255-255, 255-77, 255-20
        {1, 100, 0x7F00E2}, // magenta
        {2, 100, 0x00F4F9}, // yellow
        {0, 0, 0xFFFFFF},
        {1, 0, 0xFFFFFF},
        {2, 0, 0xFFFFFF},
        {0, 50, 0xF5D87F},  // 127.5 -> 128, 38.5 -> 39: halves round up
        {1, 50, 0xBF7FF0},
        {2, 50, 0x7FF9FC},
        {0, 200, 0xD76500}, // beyond full strength a channel stops at 0
        {0, -100, 0xFFFFFF},
        {3, 100, 0xFFFFFF}, // unknown inks print nothing
        {-1, 100, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("ink " + std::to_string(c.ink) + " at " + std::to_string(c.percent));
        EXPECT_EQ(PrintColour(c.ink, c.percent), c.expected);
    }
}
