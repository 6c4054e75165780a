#pragma once
// Writes small data sets (discs) for tests from in-memory descriptions, byte by byte to the disc
// formats, with knobs for malformed variants (stored lengths, offsets and counts that lie).
// It uses zlib and libjpeg directly, not the store, so that reader and writer check each other.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yx::test {

using Bytes = std::vector<std::uint8_t>;
using Ints = std::vector<std::int32_t>;

// Little-endian building of records and blocks.
class ByteWriter
{
public:
    ByteWriter &U8(std::uint8_t v);
    ByteWriter &U16(std::uint16_t v);
    ByteWriter &I32(std::int32_t v);
    ByteWriter &U32(std::uint32_t v) { return I32(static_cast<std::int32_t>(v)); }
    ByteWriter &Raw(const std::string &bytes);
    ByteWriter &Raw(const Bytes &bytes);
    ByteWriter &String(const std::string &s);  // 32-bit length, then the bytes
    ByteWriter &IntArray(const Ints &values); // 32-bit count, then the values
    const Bytes &bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

enum class Coding { zlib, scrambled };

Bytes Zlib(const Bytes &plain);
Bytes Scrambled(const Bytes &plain); // XOR with the low byte of the length (0xFF for 0)
Bytes Coded(const Bytes &plain, Coding coding);
Bytes ToBytes(const std::string &s);

struct ArticleContent {
    std::uint16_t year = 0;
    std::uint16_t issue = 0;
    std::uint16_t fileNumber = 0;
    std::int16_t yearHigh = 0;
    std::string leadTitles, title, subtitles; // GBK
    Ints authors, pages, pageImages, sections;
    std::string preface, body, epilogue; // GBK content markup
    Coding headCoding = Coding::zlib;
    Coding bodyCoding = Coding::zlib;
    // Malformed variants: a decoded block used instead of the fields, stored values that lie.
    std::optional<Bytes> headBlock, bodyBlock;
    std::optional<std::uint32_t> headOffset, bodyOffset;
    std::optional<std::int32_t> headLength, bodyLength;
};

struct TreeEntry {
    std::uint8_t kind = 3;
    std::uint8_t level = 1;
    std::string caption; // GBK
    std::string text;
    Ints list1, list2;
    std::optional<std::uint16_t> captionLength;
    std::optional<std::int32_t> textLength, count1, count2;
};

struct ValueRecord {
    ValueRecord(std::int32_t v, Ints list, std::optional<std::int32_t> storedCount = std::nullopt)
        : value(v), articles(std::move(list)), count(storedCount) {}
    std::int32_t value = 0;
    Ints articles;
    std::optional<std::int32_t> count; // written instead of the list's size
};

struct IllustrationContent {
    std::uint8_t type = 1;
    Bytes bytes;
    Coding coding = Coding::zlib;
    std::optional<std::int32_t> offset, length;
};

struct PageImageContent {
    std::uint8_t fileNo = 0;
    std::uint8_t type = 5;
    std::uint16_t year = 0;
    std::int32_t pageCode = 0;
    Bytes bytes; // the image or document
    Ints articles;
    Coding coding = Coding::zlib;
    std::optional<std::int32_t> articleCount, offset, length;
};

struct DiscContent {
    std::vector<ArticleContent> articles;
    std::vector<Bytes> halfGlyphs; // 16 bytes each
    std::vector<Bytes> fullGlyphs; // 32 bytes each
    std::vector<std::string> authors;
    std::vector<ValueRecord> years, issues, pages, authorIndex;
    std::vector<TreeEntry> sectionTree, dateTree;
    std::vector<IllustrationContent> illustrations;
    std::vector<PageImageContent> pageImages; // BANTU files are written only when there are some
};

// Writes every file of discContent into dir (ending in '/'): MAIN.IDX, INDEX.CNT, MAIN.CNT, LIST.CNT,
// the four .SI files, LANMU.IDX, RIQI.IDX, TUBIAO.IDX, TUBIAO.CNT and, with page images,
// BANTU.IDX and the BANTUnn.CNT files. Tests delete or overwrite files for other variants.
void WriteDisc(const DiscContent &discContent, const std::string &dir);

// The decoded contents of single files and blocks.
Bytes EncodeTreeEntries(const std::vector<TreeEntry> &entries);
Bytes EncodeListFile(const std::vector<Bytes> &halfGlyphs, const std::vector<Bytes> &fullGlyphs,
                     const std::vector<std::string> &authors);
Bytes EncodeValueList(const std::vector<ValueRecord> &records);
Bytes EncodeHeaderBlock(const ArticleContent &article);
Bytes EncodeBodyBlock(const ArticleContent &article);

// Pictures. Pixels are 0xRRGGBB, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
Picture TestPicture(int width, int height); // a pattern where every pixel differs from its neighbours
// bitsPerPixel 24 or 32 store the pixels, 16 their top 5 bits per channel; 1, 4 and 8 store palette indexes (pixel value % colours)
// with a palette of grey levels.
Bytes MakeBmp(const Picture &picture, int bitsPerPixel, bool topDown);
std::uint32_t BmpPaletteColour(int bitsPerPixel, std::uint32_t pixel); // the colour an indexed BMP stores for pixel
Bytes MakeJpeg(const Picture &picture, int quality = 95);

} // namespace yx::test
