// Page image 0 of BANTU.IDX and its content file, loaded as the page view loads it.
// Input: byte 0 bit 0 clear: byte 1 the type, byte 2 the article count, the rest the decoded
// block, coded here (bit 1: scrambled instead of zlib) and addressed by a valid record in
// BANTU00.CNT. Bit 0 set: a 24-byte record, then the bytes of the content file it names.
#include "fuzz/fuzz_disc.h"
#include "store/page_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const std::uint8_t mode = in.Byte();
    ByteArray record, content;
    int fileNo = 0;
    if (mode & 1) {
        record = in.Take(kPageImageRecordSize);
        fileNo = record.empty() ? 0 : record[0];
        content = in.Rest();
    } else {
        const bool scrambled = mode & 2;
        const std::uint8_t type = in.Byte();
        const std::uint8_t articles = in.Byte();
        content = in.Rest();
        content = scrambled ? test::Scrambled(content) : test::Zlib(content);
        const auto n = static_cast<std::int32_t>(content.size());
        test::ByteWriter w;
        w.U8(0).U8(type).U16(1990).I32(0).I32(articles).I32(1).I32(0).I32(scrambled ? -n : n);
        record = w.bytes();
    }
    const test::TempDir &dir = fuzz::ScratchDir();
    TDataSet set;
    set.dataDir = set.tempDir = dir.dir();
    set.pageImagesEnabled = true;
    set.bantuIdx = fuzz::MapFile(dir.file(files::kBantuIdx), record, kPageImageRecordSize);
    fuzz::WriteBytes(dir.file(PageImageFileName(fileNo)), content);

    TPageImageRecord read;
    IntegerArray articleNumbers;
    Messages messages;
    TBitmap16 image;
    ReadPageImage(set, 0, read, articleNumbers, true, messages, image);
    return 0;
}
