#pragma once
// Pictures for the viewers: the background BACKPICn.BMP from the installation folder, and the
// program's decoded bitmaps as images.
#include "store/bitmap.h"

#include <QImage>

#include <string>

namespace yx {

// Decodes "BACKPIC" + n + ".BMP" in programDir into the shared bitmap. False (the shared bitmap
// unchanged) when the file is missing or not a picture.
bool LoadBackgroundPicture(const std::string &programDir, int number);

QImage BitmapImage(const TBitmap &bitmap);
QImage BitmapImage(const TBitmap16 &bitmap);

} // namespace yx
