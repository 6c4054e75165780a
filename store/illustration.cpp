#include "store/illustration.h"

#include "store/bmp_decoder.h"
#include "store/buffer_stream.h"
#include "store/data_set.h"
#include "store/index_records.h"
#include "store/jpeg_decoder.h"

namespace yx {

int ReadIllustration(TDataSet &set, std::int32_t number, TIllustration &data)
{
    data = {};
    if (!set.tubiaoIdx || !set.tubiaoCnt || number < 1 || number > set.tubiaoIdx->RecordCount())
        return 0;
    unsigned char raw[kIllustrationRecordSize];
    set.tubiaoIdx->SeekRecord(number - 1);
    if (!set.tubiaoIdx->ReadRecords(raw, 1))
        return 0;
    const TIllustrationRecord record = DecodeIllustrationRecord(raw);
    if (record.offset < 0)
        return 0;
    TBufferStream block;
    if (!LoadIndexedBlock(block, *set.tubiaoCnt, record.offset, record.length))
        return 0;
    switch (record.type) {
    case itTable:
    case itTableToo:
        data.bytes = block.TakeBuffer();
        return record.type;
    case itBmp:
    case itJpeg: {
        auto picture = std::make_shared<TBitmap>();
        const bool ok = record.type == itBmp ? DecodeBmp(block.Buffer(), *picture) : DecodeJpeg(block.Buffer(), *picture);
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
