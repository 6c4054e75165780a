#include "store/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

namespace yx {

namespace {

// A progressive file can carry thousands of tiny scans that make decoding crawl; real pictures
// have a dozen or so.
constexpr int kMaxScans = 500;
constexpr long kMaxLibraryMemory = 512L << 20;

struct ErrorManager {
    jpeg_error_mgr base{}; // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump{};
    bool dataEnded = false;  // the entropy-coded data ran out before the picture did
    unsigned endedInBand = 0; // the band of rows being decoded when it did
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    std::longjmp(errors->jump, 1);
}

// Warnings only note the end of the data: the library would go on decoding every remaining row
// from nothing, which for a damaged file declaring a huge picture is seconds of work and hundreds
// of megabytes for a few bytes. The decoder stops there instead.
void OnMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && info->is_decompressor) {
        auto *errors = reinterpret_cast<ErrorManager *>(info->err);
        if (!errors->dataEnded)
            errors->endedInBand = reinterpret_cast<j_decompress_ptr>(info)->input_iMCU_row;
        errors->dataEnded = true;
    }
}
void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr info)
{
    if (info->is_decompressor) {
        auto *d = reinterpret_cast<j_decompress_ptr>(info);
        if (d->input_scan_number > kMaxScans)
            OnError(info);
    }
}

// Adobe writes CMYK inverted; libjpeg returns the stored values as they are.
std::uint32_t FromCmyk(unsigned c, unsigned m, unsigned y, unsigned k)
{
    return 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
}

// Everything that must survive a longjmp lives outside the function that calls setjmp.
struct DecodeState {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    jpeg_progress_mgr progress{};
    std::vector<JSAMPLE> row;
    TBitmap image;
};

bool Decode(DecodeState &s, const ByteArray &bytes)
{
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnError;
    s.errors.base.emit_message = OnMessage;
    s.errors.base.output_message = OnOutput;
    if (setjmp(s.errors.jump) != 0)
        return false;
    jpeg_create_decompress(&s.info);
    s.info.mem->max_memory_to_use = kMaxLibraryMemory;
    s.progress.progress_monitor = OnProgress;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!PictureSizeAllowed(s.info.image_width, s.info.image_height))
        return false;
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&s.info);
    const unsigned components = static_cast<unsigned>(s.info.output_components);
    if ((cmyk && components != 4) || (!cmyk && components != 3))
        return false;
    const std::size_t width = s.info.output_width;
    const std::size_t height = s.info.output_height;
    try {
        s.row.resize(width * components);
        s.image.pixels.reserve(width * height); // touched only as rows come out
    } catch (const std::bad_alloc &) {
        return false;
    }
    s.image.width = static_cast<std::int32_t>(width);
    s.image.height = static_cast<std::int32_t>(height);
    // Rows are decoded a band of blocks at a time (ahead of the rows handed out); a band the data
    // ends in is partly made up, and every band after it wholly.
    const std::size_t band = static_cast<std::size_t>(std::max(1, s.info.max_v_samp_factor)) * DCTSIZE;
    const std::size_t lastBand = (height - 1) / band;
    while (s.info.output_scanline < s.info.output_height) {
        // Data that ends in the last band (as in a file without its end marker) loses nothing
        // worth stopping for; earlier, the picture is the bands before it, and none is none.
        if (s.errors.dataEnded && s.errors.endedInBand < lastBand) {
            const std::size_t whole = std::size_t{s.errors.endedInBand} * band;
            if (s.info.output_scanline >= whole) {
                if (whole == 0)
                    return false;
                s.image.pixels.resize(whole * width);
                s.image.pixels.shrink_to_fit();
                s.image.height = static_cast<std::int32_t>(whole);
                return true;
            }
        }
        JSAMPROW rows[1] = {s.row.data()};
        if (jpeg_read_scanlines(&s.info, rows, 1) != 1)
            return false;
        const JSAMPLE *src = s.row.data();
        for (std::size_t x = 0; x < width; ++x, src += components) {
            s.image.pixels.push_back(cmyk ? FromCmyk(src[0], src[1], src[2], src[3])
                                          : 0xFF000000u | (std::uint32_t{src[0]} << 16)
                                                | (std::uint32_t{src[1]} << 8) | src[2]);
        }
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

} // namespace

bool DecodeJpeg(const ByteArray &bytes, TBitmap &out)
{
    if (bytes.empty())
        return false;
    DecodeState state;
    const bool ok = Decode(state, bytes);
    jpeg_destroy_decompress(&state.info); // safe after a failure at any step
    if (ok)
        out = std::move(state.image);
    return ok;
}

} // namespace yx
