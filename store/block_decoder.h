#pragma once
// Content blocks decoded into buffers kept from block to block, for readers that open article
// after article: the blocks then cost no stream set-up and no allocation of their own.
#include "store/byte_array.h"
#include "store/inflater.h"
#include "store/mapped_stream.h"

#include <cstdint>
#include <span>

namespace yx {

class TBlockDecoder
{
public:
    // The block at offset whose stored length is storedLength, by the rules of LoadMappedBlock
    // (>= 1 zlib, < 1 scrambled with -storedLength bytes, 0 the rest of the file). Empty when the
    // block is not inside the file, does not decode, or decodes to nothing. The view stays valid
    // until the next call.
    std::span<const std::uint8_t> Decode(const TMappedStream &file, std::int64_t offset, std::int32_t storedLength);

private:
    TInflater m_inflater;
    ByteArray m_plain; // unscrambled blocks
};

} // namespace yx
