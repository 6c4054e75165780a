// In-line codes written in brace form, glyph substitution and the errors of malformed text.
#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/text_encoder.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::mkdisc;

namespace {

const TSourcePlace kPlace{"a.yxs", 7};

// A fresh glyph set per call, so named glyphs and automatic numbering never carry between cases.
std::string Encode(const std::string &utf8, TTextMode mode = TTextMode::Markup, bool stack = false)
{
    TGlyphSet glyphs;
    TTextEncoder encoder(glyphs);
    return encoder.Encode(utf8, mode, kPlace, stack);
}

std::string Bytes(std::initializer_list<int> codes)
{
    std::string s;
    for (const int c : codes)
        s += static_cast<char>(c);
    return s;
}

} // namespace

TEST(MkdiscTextEncoder, BraceCodesBecomeInlineBytes)
{
    struct Case
    {
        const char *source;
        std::string bytes;
    };
    // Paired codes such as {b} and {u} use the same byte to open and close. Argument forms emit
    // their own byte and then the argument between two 19 bytes. {grp:} is that bracket pair
    // alone. Backslash escapes come out as the bare character.
    const Case cases[] = {
        {"a{b}b{/b}c", "a" + Bytes({18}) + "b" + Bytes({18}) + "c"},
        {"{u}x{/u}", Bytes({30}) + "x" + Bytes({30})},
        {"{frac:1;2}", Bytes({20, 19}) + "1;2" + Bytes({19})},
        {"{sqrt:x}", Bytes({22, 19}) + "x" + Bytes({19})},
        {"{grp:ab}", Bytes({19}) + "ab" + Bytes({19})},
        {"a{^2}", "a" + Bytes({28, 19}) + "2" + Bytes({19})},
        {"a{_2}", "a" + Bytes({29, 19}) + "2" + Bytes({19})},
        {"{sup:n}{sub:i}", Bytes({28, 19}) + "n" + Bytes({19, 29, 19}) + "i" + Bytes({19})},
        {"{lsup:14}{lsub:6}C", Bytes({24, 19}) + "14" + Bytes({19, 25, 19}) + "6" + Bytes({19}) + "C"},
        {"x{over:-}", "x" + Bytes({26, 19}) + "-" + Bytes({19})},
        {"x{under:-}", "x" + Bytes({27, 19}) + "-" + Bytes({19})},
        {"a{brk}b", "a" + Bytes({23}) + "b"},
        {"{frac:{b}1{/b};2}", Bytes({20, 19, 18}) + "1" + Bytes({18}) + ";2" + Bytes({19})},
        {"\\{x\\} \\\\ \\; \\|", "{x} \\ ; |"},
        {"中文", Gbk("中文")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Encode(c.source), c.bytes);
    }
}

TEST(MkdiscTextEncoder, StackOnlyInTitles)
{
    // The arguments of a stack, separated by ';', come out joined by newlines.
    EXPECT_EQ(Encode("{stack:a;b;c}", TTextMode::Markup, true), Bytes({21, 19}) + "a\nb\nc" + Bytes({19}));
    try {
        Encode("{stack:a;b}");
        FAIL() << "a stack outside a title was accepted";
    } catch (const TSourceError &e) {
        EXPECT_NE(std::string(e.what()).find("title"), std::string::npos);
    }
}

TEST(MkdiscTextEncoder, MalformedTextIsRejectedWithItsPlace)
{
    // Each source must throw, and the message must start with "a.yxs:7: ". rfind with position 0
    // is the usual starts-with test.
    const char *bad[] = {
        "{b}never closed", "{/b}", "{u}x",          "a{", "a}",   "{frac:1}", "{frac:1;2;3}", "{frac:1\\;2;3}",
        "{sqrt:{frac:1;2}}", "{nope}", "{nope:x}", "{g:missing}", "tab\there", "x\\q", "{sqrt:}", "{b}{b}",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        try {
            Encode(text);
            ADD_FAILURE() << "accepted";
        } catch (const TSourceError &e) {
            EXPECT_EQ(e.File(), "a.yxs");
            EXPECT_EQ(e.Line(), 7);
            EXPECT_EQ(std::string(e.what()).rfind("a.yxs:7: ", 0), 0u) << e.what();
        }
    }
}

TEST(MkdiscTextEncoder, CharactersOutsideGbkBecomeGlyphsNumberedAfterNamedOnes)
{
    TGlyphSet glyphs;
    TGlyphBitmap half;
    half.half = true;
    half.rows.assign(16, 0xFF);
    glyphs.AddNamed("seal", half, kPlace);
    TGlyphBitmap full;
    full.rows.assign(32, 0x0F);
    glyphs.AddNamed("䶮", full, kPlace); // a named glyph for a character without a GBK code
    TTextEncoder encoder(glyphs);
    // half glyph 0, named full glyph 1, automatic glyphs from 2 in order of first use.
    EXPECT_EQ(encoder.Encode("{g:seal}䶮𠮷鿏𠮷", TTextMode::Markup, kPlace),
              "\x11" "0\x11" "\x11" "1\x11" "\x11" "2\x11" "\x11" "3\x11" "\x11" "2\x11");
    EXPECT_EQ(glyphs.HalfCount(), 1);
    EXPECT_EQ(glyphs.FullCount(), 3);
    EXPECT_EQ(glyphs.AutomaticCharacters(), (std::vector<char32_t>{0x20BB7, 0x9FCF}));
    // Automatic glyphs number by first use, so 𠮷 is 2 and 鿏 is 3, and the second 𠮷 reuses 2.
    // FullCount is the named 䶮 plus those two. AutomaticGlyphUses counts occurrences: 𠮷 twice and
    // 鿏 once make 3.
    EXPECT_EQ(encoder.AutomaticGlyphUses(), 3);
    // Names never take braces; table text refuses glyphs altogether.
    EXPECT_EQ(encoder.Encode("{x}", TTextMode::Plain, kPlace), "{x}");
    EXPECT_THROW(encoder.Encode("𠮷", TTextMode::TableText, kPlace), TSourceError);
}

TEST(MkdiscTextEncoder, GbkTableAgreesWithTheCodec)
{
    const TGbkTable &table = TGbkTable::Instance();
    for (const char *utf8 : {"中", "文", "　", "・", "€", "《", "〔", "䶮", "a"}) {
        SCOPED_TRACE(utf8);
        std::size_t pos = 0;
        char32_t cp = 0;
        ASSERT_TRUE(NextCodePoint(utf8, pos, cp));
        std::string out;
        const bool encoded = table.Append(cp, out);
        const std::string viaCodec = Gbk(utf8);
        // Where the table has a code it must match the codec byte for byte. The only two
        // characters allowed to lack one are the ・ and 䶮 of the list.
        if (encoded)
            EXPECT_EQ(out, viaCodec);
        else
            EXPECT_TRUE(cp == 0x30FB || cp == 0x4DAE) << "no GBK code for a character the codec encodes";
    }
}

TEST(MkdiscTextEncoder, MalformedUtf8IsRefused)
{
    // In order: a lead byte with no continuation, an overlong encoding of U+0000, a UTF-16
    // surrogate (U+D800), a value past U+10FFFF, and a lone continuation byte.
    for (const std::string &bad : {std::string("\xC3"), std::string("\xC0\x80"), std::string("\xED\xA0\x80"),
                                  std::string("\xF4\x90\x80\x80"), std::string("\x80")}) {
        std::size_t pos = 0;
        char32_t cp = 0;
        EXPECT_FALSE(NextCodePoint(bad, pos, cp));
    }
}
