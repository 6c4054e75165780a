#pragma once
// Small pictures and page images for the sample disc, drawn by code so that nothing binary has
// to be committed and every build makes the same bytes: RGB pictures saved as BMP or JPEG, and a
// one-page PDF.
#include "store/byte_array.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yx::mkdisc {

struct TRgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // top row first, 3 bytes a pixel

    TRgbImage(int w, int h, std::uint32_t colour);
    void Set(int x, int y, std::uint32_t colour);
    void FillRect(int x0, int y0, int x1, int y1, std::uint32_t colour);
};

ByteArray EncodeBmp(const TRgbImage &image);          // 24-bit, bottom-up
ByteArray EncodeJpeg(const TRgbImage &image, int quality);
// A one-page PDF showing a printed page: a headline box, text columns and a caption (ASCII).
ByteArray MakePagePdf(const std::string &caption);

TRgbImage DrawLandscape(int width, int height); // hills, sun and river
TRgbImage DrawLotusPond(int width, int height);
TRgbImage DrawPrintedPage(int width, int height, int seed); // a newspaper page in miniature

// A temporary folder with the sample's generated files, removed when the object goes.
class TSampleAssets
{
public:
    TSampleAssets();
    ~TSampleAssets();
    TSampleAssets(const TSampleAssets &) = delete;
    TSampleAssets &operator=(const TSampleAssets &) = delete;

    const std::filesystem::path &Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

} // namespace yx::mkdisc
