// The ruled-table compiler: grid source in, drawing program out. The program is decoded back
// into a readable token string so each case states the operations it expects.
#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/table_compiler.h"
#include "tools/mkdisc/lib/table_parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// Splits the source into numbered lines under the file name "t.yxs", the name that errors then
// carry.
std::vector<TSourceLine> Lines(const std::string &text)
{
    return SplitSourceText(text, "t.yxs");
}

ByteArray Compile(const std::string &text)
{
    TGlyphSet glyphs;
    TTextEncoder encoder(glyphs);
    // A line height of 10 units keeps the numbers below round.
    return CompileRuledTable(ParseTableBlock(Lines("line-height: 10\n" + text), TSourcePlace{"t.yxs", 1}, encoder).table);
}

// A forward-only cursor over a compiled block. Each read moves past the bytes it consumed, so
// Decode must read every operand of an operation, or everything after it goes out of step.
class TReader
{
public:
    explicit TReader(const ByteArray &b) : m_b(b) {}
    bool More() const { return m_p < m_b.size(); }
    std::uint8_t Byte() { return m_b.at(m_p++); }
    // Puts 8 bytes together with the first byte lowest and reinterprets the bits as an IEEE
    // double. For example, 10.0 is stored as 00 00 00 00 00 00 24 40.
    double Double()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= std::uint64_t{Byte()} << (8 * i);
        return std::bit_cast<double>(bits);
    }
    std::uint16_t Word()
    {
        // The low byte is read in its own statement because in "Byte() | (Byte() << 8)" the order
        // of the two calls would be unspecified.
        const std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | (Byte() << 8));
    }
    std::string Text()
    {
        // A single length byte, so one text piece holds at most 255 bytes. This is why long cell
        // text is split.
        const std::size_t n = Byte();
        std::string s(m_b.begin() + static_cast<std::ptrdiff_t>(m_p), m_b.begin() + static_cast<std::ptrdiff_t>(m_p + n));
        m_p += n;
        // The bytes are GBK and are converted so that expected strings can be written in UTF-8.
        return Utf8FromGbk(s);
    }

private:
    const ByteArray &m_b;
    std::size_t m_p = 0;
};

// %g drops trailing zeros, so 50.0 prints as "50" and 45.5 as "45.5". It keeps 6 significant
// digits, so longer values would show rounded.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A point is a corner byte printed as "p<n>", then (kind, double) offsets up to a zero kind byte.
// kOffsetAcross prints as ">" and any other non-zero kind as "v", giving e.g. "p3>12v1".
std::string Point(TReader &r)
{
    std::string s = "p" + std::to_string(r.Byte());
    while (true) {
        const std::uint8_t k = r.Byte();
        if (k == 0)
            return s;
        s += (k == kOffsetAcross ? ">" : "v") + Num(r.Double());
    }
}

