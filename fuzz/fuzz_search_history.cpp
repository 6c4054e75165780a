// The search-condition histories in SEARCH.CFG.
// Input: byte 0 bit 0 clear: the rest is the decoded content, compressed here before it is
// written; set: the rest is the file as stored.
#include "fuzz/fuzz_support.h"
#include "search/search_history.h"
#include "store/block_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const bool stored = in.Byte() & 1;
    const ByteArray content = in.Rest();
    const std::string file = fuzz::ScratchDir().file(kSearchConfigName);
    fuzz::WriteBytes(file, stored ? content : CompressBytes(content));

    TSearchHistories histories;
    if (LoadSearchHistories(file, histories)) {
        // A whole file encodes back to a prefix of itself (strings with a negative length aside,
        // which read as empty): at least the lists survive a second round unchanged.
        const std::string encoded = EncodeSearchHistories(histories);
        const ByteArray bytes(encoded.begin(), encoded.end());
        fuzz::WriteBytes(file, CompressBytes(bytes));
        TSearchHistories again;
        if (!LoadSearchHistories(file, again) || again != histories)
            __builtin_trap();
    }
    return 0;
}
