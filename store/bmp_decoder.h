#pragma once
// A bounds-checked reader of Windows BMP files (uncompressed: 1, 4, 8, 16, 24 and 32 bits per
// pixel, bottom-up or top-down, with the 12-byte or the 40-byte-and-later info headers).
#include "store/bitmap.h"
#include "store/byte_array.h"

namespace yx {

// Fills out and returns true, or returns false and leaves out unchanged.
bool DecodeBmp(const ByteArray &bytes, TBitmap &out);

} // namespace yx
