// An article's index record, header block and body block, read as the viewer reads them.
// Input: byte 0 bit 0 clear: a 16-bit length n, n bytes of decoded header block and the rest as
// decoded body block, coded here (bit 1: scrambled instead of zlib) and addressed by a valid
// record. Bit 0 set: a 24-byte MAIN.IDX record, then the bytes of INDEX.CNT (also MAIN.CNT).
// Bits 2 and 3 are the hit options.
#include "fuzz/fuzz_disc.h"
#include "store/article_reader.h"

namespace {

using namespace yx;

ByteArray Coded(const ByteArray &plain, bool scrambled)
{
    return scrambled ? test::Scrambled(plain) : test::Zlib(plain);
}

std::int32_t StoredLength(std::size_t size, bool scrambled)
{
    const auto n = static_cast<std::int32_t>(size);
    return scrambled ? -n : n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::TInput in(data, size);
    const std::uint8_t mode = in.Byte();
    TDataSet &set = fuzz::BaseDataSet();
    // Unmapped before the files under them are rewritten.
    set.mainIdx.reset();
    set.indexCnt.reset();
    set.mainCnt.reset();

    ByteArray record, headFile, bodyFile;
    if (mode & 1) {
        record = in.Take(24);
        headFile = in.Rest();
        bodyFile = headFile;
    } else {
        const bool scrambled = mode & 2;
        const std::uint16_t n = in.U16();
        headFile = Coded(in.Take(n), scrambled);
        bodyFile = Coded(in.Rest(), scrambled);
        test::ByteWriter w;
        w.U16(1990).U16(3).U16(0).U16(0);
        w.U32(0).I32(StoredLength(headFile.size(), scrambled));
        w.U32(0).I32(StoredLength(bodyFile.size(), scrambled));
        record = w.bytes();
    }
    const test::TempDir &dir = fuzz::ScratchDir();
    set.mainIdx = fuzz::MapFile(dir.file(files::kMainIdx), record, kArticleRecordSize);
    set.indexCnt = fuzz::MapFile(dir.file(files::kIndexCnt), headFile, 1);
    set.mainCnt = fuzz::MapFile(dir.file(files::kMainCnt), bodyFile, 1);

    static const TSearchList conditions = fuzz::MarkingConditions();
    THitOptions options;
    options.markAllMatches = mode & 4;
    options.fullTextIncludesTitles = mode & 8;
    TArticle article;
    Messages messages;
    ReadArticle(set, 0, conditions, options, article, messages);
    HeaderText(article.header);
    SectionsText(article.sections);
    return 0;
}