// "w×h | op op …" with operands in brackets.
std::string Decode(const ByteArray &block)
{
    TReader r(block);
    std::ostringstream out;
    // The block must open with the byte 1. A mismatch is reported but decoding goes on. Width and
    // height follow as two doubles.
    EXPECT_EQ(r.Byte(), 1);
    out << Num(r.Double()) << "x" << Num(r.Double()) << " |";
    while (r.More()) {
        const std::uint8_t op = r.Byte();
        out << " ";
        switch (op) {
        case toText: out << "'" << r.Text() << "'"; break;
        case toLineHeight: out << "L" << Num(r.Double()); break;
        case toMoveRight: out << "→" << Num(r.Double()); break;
        // Row records run until a toRow byte closes the row. A kRowHeightRecord is followed by one
        // double. Any other record byte is followed by a width and a count word. That byte only
        // marks it apart from the other two and is not printed.
        case toRow: {
            out << "row[";
            std::string sep;
            for (std::uint8_t k = r.Byte(); k != toRow; k = r.Byte()) {
                if (k == kRowHeightRecord) {
                    out << sep << "h" << Num(r.Double());
                } else {
                    const double w = r.Double();
                    out << sep << "w" << Num(w) << "*" << r.Word();
                }
                // The separator is set only after the first record, so "row[" has no leading
                // space.
                sep = " ";
            }
            out << "]";
            break;
        }
        case toDiagonal: out << "diag(" << Point(r) << " " << Point(r) << ")"; EXPECT_EQ(r.Byte(), toDiagonal); break;
        // After the first point comes either toText or the corner byte of a second point. That
        // byte has already been read, so Point cannot be reused and its offset loop is repeated
        // here.
        case toDiagonalLabel: {
            out << "label(" << Point(r);
            std::uint8_t k = r.Byte();
            if (k != toText) {
                // a second point: k was its corner
                std::string s = "p" + std::to_string(k);
                while (true) {
                    const std::uint8_t o = r.Byte();
                    if (o == 0)
                        break;
                    s += (o == kOffsetAcross ? ">" : "v") + Num(r.Double());
                }
                out << " " << s;
                k = r.Byte();
            }
            EXPECT_EQ(k, toText);
            out << " '" << r.Text() << "')";
            EXPECT_EQ(r.Byte(), toDiagonalLabel);
            break;
        }
        // Any other opcode prints as its number and is taken to have no operands. Every bare
        // number in the expected strings depends on that.
        default: out << static_cast<int>(op);
        }
    }
    return out.str();
}

} // namespace

TEST(MkdiscTableCompiler, SimpleTableWithCaptionAndNote)
{
    // Rows are 13 high: one line of 10 plus 0.3 of a line of room. 10 caption + 13 row + 10 blank
    // + 10 note + 2.5 = 45.5.
    const ByteArray block = Compile("caption: T\ncolumns: 20 30\n| a | bb |\nnote: n\n");
    // Width from the columns; height: one caption line, the row, a blank line and the note, and
    // a quarter line.
    EXPECT_EQ(Decode(block), "50x45.5 | L10 9 'T' 8 2 row[h13 w20*1 w30*1] 'a' 6 'bb' 6 18 8 'n' 8");
}

TEST(MkdiscTableCompiler, ColumnsAndRowsSizeToTheirText)
{
    // A Chinese character is one line height wide; 0.6 line heights of room across a cell and
    // 0.3 down, columns at least one line height.
    const ByteArray block = Compile("| 甲乙丙 | 1 |\n| 丁 | 2\\n3 |\n");
    // 36 is three characters of 10 plus 6 of room. The second row holds two lines, 2 × 10 + 3 =
    // 23, and 13 + 23 + 2.5 = 38.5. A row whose widths match the row before lists only its height.
    EXPECT_EQ(Decode(block), "47x38.5 | L10 2 row[h13 w36*1 w11*1] '甲乙丙' 6 '1' 6 row[h23] '丁' 6 '2' 8 '3' 6 18");
}

TEST(MkdiscTableCompiler, SpansRedefineTheRowWidths)
{
    // Spans sum the widths they cover: 15 + 15 + 20 = 50 and 15 + 20 = 35. In the last row the two
    // equal 15s merge into one record counted 2. Height is 3 × 13 + 2.5 = 41.5.
    const ByteArray block = Compile("columns: 15 15 20\n| [span=3] 合 |\n| a | [span=2] b |\n| c | d | e |\n");
    EXPECT_EQ(Decode(block), "50x41.5 | L10 2 row[h13 w50*1] '合' 6 row[h13 w15*1 w35*1] 'a' 6 'b' 6 "
                             "row[h13 w15*2 w20*1] 'c' 6 'd' 6 'e' 6 18");
}

TEST(MkdiscTableCompiler, NestedGridsOpenAndCloseLevels)
{
    const ByteArray block = Compile("columns: 20 30\n| x | [grid:g] |\n@grid g\n| p | q |\n| r | s |\n@end\n");
    // The nested grid fills its 30-unit cell (columns stretched in proportion) and the row grows
    // to hold its two rows.
    EXPECT_EQ(Decode(block), "50x28.5 | L10 2 row[h26 w20*1 w30*1] 'x' 6 3 row[h13 w15*2] 'p' 6 'q' 6 row[h13] 'r' 6 's' 6 19 18");
}

