// MAIN.DIC: entries sorted by the 16-bit code, postings ascending per article, position codes
// with field code and byte offset.
#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/dictionary_builder.h"

#include <gtest/gtest.h>

#include <map>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// Reads little-endian, and at() throws on a truncated file instead of reading past the end.
std::uint32_t U32(const ByteArray &b, std::size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

std::uint16_t U16(const ByteArray &b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// The length that CharacterCode reports is not needed here, so only the returned code is kept.
std::uint16_t Code(const std::string &utf8)
{
    const std::string g = Gbk(utf8);
    int length = 0;
    return CharacterCode(g, 0, length);
}

// code → article → positions, read back from the file with every structural check.
using TParsed = std::map<std::uint16_t, std::map<std::uint32_t, std::vector<std::uint32_t>>>;

// The layout is a 16-bit entry count, then 10-byte entries of code (u16), offset (u32) and length
// (u32), then the posting runs packed in entry order from 2 + 10 × entries. Each run is a list of
// postings: article (u32), position count (u32), then that many u32 positions.
TParsed Parse(const ByteArray &dic)
{
    TParsed out;
    const std::uint16_t entries = U16(dic, 0);
    EXPECT_GE(entries, 1);
    std::uint32_t expectedOffset = 2 + 10u * entries;
    int previous = -1;
    for (std::size_t k = 0; k < entries; ++k) {
        const std::uint16_t code = U16(dic, 2 + 10 * k);
        const std::uint32_t offset = U32(dic, 4 + 10 * k);
        const std::uint32_t length = U32(dic, 8 + 10 * k);
        // Codes must rise strictly, which also rules out duplicate entries.
        EXPECT_GT(static_cast<int>(code), previous) << "entries sorted by unsigned code";
        previous = code;
        EXPECT_EQ(offset, expectedOffset) << "postings laid out in entry order";
        expectedOffset += length;
        std::size_t p = offset;
        long long lastArticle = -1;
        while (p < offset + length) {
            const std::uint32_t article = U32(dic, p);
            const std::uint32_t n = U32(dic, p + 4);
            EXPECT_GT(static_cast<long long>(article), lastArticle) << "articles ascending";
            lastArticle = article;
            std::vector<std::uint32_t> positions;
            for (std::uint32_t i = 0; i < n; ++i)
                positions.push_back(U32(dic, p + 8 + 4 * i));
            EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
            out[code][article] = positions;
            p += 8 + 4 * n;
        }
        // The postings must fill an entry's stated length exactly, with no slack or overrun.
        EXPECT_EQ(p, offset + length);
    }
    EXPECT_EQ(expectedOffset, dic.size());
    return out;
}

// The field byte goes in the top 8 bits and the byte offset in the low 24, so Pos('~', 11) =
// 0x7E00000B.
std::uint32_t Pos(char field, std::uint32_t offset)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(field)) << 24) | offset;
}

} // namespace

TEST(MkdiscDictionary, CodesFollowTheByteRule)
{
    // A single-byte character's code is the byte itself. A two-byte character's code is its first
    // byte plus 256 times its second.
    EXPECT_EQ(Code("A"), 'A');
    const std::string g = Gbk("中");
    EXPECT_EQ(Code("中"), static_cast<unsigned char>(g[0]) + 256 * static_cast<unsigned char>(g[1]));
}

TEST(MkdiscDictionary, LayoutPostingsAndOffsets)
{
    TArticleTexts a0;
    a0.fields[fkTitle] = Gbk("春晓");
    a0.fields[fkAuthor] = Gbk("孟浩然");
    a0.content = {"", Gbk("春眠不觉晓") + "\n" + Gbk("处处闻啼鸟") + "\n", ""};
    TArticleTexts a1;
    a1.fields[fkTitle] = Gbk("春望");
    a1.content = {Gbk("序"), Gbk("国破"), ""};
    // The articles are set out of order, yet the postings must still come out with articles
    // ascending.
    TDictionaryBuilder builder(2);
    builder.SetArticle(1, ArticleOccurrences(a1));
    builder.SetArticle(0, ArticleOccurrences(a0));
    const TParsed parsed = Parse(builder.Build());

    // 春: article 0 body offset 0 and title offset 0; article 1 title offset 0.
    const auto &chun = parsed.at(Code("春"));
    // 'v' (0x76) is smaller than '~' (0x7E), so the title position sorts ahead of the body
    // position even though both offsets are 0.
    EXPECT_EQ(chun.at(0), (std::vector<std::uint32_t>{Pos('v', 0), Pos('~', 0)}));
    EXPECT_EQ(chun.at(1), (std::vector<std::uint32_t>{Pos('v', 0)}));
    // 处 twice in the second paragraph: after 10 bytes and the line feed.
    EXPECT_EQ(parsed.at(Code("处")).at(0), (std::vector<std::uint32_t>{Pos('~', 11), Pos('~', 13)}));
    // Body offsets run on across preface, body and epilogue with one byte between them.
    EXPECT_EQ(parsed.at(Code("国")).at(1), (std::vector<std::uint32_t>{Pos('~', 3)}));
    // 't' marks the author field, and 浩 is the second two-byte character, so its offset is 2.
    EXPECT_EQ(parsed.at(Code("浩")).at(0), (std::vector<std::uint32_t>{Pos('t', 2)}));
}

