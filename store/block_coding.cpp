/*
 * Implements the block codings: level-9 zlib compression, inflation through a one-use TInflater,
 * and an XOR scramble keyed on the length. ApplyCoding picks one by its coding byte. LoadFileBytes
 * reads a regular file whole and then hands it to ApplyCoding, giving an empty array when stat,
 * open, allocation or the read fails.
 */
#include "store/block_coding.h"

#include "store/file_stream.h"
#include "store/inflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>

namespace yx {

ByteArray CompressBytes(const ByteArray &src)
{
    // bound goes in as the buffer size and comes back from compress2 as the bytes written, which
    // the resize keeps.
    uLongf bound = compressBound(static_cast<uLong>(src.size()));
    ByteArray out(bound);
    // A zlib stream always has a header, so an empty result can only mean failure.
    if (compress2(out.data(), &bound, src.data(), static_cast<uLong>(src.size()), 9) != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

ByteArray DecompressBytes(const ByteArray &src)
{
    return DecompressBytes(src.data(), src.size());
}

ByteArray DecompressBytes(const std::uint8_t *src, std::size_t size)
{
    // A stream of its own: whole files are inflated once, so nothing is gained by keeping one.
    TInflater inflater;
    ByteArray out;
    inflater.InflateInto(src, size, out);
    return out;
}

std::uint8_t ScrambleKey(std::size_t length)
{
    const auto low = static_cast<std::uint8_t>(length & 0xFF);
    // The key depends only on the length, which scrambling keeps, so the same call unscrambles:
    // 300 bytes give key 44, and 256 bytes give 0xFF.
    return low == 0 ? 0xFF : low;
}

ByteArray ScrambleBytes(const ByteArray &src)
{
    return ScrambleBytes(src.data(), src.size());
}

ByteArray ScrambleBytes(const std::uint8_t *src, std::size_t size)
{
    // A null pointer or zero size gives an empty array without touching src.
    if (!src || size == 0)
        return {};
    ByteArray out(src, src + size);
    ScrambleBytes(out.data(), size, out.data());
    return out;
}

void ScrambleBytes(const std::uint8_t *src, std::size_t size, std::uint8_t *dest)
{
    // Eight bytes at a time: most body blocks are stored scrambled, and this runs for each.
    const std::uint8_t key = ScrambleKey(size);
    // Multiplying copies the key into all eight bytes, 0x2C giving 0x2C2C2C2C2C2C2C2C, so byte
    // order does not matter; memcpy avoids unaligned loads.
    const std::uint64_t wideKey = key * std::uint64_t{0x0101010101010101};
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, src + i, 8);
        word ^= wideKey;
        std::memcpy(dest + i, &word, 8);
    }
    for (; i < size; ++i)
        dest[i] = static_cast<std::uint8_t>(src[i] ^ key);
}

ByteArray ApplyCoding(const ByteArray &bytes, std::uint8_t coding)
{
    switch (coding) {
    case bcCompress: return CompressBytes(bytes);
    case bcDecompress: return DecompressBytes(bytes);
    case bcScramble: return ScrambleBytes(bytes);
    default: return bytes;
    }
}

ByteArray LoadFileBytes(const std::string &fileName, std::uint8_t coding)
{
    struct stat st {};
    // Directories and other non-regular files are refused before any open.
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    ByteArray bytes;
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        const std::int64_t size = file.Size();
        if (size <= 0)
            return {};
        bytes.resize(static_cast<std::size_t>(size));
        // A short read gives an empty array, never a partly filled one.
        if (file.Read(bytes.data(), size) != size)
            return {};
    } catch (const EFOpenError &) {
        return {};
    } catch (const std::bad_alloc &) {
        return {};
    }
    return ApplyCoding(bytes, coding);
}

} // namespace yx
