// Number formatting and parsing in bases 2 to 36, rounding and comparison.
#include "app/common/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace yx;

namespace {

// Bounds that RoundHalfUp clamps to and that the formatters and parsers must handle without
// overflow; kMin's magnitude has no positive int64.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST(RoundHalfUp, Table)
{
    struct Case {
        double x;
        std::int64_t expected;
    };
    // Halves go toward positive infinity (2.5 to 3, -2.5 to -2, -0.5 to 0). Values past the int64
    // range clamp to its bounds, and NaN gives 0.
    const Case cases[] = {
        {2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {-0.51, -1}, {0.0, 0}, {7.0, 7},
        {1e30, kMax}, {-1e30, kMin}, {INFINITY, kMax}, {-INFINITY, kMin}, {NAN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundHalfUp(c.x), c.expected);
    }
}

TEST(CompareInt, Table)
{
    // CompareInt gives 0 for less, 1 for equal and 2 for greater, and stays right across the full
    // range, where a subtraction would overflow.
    EXPECT_EQ(CompareInt(1, 2), 0);
    EXPECT_EQ(CompareInt(2, 2), 1);
    EXPECT_EQ(CompareInt(3, 2), 2);
    EXPECT_EQ(CompareInt(kMin, kMax), 0);
    EXPECT_EQ(CompareInt(kMax, kMin), 2);
}

TEST(FormatInteger, Table)
{
    struct Case {
        std::int64_t value;
        int width;
        char fill;
        int base;
        std::string expected;
    };
    // A width too small for the number gives that many asterisks instead of a cut number. The fill
    // goes before the sign, so -5 in width 4 with '0' is "00-5". Width 0 means the natural length,
    // a negative width gives an empty string, and digits above 9 are upper-case letters.
    const Case cases[] = {
        {7, 3, '0', 10, "007"},
        {2003, 0, ' ', 10, "2003"},
        {123, 2, ' ', 10, "**"},
        {-5, 4, '0', 10, "00-5"},
        {-5, 2, '0', 10, "-5"},
        {-5, 1, '0', 10, "*"},
        {-5, 0, ' ', 10, "-5"},
        {0, 0, ' ', 10, "0"},
        {9, 1, ' ', 10, "9"},
        {10, 1, ' ', 10, "*"},
        {5, -1, ' ', 10, ""},
        {255, 0, ' ', 16, "FF"},
        {255, 4, '0', 16, "00FF"},
        {-255, 0, ' ', 16, "-FF"},
        {5, 0, ' ', 2, "101"},
        {8, 0, ' ', 8, "10"},
        {35, 0, ' ', 36, "Z"},
        {36, 0, ' ', 36, "10"},
        {10, 0, ' ', 1, "10"},  // bases outside 2..36 count as 10
        {10, 0, ' ', 37, "10"},
        {10, 0, ' ', 0, "10"},
        {kMax, 0, ' ', 10, "9223372036854775807"},
        {kMin, 0, ' ', 10, "-9223372036854775808"},
        {kMin, 0, ' ', 2, "-1" + std::string(63, '0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width) + " base " + std::to_string(c.base));
        EXPECT_EQ(FormatInteger(c.value, c.width, c.fill, c.base), c.expected);
    }
}

TEST(FormatCardinal, Table)
{
    struct Case {
        std::uint64_t value;
        int width;
        char fill;
        int base;
        std::string expected;
    };
    // The same width and fill rules hold for unsigned values, up to the full 64-bit maximum. 1295
    // is 36*36 - 1, so base 36 gives "ZZ"; 6 in base 2 is 110, padded with '_' to width 4.
    const Case cases[] = {
        {42, 5, ' ', 10, "   42"},
        {42, 1, ' ', 10, "*"},
        {0, 3, '0', 8, "000"},
        {std::numeric_limits<std::uint64_t>::max(), 0, ' ', 16, "FFFFFFFFFFFFFFFF"},
        {std::numeric_limits<std::uint64_t>::max(), 0, ' ', 10, "18446744073709551615"},
        {1295, 0, ' ', 36, "ZZ"},
        {6, 4, '_', 2, "_110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width) + " base " + std::to_string(c.base));
        EXPECT_EQ(FormatCardinal(c.value, c.width, c.fill, c.base), c.expected);
    }
}

TEST(FormatReal, Table)
{
    struct Case {
        double value;
        int width;
        int decimals;
        char fill;
        int base;
        std::string expected;
    };
    // When the width is short, decimals are dropped from the right without rounding again, then
    // the point goes too (123.456 in width 4 is " 123"). Only when the integer part with its sign
    // does not fit is the field all asterisks. Non-finite values give asterisks across the width,
    // or one at width 0, and a negative decimal count acts as none. 255.5 in base 16 is FF.8,
    // since a half is 8/16.
    const Case cases[] = {
        {3.14159, 0, 2, ' ', 10, "3.14"},
        {2.5, 0, 0, ' ', 10, "3"},
        {-2.5, 0, 0, ' ', 10, "-3"},          // the magnitude is rounded
        {0.125, 0, 2, ' ', 10, "0.13"},
        {0.29, 0, 2, ' ', 10, "0.29"},
        {9.996, 0, 2, ' ', 10, "10.00"},      // rounding carries into the integer part
        {0.0, 0, 3, ' ', 10, "0.000"},
        {1.5, 8, 2, ' ', 10, "    1.50"},
        {-1.5, 6, 1, '0', 10, "00-1.5"},
        {123.456, 7, 2, ' ', 10, " 123.46"},
        {123.456, 6, 2, ' ', 10, "123.46"},
        {123.456, 5, 2, ' ', 10, "123.4"},    // the last decimal is dropped, not rounded again
        {123.456, 4, 2, ' ', 10, " 123"},     // no room for a digit after the point
        {123.456, 3, 2, ' ', 10, "123"},
        {123.456, 2, 2, ' ', 10, "**"},
        {-123.0, 3, 0, ' ', 10, "***"},       // the sign needs a place too
        {12345678901234.0, 0, 0, ' ', 10, "12345678901234"},
        {100000000.0, 0, 1, ' ', 10, "100000000.0"},
        {1e20, 0, 0, ' ', 10, "100000000000000000000"},
        {255.5, 0, 1, ' ', 16, "FF.8"},
        {0.75, 0, 2, ' ', 2, "0.11"},
        {4.0, 0, -3, ' ', 10, "4"},
        {INFINITY, 0, 2, ' ', 10, "*"},
        {-INFINITY, 3, 2, ' ', 10, "***"},
        {NAN, 4, 2, ' ', 10, "****"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width) + " decimals " + std::to_string(c.decimals));
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals, c.fill, c.base), c.expected);
    }
}

TEST(FormatReal, HugeValuesAreWrittenInFull)
{
    // 1e300 has 301 integer digits, which must come out as digits rather than in exponent form; in
    // width 10 they no longer fit.
    const std::string text = FormatReal(1e300, 0, 0, ' ', 10);
    ASSERT_EQ(text.size(), 301u);
    EXPECT_EQ(text[0], '1');
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(FormatReal(1e300, 10, 0, ' ', 10), "**********");
}

TEST(ParseInteger, Table)
{
    struct Case {
        std::string text;
        int length;
        char skip;
        int base;
        std::int64_t expected;
    };
    // Leading skip characters are passed over, but the last byte is always read. At most one sign
    // is allowed and it must be followed directly by a digit, else the result is 0. Reading stops
    // at the first byte that is not a digit of the base. Length 0, or a length past the end, reads
    // the whole text, and with base 0 "99" still reads as 99. The last literal is split so the
    // escape \xA1 cannot swallow the 5; its two high bytes are neither skip characters nor digits,
    // so the result is 0.
    const Case cases[] = {
        {"  -12x", 0, ' ', 10, -12},
        {"", 0, ' ', 10, 0},
        {"+7", 0, ' ', 10, 7},
        {"--5", 0, ' ', 10, 0},
        {"-", 0, ' ', 10, 0},
        {" - 5", 0, ' ', 10, 0},
        {"ff", 0, ' ', 16, 255},
        {"FFz", 0, ' ', 16, 255},
        {"0012", 0, '0', 10, 12},
        {"000", 0, '0', 10, 0},               // the last byte is never skipped
        {"   ", 0, ' ', 10, 0},
        {"12345", 3, ' ', 10, 123},
        {"12", 10, ' ', 10, 12},
        {"101", 0, ' ', 2, 5},
        {"12", 0, ' ', 2, 1},
        {"z", 0, ' ', 36, 35},
        {"99", 0, ' ', 0, 99},
        {"**5", 0, '*', 10, 5},
        {"xx5", 0, 'x', 10, 5},
        {"9223372036854775807", 0, ' ', 10, kMax},
        {"-9223372036854775808", 0, ' ', 10, kMin},
        {"\xB0\xA1" "5", 0, ' ', 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " length " + std::to_string(c.length) + " base " + std::to_string(c.base));
        EXPECT_EQ(ParseInteger(c.text, c.length, c.skip, c.base), c.expected);
    }
}

TEST(ParseCardinal, Table)
{
    struct Case {
        std::string text;
        int length;
        char skip;
        int base;
        std::uint64_t expected;
    };
    // Either sign gives 0, and overflow wraps modulo 2^64, so 2^64 + 1 reads as 1. Length 2 of
    // "777" in base 8 reads "77", which is 63.
    const Case cases[] = {
        {"  42", 0, ' ', 10, 42},
        {"-5", 0, ' ', 10, 0},
        {"+5", 0, ' ', 10, 0},
        {"FFFFFFFFFFFFFFFF", 0, ' ', 16, std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551617", 0, ' ', 10, 1}, // too many digits wrap around
        {"777", 2, ' ', 8, 63},
        {"", 0, ' ', 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " length " + std::to_string(c.length) + " base " + std::to_string(c.base));
        EXPECT_EQ(ParseCardinal(c.text, c.length, c.skip, c.base), c.expected);
    }
}

TEST(ParseReal, Table)
{
    struct Case {
        std::string text;
        int length;
        char skip;
        int base;
        double expected;
    };
    // In base 16, "1.8" is 1 + 8/16 = 1.5. Either side of the point may be empty, a lone point or
    // a non-number gives 0, a second point ends the number, and length 3 cuts "1.25" to "1.2".
    const Case cases[] = {
        {"3.25", 0, ' ', 10, 3.25},
        {"-0.5", 0, ' ', 10, -0.5},
        {"  12.5x", 0, ' ', 10, 12.5},
        {"0.1", 0, ' ', 10, 0.1},
        {"1.8", 0, ' ', 16, 1.5},
        {".5", 0, ' ', 10, 0.5},
        {"5.", 0, ' ', 10, 5.0},
        {"1.25", 3, ' ', 10, 1.2},
        {"1.0.5", 0, ' ', 10, 1.0},
        {"abc", 0, ' ', 10, 0.0},
        {".", 0, ' ', 10, 0.0},
        {"", 0, ' ', 10, 0.0},
        {"+2.75", 0, ' ', 10, 2.75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " length " + std::to_string(c.length) + " base " + std::to_string(c.base));
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.1 need not come out
        // bit-exact.
        EXPECT_DOUBLE_EQ(ParseReal(c.text, c.length, c.skip, c.base), c.expected);
    }
    // A long fraction neither overflows nor loses its leading digits.
    EXPECT_NEAR(ParseReal("0." + std::string(400, '3'), 0, ' ', 10), 1.0 / 3.0, 1e-15);
}
