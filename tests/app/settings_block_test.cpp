// The settings record: its byte layout, the built-in defaults and reading and writing it whole.
#include "app/startup/settings_block.h"
#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace yx;

namespace {

// Byte distance from the start of an object to one of its fields, used to check the packed layout
// against fixed stored offsets.
std::ptrdiff_t OffsetIn(const void *base, const void *field)
{
    return static_cast<const std::uint8_t *>(field) - static_cast<const std::uint8_t *>(base);
}

// A block whose every byte is the same value, to see which bytes a step writes.
SettingsBlock FilledBlock(std::uint8_t value)
{
    SettingsBlock block;
    // The cast to void * lets memset fill a class type. The filler then shows which bytes a later
    // step wrote and which it left alone.
    std::memset(static_cast<void *>(&block), value, sizeof block);
    return block;
}

std::uint32_t U32At(const ByteArray &bytes, std::size_t offset)
{
    // Reads four stored bytes as little-endian, whatever the host's byte order.
    return TStream::FromLittleEndian<std::uint32_t>(bytes.data() + offset);
}

double DoubleAt(const ByteArray &bytes, std::size_t offset)
{
    double value = 0;
    // The stored bytes are read as a 64-bit pattern and copied bit for bit into the double, rather
    // than reading the byte buffer as a double directly.
    std::uint64_t bits = TStream::FromLittleEndian<std::uint64_t>(bytes.data() + offset);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Every style record of the block with its stored offset.
std::vector<std::pair<const StyleRecord *, std::size_t>> AllStyleRecords(const SettingsBlock &block)
{
    // 39 records in all: 8 header labels, 8 header values, the page number, 4 summaries and 6 body
    // groups of 3. Each record takes 74 bytes and each body group 222 = 3 * 74.
    std::vector<std::pair<const StyleRecord *, std::size_t>> records;
    for (std::size_t i = 0; i < 8; ++i) {
        records.emplace_back(&block.HeaderLabelStyles[i], 21 + 74 * i);
        records.emplace_back(&block.HeaderValueStyles[i], 613 + 74 * i);
    }
    records.emplace_back(&block.PageNumberStyle, 1205);
    for (std::size_t i = 0; i < 4; ++i)
        records.emplace_back(&block.SummaryStyles[i], 1279 + 74 * i);
    for (std::size_t g = 0; g < 6; ++g) {
        for (std::size_t s = 0; s < 3; ++s)
            records.emplace_back(&block.BodyStyles[g][s], 1575 + 222 * g + 74 * s);
    }
    return records;
}

} // namespace

TEST(SettingsBlock, SizesAreFixed)
{
    // Each record is exactly as long as its fields added up, so there is no padding and a block
    // can be copied byte for byte to and from storage.
    EXPECT_EQ(sizeof(FontRecord), 73u);
    EXPECT_EQ(sizeof(StyleRecord), 74u);
    EXPECT_EQ(sizeof(SettingsBlock), 3175u);
    EXPECT_EQ(SettingsBlockBytes(SettingsBlock{}).size(), 3175u);
}

TEST(SettingsBlock, EveryFieldLiesAtItsOffset)
{
    const SettingsBlock b;
    struct Case { const char *name; const void *field; std::ptrdiff_t offset; std::size_t size; std::size_t actualSize; };
    // Each row gives a stored offset and a stored size. Each offset must equal the previous offset
    // plus its size, which proves the fields are contiguous and together fill all 3175 bytes.
    const Case cases[] = {
        {"ScrollSpeed", &b.ScrollSpeed, 0, 1, sizeof b.ScrollSpeed},
        {"MarkAllMatches", &b.MarkAllMatches, 1, 1, sizeof b.MarkAllMatches},
        {"PictureTransparent", &b.PictureTransparent, 2, 1, sizeof b.PictureTransparent},
        {"UseBackColor", &b.UseBackColor, 3, 1, sizeof b.UseBackColor},
        {"MusicMode", &b.MusicMode, 4, 1, sizeof b.MusicMode},
        {"BackColor", &b.BackColor, 5, 4, sizeof b.BackColor},
        {"BackPicture", &b.BackPicture, 9, 1, sizeof b.BackPicture},
        {"MusicNumber", &b.MusicNumber, 10, 1, sizeof b.MusicNumber},
        {"DisplayScale", &b.DisplayScale, 11, 8, sizeof b.DisplayScale},
        {"ItemMargin", &b.ItemMargin, 19, 1, sizeof b.ItemMargin},
        {"FullTextIncludesTitles", &b.FullTextIncludesTitles, 20, 1, sizeof b.FullTextIncludesTitles},
        {"HeaderLabelStyles", &b.HeaderLabelStyles, 21, 8 * 74, sizeof b.HeaderLabelStyles},
        {"HeaderValueStyles", &b.HeaderValueStyles, 613, 8 * 74, sizeof b.HeaderValueStyles},
        {"PageNumberStyle", &b.PageNumberStyle, 1205, 74, sizeof b.PageNumberStyle},
        {"SummaryStyles", &b.SummaryStyles, 1279, 4 * 74, sizeof b.SummaryStyles},
        {"BodyStyles", &b.BodyStyles, 1575, 18 * 74, sizeof b.BodyStyles},
        {"LineSpacing", &b.LineSpacing, 2907, 1, sizeof b.LineSpacing},
        {"OutputItems", &b.OutputItems, 2908, 2, sizeof b.OutputItems},
        {"PageMargins", &b.PageMargins, 2910, 16, sizeof b.PageMargins},
        {"DetailedHeader", &b.DetailedHeader, 2926, 1, sizeof b.DetailedHeader},
        {"InTableFont", &b.InTableFont, 2927, 73, sizeof b.InTableFont},
        {"OutTableFont", &b.OutTableFont, 3000, 73, sizeof b.OutTableFont},
        {"UnruledTableFont", &b.UnruledTableFont, 3073, 73, sizeof b.UnruledTableFont},
        {"RuledTableZoom", &b.RuledTableZoom, 3146, 8, sizeof b.RuledTableZoom},
        {"UnruledTableZoom", &b.UnruledTableZoom, 3154, 8, sizeof b.UnruledTableZoom},
        {"PictureZoom", &b.PictureZoom, 3162, 8, sizeof b.PictureZoom},
        {"TableLineWidth", &b.TableLineWidth, 3170, 1, sizeof b.TableLineWidth},
        {"TableLineColor", &b.TableLineColor, 3171, 4, sizeof b.TableLineColor},
    };
    std::ptrdiff_t expectedNext = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OffsetIn(&b, c.field), c.offset);
        EXPECT_EQ(c.actualSize, c.size);
        EXPECT_EQ(c.offset, expectedNext); // no gaps
        expectedNext = c.offset + static_cast<std::ptrdiff_t>(c.size);
    }
    EXPECT_EQ(expectedNext, 3175);
}

