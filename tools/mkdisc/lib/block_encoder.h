#pragma once
// Stores content blocks the way the data files keep them: zlib-compressed (level 9) or scrambled,
// whichever is smaller unless the source forces one. The sign of the stored length tells the
// reader which: positive for compressed, negative for scrambled. Many blocks are encoded on all
// cores at once; the result does not depend on how the work was split.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/disc_source.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace yx::mkdisc {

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

// The number of threads worth using here (the machine's cores, at least 1).
int DefaultThreadCount();

} // namespace yx::mkdisc
