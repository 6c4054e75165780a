#pragma once
// zlib level 9 for many short blocks, one after another on one thread. The bytes are those of
// the one-shot compress2 (level 9, 32 KiB window, memory level 8), but the streams are kept
// between blocks, and a short block goes to a stream with a smaller hash table: resetting a
// stream clears its whole hash table, which costs more than compressing a short poem.
//
// The smaller table gives the same bytes when the block is short enough that (1) every symbol
// of it fits one deflate block (the symbol buffer, 2^(memLevel+6) entries, never fills), and
// (2) no hash chain can reach zlib's chain limit (1024 at level 9 once a good match is found), so
// the extra collisions of the smaller table only add candidates that zlib rejects by comparing
// bytes, and the match found is the same.
#include "store/byte_array.h"

#include <array>
#include <cstddef>
#include <memory>

namespace yx::mkdisc {

class TBlockDeflater
{
public:
    TBlockDeflater();
    ~TBlockDeflater();
    TBlockDeflater(const TBlockDeflater &) = delete;
    TBlockDeflater &operator=(const TBlockDeflater &) = delete;

    // The zlib stream of raw; empty when zlib fails (out of memory).
    ByteArray Compress(const ByteArray &raw);

    // The memory level used for a block of `size` bytes (8 for long blocks).
    static int MemoryLevelFor(std::size_t size);

private:
    class TStream;
    // Index memLevel - 1; made when first needed.
    std::array<std::unique_ptr<TStream>, 8> m_streams;
};

} // namespace yx::mkdisc
