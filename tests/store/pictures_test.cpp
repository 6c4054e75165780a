// BMP and JPEG decoding, and what damaged pictures do.
#include "store/bitmap.h"
#include "store/bmp_decoder.h"
#include "store/jpeg_decoder.h"
#include "tests/support/disc_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace yx;
using namespace yx::test;

namespace {

// Gives the colour DecodeBmp should produce for a test-picture pixel at a given depth, always
// fully opaque. At 8 bits or fewer the colour goes through BmpPaletteColour. At 16 bits each
// channel keeps its top five bits, which are copied down into the low three: 0x80 gives 0x80 |
// 0x04 = 0x84, and 0xFF stays 0xFF. Deeper pixels pass through unchanged.
std::uint32_t Expected(int bitsPerPixel, std::uint32_t rgb)
{
    if (bitsPerPixel <= 8)
        return 0xFF000000u | BmpPaletteColour(bitsPerPixel, rgb);
    if (bitsPerPixel == 16) {
        const auto widen = [](std::uint32_t c) { c &= 0xF8; return c | (c >> 5); };
        return 0xFF000000u | widen(rgb >> 16) << 16 | widen(rgb >> 8) << 8 | widen(rgb);
    }
    return 0xFF000000u | rgb;
}

// Writes v little-endian, low byte first, at byte offset at, for example 0x01020304 as 04 03 02
// 01. It is used to overwrite 32-bit header fields in place.
void Put32(ByteArray &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

TEST(Bmp, EveryDepthBothRowOrders)
{
    // Each of the six depths is built both bottom-up and top-down, and every pixel of the 13 × 5
    // result is compared.
    const Picture picture = TestPicture(13, 5); // odd width: row padding matters
    for (const int bpp : {1, 4, 8, 16, 24, 32}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bpp << (topDown ? " top-down" : " bottom-up"));
            TBitmap image;
            ASSERT_TRUE(DecodeBmp(MakeBmp(picture, bpp, topDown), image));
            ASSERT_EQ(image.width, 13);
            ASSERT_EQ(image.height, 5);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(image.Pixel(x, y), Expected(bpp, picture.pixels[static_cast<std::size_t>(y * 13 + x)]))
                        << x << "," << y;
        }
    }
}

// Every prefix of a good file, from empty up to one byte short, must be refused. image.width is
// set to 99 first, so the check at the end shows that refused decodes left the bitmap untouched.
TEST(Bmp, DamagedFilesAreRefusedAndLeaveTheImageAlone)
{
    const ByteArray good = MakeBmp(TestPicture(7, 3), 8, false);
    TBitmap image;
    image.width = 99;
    for (std::size_t n = 0; n < good.size(); ++n)
        ASSERT_FALSE(DecodeBmp(ByteArray(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), image)) << n;
    EXPECT_EQ(image.width, 99);

    // Each case overwrites one 32-bit little-endian field at its byte offset: the pixel-data
    // offset at 10, the info header size at 14, width at 18, height at 22 and compression at 30.
    // "Too many rows" asks for 4 rows from a file that holds data for 3.
    struct Case { const char *name; std::size_t at; std::uint32_t value; };
    const std::vector<Case> cases = {
        {"magic", 0, 0x00004D41},
        {"header size too large", 14, 0x7FFFFFFF},
        {"header size unknown", 14, 20},
        {"huge width", 18, 0x7FFFFFFF},
        {"negative width", 18, 0xFFFFFFF0},
        {"height of int min", 22, 0x80000000},
        {"zero height", 22, 0},
        {"compressed", 30, 1},
        {"pixel offset past the end", 10, 0x7FFFFFF0},
        {"too many rows for the data", 22, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray bad = good;
        Put32(bad, c.at, c.value);
        EXPECT_FALSE(DecodeBmp(bad, image));
    }
    // Byte 28 is the bits-per-pixel field, and 7 is none of the depths the first test decodes.
    ByteArray badDepth = good;
    badDepth[28] = 7;
    EXPECT_FALSE(DecodeBmp(badDepth, image));
}

TEST(Bmp, PaletteIndexesBeyondTheStoredColoursReadAsBlack)
{
    ByteArray bmp = MakeBmp(TestPicture(4, 1), 8, true);
    // Offset 46 is the colours-used count of the info header (14 + 32). With 2 there, only palette
    // entries 0 and 1 count, and any higher index must decode to opaque black even though its
    // palette bytes are present.
    Put32(bmp, 46, 2); // only two colours stored (the rest of the palette is still in the file)
    TBitmap image;
    ASSERT_TRUE(DecodeBmp(bmp, image));
    for (int x = 0; x < 4; ++x) {
        // The expectation takes each pixel's palette index as its value modulo 256.
        const std::uint32_t index = TestPicture(4, 1).pixels[static_cast<std::size_t>(x)] % 256;
        EXPECT_EQ(image.Pixel(x, 0), index < 2 ? 0xFF000000u | BmpPaletteColour(8, index) : 0xFF000000u);
    }
}

// A flat-colour picture: JPEG is lossy, so each channel may be off by up to 3 from the source, but
// alpha must be exactly 0xFF.
TEST(Jpeg, DecodesToTheRightSizeAndColours)
{
    Picture flat;
    flat.width = 40;
    flat.height = 24;
    flat.pixels.assign(40 * 24, 0x3080C0);
    TBitmap image;
    ASSERT_TRUE(DecodeJpeg(MakeJpeg(flat), image));
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 24);
    const std::uint32_t p = image.Pixel(20, 12);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_LE(std::abs(static_cast<int>((p >> 16) & 0xFF) - 0x30), 3);
    EXPECT_LE(std::abs(static_cast<int>((p >> 8) & 0xFF) - 0x80), 3);
    EXPECT_LE(std::abs(static_cast<int>(p & 0xFF) - 0xC0), 3);
}

