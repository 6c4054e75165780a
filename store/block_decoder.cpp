/*
 * Decodes one stored block from a mapped file: positive lengths are inflated by the member
 * inflater, others unscrambled into the reused m_plain, and the returned view points into that
 * member state.
 */
#include "store/block_decoder.h"

#include "store/block_coding.h"

#include <new>

namespace yx {

std::span<const std::uint8_t> TBlockDecoder::Decode(const TMappedStream &file, std::int64_t offset,
                                                    std::int32_t storedLength)
{
    if (offset < 0 || offset > file.Length())
        return {};
    // Negated in 64 bits so that the lowest int32 length does not overflow.
    const std::int64_t count = storedLength >= 1 ? storedLength
                             : storedLength == 0 ? file.Length() - offset
                                                 : -std::int64_t{storedLength};
    const std::uint8_t *stored = file.Range(offset, count);
    if (!stored || count == 0)
        return {};
    const auto size = static_cast<std::size_t>(count);
    if (storedLength >= 1)
        return m_inflater.Inflate(stored, size);
    try {
        // Grown only: a kept buffer is not cleared, every byte of the view is written below.
        if (m_plain.size() > TInflater::kKeptBufferBytes && size <= TInflater::kKeptBufferBytes)
            ByteArray().swap(m_plain);
        if (m_plain.size() < size)
            m_plain.resize(size);
    } catch (const std::bad_alloc &) {
        return {};
    }
    ScrambleBytes(stored, size, m_plain.data());
    return {m_plain.data(), size};
}

} // namespace yx
