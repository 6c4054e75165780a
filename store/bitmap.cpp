/*
 * Converts whole pictures between ARGB and RGB565 pixel by pixel, keeping the size, and checks
 * picture dimensions against the decoder limits.
 */
#include "store/bitmap.h"

namespace yx {

TBitmap16 ToBitmap16(const TBitmap &source)
{
    TBitmap16 out;
    out.width = source.width;
    out.height = source.height;
    out.pixels.reserve(source.pixels.size());
    // RGB565 has no alpha and keeps only the high bits of each channel, so FromBitmap16 gives an
    // opaque, coarser picture back.
    for (const std::uint32_t p : source.pixels)
        out.pixels.push_back(ToRgb565(p));
    return out;
}

TBitmap FromBitmap16(const TBitmap16 &source)
{
    TBitmap out;
    out.width = source.width;
    out.height = source.height;
    out.pixels.reserve(source.pixels.size());
    for (const std::uint16_t p : source.pixels)
        out.pixels.push_back(FromRgb565(p));
    return out;
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    // Each side is checked before the product, so even 32768 by 32768 multiplies safely in 64 bits
    // and is then refused by the pixel total.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= kMaxPicturePixels;
}

} // namespace yx