TEST(SettingsBlock, StyleRecordFieldsLieAtTheirOffsets)
{
    const StyleRecord r;
    // A style record is a 73-byte font record followed by one alignment byte. The name field runs
    // from 9 to 68, which is 60 bytes.
    EXPECT_EQ(OffsetIn(&r, &r.Font.Color), 0);
    EXPECT_EQ(OffsetIn(&r, &r.Font.Size), 4);
    EXPECT_EQ(OffsetIn(&r, &r.Font.NameLength), 8);
    EXPECT_EQ(OffsetIn(&r, &r.Font.Name), 9);
    EXPECT_EQ(OffsetIn(&r, &r.Font.Style), 69);
    EXPECT_EQ(OffsetIn(&r, &r.Font.Charset), 70);
    EXPECT_EQ(OffsetIn(&r, &r.Font.PrintInk), 71);
    EXPECT_EQ(OffsetIn(&r, &r.Font.PrintPercent), 72);
    EXPECT_EQ(OffsetIn(&r, &r.Alignment), 73);
}

TEST(SettingsBlock, BodyStyleOfKindAndStyleSet)
{
    SettingsBlock block;
    // The level-3 sub-heading record of the preface.
    ASSERT_NE(block.BodyStyle(8, 127), nullptr);
    // Kind 8 is group 4 and set 127 is slot 2, so the offset is 1575 + 222 * 4 + 74 * 2 = 2611.
    EXPECT_EQ(OffsetIn(&block, block.BodyStyle(8, 127)), 2611);

    // Body kinds map to groups in the order listed, so kind 10 is group 5. Style sets 125 to 127
    // pick slots 0 to 2.
    const int kinds[] = {4, 5, 6, 7, 8, 10};
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(BodyStyleGroup(kinds[g]), g);
        for (int set = 125; set <= 127; ++set) {
            SCOPED_TRACE(testing::Message() << "kind " << kinds[g] << " set " << set);
            const StyleRecord *record = block.BodyStyle(kinds[g], set);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(OffsetIn(&block, record), 1575 + 222 * g + 74 * (set - 125));
            // The const overload must return the same record as the non-const one.
            EXPECT_EQ(std::as_const(block).BodyStyle(kinds[g], set), record);
        }
    }
    // Any other kind or set gives nullptr, so callers must check the result before using it.
    for (const int kind : {0, 3, 9, 11, 12, 15, -1, 255})
        EXPECT_EQ(block.BodyStyle(kind, 126), nullptr) << kind;
    for (const int set : {0, 124, 128, -125})
        EXPECT_EQ(block.BodyStyle(10, set), nullptr) << set;
}