// The empty input, a bare two-byte start marker and 100 bytes of junk are all refused. The loops
// then cut at every 7th length and flip every 5th byte from offset 2, leaving the first two bytes
// alone. A call that succeeds must still give exactly width × height pixels.
TEST(Jpeg, DamagedDataNeverAbortsOrHangs)
{
    const ByteArray good = MakeJpeg(TestPicture(64, 48), 80);
    TBitmap image;
    EXPECT_FALSE(DecodeJpeg({}, image));
    EXPECT_FALSE(DecodeJpeg({0xFF, 0xD8}, image));
    EXPECT_FALSE(DecodeJpeg(ByteArray(100, 0xAB), image));
    // Every cut and a spread of flipped bytes: the result may be a damaged picture or a
    // failure, but the call returns and the picture is consistent.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        TBitmap out;
        if (DecodeJpeg(ByteArray(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), out)) {
            ASSERT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        }
    }
    for (std::size_t at = 2; at < good.size(); at += 5) {
        ByteArray bad = good;
        bad[at] ^= 0x5A;
        TBitmap out;
        if (DecodeJpeg(bad, out)) {
            ASSERT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        }
    }
}

TEST(Jpeg, HugeDimensionsAreRefused)
{
    ByteArray jpeg = MakeJpeg(TestPicture(8, 8));
    // The baseline frame header: FF C0, length, precision, height, width.
    std::size_t sof = 0;
    // Finds the first FF C0 marker. After it come a two-byte length and a one-byte precision, then
    // height at +5..+6 and width at +7..+8, each big-endian.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    ASSERT_GT(sof, 0u);
    // 0xFFF0 is 65520 on both sides, far above the 32769 that the last test shows
    // PictureSizeAllowed already refuses.
    jpeg[sof + 5] = 0xFF;
    jpeg[sof + 6] = 0xF0; // height 65520
    jpeg[sof + 7] = 0xFF;
    jpeg[sof + 8] = 0xF0; // width 65520
    TBitmap image;
    EXPECT_FALSE(DecodeJpeg(jpeg, image));
}