TEST(MkdiscDictionary, CodesAreSkippedButCountedWhereTheyTakeRoom)
{
    TArticleTexts a;
    // bold toggles take no room; a glyph reference counts its bytes and its digits are no text;
    // a space counts but is not entered.
    a.content = {"", "\x12" + Gbk("甲") + "\x12" + Gbk("乙") + "\x11" "12\x11" + Gbk("丙") + " x", ""};
    TDictionaryBuilder builder(1);
    builder.SetArticle(0, ArticleOccurrences(a));
    const TParsed parsed = Parse(builder.Build());
    // The bold toggles take no room, so 甲 sits at 0 and 乙 at 2. The glyph reference \x11 1 2 \x11
    // spans bytes 4 to 7, putting 丙 at 8, the space at 10 and x at 11.
    EXPECT_EQ(parsed.at(Code("甲")).at(0), (std::vector<std::uint32_t>{Pos('~', 0)}));
    EXPECT_EQ(parsed.at(Code("乙")).at(0), (std::vector<std::uint32_t>{Pos('~', 2)}));
    EXPECT_EQ(parsed.at(Code("丙")).at(0), (std::vector<std::uint32_t>{Pos('~', 8)}));
    EXPECT_EQ(parsed.at('x').at(0), (std::vector<std::uint32_t>{Pos('~', 11)}));
    EXPECT_EQ(parsed.count('1'), 0u);
    EXPECT_EQ(parsed.count(' '), 0u);
    EXPECT_EQ(parsed.count(0x12), 0u);
}

TEST(MkdiscDictionary, ReferencesAndBlockMarkersAreNoText)
{
    TArticleTexts a;
    // heading block, a picture reference, an unruled table, then a paragraph.
    a.content = {"", "\x06" + Gbk("题") + "\x06" "\x0c" "7\x0c" "\x0b" "ab\nc\x0b" + Gbk("尾") + "\n", ""};
    TDictionaryBuilder builder(1);
    builder.SetArticle(0, ArticleOccurrences(a));
    const TParsed parsed = Parse(builder.Build());
    // Each marker byte takes one byte: \x06 at 0 puts 题 at 1. Then \x06, \x0c, '7' and \x0c fill
    // bytes 3 to 6 and \x0b is at 7, so a is at 8, the line feed at 10, c at 11, \x0b at 12 and 尾
    // at 13.
    EXPECT_EQ(parsed.at(Code("题")).at(0), (std::vector<std::uint32_t>{Pos('~', 1)}));
    EXPECT_EQ(parsed.count('7'), 0u);
    EXPECT_EQ(parsed.at('a').at(0), (std::vector<std::uint32_t>{Pos('~', 8)}));
    EXPECT_EQ(parsed.at('c').at(0), (std::vector<std::uint32_t>{Pos('~', 11)}));
    EXPECT_EQ(parsed.at(Code("尾")).at(0), (std::vector<std::uint32_t>{Pos('~', 13)}));
}

TEST(MkdiscDictionary, EveryHeaderFieldHasItsCode)
{
    TArticleTexts a;
    // Index 0 is left empty because only the header fields 1 to 8 are filled.
    const char *texts[9] = {"", "年", "期", "页", "栏", "引", "标", "副", "作"};
    for (int k = 1; k < 9; ++k)
        a.fields[static_cast<std::size_t>(k)] = Gbk(texts[k]);
    a.content = {"", Gbk("正"), ""};
    TDictionaryBuilder builder(1);
    builder.SetArticle(0, ArticleOccurrences(a));
    const TParsed parsed = Parse(builder.Build());
    // These are the field codes by field index, with '~' (the body code) at index 0.
    const char fields[] = "~|{yxwvut";
    EXPECT_EQ(parsed.at(Code("正")).at(0).front() >> 24, static_cast<std::uint32_t>('~'));
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(parsed.at(Code(texts[k])).at(0), (std::vector<std::uint32_t>{Pos(fields[k], 0)})) << k;
}

TEST(MkdiscDictionary, ThreadsDoNotChangeTheBytes)
{
    TDictionaryBuilder builder(7);
    for (std::size_t a = 0; a < 7; ++a) {
        TArticleTexts t;
        t.fields[fkTitle] = Gbk(a % 2 ? "春晓" : "静夜思");
        // The trailing x's give each article a different length, so a slip between articles under
        // threading would change the bytes.
        t.content = {"", Gbk("床前明月光") + std::string(a, 'x'), ""};
        builder.SetArticle(a, ArticleOccurrences(t));
    }
    const ByteArray one = builder.Build(1);
    Parse(one);
    // 16 threads is more than the 7 articles, which covers threads left with no work.
    for (const int threads : {2, 3, 7, 16})
        EXPECT_EQ(builder.Build(threads), one) << threads;
}

TEST(MkdiscDictionary, AnEmptyDictionaryStillHasOneEntry)
{
    TDictionaryBuilder builder(3);
    const ByteArray dic = builder.Build();
    // An empty dictionary has a 2-byte count and one 10-byte entry. Its offset points at the file
    // end (12) and its posting length is 0.
    ASSERT_EQ(dic.size(), 12u);
    EXPECT_EQ(U16(dic, 0), 1);
    EXPECT_EQ(U32(dic, 4), 12u);
    EXPECT_EQ(U32(dic, 8), 0u);
}