TEST(SettingsBlock, MultiByteFieldsAreLittleEndian)
{
    SettingsBlock block;
    block.BackColor = 0x00112233u;
    block.DisplayScale = 1.0;
    block.OutputItems = std::uint16_t{0x3FF};
    block.PageMargins[1] = 0x01020304;
    block.TableLineColor = 0xA1B2C3D4u;
    block.BodyStyle(8, 127)->Font.Size = -2;
    const ByteArray bytes = SettingsBlockBytes(block);

    const ByteArray backColor(bytes.begin() + 5, bytes.begin() + 9);
    // BackColor 0x00112233 is stored low byte first at offset 5.
    EXPECT_EQ(backColor, (ByteArray{0x33, 0x22, 0x11, 0x00}));
    const ByteArray scale(bytes.begin() + 11, bytes.begin() + 19);
    // 1.0 has the bit pattern 0x3FF0000000000000, so its last two stored bytes are F0 3F.
    EXPECT_EQ(scale, (ByteArray{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(bytes[2908], 0xFF);
    EXPECT_EQ(bytes[2909], 0x03);
    // PageMargins[1] is the second 4-byte margin, at 2910 + 4 = 2914.
    EXPECT_EQ(U32At(bytes, 2914), 0x01020304u);
    EXPECT_EQ(U32At(bytes, 3171), 0xA1B2C3D4u);
    // Size lies 4 bytes into the font record, and -2 in two's complement is 0xFFFFFFFE.
    EXPECT_EQ(U32At(bytes, 2611 + 4), 0xFFFFFFFEu);

    // Producing the bytes must leave the block's own values as they were.
    EXPECT_EQ(block.BackColor, 0x00112233u);
    EXPECT_EQ(block.DisplayScale, 1.0);
    EXPECT_EQ(block.PageMargins[1], 0x01020304);
    EXPECT_EQ(block.BodyStyle(8, 127)->Font.Size, -2);
}

TEST(SettingsBlock, DefaultsWriteEveryNamedField)
{
    test::TempDir dir;
    // Filling with 0xAB first means any field the defaults skip keeps 0xAB and fails the checks
    // below.
    SettingsBlock block = FilledBlock(0xAB);
    ApplyDefaultSettings(block, dir.dir());
    const ByteArray bytes = SettingsBlockBytes(block);

    EXPECT_EQ(block.ScrollSpeed, 5);
    EXPECT_EQ(block.MarkAllMatches, 1);
    EXPECT_EQ(block.PictureTransparent, 0);
    EXPECT_EQ(block.UseBackColor, 1);
    EXPECT_EQ(block.MusicMode, 0);
    EXPECT_EQ(U32At(bytes, 5), 0xFFFFFFu);
    EXPECT_EQ(block.BackPicture, 0);
    EXPECT_EQ(block.MusicNumber, 0);
    EXPECT_EQ(DoubleAt(bytes, 11), 1.0);
    EXPECT_EQ(block.ItemMargin, 3);
    EXPECT_EQ(block.FullTextIncludesTitles, 1);
    EXPECT_EQ(block.LineSpacing, 3);
    EXPECT_EQ(bytes[2908], 0xFF);
    EXPECT_EQ(bytes[2909], 0x03);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(U32At(bytes, 2910 + 4 * i), 50u) << i;
    EXPECT_EQ(block.DetailedHeader, 0);
    EXPECT_EQ(DoubleAt(bytes, 3146), 1.0);
    EXPECT_EQ(DoubleAt(bytes, 3154), 1.0);
    // PictureZoom defaults to -1.0, unlike the two table zooms.
    EXPECT_EQ(DoubleAt(bytes, 3162), -1.0);
    EXPECT_EQ(block.TableLineWidth, 1);
    EXPECT_EQ(U32At(bytes, 3171), 0x0000FFu);

    // The default font in every record, read from the stored bytes.
    const std::string songTi = Gbk("宋体");
    // Checks one 73-byte font record at a stored offset, whether it stands alone or starts a style
    // record.
    auto expectDefaultFont = [&](std::size_t at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(U32At(bytes, at), 0u);      // black
        EXPECT_EQ(U32At(bytes, at + 4), 12u); // points
        EXPECT_EQ(bytes[at + 8], songTi.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[at + 9]), songTi.size()), songTi);
        EXPECT_EQ(bytes[at + 69], 0);   // no style
        EXPECT_EQ(bytes[at + 70], 134); // GB2312
        // The printing-colour bytes are not part of the defaults.
        EXPECT_EQ(bytes[at + 71], 0xAB);
        EXPECT_EQ(bytes[at + 72], 0xAB);
    };
    for (const auto &[record, offset] : AllStyleRecords(block))
        expectDefaultFont(offset);
    // The three table fonts are bare font records with no alignment byte after them.
    for (const std::size_t offset : {2927u, 3000u, 3073u})
        expectDefaultFont(offset);

    // The last byte of each record.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(bytes[21 + 74 * i + 73], 1) << "label " << i;  // shown
        EXPECT_EQ(bytes[613 + 74 * i + 73], 2) << "value " << i; // left
    }
    EXPECT_EQ(bytes[1205 + 73], 1);
    const std::uint8_t summary[] = {2, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[1279 + 74 * i + 73], summary[i]) << i;
    // Body groups in kind order 4, 5, 6, 7, 8, 10; only the first and last differ from 0.
    const std::uint8_t body[] = {2, 0, 0, 0, 0, 4};
    for (std::size_t g = 0; g < 6; ++g) {
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_EQ(bytes[1575 + 222 * g + 74 * s + 73], body[g]) << g << "/" << s;
    }
}

