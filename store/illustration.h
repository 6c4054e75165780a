#pragma once
// Illustrations (TUBIAO.IDX / TUBIAO.CNT): ruled-table programs and pictures, numbered from 1.
#include "store/bitmap.h"
#include "store/byte_array.h"

#include <cstdint>
#include <memory>

namespace yx {

struct TDataSet;

enum IllustrationType : std::uint8_t {
    itTable = 1,      // raw table bytes
    itTableToo = 2,   // the same, for a table that a picture marker may refer to
    itBmp = 3,
    itJpeg = 4,
};

struct TIllustration {
    ByteArray bytes;                  // types 1 and 2
    std::shared_ptr<TBitmap> picture; // types 3 and 4
};

// The record's type (1-4) with data filled, or 0 when the illustration files are not open, the
// number is outside 1..count, the record or block is invalid, the type is unknown or the
// picture cannot be decoded (data is then empty).
int ReadIllustration(TDataSet &set, std::int32_t number, TIllustration &data);

} // namespace yx
