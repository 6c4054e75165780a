/*
 * Loads a BMP from the installation folder into the shared 16-bit bitmap. It also turns the
 * program's 32-bit and 16-bit bitmaps into QImages by copying their pixel rows.
 */
#include "mainwindow/background_picture.h"

#include "store/block_coding.h"
#include "store/bmp_decoder.h"
#include "store/shared_bitmap.h"

#include <cstring>

namespace yx {

bool LoadBackgroundPicture(const std::string &programDir, int number)
{
    // The file is read as it is stored, and the number is written in decimal, so 2 gives
    // BACKPIC2.BMP.
    const ByteArray bytes = LoadFileBytes(programDir + "BACKPIC" + std::to_string(number) + ".BMP", bcNone);
    TBitmap picture;
    if (bytes.empty() || !DecodeBmp(bytes, picture))
        return false;
    // The shared bitmap is replaced only after a successful decode.
    SharedBitmap() = ToBitmap16(picture);
    return true;
}

namespace {

template <typename Pixel>
QImage CopyRows(const std::vector<Pixel> &pixels, int width, int height, QImage::Format format)
{
    // Returns an empty image for a non-positive size or when there are fewer than width * height
    // pixels. Rows are copied one at a time because QImage scan lines can be padded, for example
    // for an odd width in RGB16.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * sizeof(Pixel));
    return image;
}

} // namespace

QImage BitmapImage(const TBitmap &bitmap)
{
    return CopyRows(bitmap.pixels, bitmap.width, bitmap.height, QImage::Format_ARGB32);
}

QImage BitmapImage(const TBitmap16 &bitmap)
{
    return CopyRows(bitmap.pixels, bitmap.width, bitmap.height, QImage::Format_RGB16);
}

} // namespace yx
