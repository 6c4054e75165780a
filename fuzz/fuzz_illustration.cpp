// Illustration 1 of TUBIAO.IDX / TUBIAO.CNT, decoded as the content parser asks for it.
// Input: byte 0 bit 0 clear: byte 1 the type, the rest the decoded block, coded here (bit 1:
// scrambled instead of zlib) and addressed by a valid record. Bit 0 set: a 9-byte record, then
// the bytes of TUBIAO.CNT.
#include "fuzz/fuzz_disc.h"
#include "store/illustration.h"
#include "store/index_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const std::uint8_t mode = in.Byte();
    ByteArray record, content;
    if (mode & 1) {
        record = in.Take(kIllustrationRecordSize);
        content = in.Rest();
    } else {
        const bool scrambled = mode & 2;
        const std::uint8_t type = in.Byte();
        content = in.Rest();
        content = scrambled ? test::Scrambled(content) : test::Zlib(content);
        const auto n = static_cast<std::int32_t>(content.size());
        test::ByteWriter w;
        w.U8(type).I32(0).I32(scrambled ? -n : n);
        record = w.bytes();
    }
    const test::TempDir &dir = fuzz::ScratchDir();
    TDataSet set;
    set.tubiaoIdx = fuzz::MapFile(dir.file(files::kTubiaoIdx), record, kIllustrationRecordSize);
    set.tubiaoCnt = fuzz::MapFile(dir.file(files::kTubiaoCnt), content, 1);

    TIllustration illustration;
    const int type = ReadIllustration(set, 1, illustration);
    if (type < 0 || type > 4 || ((type == itBmp || type == itJpeg) && (!illustration.picture || illustration.picture->empty())))
        __builtin_trap();
    return 0;
}
