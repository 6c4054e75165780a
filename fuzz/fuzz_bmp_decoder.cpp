// A BMP picture as an illustration or page-image block holds it.
// Input: the picture file.
#include "fuzz/fuzz_support.h"
#include "store/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    TBitmap picture;
    if (DecodeBmp(ByteArray(data, data + size), picture)) {
        if (picture.empty() || picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
            __builtin_trap();
        ToBitmap16(picture);
    }
    return 0;
}
