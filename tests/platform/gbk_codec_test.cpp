// GBK <-> Unicode conversion at the boundary between disc text and the GUI.
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace yx;

namespace {

// A valid second byte lies in 0x40–0x7E or 0x80–0xFE, which is 63 + 127 = 190 values, skipping
// 0x7F.
bool IsTrailByte(int b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

std::string Code(int lead, int trail)
{
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// The three ranges expected to map into the Private Use Area. Trail is already known to be valid
// here, so "0xA1 upward" means 0xA1–0xFE (94 values), and "up to 0xA0" means 0x40–0xA0 without
// 0x7F (96 values).
bool InUserDefinedArea(int lead, int trail)
{
    return (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1) || (lead >= 0xF8 && trail >= 0xA1) ||
           (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0);
}

} // namespace

TEST(GbkCodec, EveryDoubleByteCodeRoundTripsAsOneCharacter)
{
    int codes = 0;
    int userDefined = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrailByte(trail))
                continue;
            ++codes;
            const std::string gbk = Code(lead, trail);
            const QString text = FromGbk(gbk);
            // ASSERT rather than EXPECT, because text.at(0) below needs at least one character.
            ASSERT_EQ(text.size(), 1) << std::hex << lead << ' ' << trail;
            const char16_t unit = text.at(0).unicode();
            EXPECT_NE(unit, u'\uFFFD') << std::hex << lead << ' ' << trail;
            if (InUserDefinedArea(lead, trail)) {
                ++userDefined;
                EXPECT_GE(unit, u'\uE000') << std::hex << lead << ' ' << trail;
                EXPECT_LE(unit, u'\uF8FF') << std::hex << lead << ' ' << trail;
            }
            ASSERT_EQ(ToGbk(text), gbk) << std::hex << lead << ' ' << trail;
        }
    }
    // 126 lead bytes (0x81–0xFE) times 190 trail bytes gives 23940 codes.
    EXPECT_EQ(codes, 126 * 190);
    // 6 leads of 94, plus 7 leads 0xF8–0xFE of 94, plus 7 leads 0xA1–0xA7 of 96, gives 1894
    // user-defined codes.
    EXPECT_EQ(userDefined, 6 * 94 + 7 * 94 + 7 * 96);
}

TEST(GbkCodec, WholeCodeTableRoundTripsInOneString)
{
    std::string all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (IsTrailByte(trail))
                all += Code(lead, trail);
    // Decoding all codes back to back checks that each pair still yields exactly one character
    // when pairs follow one another.
    const QString text = FromGbk(all);
    EXPECT_EQ(text.size(), 126 * 190);
    EXPECT_EQ(ToGbk(text), all);
}

TEST(GbkCodec, UserDefinedAreasStartThePrivateUseArea)
{
    EXPECT_EQ(FromGbk("\xAA\xA1").at(0).unicode(), 0xE000);
    EXPECT_EQ(ToGbk(QString(QChar(0xE000))), "\xAA\xA1");
}

TEST(GbkCodec, CharacterTable)
{
    struct Case {
        const char *utf8;
        const char *gbk;
    };
    const Case cases[] = {
        {"，", "\xA3\xAC"}, {"。", "\xA1\xA3"}, {"０", "\xA3\xB0"}, {"《", "\xA1\xB6"},
        {"》", "\xA1\xB7"}, {"　", "\xA1\xA1"}, {"、", "\xA1\xA2"}, {"“", "\xA1\xB0"},
        {"”", "\xA1\xB1"}, {"：", "\xA3\xBA"}, {"；", "\xA3\xBB"}, {"（", "\xA3\xA8"},
        {"）", "\xA3\xA9"}, {"Ａ", "\xA3\xC1"}, {"ａ", "\xA3\xE1"}, {"￥", "\xA3\xA4"},
        {"＊", "\xA3\xAA"}, {"＋", "\xA3\xAB"}, {"－", "\xA3\xAD"}, {"～", "\xA1\xAB"},
        {"…", "\xA1\xAD"}, {"〇", "\xA9\x96"}, {"啊", "\xB0\xA1"}, {"中", "\xD6\xD0"},
        {"国", "\xB9\xFA"}, {"齐", "\xC6\xEB"}, {"齄", "\xF7\xFE"}, {"丂", "\x81\x40"},
        {"兀", "\xD8\xA3"}, {"€", "\x80"}, {"A", "A"}, {"z9 ~", "z9 ~"},
        {"检索结果", "\xBC\xEC\xCB\xF7\xBD\xE1\xB9\xFB"},
    };
    // Each case goes through all five conversions in both directions, and the trace names the
    // UTF-8 text of a failing case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Gbk(c.utf8), c.gbk);
        EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk);
        EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8);
        EXPECT_EQ(FromGbk(c.gbk), QString::fromUtf8(c.utf8));
        EXPECT_EQ(ToGbk(QString::fromUtf8(c.utf8)), c.gbk);
    }
}

TEST(GbkCodec, MixedTextAndEmpty)
{
    // The literal is split after \xAC so that the following A is not read as part of that hex
    // escape.
    const std::string mixed = "2003\xC4\xEA\xA3\xAC" "A\xA1\xA3";
    EXPECT_EQ(Utf8FromGbk(mixed), "2003年，A。");
    EXPECT_EQ(ToGbk(FromGbk(mixed)), mixed);
    EXPECT_TRUE(FromGbk("").isEmpty());
    EXPECT_TRUE(ToGbk(QString()).empty());
}
