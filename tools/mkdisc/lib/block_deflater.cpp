#include "tools/mkdisc/lib/block_deflater.h"

#include "store/block_coding.h"

#include <zlib.h>

namespace yx::mkdisc {

namespace {

constexpr int kLevel = 9;
constexpr int kWindowBits = 15;
constexpr int kFullMemoryLevel = 8;
constexpr int kSmallestMemoryLevel = 1; // 2^8 hash entries: zlib needs at least 8 hash bits
constexpr int kLargestSmallLevel = 4;
// Chain walks stop after 4096 candidates, or 1024 once the match so far is good: a block with
// fewer positions than that never has its walk cut short.
constexpr std::size_t kShortestChainLimit = 1024;

} // namespace

class TBlockDeflater::TStream
{
public:
    explicit TStream(int memoryLevel)
    {
        m_ok = deflateInit2(&m_stream, kLevel, Z_DEFLATED, kWindowBits, memoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TStream()
    {
        if (m_ok)
            deflateEnd(&m_stream);
    }
    TStream(const TStream &) = delete;
    TStream &operator=(const TStream &) = delete;

    ByteArray Compress(const ByteArray &raw)
    {
        if (!m_ok || deflateReset(&m_stream) != Z_OK)
            return CompressBytes(raw);
        ByteArray out(deflateBound(&m_stream, static_cast<uLong>(raw.size())));
        m_stream.next_in = const_cast<Bytef *>(raw.data());
        m_stream.avail_in = static_cast<uInt>(raw.size());
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return CompressBytes(raw);
        out.resize(m_stream.total_out);
        return out;
    }

private:
    z_stream m_stream{};
    bool m_ok = false;
};

TBlockDeflater::TBlockDeflater() = default;
TBlockDeflater::~TBlockDeflater() = default;

int TBlockDeflater::MemoryLevelFor(std::size_t size)
{
    if (size >= kShortestChainLimit)
        return kFullMemoryLevel;
    for (int level = kSmallestMemoryLevel; level <= kLargestSmallLevel; ++level) {
        // A block holds at most 2^(level+6) - 1 symbols; one symbol more than the input could
        // need is kept as a margin so the block is never flushed early.
        const std::size_t symbols = (std::size_t{1} << (level + 6)) - 1;
        if (size + 1 < symbols)
            return level;
    }
    return kFullMemoryLevel;
}

ByteArray TBlockDeflater::Compress(const ByteArray &raw)
{
    const int level = MemoryLevelFor(raw.size());
    auto &stream = m_streams[static_cast<std::size_t>(level - 1)];
    if (!stream)
        stream = std::make_unique<TStream>(level);
    return stream->Compress(raw);
}

} // namespace yx::mkdisc
