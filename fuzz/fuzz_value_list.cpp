// The value-list files (QIHAO.SI, ZQIHAO.SI, BANHAO.SI, ZUOZHE.SI), decoded.
// Input: the decoded file content.
#include "fuzz/fuzz_support.h"
#include "store/value_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    const IntegerArray keys = ParseValueKeys(ByteArray(data, data + size));
    // A key takes at least its own four bytes.
    if (keys.size() > size / 4)
        __builtin_trap();
    return 0;
}
