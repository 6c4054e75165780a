#pragma once
// Article sets as the search computes them: one byte per article of MAIN.IDX (0 or 1), combined
// entry by entry.
#include "search/search_list.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace yx {

using TArticleVector = std::vector<std::uint8_t>;

// The stop request of a running search, set by the thread that owns the search and read by
// every loop of the evaluation.
using TStopFlag = std::atomic<bool>;

inline bool StopRequested(const TStopFlag &stop) { return stop.load(std::memory_order_relaxed); }

inline void Invert(TArticleVector &v)
{
    for (std::uint8_t &b : v)
        b ^= 1;
}

// a := a AND b, a OR b or a AND NOT b by logic (llArea counts as AND).
inline void Combine(TArticleVector &a, const TArticleVector &b, TLogic logic)
{
    const std::size_t n = std::min(a.size(), b.size());
    switch (logic) {
    case llOr:
        for (std::size_t i = 0; i < n; ++i)
            a[i] |= b[i];
        break;
    case llAndNot:
        for (std::size_t i = 0; i < n; ++i)
            a[i] &= static_cast<std::uint8_t>(b[i] ^ 1);
        break;
    default:
        for (std::size_t i = 0; i < n; ++i)
            a[i] &= b[i];
        break;
    }
}

// What became of one condition's evaluation.
enum class TEvalStatus : std::uint8_t {
    Done,     // the vector is complete
    Stopped,  // a stop was requested: the vector is partial but still counts
    NoEffect, // the data could not be used: the condition leaves the hits as they are
};

} // namespace yx
