#pragma once
// The articles a full-text evaluation is restricted to: the hits of the conditions before it.
#include "search/article_vector.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace yx::fulltext {

// The articles an evaluation is restricted to, read from the scope vector only as far as the
// choice of merge needs: whether there are fewer than some number of them, and their ascending
// list when the scope drives the merge. Without a scope vector every article is in.
class TArticleScope
{
public:
    TArticleScope(const TArticleVector *scope, std::int32_t articleCount)
        : m_scope(scope),
          m_size(scope ? std::min(scope->size(), static_cast<std::size_t>(std::max(articleCount, 0))) : 0)
    {
    }

    bool Restricted() const { return m_scope != nullptr; }

    bool Contains(std::int32_t article) const
    {
        return !m_scope || (static_cast<std::size_t>(article) < m_size && (*m_scope)[static_cast<std::size_t>(article)]);
    }

    // Whether fewer than limit articles are in the scope. Counts on from where an earlier call
    // stopped and stops as soon as the answer is known, so a large scope costs little here.
    bool FewerThan(std::uint64_t limit)
    {
        if (!m_scope)
            return false;
        const std::uint8_t *bytes = m_scope->data();
        while (m_count < limit && m_counted + 8 <= m_size) {
            std::uint64_t x;
            std::memcpy(&x, bytes + m_counted, 8);
            m_count += static_cast<std::uint64_t>(std::popcount(x));
            m_counted += 8;
        }
        for (; m_count < limit && m_counted < m_size; ++m_counted)
            m_count += bytes[m_counted] != 0;
        return m_count < limit;
    }

    // The first article of the scope at or after a; -1 when there is none. Whole words of
    // eight entries are looked at, so a walk over the scope by this costs at most one pass over
    // the vector, less where the merge jumps.
    std::int32_t NextFrom(std::int32_t a) const
    {
        std::size_t i = static_cast<std::size_t>(std::max(a, 0));
        const std::uint8_t *bytes = m_scope->data();
        for (; i < m_size && i % 8 != 0; ++i)
            if (bytes[i])
                return static_cast<std::int32_t>(i);
        for (; i + 8 <= m_size; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, bytes + i, 8);
            if (x)
                return static_cast<std::int32_t>(i) + std::countr_zero(x) / 8;
        }
        for (; i < m_size; ++i)
            if (bytes[i])
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // w := NOT w within the scope; 0 outside it.
    void InvertWithin(TArticleVector &w) const
    {
        if (!m_scope) {
            Invert(w);
            return;
        }
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        const std::size_t n = std::min(m_size, w.size());
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, in;
            std::memcpy(&x, w.data() + i, 8);
            std::memcpy(&in, m_scope->data() + i, 8);
            x = (x ^ ones) & in;
            std::memcpy(w.data() + i, &x, 8);
        }
        for (; i < n; ++i)
            w[i] = static_cast<std::uint8_t>(w[i] == 0 && (*m_scope)[i] != 0);
        std::fill(w.begin() + static_cast<std::ptrdiff_t>(n), w.end(), 0);
    }

private:
    const TArticleVector *m_scope;
    std::size_t m_size; // entries of the scope vector that name articles
    std::size_t m_counted = 0;
    std::uint64_t m_count = 0;
};

} // namespace yx::fulltext
