/*
 * Reads one page-image index record and, when asked, loads and decodes its block from the
 * BANTUnn.CNT content file it names. UsePageFile keeps one content file mapped in the data set and
 * replaces it only when a record names another file number, so consecutive pages from the same
 * file share one mapping. The integers at the end of the block are split off as the page's article
 * list, and the rest is decoded as a picture or written out as a PDF.
 */
#include "store/page_image.h"

#include "store/bmp_decoder.h"
#include "store/buffer_stream.h"
#include "store/data_set.h"
#include "store/jpeg_decoder.h"

#include <utility>

namespace yx {

namespace {

// Makes the content file of fileNo the open one. Returns false (with a message when the file
// is there but cannot be opened) when no file is open afterwards.
bool UsePageFile(TDataSet &set, int fileNo, Messages &messages)
{
    // Switching files drops the old mapping first, so a failed open leaves no file open.
    if (fileNo != set.bantuFileNo) {
        set.bantuCnt.reset();
        set.bantuFileNo = fileNo;
    }
    if (set.bantuCnt)
        return true;
    const std::string path = set.dataDir + PageImageFileName(fileNo);
    // A missing file fails quietly; only a file that exists but cannot be mapped adds a message.
    if (!DataFileExists(path))
        return false;
    try {
        set.bantuCnt = std::make_unique<TMappedStream>(path);
    } catch (const EFOpenError &) {
        messages.push_back(MsgOpenFileFailed(path));
        return false;
    }
    return true;
}

bool DecodePicture(std::uint8_t type, const ByteArray &bytes, TBitmap16 &image)
{
    TBitmap picture;
    const bool ok = type == ptBmp ? DecodeBmp(bytes, picture) : DecodeJpeg(bytes, picture);
    if (ok)
        image = ToBitmap16(picture);
    return ok;
}

} // namespace

bool ReadPageImage(TDataSet &set, std::int32_t pageNo, TPageImageRecord &record, IntegerArray &articles, bool load,
                   Messages &messages, TBitmap16 &image)
{
    articles.clear();
    record = {};
    if (!set.bantuIdx || pageNo < 0 || pageNo >= set.bantuIdx->RecordCount())
        return false;
    record = DecodePageImageRecord(set.bantuIdx->Record(pageNo));
    if (!load)
        return true;
    if (record.offset < 0 || record.length == 0)
        return false;
    if (!UsePageFile(set, record.fileNo, messages))
        return false;
    ByteArray bytes = LoadMappedBlock(*set.bantuCnt, record.offset, record.length);
    if (bytes.empty())
        return false;
    // Example: articleCount 3 in a 1000-byte block reads the integers from byte 988 and leaves 988
    // bytes for the picture.
    if (record.articleCount > 0) {
        const auto listBytes = static_cast<std::size_t>(record.articleCount) * 4;
        if (listBytes > bytes.size())
            return false;
        const std::size_t at = bytes.size() - listBytes;
        articles.resize(static_cast<std::size_t>(record.articleCount));
        for (std::size_t i = 0; i < articles.size(); ++i)
            articles[i] = TStream::FromLittleEndian<std::int32_t>(bytes.data() + at + 4 * i);
        bytes.resize(at);
    }
    switch (record.type) {
    case ptBmp:
    case ptJpeg:
        return DecodePicture(record.type, bytes, image);
    case ptPdf: {
        TBufferStream document(1, std::move(bytes));
        return document.SaveToFile(set.tempDir + files::kPageDocument, bcNone);
    }
    default:
        return false;
    }
}

} // namespace yx