TEST(MkdiscTableCompiler, SlantedVerticalAndFramelessCells)
{
    EXPECT_EQ(Decode(Compile("columns: 40\n| [slant] 甲 / 乙 |\n")),
              "40x27.5 | L10 2 row[h25 w40*1] diag(p1 p4) label(p3>12v1 '乙') label(p2>2v10.5 '甲') 6 18");
    EXPECT_EQ(Decode(Compile("columns: 40\n| [slant-spread] 甲 / 乙丙 |\n")),
              "40x27.5 | L10 2 row[h25 w40*1] diag(p1 p4) label(p1>18v1 p3>1.5v1 '乙丙') label(p2>2v10.5 '甲') 6 18");
    EXPECT_EQ(Decode(Compile("| [v]竖排 |\n")), "16x25.5 | L10 2 row[h23 w16*1] 7 '竖排' 6 18");
    // Single rows again: 25 + 2.5 = 27.5 and 13 + 2.5 = 15.5.
    EXPECT_EQ(Decode(Compile("frame: none\ncolumns: 15 25\n| a | b |\n")),
              "40x15.5 | L10 4 row[h13 w15*1 w25*1] 'a' →15 'b' →25 18");
}

TEST(MkdiscTableCompiler, LongTextIsSplitIntoPiecesOf255BytesAtCharacterBoundaries)
{
    std::string cell;
    for (int i = 0; i < 200; ++i)
        cell += "字";
    const ByteArray block = Compile("columns: 100\n| " + cell + " |\n");
    const std::string decoded = Decode(block);
    // 400 bytes: 254 (127 characters) then 146.
    std::string first;
    std::string second;
    for (int i = 0; i < 127; ++i)
        first += "字";
    for (int i = 0; i < 73; ++i)
        second += "字";
    // Only the two pieces in order are checked, with find, so layout numbers elsewhere in the
    // block don't matter.
    EXPECT_NE(decoded.find("'" + first + "' '" + second + "' 6"), std::string::npos) << decoded;
}

TEST(MkdiscTableCompiler, UnexpressibleTablesAreRefused)
{
    std::string wide = "|";
    for (int i = 0; i < 41; ++i)
        wide += " x |";
    const std::string deep = "| [grid:a] |\n@grid a\n| [grid:b] |\n@end\n@grid b\n| [grid:c] |\n@end\n"
                             "@grid c\n| [grid:d] |\n@end\n@grid d\n| [grid:e] |\n@end\n@grid e\n| z |\n@end\n";
    // Each entry is a separate source that must throw TSourceError. The first loop also runs the
    // empty source, the 41-column row and the five-deep nesting of grids a to e.
    const char *cases[] = {"",          "| a |\n| [span=0] b |\n", "columns: 2\n| a | b |\n", "| [grid:none] |\n",
                           "| a\n",     "caption\n",               "| [slant] no slash |\n",    "| [what] x |\n",
                           "frame: none\n| [slant] a / b |\n",       "| [grid:a] |\n@grid a\n| [grid:a] |\n@end\n",
                           "line-height: 0\n| a |\n"};
    for (const std::string &text : {std::string(cases[0]), wide + "\n", deep}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Compile(text), TSourceError);
    }
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Compile(text), TSourceError);
    }
}

TEST(MkdiscTableCompiler, ErrorsNameTheRowsLine)
{
    try {
        // Two columns are declared but the third source line has three cells.
        Compile("columns: 2 2\n| a | b |\n| c | d | e |\n");
        FAIL();
    } catch (const TSourceError &e) {
        EXPECT_EQ(e.Line(), 4); // third row line, after the line-height line Compile puts first
    }
}
