/*
 * Draws small pictures in memory and encodes them for a sample disc. TRgbImage holds packed RGB
 * bytes that drawing helpers set through Set, which clips at the edges. EncodeBmp and EncodeJpeg
 * turn an image into file bytes, while MakePagePdf builds a one-page PDF directly as text.
 * TSampleAssets writes six such files into a fresh temporary folder and removes the folder when it
 * is destroyed.
 */
#include "tools/mkdisc/lib/sample_assets.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>
#include <unistd.h>

namespace yx::mkdisc {

namespace fs = std::filesystem;

// Colours are 0xRRGGBB. The buffer holds width times height pixels of three bytes each, filled
// with the given colour.
TRgbImage::TRgbImage(int w, int h, std::uint32_t colour) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3))
{
    FillRect(0, 0, w, h, colour);
}

void TRgbImage::Set(int x, int y, std::uint32_t colour)
{
    // Pixels outside the image are dropped, so shapes may extend past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
    rgb[at] = static_cast<std::uint8_t>(colour >> 16);
    rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    rgb[at + 2] = static_cast<std::uint8_t>(colour);
}

// Half-open: fills columns x0 to x1 − 1 and rows y0 to y1 − 1.
void TRgbImage::FillRect(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Set(x, y, colour);
}

namespace {

// Low byte first, so 54 in four bytes is 36 00 00 00.
void PutLe(ByteArray &out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Linear blend per channel: t = 0 gives a and t = 1 gives b. Mixing black and white at 0.5 rounds
// 127.5 up to 0x808080.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t)
{
    const auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<std::uint32_t>(std::lround(x)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A filled circle that includes its boundary, scanned over its bounding square.
void Disc(TRgbImage &img, int cx, int cy, int r, std::uint32_t colour)
{
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                img.Set(x, y, colour);
}

// The manager must stay the first member, because OnJpegError casts the manager pointer libjpeg
// hands back to the whole struct.
struct TJpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    // libjpeg's error_exit must not return, so it jumps back to the setjmp in EncodeJpeg.
    std::longjmp(reinterpret_cast<TJpegError *>(info->err)->jump, 1);
}

} // namespace

ByteArray EncodeBmp(const TRgbImage &image)
{
    // BMP rows are padded to four bytes. Width 241 gives 723 bytes, rounded up to 724.
    const int rowBytes = (image.width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * image.height);
    ByteArray out;
    out.push_back('B');
    out.push_back('M');
    // File size is 54 header bytes plus pixels, where 54 is the 14-byte file header plus the
    // 40-byte info header and is also where the pixels start.
    PutLe(out, 54 + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(image.width), 4);
    // A positive height means rows are stored bottom up, hence the loop from the last row.
    PutLe(out, static_cast<std::uint32_t>(image.height), 4);
    // One plane, 24 bits per pixel, no compression.
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, pixelBytes, 4);
    PutLe(out, 3780, 4); // 96 dpi
    PutLe(out, 3780, 4);
    // Zero palette colours used and zero important, as usual for 24-bit images.
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = static_cast<std::size_t>((y * image.width + x) * 3);
            // BMP stores each pixel blue first.
            out.push_back(image.rgb[at + 2]);
            out.push_back(image.rgb[at + 1]);
            out.push_back(image.rgb[at]);
        }
        for (int pad = image.width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

ByteArray EncodeJpeg(const TRgbImage &image, int quality)
{
    jpeg_compress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // setjmp returns nonzero only when OnJpegError jumps back. The compressor and any partial
    // output are released before throwing.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        // The memory destination allocates with malloc, so both paths free with std::free.
        std::free(buffer);
        throw std::runtime_error("JPEG encoding failed");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE restricts quantisation values to the baseline range.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each packed RGB row is passed as it is. The cast is needed only because JSAMPROW is a
        // pointer to non-const.
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + static_cast<std::size_t>(info.next_scanline) *
                                                                   static_cast<std::size_t>(image.width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before the buffer is freed.
    ByteArray out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The caption is placed between parentheses as a PDF string without escaping, so it must hold no
// parentheses or backslashes.
ByteArray MakePagePdf(const std::string &caption)
{
    // Page content: a headline bar, three columns of text lines, a picture box and the caption.
    std::string content = "0.15 g 36 540 348 28 re f\n1 g BT /F1 16 Tf 48 548 Td (" + caption + ") Tj ET\n0.55 g\n";
    // Three columns at x 36, 154 and 272, with lines from y 520 down to 76. Every seventh line is
    // short, like the end of a paragraph.
    for (int column = 0; column < 3; ++column) {
        for (int line = 0; line < 38; ++line) {
            const int x = 36 + column * 118;
            const int y = 520 - line * 12;
            if (column == 1 && line > 8 && line < 20)
                continue; // room for the picture
            const int width = (line % 7 == 6) ? 60 : 106;
            char rect[64];
            std::snprintf(rect, sizeof rect, "%d %d %d 5 re f\n", x, y, width);
            content += rect;
        }
    }
    content += "0.3 g 154 290 106 130 re S\n0 g BT /F1 9 Tf 36 40 Td (yunxiu sample page image) Tj ET\n";
    // Objects are numbered 1 to 5 in this order, which the "2 0 R", "4 0 R" and "5 0 R" references
    // rely on.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is taken before the object is appended, giving the byte position the xref
        // table points to.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list, followed by one in-use entry per object. Each entry is
    // exactly 20 bytes, with a 10-digit offset.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // startxref gives the byte offset of the xref table.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return ByteArray(pdf.begin(), pdf.end());
}

// A sky gradient, a sun, two wavy hills and a river that widens toward the bottom.
TRgbImage DrawLandscape(int width, int height)
{
    TRgbImage img(width, height, 0xFFFFFF);
    for (int y = 0; y < height; ++y)
        img.FillRect(0, y, width, y + 1, Mix(0x5B8FD6, 0xEAF2FB, static_cast<double>(y) / height));
    Disc(img, width * 3 / 4, height / 4, height / 8, 0xF6C445);
    for (int x = 0; x < width; ++x) {
        // The far hill runs at 55% ± 8% of the height and the near one at 72% ± 6%. The near hill
        // is drawn second so it covers the far one.
        const int far = static_cast<int>(height * (0.55 + 0.08 * std::sin(x * 0.05)));
        const int near = static_cast<int>(height * (0.72 + 0.06 * std::sin(x * 0.09 + 1.3)));
        for (int y = far; y < height; ++y)
            img.Set(x, y, 0x6E9B6A);
        for (int y = near; y < height; ++y)
            img.Set(x, y, 0x3F6E3A);
    }
    for (int y = height * 3 / 4; y < height; ++y) {
        // From three quarters down, the river drifts right 0.8 pixel per row, and its half width
        // grows by one pixel every three rows.
        const int centre = static_cast<int>(width * 0.4 + (y - height * 0.75) * 0.8);
        const int half = 3 + (y - height * 3 / 4) / 3;
        img.FillRect(centre - half, y, centre + half, y + 1, 0x8FB9E0);
    }
    return img;
}

TRgbImage DrawLotusPond(int width, int height)
{
    TRgbImage img(width, height, 0x2E6F73);
    for (int y = 0; y < height; ++y)
        img.FillRect(0, y, width, y + 1, Mix(0x1F4F5C, 0x4C9A96, static_cast<double>(y) / height));
    // Positions and radii are on a 200 × 130 design grid, scaled to the requested size.
    const int leaves[][3] = {{40, 90, 22}, {110, 100, 28}, {165, 80, 18}, {75, 55, 14}, {150, 40, 12}};
    for (const auto &l : leaves)
        Disc(img, l[0] * width / 200, l[1] * height / 130, l[2] * width / 200, 0x3E8E41);
    const int flowers[][2] = {{70, 70}, {130, 62}, {100, 40}};
    for (const auto &f : flowers) {
        const int cx = f[0] * width / 200;
        const int cy = f[1] * height / 130;
        // Six petals 60° apart, seven pixels from the centre. The yellow centre is drawn last, on
        // top.
        for (int p = 0; p < 6; ++p) {
            const double a = p * 3.14159265 / 3;
            Disc(img, cx + static_cast<int>(7 * std::cos(a)), cy + static_cast<int>(7 * std::sin(a)), 6, 0xF2A7C3);
        }
        Disc(img, cx, cy, 4, 0xF7E07A);
    }
    return img;
}

// seed chooses the column with the picture and shifts which lines are short. Text lines are 3
// pixels tall every 7 pixels.
TRgbImage DrawPrintedPage(int width, int height, int seed)
{
    TRgbImage img(width, height, 0xFBFAF5);
    const int margin = width / 12;
    img.FillRect(margin, margin, width - margin, margin + height / 14, 0x8C1D18); // masthead
    const int columns = 3;
    const int columnWidth = (width - 2 * margin) / columns;
    const int top = margin + height / 14 + height / 40;
    for (int c = 0; c < columns; ++c) {
        const int x0 = margin + c * columnWidth + 3;
        for (int y = top; y < height - margin; y += 7) {
            // The picture fills column seed % 3 between one sixth and one third of the height
            // below the top.
            if (c == (seed % columns) && y > top + height / 6 && y < top + height / 3) {
                img.FillRect(x0, y, x0 + columnWidth - 8, y + 7, 0xB9C7D6); // a picture
                continue;
            }
            // Every ninth line, counted from y / 7 + seed, is half width.
            const int length = ((y / 7 + seed) % 9 == 8) ? columnWidth / 2 : columnWidth - 8;
            img.FillRect(x0, y, x0 + length, y + 3, 0x555555);
        }
    }
    return img;
}

TSampleAssets::TSampleAssets()
{
    std::string templ = (fs::temp_directory_path() / "yunxiu-mkdisc-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer with a unique name and creates the
    // folder.
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("cannot create a temporary folder for the sample's pictures");
    m_folder = templ;
    const auto save = [&](const std::string &name, const ByteArray &bytes) {
        std::ofstream out(m_folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + (m_folder / name).string());
    };
    // Six files, two of each format.
    save("landscape.bmp", EncodeBmp(DrawLandscape(180, 110)));
    save("lotus-pond.jpg", EncodeJpeg(DrawLotusPond(200, 130), 85));
    save("page-2004-1-A01.pdf", MakePagePdf("YUNXIU 2004 No.1 Page A01"));
    save("page-2004-1-A02.jpg", EncodeJpeg(DrawPrintedPage(300, 420, 1), 80));
    save("page-2004-2-A01.bmp", EncodeBmp(DrawPrintedPage(240, 336, 2)));
    save("page-2004-2-B01.pdf", MakePagePdf("YUNXIU 2004 No.2 Page B01"));
}

TSampleAssets::~TSampleAssets()
{
    std::error_code ec;
    // Removes the folder and everything in it. The error code makes a failed removal silent in the
    // destructor.
    fs::remove_all(m_folder, ec);
}

} // namespace yx::mkdisc