TEST(SettingsBlock, DefaultsLeaveOnlyThePrintingColourBytesAsTheyWere)
{
    test::TempDir dir;
    // Running the defaults over an all-zero block and over a 0x5C block shows which bytes depend
    // on what was there before.
    const ByteArray fromZero = SettingsBlockBytes([&] {
        SettingsBlock b = FilledBlock(0x00);
        ApplyDefaultSettings(b, dir.dir());
        return b;
    }());
    const ByteArray fromFilled = SettingsBlockBytes([&] {
        SettingsBlock b = FilledBlock(0x5C);
        ApplyDefaultSettings(b, dir.dir());
        return b;
    }());
    SettingsBlock offsets;
    std::vector<std::size_t> printing;
    // Two printing bytes per font record: 39 style records and 3 table fonts give 84 offsets.
    for (const auto &[record, offset] : AllStyleRecords(offsets)) {
        printing.push_back(offset + 71);
        printing.push_back(offset + 72);
    }
    for (const std::size_t offset : {2927u, 3000u, 3073u}) {
        printing.push_back(offset + 71);
        printing.push_back(offset + 72);
    }
    for (std::size_t i = 0; i < fromZero.size(); ++i) {
        const bool isPrinting = std::find(printing.begin(), printing.end(), i) != printing.end();
        // These bytes keep their fill in both blocks. Every other byte must match across the two,
        // so the defaults alone set it.
        if (isPrinting) {
            EXPECT_EQ(fromZero[i], 0x00) << i;
            EXPECT_EQ(fromFilled[i], 0x5C) << i;
        } else {
            EXPECT_EQ(fromZero[i], fromFilled[i]) << i;
        }
    }
}

