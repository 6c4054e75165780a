/*
 * Reads or skips runs of 32-bit little-endian integers straight from a TBufferStream's loaded
 * buffer, checking each run against the bytes left first; ReadIntegerArray reads a leading count
 * and passes it to ReadIntegers.
 */
#include "store/integer_list.h"

namespace yx {

bool ReadIntegers(TBufferStream &in, std::int32_t count, IntegerArray &list)
{
    list.clear();
    if (count <= 0)
        return true;
    // Widened to 64 bits so that a count near INT32_MAX cannot overflow the byte size.
    const std::int64_t bytes = std::int64_t{count} * 4;
    if (in.Remaining() < bytes)
        return false;
    const unsigned char *raw = in.Buffer().data() + in.Position();
    list.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = TStream::FromLittleEndian<std::int32_t>(raw + 4 * i);
    in.Seek(bytes, soCurrent);
    return true;
}

bool ReadIntegerArray(TBufferStream &in, IntegerArray &list)
{
    std::int32_t count = 0;
    if (!in.ReadValue(count)) {
        list.clear();
        return false;
    }
    return ReadIntegers(in, count, list);
}

bool SkipIntegers(TBufferStream &in, std::int32_t count)
{
    if (count <= 0)
        return true;
    const std::int64_t bytes = std::int64_t{count} * 4;
    if (in.Remaining() < bytes)
        return false;
    in.Seek(bytes, soCurrent);
    return true;
}

} // namespace yx
