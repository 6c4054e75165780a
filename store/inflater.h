#pragma once
// A zlib inflater kept across many small blocks. Opening an article inflates two blocks of a few
// hundred bytes each; setting up a fresh zlib stream for each (a 7 KiB state and a 32 KiB window)
// costs more than inflating them. This one is set up once, reset between blocks, and writes into
// an output buffer of its own that keeps its size.
#include "store/byte_array.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct z_stream_s;

namespace yx {

class TInflater
{
public:
    TInflater();
    ~TInflater();
    TInflater(const TInflater &) = delete;
    TInflater &operator=(const TInflater &) = delete;

    // Inflates one complete zlib stream (RFC 1950; bytes after its end are ignored). The result
    // views the inflater's own buffer and stays valid until the next call. It is empty when src
    // is not a complete stream, inflates to nothing, or would exceed kMaxInflatedBytes.
    std::span<const std::uint8_t> Inflate(const std::uint8_t *src, std::size_t size);

    // The same into out, sized to fit (out is emptied on failure). For whole files, where a
    // copy out of the kept buffer would cost more than the stream set-up saves.
    bool InflateInto(const std::uint8_t *src, std::size_t size, ByteArray &out);

    // The output buffer is given back after a block larger than this, so that one long block
    // does not hold its memory for the rest of the run.
    static constexpr std::size_t kKeptBufferBytes = std::size_t{1} << 20;

private:
    bool Run(const std::uint8_t *src, std::size_t size, ByteArray &out, std::size_t &produced);

    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false; // inflateInit succeeded; reset before each further block
    ByteArray m_buffer;
};

} // namespace yx
