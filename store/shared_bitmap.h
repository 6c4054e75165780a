#pragma once
// The program's one 16-bit bitmap (RGB565). Page images in BMP or JPEG form are decoded into it.
// It lives for the whole run; only the thread that draws or reads page images touches it.
#include "store/bitmap.h"

namespace yx {

TBitmap16 &SharedBitmap();

} // namespace yx
