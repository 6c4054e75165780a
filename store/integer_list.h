#pragma once
// Reading runs of little-endian 32-bit integers from a loaded block, checked against what is left.
#include "store/buffer_stream.h"
#include "store/byte_array.h"

#include <cstdint>

namespace yx {

// Reads count integers into list (replacing it). count <= 0 gives an empty list and succeeds;
// fewer than count * 4 bytes left fails, leaves list empty and consumes nothing.
bool ReadIntegers(TBufferStream &in, std::int32_t count, IntegerArray &list);

// The stored form of an IntegerArray: a 32-bit count, then that many integers.
bool ReadIntegerArray(TBufferStream &in, IntegerArray &list);

// Moves past count integers (nothing for count <= 0); false when they are not all there.
bool SkipIntegers(TBufferStream &in, std::int32_t count);

} // namespace yx
