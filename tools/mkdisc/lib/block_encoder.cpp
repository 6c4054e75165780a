/*
 * Encodes raw content blocks by trying zlib and falling back to scrambling, through one shared
 * routine used three ways: one block, a whole vector split across threads, and a batch whose
 * blocks are made on demand by whichever threads call Work. Each thread uses its own
 * TBlockDeflater, so its kept streams are never shared. Threads claim index ranges from an atomic
 * counter and write only their own slots, so block i always ends at index i.
 */
#include "tools/mkdisc/lib/block_encoder.h"

#include "store/block_coding.h"
#include "tools/mkdisc/lib/block_deflater.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace yx::mkdisc {

namespace {

// A zlib stream has 6 bytes of header and trailer and at least 2 of data: blocks this short
// never get smaller by compressing.
constexpr std::size_t kNeverSmaller = 8;

// Scramble always scrambles. Auto skips zlib for blocks of 8 bytes or fewer and keeps the zlib
// output only if it is strictly smaller, so 100 raw bytes that compress to 100 are scrambled.
// Compress keeps the zlib output even if it is larger. An empty zlib result means failure, and it
// falls back to scrambling for every choice.
TStoredBlock Encode(const ByteArray &raw, TCodingChoice choice, TBlockDeflater &deflater)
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
    // A fresh deflater for each call, so no stream is reused across single-block calls.
    TBlockDeflater deflater;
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
        TBlockDeflater deflater;
        auto lastReport = std::chrono::steady_clock::now();
        while (true) {
            // fetch_add gives each thread its own range; the counter may pass the end, which the
            // next check turns into a return.
            const std::size_t start = next.fetch_add(kChunk);
            if (start >= raws.size())
                return;
            const std::size_t end = std::min(raws.size(), start + kChunk);
            for (std::size_t i = start; i < end; ++i)
                out[i] = Encode(raws[i], i < choices.size() ? choices[i] : TCodingChoice::Auto, deflater);
            done.fetch_add(end - start);
            if (reporting && progress) {
                const auto now = std::chrono::steady_clock::now();
                // Reports at most every 250 ms, and only from the calling thread.
                if (now - lastReport > std::chrono::milliseconds(250)) {
                    progress(done.load());
                    lastReport = now;
                }
            }
        }
    };
    std::vector<std::thread> pool;
    // threads - 1 extra workers join the calling thread; a count of 1 or less leaves the calling
    // thread working alone.
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work, false);
    work(true);
    for (auto &t : pool)
        t.join();
    // A final report with the full count, after every worker has joined.
    if (progress)
        progress(raws.size());
    return out;
}

TBlockBatch::TBlockBatch(std::size_t count, TMaker make, TChooser choose)
    : m_make(std::move(make)), m_choose(std::move(choose)), m_blocks(count)
{
}

void TBlockBatch::Work(TBlockDeflater &deflater, const std::function<void(std::size_t)> &after)
{
    // Runs short enough to share the tail of the work evenly, long enough that the counter is
    // not fought over.
    constexpr std::size_t kRun = 64;
    // Cancel is seen only between runs, so a run already taken is finished.
    while (!m_cancelled) {
        const std::size_t start = m_next.fetch_add(kRun);
        if (start >= m_blocks.size())
            return;
        const std::size_t end = std::min(m_blocks.size(), start + kRun);
        for (std::size_t i = start; i < end; ++i)
            m_blocks[i] = Encode(m_make(i), m_choose(i), deflater);
        // The previous value plus this run gives a count that includes this thread's run; counts
        // passed to after from different threads may arrive out of order.
        const std::size_t done = m_done.fetch_add(end - start) + (end - start);
        if (after)
            after(done);
    }
}

int DefaultThreadCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when it cannot tell.
    return n == 0 ? 1 : static_cast<int>(n);
}

} // namespace yx::mkdisc