// Found by fuzzing: a file of under 200 bytes declaring a 7836 × 7710 picture made the library
// decode every row from nothing (a quarter of a gigabyte of pixels, seconds under the sanitizers).
TEST(Jpeg, AFileCutShortGivesOnlyTheRowsItHolds)
{
    // Finds the first frame (FF C0) and scan (FF DA) markers. The scan segment's big-endian length
    // counts its own two length bytes, so scanData is the first byte of coded data. For example, a
    // marker at 600 with length 12 gives 614.
    const ByteArray good = MakeJpeg(TestPicture(64, 48), 80);
    std::size_t sof = 0;
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 1 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xC0 && sof == 0)
            sof = i;
        if (good[i] == 0xFF && good[i + 1] == 0xDA && sos == 0)
            sos = i;
    }
    ASSERT_GT(sof, 0u);
    ASSERT_GT(sos, sof);
    const std::size_t scanData = sos + 2 + (std::size_t{good[sos + 2]} << 8 | good[sos + 3]);

    TBitmap whole;
    ASSERT_TRUE(DecodeJpeg(good, whole));
    // Cut in the middle band: the picture is the whole bands before it.
    TBitmap top;
    // Cutting halfway between the scan data and the end of the file must still succeed. The result
    // has the full width and a height that is a positive multiple of 8 below 48, with a first row
    // equal to the whole decode.
    ASSERT_TRUE(DecodeJpeg(ByteArray(good.begin(), good.begin() + static_cast<std::ptrdiff_t>((scanData + good.size()) / 2)), top));
    EXPECT_EQ(top.width, 64);
    EXPECT_GT(top.height, 0);
    EXPECT_LT(top.height, 48);
    EXPECT_EQ(top.height % 8, 0);
    ASSERT_EQ(top.pixels.size(), static_cast<std::size_t>(top.width) * static_cast<std::size_t>(top.height));
    EXPECT_EQ(top.Pixel(5, 0), whole.Pixel(5, 0));
    TBitmap none;
    // Cut exactly where the coded data starts, no band of rows is complete, so the decode fails.
    EXPECT_FALSE(DecodeJpeg(ByteArray(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(scanData)), none));
    // Without its end marker the data ends in the last band: nothing is lost.
    ASSERT_EQ(good[good.size() - 2], 0xFF);
    // With only the final FF D9 removed, all 48 rows must come back identical to the whole decode.
    ASSERT_EQ(good[good.size() - 1], 0xD9);
    TBitmap unmarked;
    ASSERT_TRUE(DecodeJpeg(ByteArray(good.begin(), good.end() - 2), unmarked));
    EXPECT_EQ(unmarked.height, 48);
    EXPECT_EQ(unmarked.pixels, whole.pixels);

    // 0x1E1E is 7710 and 0x1E9C is 7836. The frame is patched while the scan data is left as it
    // was.
    ByteArray huge = good; // the same data under a frame that declares far more picture
    huge[sof + 5] = 0x1E;
    huge[sof + 6] = 0x1E; // height 7710
    huge[sof + 7] = 0x1E;
    huge[sof + 8] = 0x9C; // width 7836
    // The size itself is accepted, so the refusal below has to come from the data running out, not
    // from the size check.
    ASSERT_TRUE(PictureSizeAllowed(7836, 7710));
    TBitmap cut;
    EXPECT_FALSE(DecodeJpeg(huge, cut)) << "its data ends inside the first band of rows";
}

// Pure white and pure black must convert to 0xFFFF and 0x0000 and convert back exactly. The
// PictureSizeAllowed cases refuse a zero side, a side of 32769 and 32768 × 32768, and accept 8192
// × 8192.
TEST(Bitmap16, Rgb565KeepsBlackAndWhite)
{
    TBitmap b;
    b.width = 2;
    b.height = 1;
    b.pixels = {0xFFFFFFFFu, 0xFF000000u};
    const TBitmap16 s = ToBitmap16(b);
    EXPECT_EQ(s.pixels, (std::vector<std::uint16_t>{0xFFFF, 0x0000}));
    EXPECT_EQ(FromBitmap16(s).pixels, b.pixels);
    EXPECT_FALSE(PictureSizeAllowed(0, 5));
    EXPECT_FALSE(PictureSizeAllowed(32769, 1));
    EXPECT_FALSE(PictureSizeAllowed(32768, 32768));
    EXPECT_TRUE(PictureSizeAllowed(8192, 8192));
}
