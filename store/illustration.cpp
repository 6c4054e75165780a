/*
 * ReadIllustration turns a 1-based number into record number - 1 of TUBIAO.IDX and decodes its
 * type, offset and length. It then loads that block from TUBIAO.CNT. Table types return the raw
 * bytes and picture types return the decoded bitmap.
 */
#include "store/illustration.h"

#include "store/bmp_decoder.h"
#include "store/data_set.h"
#include "store/index_records.h"
#include "store/jpeg_decoder.h"

#include <utility>

namespace yx {

int ReadIllustration(TDataSet &set, std::int32_t number, TIllustration &data)
{
    // Cleared first, so every 0 result leaves data empty.
    data = {};
    if (!set.tubiaoIdx || !set.tubiaoCnt || number < 1 || number > set.tubiaoIdx->RecordCount())
        return 0;
    const TIllustrationRecord record = DecodeIllustrationRecord(set.tubiaoIdx->Record(number - 1));
    if (record.offset < 0 || record.length == 0)
        return 0;
    ByteArray bytes = LoadMappedBlock(*set.tubiaoCnt, record.offset, record.length);
    if (bytes.empty())
        return 0;
    switch (record.type) {
    case itTable:
    case itTableToo:
        data.bytes = std::move(bytes);
        return record.type;
    case itBmp:
    case itJpeg: {
        auto picture = std::make_shared<TBitmap>();
        // picture is stored in data only after decoding succeeds, so a failed decode returns 0
        // with data still empty.
        const bool ok = record.type == itBmp ? DecodeBmp(bytes, *picture) : DecodeJpeg(bytes, *picture);
        if (!ok)
            return 0;
        data.picture = std::move(picture);
        return record.type;
    }
    default:
        return 0;
    }
}

} // namespace yx
