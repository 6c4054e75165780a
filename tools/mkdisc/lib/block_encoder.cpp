#include "tools/mkdisc/lib/block_encoder.h"

#include "store/block_coding.h"

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace yx::mkdisc {

namespace {

// A zlib stream has 6 bytes of header and trailer and at least 2 of data: blocks this short
// never get smaller by compressing.
constexpr std::size_t kNeverSmaller = 8;

// zlib at level 9 with the parameters of its one-shot compress2, so the bytes are the same, but
// with one stream kept for many blocks: setting a stream up costs far more than compressing a
// short article.
class TDeflater
{
public:
    TDeflater() { m_ok = deflateInit2(&m_stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~TDeflater()
    {
        if (m_ok)
            deflateEnd(&m_stream);
    }
    TDeflater(const TDeflater &) = delete;
    TDeflater &operator=(const TDeflater &) = delete;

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

TStoredBlock Encode(const ByteArray &raw, TCodingChoice choice, TDeflater &deflater)
{
    TStoredBlock block;
    if (choice != TCodingChoice::Scramble && !(choice == TCodingChoice::Auto && raw.size() <= kNeverSmaller)) {
        ByteArray compressed = deflater.Compress(raw);
        if (!compressed.empty() && (choice == TCodingChoice::Compress || compressed.size() < raw.size())) {
            block.bytes = std::move(compressed);
            block.compressed = true;
            return block;
        }
    }
    block.bytes = ScrambleBytes(raw);
    block.compressed = false;
    return block;
}

} // namespace

TStoredBlock EncodeBlock(const ByteArray &raw, TCodingChoice choice)
{
    TDeflater deflater;
    return Encode(raw, choice, deflater);
}

std::vector<TStoredBlock> EncodeBlocks(const std::vector<ByteArray> &raws, const std::vector<TCodingChoice> &choices,
                                       int threads, const std::function<void(std::size_t)> &progress)
{
    std::vector<TStoredBlock> out(raws.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    constexpr std::size_t kChunk = 256;
    // Workers take chunks of blocks in turn; the calling thread works too and reports progress
    // between its chunks.
    const auto work = [&](bool reporting) {
        TDeflater deflater;
        auto lastReport = std::chrono::steady_clock::now();
        while (true) {
            const std::size_t start = next.fetch_add(kChunk);
            if (start >= raws.size())
                return;
            const std::size_t end = std::min(raws.size(), start + kChunk);
            for (std::size_t i = start; i < end; ++i)
                out[i] = Encode(raws[i], i < choices.size() ? choices[i] : TCodingChoice::Auto, deflater);
            done.fetch_add(end - start);
            if (reporting && progress) {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastReport > std::chrono::milliseconds(250)) {
                    progress(done.load());
                    lastReport = now;
                }
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work, false);
    work(true);
    for (auto &t : pool)
        t.join();
    if (progress)
        progress(raws.size());
    return out;
}

int DefaultThreadCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

} // namespace yx::mkdisc
