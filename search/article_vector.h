#pragma once
// Article sets as the search computes them: one byte per article of MAIN.IDX (0 or 1), combined
// entry by entry.
#include "search/search_list.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace yx {

using TArticleVector = std::vector<std::uint8_t>;

// The stop request of a running search, set by the thread that owns the search and read by
// every loop of the evaluation.
using TStopFlag = std::atomic<bool>;

inline bool StopRequested(const TStopFlag &stop) { return stop.load(std::memory_order_relaxed); }

namespace detail {

// Applies op to a and b eight entries at a time (entries are 0 or 1, so whole words can be
// combined), then to the rest one by one.
template <typename Op>
inline void CombineWords(TArticleVector &a, const TArticleVector &b, Op op)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        x = op(x, y);
        std::memcpy(a.data() + i, &x, 8);
    }
    for (; i < n; ++i)
        a[i] = static_cast<std::uint8_t>(op(a[i], b[i]));
}

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;

} // namespace detail

inline void Invert(TArticleVector &v)
{
    std::size_t i = 0;
    for (; i + 8 <= v.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, v.data() + i, 8);
        x ^= detail::kOnes;
        std::memcpy(v.data() + i, &x, 8);
    }
    for (; i < v.size(); ++i)
        v[i] ^= 1;
}

// a := a AND b, a OR b or a AND NOT b by logic (llArea counts as AND).
inline void Combine(TArticleVector &a, const TArticleVector &b, TLogic logic)
{
    switch (logic) {
    case llOr: detail::CombineWords(a, b, [](std::uint64_t x, std::uint64_t y) { return x | y; }); break;
    case llAndNot:
        detail::CombineWords(a, b, [](std::uint64_t x, std::uint64_t y) { return x & (y ^ detail::kOnes); });
        break;
    default: detail::CombineWords(a, b, [](std::uint64_t x, std::uint64_t y) { return x & y; }); break;
    }
}

// What became of one condition's evaluation.
enum class TEvalStatus : std::uint8_t {
    Done,     // the vector is complete
    Stopped,  // a stop was requested: the vector is partial but still counts
    NoEffect, // the data could not be used: the condition leaves the hits as they are
};

} // namespace yx