TEST(SettingsBlock, BackgroundPictureFileTurnsTheColourOff)
{
    test::TempDir dir;
    SettingsBlock block;
    ApplyDefaultSettings(block, dir.dir());
    // With no picture file, the background colour stays on.
    EXPECT_EQ(block.UseBackColor, 1);

    dir.write("BACKPIC0.BMP", std::string("BM"));
    // The same block changes on the second call, so each call looks at the folder again.
    ApplyDefaultSettings(block, dir.dir());
    EXPECT_EQ(block.UseBackColor, 0);

    // Another picture number, or a folder of that name, is not the default picture.
    test::TempDir other;
    other.write("BACKPIC1.BMP", std::string("BM"));
    // Only a regular file named BACKPIC0.BMP counts. BACKPIC1.BMP, or a directory called
    // BACKPIC0.BMP, leaves the colour on, and the block's earlier 0 is overwritten with 1.
    std::filesystem::create_directory(other.path() / "BACKPIC0.BMP");
    ApplyDefaultSettings(block, other.dir());
    EXPECT_EQ(block.UseBackColor, 1);
}

TEST(SettingsBlock, FontNameIsCutToSixtyBytesOnACharacterBoundary)
{
    // One GBK character of two bytes, so it is kept only if both bytes land inside the 60-byte
    // field.
    const std::string zhong = Gbk("中");
    struct Case { std::string name; std::string stored; };
    // 58 + 2 bytes fill the field exactly, so the trailing b is cut. 59 + 2 would be 61, so the
    // whole character goes rather than half of it, and a lead byte with no trail byte is dropped
    // too.
    const Case cases[] = {
        {"", ""},
        {"Arial", "Arial"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a')},
        {std::string(58, 'a') + zhong + "b", std::string(58, 'a') + zhong},
        {std::string(59, 'a') + zhong, std::string(59, 'a')},
        {std::string(30, 'a') + std::string(1, '\xD6'), std::string(30, 'a')}, // a lone lead byte
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0xEE bytes shows that the rest of the name field is zeroed and that the
        // style byte after it is not written.
        FontRecord font = FilledBlock(0xEE).InTableFont;
        font.SetFontName(c.name);
        EXPECT_EQ(font.NameLength, c.stored.size());
        EXPECT_EQ(font.FontName(), c.stored);
        for (std::size_t i = c.stored.size(); i < 60; ++i)
            EXPECT_EQ(font.Name[i], 0) << i;
        EXPECT_EQ(font.Style, 0xEE); // the byte after the name is untouched
    }
}

TEST(SettingsBlock, StoredNameLengthBeyondTheFieldReadsTheFieldOnly)
{
    FontRecord font = FilledBlock('x').OutTableFont;
    // 200 is past the 60-byte field, so FontName must stop at 60 rather than read into the bytes
    // after the name.
    font.NameLength = 200;
    EXPECT_EQ(font.FontName(), std::string(60, 'x'));
}

TEST(SettingsBlock, ReadsAndWritesExactlyTheBlock)
{
    test::TempDir dir;
    SettingsBlock block;
    ApplyDefaultSettings(block, dir.dir());
    block.DisplayScale = 1.25;
    // Non-default values in the display scale and in a printing byte of the last body group, to
    // see that those bytes travel too.
    block.BodyStyle(10, 125)->Font.PrintInk = 2;

    TBufferStream out;
    ASSERT_TRUE(WriteSettingsBlock(out, block));
    // The stream holds exactly the block bytes, with nothing added.
    ASSERT_EQ(out.Buffer().size(), 3175u);
    EXPECT_EQ(out.Buffer(), SettingsBlockBytes(block));

    TBufferStream in(1, out.Buffer());
    SettingsBlock read;
    ASSERT_TRUE(ReadSettingsBlock(in, read));
    EXPECT_TRUE(read == block);
    // Reading consumes exactly the block and leaves nothing in the stream.
    EXPECT_EQ(in.Remaining(), 0);

    // One byte short: false, and the target keeps its content.
    ByteArray shortBytes = out.Buffer();
    shortBytes.pop_back();
    // 3174 bytes are not enough, so the read must fail without writing part of the block.
    TBufferStream shortStream(1, shortBytes);
    SettingsBlock untouched = FilledBlock(0x42);
    EXPECT_FALSE(ReadSettingsBlock(shortStream, untouched));
    EXPECT_TRUE(untouched == FilledBlock(0x42));
}
