#pragma once
// The fixed-size records of the three index files: MAIN.IDX (articles), TUBIAO.IDX
// (illustrations) and BANTU.IDX (printed-page images).
#include <cstdint>

namespace yx {

struct TArticleRecord {
    std::uint16_t year = 0;      // low half of the year key
    std::uint16_t issue = 0;     // running issue number
    std::uint16_t fileNumber = 0;
    std::int16_t yearHigh = 0;   // high half of the year key
    std::uint32_t headOffset = 0;
    std::int32_t headLength = 0; // stored length: >= 1 zlib, else scrambled with -headLength
    std::uint32_t bodyOffset = 0;
    std::int32_t bodyLength = 0;
};
inline constexpr std::int32_t kArticleRecordSize = 24;

// The year key as searches and the year list use it: yearHigh * 65536 + year.
inline std::int32_t YearKey(const TArticleRecord &r)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(r.yearHigh)) << 16 | r.year);
}

struct TIllustrationRecord {
    std::uint8_t type = 0;   // 1, 2 table bytes; 3 BMP; 4 JPEG
    std::int32_t offset = 0; // negative = invalid
    std::int32_t length = 0; // 0 invalid; > 0 zlib; < 0 scrambled with -length
};
inline constexpr std::int32_t kIllustrationRecordSize = 9;

struct TPageImageRecord {
    std::uint8_t fileNo = 0; // BANTUnn.CNT
    std::uint8_t type = 0;   // 3 BMP, 4 JPEG, 5 PDF
    std::uint16_t year = 0;
    std::int32_t articleCount = 0; // integers at the end of the decoded block
    std::int32_t pageCode = 0;     // page key of the printed page
    std::int32_t offset = 0;
    std::int32_t length = 0;
};
inline constexpr std::int32_t kPageImageRecordSize = 24;

// Decoding from the little-endian record bytes (exactly the record size).
TArticleRecord DecodeArticleRecord(const unsigned char *raw);
TIllustrationRecord DecodeIllustrationRecord(const unsigned char *raw);
TPageImageRecord DecodePageImageRecord(const unsigned char *raw);

} // namespace yx
