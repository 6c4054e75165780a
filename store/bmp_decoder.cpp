/*
 * Decodes an uncompressed BMP held in memory into an ARGB TBitmap. ReadLayout checks the
 * signature, a 12-byte core or a 40-byte-or-larger info header, the bit depth and the size limits,
 * and works out where the palette and rows lie, checking that both fit in the bytes. DecodeBmp
 * then builds the palette and converts each row to ARGB. out is assigned only after the whole
 * picture is decoded, so a refused file leaves it unchanged.
 */
#include "store/bmp_decoder.h"

#include <array>
#include <limits>
#include <new>
#include <utility>

namespace yx {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

// Little-endian; callers must have checked that the bytes read lie inside b.
std::uint32_t U16(const ByteArray &b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t U32(const ByteArray &b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive here
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::size_t paletteAt = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t paletteCount = 0;
    std::size_t pixelsAt = 0;
    std::int64_t rowSize = 0;
};

bool ReadLayout(const ByteArray &bytes, BmpLayout &layout)
{
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t offBits = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, 14);
    // The size check above makes this subtraction safe, and every later header field read lies
    // inside the header so bounded.
    if (headerSize > bytes.size() - kFileHeaderSize)
        return false;
    std::uint32_t colorsUsed = 0;
    std::int64_t rawHeight = 0;
    if (headerSize == kCoreHeaderSize) {
        layout.width = U16(bytes, 18);
        rawHeight = U16(bytes, 20);
        layout.bitsPerPixel = U16(bytes, 24);
        layout.paletteEntrySize = 3;
    } else if (headerSize >= kInfoHeaderSize) {
        // Read as signed, so a negative width fails PictureSizeAllowed, and a negative height
        // marks a top-down picture.
        layout.width = static_cast<std::int32_t>(U32(bytes, 18));
        rawHeight = static_cast<std::int32_t>(U32(bytes, 22));
        layout.bitsPerPixel = U16(bytes, 28);
        if (U32(bytes, 30) != kBiRgb)
            return false;
        colorsUsed = U32(bytes, 46);
    } else {
        return false;
    }
    layout.topDown = rawHeight < 0;
    layout.height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (!PictureSizeAllowed(layout.width, layout.height))
        return false;
    switch (layout.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    layout.paletteAt = kFileHeaderSize + headerSize;
    if (layout.bitsPerPixel <= 8) {
        const std::size_t full = std::size_t{1} << layout.bitsPerPixel;
        // Zero or an oversized count means the full palette: at 8 bits with colorsUsed 16, only 16
        // entries are read.
        layout.paletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        const std::size_t paletteBytes = layout.paletteCount * layout.paletteEntrySize;
        if (paletteBytes > bytes.size() - layout.paletteAt)
            return false;
    }
    // Rows are padded to four bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    layout.rowSize = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // An offBits of zero places the pixels right after the palette.
    layout.pixelsAt = offBits != 0 ? offBits : layout.paletteAt + layout.paletteCount * layout.paletteEntrySize;
    if (layout.pixelsAt > bytes.size())
        return false;
    // All rows must lie inside the bytes; with the side limits this product cannot overflow.
    return layout.rowSize * layout.height <= static_cast<std::int64_t>(bytes.size() - layout.pixelsAt);
}

} // namespace

bool DecodeBmp(const ByteArray &bytes, TBitmap &out)
{
    BmpLayout layout;
    if (!ReadLayout(bytes, layout))
        return false;

    // Missing palette entries (an index beyond the stored colours) read as black.
    std::array<std::uint32_t, 256> palette{};
    palette.fill(Opaque(0, 0, 0));
    for (std::size_t i = 0; i < layout.paletteCount; ++i) {
        const std::size_t at = layout.paletteAt + i * layout.paletteEntrySize;
        // Entries are stored blue, green, red, and in 4-byte entries the fourth byte is skipped.
        palette[i] = Opaque(bytes[at + 2], bytes[at + 1], bytes[at]);
    }

    TBitmap image;
    try {
        image.pixels.resize(static_cast<std::size_t>(layout.width * layout.height));
    } catch (const std::bad_alloc &) {
        return false;
    }
    image.width = static_cast<std::int32_t>(layout.width);
    image.height = static_cast<std::int32_t>(layout.height);

    for (std::int64_t row = 0; row < layout.height; ++row) {
        // Bottom-up files store the last picture row first, so stored row 0 goes to y = height -
        // 1.
        const std::int64_t y = layout.topDown ? row : layout.height - 1 - row;
        const std::uint8_t *src = bytes.data() + layout.pixelsAt + row * layout.rowSize;
        std::uint32_t *dst = image.pixels.data() + y * layout.width;
        for (std::int64_t x = 0; x < layout.width; ++x) {
            std::uint32_t pixel = 0;
            switch (layout.bitsPerPixel) {
            // The most significant bit is the leftmost pixel: x = 9 reads byte 1, shifted right by
            // 6.
            case 1: pixel = palette[(src[x / 8] >> (7 - x % 8)) & 0x01]; break;
            // Even x takes the high nibble.
            case 4: pixel = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F]; break;
            case 8: pixel = palette[src[x]]; break;
            case 16: {
                const std::uint32_t v = src[2 * x] | (std::uint32_t{src[2 * x + 1]} << 8); // 5-5-5
                const std::uint32_t r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
                // The top bit is ignored, and each 5-bit channel is widened by repeating its high
                // bits, so 31 becomes 255.
                pixel = Opaque((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
                break;
            }
            case 24: pixel = Opaque(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: pixel = Opaque(src[4 * x + 2], src[4 * x + 1], src[4 * x]); break; // the fourth byte is unused
            }
            dst[x] = pixel;
        }
    }
    out = std::move(image);
    return true;
}

} // namespace yx
