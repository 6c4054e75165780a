/*
 * Reads the key of each value-list record and skips its article numbers, giving the keys in file
 * order without their lists.
 */
#include "store/value_list_file.h"

#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "store/integer_list.h"

namespace yx {

IntegerArray ParseValueKeys(const ByteArray &decoded)
{
    IntegerArray keys;
    TBufferStream in(1, decoded);
    // Eight bytes are the key and count heads; fewer ends the loop. A record whose list runs short
    // still adds its key before the break.
    while (in.Remaining() >= 8) {
        std::int32_t value = 0, count = 0;
        in.ReadValue(value);
        in.ReadValue(count);
        keys.push_back(value);
        if (!SkipIntegers(in, count))
            break;
    }
    return keys;
}

IntegerArray LoadValueKeys(const std::string &path)
{
    return ParseValueKeys(LoadFileBytes(path, bcDecompress));
}

} // namespace yx
