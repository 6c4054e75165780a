#pragma once
// Walks over a character's postings that its summary found sound and in ascending article order.
// The summary saw every block once; the walks still check each read against the postings' range,
// so a mapping that changed underneath ends a walk as damaged, never past its data.
#include "search/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace yx::fulltext {

// A cursor over postings a summary found sound and ordered: moves to the first block at or
// after an article, jumping with the summary's skip table where it can. Every read is still
// checked against the postings' range.
class TSkipCursor
{
public:
    TSkipCursor(TPostings postings, const TPostingSummary &summary)
        : m_begin(postings.begin), m_next(postings.begin), m_end(postings.end),
          m_skips(summary.skips.data()), m_skipCount(summary.skips.size()), m_articleCount(summary.articleCount)
    {
        NextSkipFrom(1); // skip point 0 is the first block, where the cursor stands
    }

    const TPostingBlock &Block() const { return m_block; }
    bool Corrupt() const { return m_corrupt; }

    // False at the end of the data (or of sound data). Inlined: it is the inner loop of every
    // merge, called once per step of the driving cursor.
    [[gnu::always_inline]] bool SeekTo(std::int32_t target)
    {
        if (m_block.article >= target && m_block.positions)
            return true;
        // Jumps only over at least one whole stride: a shorter way is walked, which keeps the
        // reads in order for the prefetcher.
        if (target >= m_farSkipArticle) {
            NextSkipFrom(m_nextSkip); // a walk may have passed skip points
            if (target >= m_farSkipArticle)
                Jump(target);
        }
        const unsigned char *p = m_next;
        for (;;) {
            TPostingBlock found;
            bool damaged = false;
            if (!StepBlock(p, m_end, m_articleCount, found, damaged)) {
                m_corrupt = damaged;
                m_next = m_end;
                return false;
            }
            if (found.article >= target) {
                m_next = p;
                m_block = found;
                return true;
            }
        }
    }

private:
    // The first skip point from index i on that lies past the cursor's block.
    [[gnu::noinline]] void NextSkipFrom(std::size_t i)
    {
        while (i < m_skipCount && m_begin + m_skips[i].offset < m_next)
            ++i;
        m_nextSkip = i;
        m_farSkipArticle = i + 1 < m_skipCount ? m_skips[i + 1].article : std::numeric_limits<std::int32_t>::max();
    }

    // Moves to the last skip point whose article is at most target (the one after the next
    // skip point is): galloping, then bisection.
    [[gnu::noinline]] void Jump(std::int32_t target)
    {
        std::size_t lo = m_nextSkip;
        std::size_t step = 1;
        while (lo + step < m_skipCount && m_skips[lo + step].article <= target) {
            lo += step;
            step *= 2;
        }
        std::size_t hi = std::min(lo + step, m_skipCount);
        while (hi - lo > 1) {
            const std::size_t middle = lo + (hi - lo) / 2;
            if (m_skips[middle].article <= target)
                lo = middle;
            else
                hi = middle;
        }
        const std::uint32_t offset = m_skips[lo].offset;
        if (offset <= static_cast<std::size_t>(m_end - m_begin) && m_begin + offset > m_next)
            m_next = m_begin + offset; // never back: a walk may have passed skip points already
        NextSkipFrom(lo + 1);
    }

    const unsigned char *m_begin;
    const unsigned char *m_next;
    const unsigned char *m_end;
    const TSkipPoint *m_skips;
    std::size_t m_skipCount;
    std::int32_t m_articleCount;
    std::size_t m_nextSkip = 0;
    std::int32_t m_farSkipArticle = std::numeric_limits<std::int32_t>::max(); // of the skip point after the next
    TPostingBlock m_block;
    bool m_corrupt = false;
};

// A walk over postings that a summary found sound and ordered, one block after the other, kept
// to the few values the join's inner loop needs so that two walks stay in registers side by side.
struct TBlockWalk {
    const unsigned char *begin;
    const unsigned char *head; // of the next block
    const unsigned char *end;
    std::int32_t last = -1;    // the article of the block before
    bool corrupt = false;

    explicit TBlockWalk(TPostings postings) : begin(postings.begin), head(postings.begin), end(postings.end) {}

    // The article of the next block and its position count. The largest int32, which no article
    // reaches, at the end or at damage (articles must rise: the summary saw them do so, and the
    // join's tables rely on it), so a walk "while before some article" needs no end test.
    [[gnu::always_inline]] std::int32_t Peek(std::int32_t articleCount, std::uint32_t &count)
    {
        const std::size_t left = static_cast<std::size_t>(end - head);
        if (left >= 8) [[likely]] {
            const std::uint64_t h = LoadU64(head);
            const auto article = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
            count = static_cast<std::uint32_t>(h >> 32);
            // article > last >= -1: no test of its own for a negative article
            if (article > last && article < articleCount && count <= (left - 8) / 4) [[likely]]
                return article;
        }
        corrupt = corrupt || left != 0;
        count = 0;
        return std::numeric_limits<std::int32_t>::max();
    }

    // Past the block Peek returned.
    [[gnu::always_inline]] void Advance(std::int32_t article, std::uint32_t count)
    {
        last = article;
        head += 8 + 4 * std::size_t{count};
    }

    // Moves ahead to the last of the summary's skip points whose article is below target (never
    // back), then walks to the first block at or after target. False at damage.
    bool MoveTo(std::int32_t target, const TPostingSummary &summary, std::int32_t articleCount)
    {
        const std::vector<TSkipPoint> &skips = summary.skips;
        const auto after = std::partition_point(skips.begin(), skips.end(),
                                                [&](const TSkipPoint &p) { return p.article < target; });
        if (after != skips.begin()) {
            const TSkipPoint &point = *(after - 1);
            if (point.offset <= static_cast<std::size_t>(end - begin) && begin + point.offset > head) {
                head = begin + point.offset;
                last = point.article - 1; // the block there holds point.article
            }
        }
        std::uint32_t count = 0;
        for (std::int32_t article = Peek(articleCount, count); article < target; article = Peek(articleCount, count))
            Advance(article, count);
        return !corrupt;
    }

    // The block whose head is offset bytes into the postings (head - begin when it was reached).
    TPostingBlock BlockAt(std::uint32_t offset, std::int32_t articleCount) const
    {
        TPostingBlock block;
        std::int32_t article = 0;
        std::uint32_t count = 0;
        const std::size_t size = static_cast<std::size_t>(end - begin);
        if (std::size_t{offset} + 8 <= size
            && ReadBlockHead(begin + offset, size - offset, articleCount, article, count))
            block = {article, count, begin + offset + 8};
        return block;
    }
};

} // namespace yx::fulltext
