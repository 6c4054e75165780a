#pragma once
// Stores content blocks the way the data files keep them: zlib-compressed (level 9) or scrambled,
// whichever is smaller unless the source forces one. The sign of the stored length tells the
// reader which: positive for compressed, negative for scrambled. Many blocks are encoded on all
// cores at once; the result does not depend on how the work was split.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/disc_source.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace yx::mkdisc {

class TBlockDeflater;

struct TStoredBlock
{
    ByteArray bytes;
    bool compressed = false;

    // The length as the index records keep it.
    std::int32_t StoredLength() const
    {
        const auto n = static_cast<std::int32_t>(bytes.size());
        return compressed ? n : -n;
    }
};

// raw must not be empty (an empty block cannot be told apart from a missing one).
TStoredBlock EncodeBlock(const ByteArray &raw, TCodingChoice choice);

// Encodes raws[i] with choices[i] (or Auto when choices is shorter) on `threads` threads.
// progress, when set, is called now and then from the calling thread with the number done.
std::vector<TStoredBlock> EncodeBlocks(const std::vector<ByteArray> &raws, const std::vector<TCodingChoice> &choices,
                                       int threads, const std::function<void(std::size_t)> &progress = {});

// A run of blocks made and encoded by whichever threads call Work, possibly several at once:
// each thread takes the next few blocks in turn, and block i always lands at index i, so the
// result does not depend on how the work was shared.
class TBlockBatch
{
public:
    using TMaker = std::function<ByteArray(std::size_t)>;
    using TChooser = std::function<TCodingChoice(std::size_t)>;

    // make(i) gives the raw bytes of block i (not empty), choose(i) its coding.
    TBlockBatch(std::size_t count, TMaker make, TChooser choose);

    // Encodes blocks until none is left to take, or Cancel is called. after, when set, is called
    // with the number done so far after each run of blocks this thread finished.
    void Work(TBlockDeflater &deflater, const std::function<void(std::size_t)> &after = {});
    // Makes Work return after the blocks in hand.
    void Cancel() { m_cancelled = true; }

    std::size_t Count() const { return m_blocks.size(); }
    std::size_t Done() const { return m_done.load(); }
    // The encoded blocks; only once every Work call has returned.
    std::vector<TStoredBlock> Take() { return std::move(m_blocks); }

private:
    TMaker m_make;
    TChooser m_choose;
    std::vector<TStoredBlock> m_blocks;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_cancelled{false};
};

// The number of threads worth using here (the machine's cores, at least 1).
int DefaultThreadCount();

} // namespace yx::mkdisc
