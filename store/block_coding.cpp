#include "store/block_coding.h"

#include "store/file_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include <sys/stat.h>

namespace yx {

ByteArray CompressBytes(const ByteArray &src)
{
    uLongf bound = compressBound(static_cast<uLong>(src.size()));
    ByteArray out(bound);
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
    if (!src || size == 0 || size > UINT32_MAX)
        return {};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    ByteArray out(std::max<std::size_t>(size * 4, 256));
    zs.next_in = const_cast<Bytef *>(src);
    zs.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (true) {
        if (zs.total_out == out.size()) {
            if (out.size() >= kMaxInflatedBytes) {
                rc = Z_MEM_ERROR;
                break;
            }
            out.resize(std::min(out.size() * 2, kMaxInflatedBytes));
        }
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK)
            break; // corrupt data, or Z_BUF_ERROR: input ended before the stream did
    }
    const std::size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    out.resize(produced);
    return out;
}

std::uint8_t ScrambleKey(std::size_t length)
{
    const auto low = static_cast<std::uint8_t>(length & 0xFF);
    return low == 0 ? 0xFF : low;
}

ByteArray ScrambleBytes(const ByteArray &src)
{
    return ScrambleBytes(src.data(), src.size());
}

ByteArray ScrambleBytes(const std::uint8_t *src, std::size_t size)
{
    if (!src || size == 0)
        return {};
    ByteArray out(src, src + size);
    const std::uint8_t key = ScrambleKey(size);
    for (auto &b : out)
        b ^= key;
    return out;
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
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    ByteArray bytes;
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        const std::int64_t size = file.Size();
        if (size <= 0)
            return {};
        bytes.resize(static_cast<std::size_t>(size));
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
