#pragma once
// JPEG decoding through libjpeg. Library errors end the decoding with a failure result; they
// never abort the process, and nothing is printed.
#include "store/bitmap.h"
#include "store/byte_array.h"

namespace yx {

// Fills out and returns true, or returns false and leaves out unchanged. Pictures above the
// size limits of bitmap.h and files with an unreasonable number of progressive scans are refused.
// A file whose data ends early (cut short, or its scan broken off by a marker) gives the rows it
// holds, a picture less high than it declares; without a single row it is refused.
bool DecodeJpeg(const ByteArray &bytes, TBitmap &out);

} // namespace yx
