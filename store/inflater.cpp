#include "store/inflater.h"

#include "store/block_coding.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace yx {

TInflater::TInflater() = default;

TInflater::~TInflater()
{
    if (m_ready)
        inflateEnd(m_stream.get());
}

// Inflates into out from its start, growing it (never shrinking) as the stream needs; produced
// is how much of out the stream filled.
bool TInflater::Run(const std::uint8_t *src, std::size_t size, ByteArray &out, std::size_t &produced)
{
    produced = 0;
    if (!src || size == 0 || size > UINT32_MAX)
        return false;
    try {
        if (!m_stream)
            m_stream = std::make_unique<z_stream>();
        z_stream &zs = *m_stream;
        if (m_ready) {
            if (inflateReset(&zs) != Z_OK)
                return false;
        } else {
            zs = z_stream{};
            if (inflateInit(&zs) != Z_OK)
                return false;
            m_ready = true;
        }
        // A first guess of four times the input, within the cap.
        const std::size_t guess = std::min(std::max<std::size_t>(size * 4, 256), kMaxInflatedBytes);
        if (out.size() < guess)
            out.resize(guess);
        zs.next_in = const_cast<Bytef *>(src);
        zs.avail_in = static_cast<uInt>(size);
        int rc = Z_OK;
        while (true) {
            if (zs.total_out == out.size()) {
                if (out.size() >= kMaxInflatedBytes)
                    return false;
                out.resize(std::min(out.size() * 2, kMaxInflatedBytes));
            }
            zs.next_out = out.data() + zs.total_out;
            zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - zs.total_out, UINT32_MAX));
            // Z_FINISH: a block that fits the buffer is inflated without filling the window.
            rc = inflate(&zs, Z_FINISH);
            if (rc == Z_BUF_ERROR && zs.avail_out == 0)
                continue; // the buffer is full: grown above
            if (rc != Z_OK)
                break; // the end, corrupt data, or Z_BUF_ERROR: the input ended before the stream did
        }
        if (rc != Z_STREAM_END)
            return false;
        produced = zs.total_out;
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::span<const std::uint8_t> TInflater::Inflate(const std::uint8_t *src, std::size_t size)
{
    if (m_buffer.size() > kKeptBufferBytes)
        ByteArray().swap(m_buffer);
    // zlib takes its fast decoding loop only while 258 bytes or more of output space are left:
    // a small block inflated into a buffer sized to it would be decoded the slow way throughout.
    constexpr std::size_t kLeastKept = 4096;
    if (m_buffer.size() < kLeastKept) {
        try {
            m_buffer.resize(kLeastKept);
        } catch (const std::bad_alloc &) {
            return {};
        }
    }
    std::size_t produced = 0;
    if (!Run(src, size, m_buffer, produced) || produced == 0)
        return {};
    return {m_buffer.data(), produced};
}

bool TInflater::InflateInto(const std::uint8_t *src, std::size_t size, ByteArray &out)
{
    out.clear();
    std::size_t produced = 0;
    if (!Run(src, size, out, produced) || produced == 0) {
        ByteArray().swap(out);
        return false;
    }
    out.resize(produced);
    return true;
}

} // namespace yx
