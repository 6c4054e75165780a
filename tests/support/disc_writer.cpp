/*
 * Serialises in-memory disc descriptions into the binary files a reader loads, calling zlib and
 * libjpeg directly. ByteWriter appends little-endian fields, and the Encode functions use it to
 * build the decoded contents of files and blocks. Coded turns a block into its zlib or
 * XOR-scrambled stored form, and WriteDisc lays out articles, illustrations and page images as
 * index records that point into content files. Every optional field on a content struct replaces
 * the value WriteDisc would otherwise compute, which is how malformed variants are produced.
 * TestPicture, MakeBmp and MakeJpeg build image bytes for use as illustration or page-image
 * content.
 */
#include "tests/support/disc_writer.h"

#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

namespace yx::test {

namespace {

void WriteFile(const std::string &path, const Bytes &bytes)
{
    // The file is truncated, and the stream is checked after the write, so a failed open and a
    // failed write both throw.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void Append(Bytes &to, const Bytes &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// A stored length: n for a zlib block, -n for a scrambled one.
std::int32_t StoredLength(const Bytes &stored, Coding coding)
{
    // The sign tells the reader how to decode the block: a 20-byte scrambled block is stored as
    // -20.
    const auto n = static_cast<std::int32_t>(stored.size());
    return coding == Coding::zlib ? n : -n;
}

} // namespace

// Every writer method returns *this, so calls chain, as in w.U8(kind).U8(level).
ByteWriter &ByteWriter::U8(std::uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

ByteWriter &ByteWriter::U16(std::uint16_t v)
{
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

ByteWriter &ByteWriter::I32(std::int32_t v)
{
    // Negative values are written as their two's-complement bit pattern, so -1 becomes FF FF FF
    // FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

ByteWriter &ByteWriter::Raw(const std::string &bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter &ByteWriter::Raw(const Bytes &bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter &ByteWriter::String(const std::string &s)
{
    // The prefix counts bytes, not characters, because GBK text is passed in as raw bytes.
    I32(static_cast<std::int32_t>(s.size()));
    return Raw(s);
}

ByteWriter &ByteWriter::IntArray(const Ints &values)
{
    I32(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t v : values)
        I32(v);
    return *this;
}

Bytes Zlib(const Bytes &plain)
{
    // compressBound gives the worst-case size; compress2 lowers size to the real length, which the
    // resize then applies. Level 9 is maximum compression.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

Bytes Scrambled(const Bytes &plain)
{
    // The key is the low byte of the plain length: a 300-byte block uses 0x2C. Lengths that are
    // multiples of 256 use 0xFF instead of 0. Because XOR keeps the length, applying the same key
    // again decodes the block.
    const auto low = static_cast<std::uint8_t>(plain.size() & 0xFF);
    const std::uint8_t key = low == 0 ? 0xFF : low;
    Bytes out(plain);
    for (auto &b : out)
        b ^= key;
    return out;
}

Bytes Coded(const Bytes &plain, Coding coding)
{
    return coding == Coding::zlib ? Zlib(plain) : Scrambled(plain);
}

Bytes ToBytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

// Each entry is a 16-byte head (kind, level, caption length, text length, two counts), followed by
// the caption, the text and both lists. The stored lengths and counts default to the real sizes
// but can be overridden.
Bytes EncodeTreeEntries(const std::vector<TreeEntry> &entries)
{
    ByteWriter w;
    for (const TreeEntry &e : entries) {
        w.U8(e.kind).U8(e.level);
        w.U16(e.captionLength.value_or(static_cast<std::uint16_t>(e.caption.size())));
        w.I32(e.textLength.value_or(static_cast<std::int32_t>(e.text.size())));
        w.I32(e.count1.value_or(static_cast<std::int32_t>(e.list1.size())));
        w.I32(e.count2.value_or(static_cast<std::int32_t>(e.list2.size())));
        w.Raw(e.caption).Raw(e.text);
        for (const std::int32_t v : e.list1)
            w.I32(v);
        for (const std::int32_t v : e.list2)
            w.I32(v);
    }
    return w.bytes();
}

Bytes EncodeListFile(const std::vector<Bytes> &halfGlyphs, const std::vector<Bytes> &fullGlyphs,
                     const std::vector<std::string> &authors)
{
    ByteWriter w;
    // Layout: two 16-bit glyph counts, the glyph bytes back to back, then a 32-bit author count
    // and the length-prefixed names. Glyph sizes are not checked here.
    w.U16(static_cast<std::uint16_t>(halfGlyphs.size())).U16(static_cast<std::uint16_t>(fullGlyphs.size()));
    for (const Bytes &g : halfGlyphs)
        w.Raw(g);
    for (const Bytes &g : fullGlyphs)
        w.Raw(g);
    w.I32(static_cast<std::int32_t>(authors.size()));
    for (const std::string &a : authors)
        w.String(a);
    return w.bytes();
}

Bytes EncodeValueList(const std::vector<ValueRecord> &records)
{
    ByteWriter w;
    // Each record is its value, a count and then the article numbers. No overall record count is
    // written; the records simply follow one another.
    for (const ValueRecord &r : records) {
        w.I32(r.value).I32(r.count.value_or(static_cast<std::int32_t>(r.articles.size())));
        for (const std::int32_t v : r.articles)
            w.I32(v);
    }
    return w.bytes();
}

Bytes EncodeHeaderBlock(const ArticleContent &a)
{
    // A supplied headBlock replaces the encoding entirely, so the title, author and other fields
    // of a are ignored.
    if (a.headBlock)
        return *a.headBlock;
    ByteWriter w;
    w.String(a.leadTitles).String(a.title).String(a.subtitles);
    w.IntArray(a.authors).IntArray(a.pages).IntArray(a.pageImages).IntArray(a.sections);
    return w.bytes();
}

Bytes EncodeBodyBlock(const ArticleContent &a)
{
    if (a.bodyBlock)
        return *a.bodyBlock;
    ByteWriter w;
    w.String(a.preface).String(a.body).String(a.epilogue);
    return w.bytes();
}

void WriteDisc(const DiscContent &discContent, const std::string &dir)
{
    // Articles fill three files in step: MAIN.IDX gets a 24-byte record per article, and INDEX.CNT
    // and MAIN.CNT get its head and body blocks.
    Bytes mainIdx, indexCnt, mainCnt;
    for (const ArticleContent &a : discContent.articles) {
        const Bytes head = Coded(EncodeHeaderBlock(a), a.headCoding);
        const Bytes body = Coded(EncodeBodyBlock(a), a.bodyCoding);
        ByteWriter record;
        // yearHigh is signed and is written as its bit pattern.
        record.U16(a.year).U16(a.issue).U16(a.fileNumber).U16(static_cast<std::uint16_t>(a.yearHigh));
        // The default offsets are taken before the Append calls below, so they point at the start
        // of this article's blocks.
        record.U32(a.headOffset.value_or(static_cast<std::uint32_t>(indexCnt.size())));
        record.I32(a.headLength.value_or(StoredLength(head, a.headCoding)));
        record.U32(a.bodyOffset.value_or(static_cast<std::uint32_t>(mainCnt.size())));
        record.I32(a.bodyLength.value_or(StoredLength(body, a.bodyCoding)));
        Append(mainIdx, record.bytes());
        Append(indexCnt, head);
        Append(mainCnt, body);
    }
    WriteFile(dir + "MAIN.IDX", mainIdx);
    WriteFile(dir + "INDEX.CNT", indexCnt);
    WriteFile(dir + "MAIN.CNT", mainCnt);
    // These files are always zlib-compressed as a whole, whatever coding the articles use.
    WriteFile(dir + "LIST.CNT", Zlib(EncodeListFile(discContent.halfGlyphs, discContent.fullGlyphs, discContent.authors)));
    WriteFile(dir + "QIHAO.SI", Zlib(EncodeValueList(discContent.years)));
    WriteFile(dir + "ZQIHAO.SI", Zlib(EncodeValueList(discContent.issues)));
    WriteFile(dir + "BANHAO.SI", Zlib(EncodeValueList(discContent.pages)));
    WriteFile(dir + "ZUOZHE.SI", Zlib(EncodeValueList(discContent.authorIndex)));
    WriteFile(dir + "LANMU.IDX", Zlib(EncodeTreeEntries(discContent.sectionTree)));
    WriteFile(dir + "RIQI.IDX", Zlib(EncodeTreeEntries(discContent.dateTree)));

    Bytes tubiaoIdx, tubiaoCnt;
    // Illustration records are 9 bytes: type, offset into TUBIAO.CNT and stored length.
    for (const IllustrationContent &t : discContent.illustrations) {
        const Bytes stored = Coded(t.bytes, t.coding);
        ByteWriter record;
        record.U8(t.type);
        record.I32(t.offset.value_or(static_cast<std::int32_t>(tubiaoCnt.size())));
        record.I32(t.length.value_or(StoredLength(stored, t.coding)));
        Append(tubiaoIdx, record.bytes());
        Append(tubiaoCnt, stored);
    }
    WriteFile(dir + "TUBIAO.IDX", tubiaoIdx);
    WriteFile(dir + "TUBIAO.CNT", tubiaoCnt);

    // Without page images no BANTU file is written, so any BANTU files already in dir are left as
    // they were.
    if (discContent.pageImages.empty())
        return;
    Bytes bantuIdx;
    // There is one content buffer per possible fileNo (0 to 255). Offsets default to the current
    // size of that file's buffer, so page images that share a file are packed in order.
    std::vector<Bytes> contents(256);
    std::vector<bool> used(256, false);
    for (const PageImageContent &p : discContent.pageImages) {
        ByteWriter plain;
        // The plain block is the image bytes followed by the article numbers, with no count inside
        // it; the count sits in the record.
        plain.Raw(p.bytes);
        for (const std::int32_t v : p.articles)
            plain.I32(v);
        const Bytes stored = Coded(plain.bytes(), p.coding);
        Bytes &content = contents[p.fileNo];
        used[p.fileNo] = true;
        ByteWriter record;
        // Record layout: fileNo, type, year, a zero 32-bit field, article count, page code, offset
        // and length, 24 bytes in all.
        record.U8(p.fileNo).U8(p.type).U16(p.year).I32(0);
        record.I32(p.articleCount.value_or(static_cast<std::int32_t>(p.articles.size())));
        record.I32(p.pageCode);
        record.I32(p.offset.value_or(static_cast<std::int32_t>(content.size())));
        record.I32(p.length.value_or(StoredLength(stored, p.coding)));
        Append(bantuIdx, record.bytes());
        Append(content, stored);
    }
    WriteFile(dir + "BANTU.IDX", bantuIdx);
    for (int n = 0; n < 256; ++n) {
        if (!used[static_cast<std::size_t>(n)])
            continue;
        char name[32];
        // At least two digits: file 3 becomes BANTU03.CNT and file 123 becomes BANTU123.CNT.
        std::snprintf(name, sizeof name, "BANTU%02d.CNT", n);
        WriteFile(dir + name, contents[static_cast<std::size_t>(n)]);
    }
}

Picture TestPicture(int width, int height)
{
    Picture p;
    p.width = width;
    p.height = height;
    // Each channel is a different mix of x and y taken modulo 256. The steps 37, 5 and 97 along x
    // and 11, 53 and 29 along y are never multiples of 256, so any horizontal or vertical
    // neighbour differs in every channel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(static_cast<std::uint32_t>(((x * 37 + y * 11) & 0xFF) << 16 | ((x * 5 + y * 53) & 0xFF) << 8
                                                          | ((x * 97 + y * 29 + 7) & 0xFF)));
    return p;
}

std::uint32_t BmpPaletteColour(int bitsPerPixel, std::uint32_t pixel)
{
    // Grey levels are spread evenly over 0..255. With 4 bits, pixel 21 gives index 21 % 16 = 5,
    // and 5 * 255 / 15 = 85, which is 0x555555.
    const std::uint32_t colours = 1u << bitsPerPixel;
    const std::uint32_t index = pixel % colours;
    const std::uint32_t grey = index * 255 / (colours - 1);
    return grey << 16 | grey << 8 | grey;
}

Bytes MakeBmp(const Picture &picture, int bitsPerPixel, bool topDown)
{
    const bool indexed = bitsPerPixel <= 8;
    const std::uint32_t colours = indexed ? 1u << bitsPerPixel : 0;
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 120 bits, and (120 + 31) /
    // 32 * 4 = 16 bytes.
    const std::int64_t rowSize = (static_cast<std::int64_t>(picture.width) * bitsPerPixel + 31) / 32 * 4;
    // Pixel data follows the 14-byte file header, the 40-byte info header and a palette of 4 bytes
    // per colour; at 8 bits that puts it at 54 + 1024 = 1078.
    const std::uint32_t pixelsAt = 14 + 40 + colours * 4;
    ByteWriter w;
    w.U8('B').U8('M').U32(static_cast<std::uint32_t>(pixelsAt + rowSize * picture.height)).U32(0).U32(pixelsAt);
    // A negative height marks a top-down bitmap.
    w.U32(40).I32(picture.width).I32(topDown ? -picture.height : picture.height).U16(1).U16(static_cast<std::uint16_t>(bitsPerPixel));
    // The fields are: no compression, the image size, 2835 pixels per metre both ways, and zero
    // for both palette counts.
    w.U32(0).U32(static_cast<std::uint32_t>(rowSize * picture.height)).I32(2835).I32(2835).U32(0).U32(0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t c = BmpPaletteColour(bitsPerPixel, i);
        // Palette entries are stored as blue, green, red and a reserved zero byte.
        w.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16)).U8(0);
    }
    Bytes out = w.bytes();
    for (int row = 0; row < picture.height; ++row) {
        // A bottom-up file stores the last picture row first.
        const int y = topDown ? row : picture.height - 1 - row;
        Bytes line(static_cast<std::size_t>(rowSize), 0);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            const auto xs = static_cast<std::size_t>(x);
            switch (bitsPerPixel) {
            // At 1 bit per pixel the leftmost pixel takes the high bit of its byte.
            case 1: line[xs / 8] |= static_cast<std::uint8_t>((p % 2) << (7 - xs % 8)); break;
            // At 4 bits per pixel an even x takes the high nibble.
            case 4: line[xs / 2] |= static_cast<std::uint8_t>((p % 16) << (xs % 2 == 0 ? 4 : 0)); break;
            case 8: line[xs] = static_cast<std::uint8_t>(p % 256); break;
            case 16: {
                // RGB555 takes the top 5 bits of each channel, with red in bits 10 to 14; 0xFF8040
                // gives 31 << 10 | 16 << 5 | 8.
                const std::uint32_t v = ((p >> 19) & 0x1F) << 10 | ((p >> 11) & 0x1F) << 5 | ((p >> 3) & 0x1F);
                line[2 * xs] = static_cast<std::uint8_t>(v);
                line[2 * xs + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            // Stored as blue, green, red.
            case 24:
                line[3 * xs] = static_cast<std::uint8_t>(p);
                line[3 * xs + 1] = static_cast<std::uint8_t>(p >> 8);
                line[3 * xs + 2] = static_cast<std::uint8_t>(p >> 16);
                break;
            // Any other depth writes four bytes per pixel, blue, green and red plus a zero byte,
            // which matches the row size computed for 32 bits.
            default:
                line[4 * xs] = static_cast<std::uint8_t>(p);
                line[4 * xs + 1] = static_cast<std::uint8_t>(p >> 8);
                line[4 * xs + 2] = static_cast<std::uint8_t>(p >> 16);
                break;
            }
        }
        Append(out, line);
    }
    return out;
}

namespace {

// base must stay the first member, because JpegFail casts libjpeg's error-manager pointer back to
// JpegErrors.
struct JpegErrors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    // Takes the place of libjpeg's default error_exit, which would end the process, and jumps back
    // to the setjmp in MakeJpeg instead.
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

} // namespace

Bytes MakeJpeg(const Picture &picture, int quality)
{
    jpeg_compress_struct info{};
    JpegErrors errors;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 3);
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    // setjmp returns non-zero only when JpegFail jumps here; the compressor and any output buffer
    // are released before the throw.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error("jpeg compression failed");
    }
    jpeg_create_compress(&info);
    // libjpeg allocates buffer and sets size as compression proceeds; the buffer is released with
    // free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // next_scanline goes up by one with each jpeg_write_scanlines call, so each pass converts
    // exactly one picture row.
    while (info.next_scanline < info.image_height) {
        const std::size_t y = info.next_scanline;
        for (std::size_t x = 0; x < static_cast<std::size_t>(picture.width); ++x) {
            const std::uint32_t p = picture.pixels[y * static_cast<std::size_t>(picture.width) + x];
            // The 0xRRGGBB pixel is unpacked into R, G and B samples.
            row[3 * x] = static_cast<JSAMPLE>(p >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(p >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace yx::test
