#pragma once
// Decoded pictures in a form the program owns: 32-bit ARGB for illustrations, 16-bit RGB565 for
// the shared page-image bitmap.
#include <cstdint>
#include <vector>

namespace yx {

// Rows top to bottom, each pixel 0xAARRGGBB.
struct TBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Rows top to bottom, each pixel RGB565 (5 bits red, 6 green, 5 blue).
struct TBitmap16 {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint16_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

inline std::uint16_t ToRgb565(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Expands the 5/6-bit channels so that white stays white and black stays black.
inline std::uint32_t FromRgb565(std::uint16_t p)
{
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

TBitmap16 ToBitmap16(const TBitmap &source);
TBitmap FromBitmap16(const TBitmap16 &source);

// Pictures larger than this are refused by the decoders (a hostile header must not make us
// allocate gigabytes): at most 32768 pixels a side and 64 Mi pixels in all.
inline constexpr std::int32_t kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} << 20;

bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

} // namespace yx
