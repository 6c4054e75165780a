/*
 * Decodes fixed-layout little-endian index records from raw bytes, reading each field at a fixed
 * byte offset. The caller must supply enough bytes: 24 for an article record, 9 for an
 * illustration record and 24 for a page-image record. Nothing is validated here.
 */
#include "store/index_records.h"

#include "store/stream.h"

namespace yx {

namespace {

template <typename T>
T At(const unsigned char *raw, int offset)
{
    return TStream::FromLittleEndian<T>(raw + offset);
}

} // namespace

TArticleRecord DecodeArticleRecord(const unsigned char *raw)
{
    TArticleRecord r;
    r.year = At<std::uint16_t>(raw, 0);
    r.issue = At<std::uint16_t>(raw, 2);
    r.fileNumber = At<std::uint16_t>(raw, 4);
    r.yearHigh = At<std::int16_t>(raw, 6);
    r.headOffset = At<std::uint32_t>(raw, 8);
    r.headLength = At<std::int32_t>(raw, 12);
    r.bodyOffset = At<std::uint32_t>(raw, 16);
    r.bodyLength = At<std::int32_t>(raw, 20);
    return r;
}

TIllustrationRecord DecodeIllustrationRecord(const unsigned char *raw)
{
    TIllustrationRecord r;
    r.type = raw[0];
    // Offset and length follow the one-byte type with no padding, at bytes 1 and 5.
    r.offset = At<std::int32_t>(raw, 1);
    r.length = At<std::int32_t>(raw, 5);
    return r;
}

TPageImageRecord DecodePageImageRecord(const unsigned char *raw)
{
    TPageImageRecord r;
    r.fileNo = raw[0];
    r.type = raw[1];
    r.year = At<std::uint16_t>(raw, 2);
    // Bytes 4 to 7 of a page-image record are skipped.
    r.articleCount = At<std::int32_t>(raw, 8);
    r.pageCode = At<std::int32_t>(raw, 12);
    r.offset = At<std::int32_t>(raw, 16);
    r.length = At<std::int32_t>(raw, 20);
    return r;
}

} // namespace yx
