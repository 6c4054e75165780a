#pragma once
// Position tests inside one article: which fields a condition accepts, and whether a term's
// characters stand one after the other. Every list of positions is ascending, so each test reads
// each block once.
#include "search/dictionary.h"
#include "search/full_text_search.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace yx::fulltext {

class TFieldFilter
{
public:
    explicit TFieldFilter(const TFullTextOptions &o) : m_kind(o.kind), m_includeTitles(o.includeTitles) {}
    bool AcceptsAll() const { return m_kind == ckBody && m_includeTitles; }
    bool Accepts(std::uint32_t position) const
    {
        const bool body = (position >> 24) == kFieldBody;
        return m_kind == ckBody ? (body || m_includeTitles) : !body;
    }

private:
    int m_kind;
    bool m_includeTitles;
};

// Keeps the starts s for which the block holds s + offset; both sides ascending.
inline void KeepFollowedBy(std::vector<std::uint32_t> &starts, const TPostingBlock &block, std::uint32_t offset)
{
    std::size_t kept = 0;
    std::uint32_t j = 0;
    for (const std::uint32_t s : starts) {
        const std::uint32_t wanted = s + offset;
        while (j < block.count && block.Position(j) < wanted)
            ++j;
        if (j < block.count && block.Position(j) == wanted)
            starts[kept++] = s;
    }
    starts.resize(kept);
}

inline void FilteredStarts(const TPostingBlock &block, const TFieldFilter &filter, std::vector<std::uint32_t> &starts)
{
    starts.clear();
    for (std::uint32_t i = 0; i < block.count; ++i) {
        const std::uint32_t p = block.Position(i);
        if (filter.Accepts(p))
            starts.push_back(p);
    }
}

inline bool AnyAccepted(const TPostingBlock &block, const TFieldFilter &filter)
{
    if (filter.AcceptsAll())
        return block.count > 0;
    for (std::uint32_t i = 0; i < block.count; ++i) {
        if (filter.Accepts(block.Position(i)))
            return true;
    }
    return false;
}

// The postings of one character of a term and its byte offset in the term.
struct TCharPostings {
    TPostings postings;
    std::uint32_t offset = 0;
};

// Whether some accepted position s of the first character's block has every later character
// at s + its offset: the start list of the article is not empty at the end. Both sides are
// ascending, so each later block is read once, and the search ends at the first full match.
inline bool AnyStart(const std::vector<TPostingBlock> &blocks, const std::vector<TCharPostings> &chars,
              const TFieldFilter &filter, std::vector<std::uint32_t> &next)
{
    std::fill(next.begin(), next.end(), 0);
    const TPostingBlock &first = blocks[0];
    for (std::uint32_t j = 0; j < first.count; ++j) {
        const std::uint32_t s = first.Position(j);
        if (!filter.Accepts(s))
            continue;
        bool all = true;
        for (std::size_t i = 1; i < blocks.size() && all; ++i) {
            const std::uint32_t wanted = s + chars[i].offset;
            std::uint32_t &k = next[i];
            while (k < blocks[i].count && blocks[i].Position(k) < wanted)
                ++k;
            if (k == blocks[i].count)
                return false; // later starts only ask for later positions
            all = blocks[i].Position(k) == wanted;
        }
        if (all)
            return true;
    }
    return false;
}

// Whether some start s has every character of order[0..upto] at s + its offset: true whenever
// the whole term can start in the article, so an article that fails is dropped before the
// longer postings are searched for it. blocks: by character, those of order[0..upto] filled.
// Both sides ascending, as in AnyStart.
inline bool PartlyAligned(const std::vector<TPostingBlock> &blocks, const std::vector<TCharPostings> &chars,
                   const std::vector<std::size_t> &order, std::size_t upto, std::vector<std::uint32_t> &next)
{
    const TPostingBlock &base = blocks[order[0]];
    const std::uint32_t baseOffset = chars[order[0]].offset;
    std::fill(next.begin(), next.end(), 0);
    for (std::uint32_t j = 0; j < base.count; ++j) {
        const std::uint32_t s = base.Position(j) - baseOffset;
        bool all = true;
        for (std::size_t k = 1; k <= upto && all; ++k) {
            const std::size_t i = order[k];
            const TPostingBlock &block = blocks[i];
            const std::uint32_t wanted = s + chars[i].offset;
            std::uint32_t &at = next[i];
            while (at < block.count && block.Position(at) < wanted)
                ++at;
            if (at == block.count)
                return false;
            all = block.Position(at) == wanted;
        }
        if (all)
            return true;
    }
    return false;
}

// PartlyAligned for two characters, the test most candidates of a join end at: whether some
// start s has a's character at s + aOffset and b's at s + bOffset.
inline bool PairAligned(const TPostingBlock &a, std::uint32_t aOffset, const TPostingBlock &b, std::uint32_t bOffset)
{
    // One position on each side, as most articles have: one comparison, without the branches
    // of the scan, which a join's many candidates would mispredict.
    if (a.count == 1 && b.count == 1)
        return a.Position(0) - aOffset + bOffset == b.Position(0);
    std::uint32_t at = 0;
    for (std::uint32_t j = 0; j < a.count; ++j) {
        const std::uint32_t wanted = a.Position(j) - aOffset + bOffset;
        while (at < b.count && b.Position(at) < wanted)
            ++at;
        if (at == b.count)
            return false;
        if (b.Position(at) == wanted)
            return true;
    }
    return false;
}

} // namespace yx::fulltext
