#include "search/full_text_search.h"

#include "search/gbk_chars.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace yx {

namespace {

struct TTermChar {
    std::uint16_t code = 0;
    std::uint32_t offset = 0; // byte offset of the character within the term
};

std::vector<TTermChar> TermChars(std::string_view term)
{
    std::vector<TTermChar> chars;
    for (std::size_t i = 0; i < term.size(); i += GbkCharLength(term, i))
        chars.push_back({GbkCharCode(term, i), static_cast<std::uint32_t>(i)});
    return chars;
}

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

// Keeps the starts s for which the block holds s + offset; both sides ascending.
void KeepFollowedBy(std::vector<std::uint32_t> &starts, const TPostingBlock &block, std::uint32_t offset)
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

void FilteredStarts(const TPostingBlock &block, const TFieldFilter &filter, std::vector<std::uint32_t> &starts)
{
    starts.clear();
    for (std::uint32_t i = 0; i < block.count; ++i) {
        const std::uint32_t p = block.Position(i);
        if (filter.Accepts(p))
            starts.push_back(p);
    }
}

bool AnyAccepted(const TPostingBlock &block, const TFieldFilter &filter)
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
bool AnyStart(const std::vector<TPostingBlock> &blocks, const std::vector<TCharPostings> &chars,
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

enum class TJoin : std::uint8_t { Done, Stopped, Corrupt, Unordered };

TJoin CursorEnd(const TPostingCursor &cursor)
{
    if (cursor.Unordered())
        return TJoin::Unordered;
    return cursor.Corrupt() ? TJoin::Corrupt : TJoin::Done;
}

// A term of one character: every article (of the scope) with an accepted position.
TJoin SingleCharacter(TPostings postings, const TFullTextOptions &options, const TArticleScope &scope,
                      const TStopFlag &stop, TArticleVector &w)
{
    const TFieldFilter filter(options);
    TPostingCursor cursor(postings, options.articleCount, true);
    std::uint8_t *const marks = w.data();
    TPostingBlock block;
    while (cursor.Next(block)) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (scope.Contains(block.article) && AnyAccepted(block, filter))
            marks[block.article] = 1;
    }
    return CursorEnd(cursor);
}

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
            const std::size_t left = static_cast<std::size_t>(m_end - p);
            if (left < 8) {
                m_corrupt = left != 0;
                m_next = m_end;
                return false;
            }
            std::int32_t article = 0;
            std::uint32_t count = 0;
            if (!ReadBlockHead(p, left, m_articleCount, article, count)) {
                m_corrupt = true;
                m_next = m_end;
                return false;
            }
            const unsigned char *positions = p + 8;
            p = positions + 4 * std::size_t{count};
            if (article >= target) {
                m_next = p;
                m_block = {article, count, positions};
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

// Whether some start s has every character of order[0..upto] at s + its offset: true whenever
// the whole term can start in the article, so an article that fails is dropped before the
// longer postings are searched for it. blocks: by character, those of order[0..upto] filled.
// Both sides ascending, as in AnyStart.
bool PartlyAligned(const std::vector<TPostingBlock> &blocks, const std::vector<TCharPostings> &chars,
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
bool PairAligned(const TPostingBlock &a, std::uint32_t aOffset, const TPostingBlock &b, std::uint32_t bOffset)
{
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
        std::int32_t article = 0;
        if (left >= 8 && ReadBlockHead(head, left, articleCount, article, count) && article > last)
            return article;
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

    std::uint32_t Offset() const { return static_cast<std::uint32_t>(head - begin); }

    // The block whose head is offset bytes into the postings, as Offset() gave it.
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

// What every merge of a term's postings over sound, ordered postings works with: the field
// filter, a skip cursor per character, each character's block in the article at hand, and the
// scan places of the position checks.
struct TMergeState {
    TFieldFilter filter;
    std::vector<TSkipCursor> cursors;
    std::vector<TPostingBlock> blocks;
    std::vector<std::uint32_t> next;

    TMergeState(const std::vector<TCharPostings> &chars,
                const std::vector<std::shared_ptr<const TPostingSummary>> &summaries, const TFullTextOptions &options)
        : filter(options), blocks(chars.size()), next(chars.size())
    {
        cursors.reserve(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            cursors.emplace_back(chars[i].postings, *summaries[i]);
    }
};

// Whether the whole term starts somewhere in the article whose blocks merge.blocks holds (every
// character's). Two characters over every field need only the pair test, which walks the rarer
// character's positions.
bool WholeTerm(TMergeState &merge, const std::vector<TCharPostings> &chars, const std::vector<std::size_t> &order)
{
    if (chars.size() == 2 && merge.filter.AcceptsAll())
        return PairAligned(merge.blocks[order[0]], chars[order[0]].offset, merge.blocks[order[1]],
                           chars[order[1]].offset);
    return AnyStart(merge.blocks, chars, merge.filter, merge.next);
}

// Articles per window of the join: its table (4 bytes an article) stays in the first-level cache.
constexpr std::int32_t kJoinWindow = 2048;

// The join for a rarest character whose posting is not much shorter than the next one, where
// jumps would gain little. A window of articles at a time: the rarest character's blocks are
// entered in a table by article, the next one's are looked up in it, without a branch for each
// block, and only the articles holding both go on: their positions must line up, then the
// other characters, rarest first, move to the article with their skip tables. order: the
// characters, rarest first; every summary is Ordered.
TJoin WindowJoin(const std::vector<TCharPostings> &chars,
                 const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
                 const std::vector<std::size_t> &order, const TFullTextOptions &options, const TArticleScope &scope,
                 const TStopFlag &stop, TArticleVector &w)
{
    TMergeState merge(chars, summaries, options);
    auto &[filter, cursors, blocks, next] = merge;
    const std::int32_t articleCount = options.articleCount;
    TBlockWalk rare(chars[order[0]].postings);
    TBlockWalk other(chars[order[1]].postings);

    struct TBoth {
        std::int32_t article;
        std::uint32_t rareOffset;
        std::uint32_t otherOffset;
    };
    // Two tables, one window apart: while the rarest character's blocks of window k are entered
    // in one, the next character's blocks of window k - 1 are looked up in the other. The two
    // walks are chains of dependent reads; stepping both in one loop lets them overlap.
    // An entry is 1 + the offset of the rarest character's block of the article, 0 for none.
    std::vector<std::uint32_t> tables(2 * std::size_t{kJoinWindow}, 0);
    bool entered[2] = {false, false};
    std::vector<TBoth> both(kJoinWindow + 1); // one spare: every block is written, then counted or not
    const std::int64_t windows = (std::int64_t{options.articleCount} + kJoinWindow - 1) / kJoinWindow;
    for (std::int64_t k = 0; k <= windows; ++k) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        std::uint32_t *const enterTable = tables.data() + (k & 1) * kJoinWindow;
        std::uint32_t *const lookTable = tables.data() + ((k + 1) & 1) * kJoinWindow;
        const std::int64_t enterBase = k * kJoinWindow;
        const std::int64_t lookBase = enterBase - kJoinWindow;
        const unsigned char *const enteredFrom = rare.head;
        std::size_t found = 0;
        for (;;) {
            std::uint32_t rareCount = 0;
            std::uint32_t otherCount = 0;
            const std::int32_t rareArticle = rare.Peek(articleCount, rareCount);
            const std::int32_t otherArticle = other.Peek(articleCount, otherCount);
            const bool enter = rareArticle < enterBase + kJoinWindow;
            const bool look = otherArticle < enterBase;
            if (enter) {
                enterTable[rareArticle - enterBase] = rare.Offset() + 1;
                rare.Advance(rareArticle, rareCount);
            }
            if (look) {
                const std::uint32_t entry = lookTable[otherArticle - lookBase];
                both[found] = {otherArticle, entry - 1, other.Offset()};
                found += entry != 0; // ascending articles: at most one per table entry
                other.Advance(otherArticle, otherCount);
            }
            if (!enter && !look)
                break;
        }
        if (entered[(k + 1) & 1])
            std::fill_n(lookTable, kJoinWindow, 0);
        entered[(k + 1) & 1] = false;
        entered[k & 1] = rare.head != enteredFrom;
        for (std::size_t f = 0; f < found; ++f) {
            const std::int32_t article = both[f].article;
            if (!scope.Contains(article))
                continue;
            blocks[order[0]] = rare.BlockAt(both[f].rareOffset, articleCount);
            blocks[order[1]] = other.BlockAt(both[f].otherOffset, articleCount);
            if (chars.size() == 2) {
                if (WholeTerm(merge, chars, order))
                    w[static_cast<std::size_t>(article)] = 1;
                continue;
            }
            bool aligned = PairAligned(blocks[order[0]], chars[order[0]].offset, blocks[order[1]],
                                       chars[order[1]].offset);
            for (std::size_t k2 = 2; k2 < order.size() && aligned; ++k2) {
                TSkipCursor &cursor = cursors[order[k2]];
                if (!cursor.SeekTo(article))
                    return cursor.Corrupt() ? TJoin::Corrupt : TJoin::Done;
                blocks[order[k2]] = cursor.Block();
                aligned = cursor.Block().article == article
                          && (k2 + 1 == order.size() || PartlyAligned(blocks, chars, order, k2, next));
            }
            if (aligned && AnyStart(blocks, chars, filter, next))
                w[static_cast<std::size_t>(article)] = 1;
        }
    }
    return rare.corrupt || other.corrupt ? TJoin::Corrupt : TJoin::Done;
}

// Leapfrogging with jumps is used when the shortest posting has this many times fewer blocks
// than the next shortest; otherwise the window join is faster.
constexpr std::uint64_t kSparseRatio = 3;

// A gap in articles worth a seek of the driving cursor rather than steps.
constexpr std::int32_t kFarArticles = 64;

// Articles that hold every character of the term, found by leapfrogging: the rarest character
// drives; the others, rarest first, move to its article with their skip tables; one that lands
// far beyond it makes the driver jump there too. Positions are compared only where every
// character occurs. chars[0] is the term's first character; every summary is Ordered; order:
// the characters, rarest first.
TJoin Leapfrog(const std::vector<TCharPostings> &chars,
               const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
               const std::vector<std::size_t> &order, const TFullTextOptions &options, const TArticleScope &scope,
               const TStopFlag &stop, TArticleVector &w)
{
    TMergeState merge(chars, summaries, options);
    auto &[filter, cursors, blocks, next] = merge;
    TSkipCursor &driver = cursors[order[0]];
    std::int32_t candidate = 0;
    for (;;) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (!driver.SeekTo(candidate))
            return driver.Corrupt() ? TJoin::Corrupt : TJoin::Done;
        candidate = driver.Block().article;
        bool aligned = scope.Contains(candidate);
        for (std::size_t k = 1; k < order.size() && aligned; ++k) {
            TSkipCursor &cursor = cursors[order[k]];
            if (!cursor.SeekTo(candidate))
                return cursor.Corrupt() ? TJoin::Corrupt : TJoin::Done;
            if (cursor.Block().article != candidate) {
                // Far ahead: the driver jumps there; near: it steps on, block by block.
                if (cursor.Block().article - candidate > kFarArticles)
                    candidate = cursor.Block().article - 1;
                aligned = false;
                break;
            }
            // Before a longer posting is searched, the characters found so far must line up.
            blocks[order[0]] = driver.Block();
            blocks[order[k]] = cursor.Block();
            if (k + 1 < order.size() && !PartlyAligned(blocks, chars, order, k, next)) {
                aligned = false;
                break;
            }
        }
        if (!aligned) {
            ++candidate;
            continue;
        }
        if (WholeTerm(merge, chars, order))
            w[static_cast<std::size_t>(candidate)] = 1;
        if (candidate == std::numeric_limits<std::int32_t>::max())
            return TJoin::Done;
        ++candidate;
    }
}

// Articles of a small scope that hold every character of the term: the scope's ascending list
// drives; the characters, rarest first, move to its article with their skip tables, and one that
// lands beyond it moves the scope on to that article. Only articles of the scope are looked at,
// so the cost follows the scope, not the postings. Every summary is Ordered.
TJoin ScopeLeapfrog(const std::vector<TCharPostings> &chars,
                    const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
                    const std::vector<std::size_t> &order, const TArticleScope &scope,
                    const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &w)
{
    TMergeState merge(chars, summaries, options);
    auto &[filter, cursors, blocks, next] = merge;
    std::int32_t candidate = scope.NextFrom(0);
    while (candidate >= 0) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        std::int32_t ahead = candidate;
        for (std::size_t k = 0; k < order.size() && ahead == candidate; ++k) {
            TSkipCursor &cursor = cursors[order[k]];
            if (!cursor.SeekTo(candidate))
                return cursor.Corrupt() ? TJoin::Corrupt : TJoin::Done;
            ahead = cursor.Block().article;
            blocks[order[k]] = cursor.Block();
            // Before a longer posting is searched, the characters found so far must line up.
            if (ahead == candidate && k > 0 && k + 1 < order.size()
                && !PartlyAligned(blocks, chars, order, k, next))
                ahead = candidate + 1;
        }
        if (ahead != candidate) {
            candidate = scope.NextFrom(ahead);
            continue;
        }
        if (WholeTerm(merge, chars, order))
            w[static_cast<std::size_t>(candidate)] = 1;
        candidate = scope.NextFrom(candidate + 1);
    }
    return TJoin::Done;
}

// The same result for postings in any block order, one character after the other with a start
// list per article; slower and larger, used only when the dictionary is not in article order.
TJoin CharacterByCharacter(const std::vector<TCharPostings> &chars, const TFullTextOptions &options,
                           const TArticleScope &scope, const TStopFlag &stop, TArticleVector &w)
{
    const TFieldFilter filter(options);
    std::unordered_map<std::int32_t, std::vector<std::uint32_t>> starts;
    TPostingCursor firstCursor(chars[0].postings, options.articleCount, false);
    TPostingBlock block;
    while (firstCursor.Next(block)) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        FilteredStarts(block, filter, starts[block.article]);
    }
    if (firstCursor.Corrupt())
        return TJoin::Corrupt;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        std::unordered_set<std::int32_t> seen;
        TPostingCursor cursor(chars[i].postings, options.articleCount, false);
        while (cursor.Next(block)) {
            if (StopRequested(stop))
                return TJoin::Stopped;
            const auto it = starts.find(block.article);
            if (it == starts.end() || it->second.empty())
                continue;
            KeepFollowedBy(it->second, block, chars[i].offset);
            seen.insert(block.article);
        }
        if (cursor.Corrupt())
            return TJoin::Corrupt;
        for (auto &[article, list] : starts) {
            if (!seen.count(article))
                list.clear();
        }
    }
    for (const auto &[article, list] : starts) {
        if (!list.empty() && scope.Contains(article))
            w[static_cast<std::size_t>(article)] = 1;
    }
    return TJoin::Done;
}

} // namespace

namespace {

// The scope drives the merge when it holds fewer articles than the rarest character has blocks
// divided by this: seeking every character to each article of the scope then costs less than
// walking the rarest posting.
constexpr std::uint64_t kScopeRatio = 1;

TEvalStatus MatchTermWithin(const TDictionary &dictionary, std::string_view term, const TFullTextOptions &options,
                            TArticleScope &scope, const TStopFlag &stop, TArticleVector &w)
{
    w.resize(static_cast<std::size_t>(std::max(options.articleCount, 0)), 0); // every mark stays inside w
    const std::vector<TTermChar> chars = TermChars(term);
    if (chars.empty())
        return TEvalStatus::Done;
    // The characters found, the first one first; the others keep their offsets in the term.
    std::vector<TCharPostings> found;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        TPostings postings;
        switch (dictionary.Find(chars[i].code, postings)) {
        case TDictionary::TFind::Corrupt: return TEvalStatus::NoEffect;
        case TDictionary::TFind::Absent:
            if (i == 0)
                return TEvalStatus::Done; // a missing first character matches nothing
            break;
        case TDictionary::TFind::Found: found.push_back({postings, chars[i].offset}); break;
        }
    }
    TJoin result = TJoin::Done;
    if (found.size() == 1 && !scope.Restricted()) {
        result = SingleCharacter(found[0].postings, options, scope, stop, w);
    } else {
        // Each character's postings are checked once per mapping (the summary); damage in any
        // of them ends the condition, as a walk over all of them would.
        std::vector<std::shared_ptr<const TPostingSummary>> summaries;
        bool ordered = true;
        for (const TCharPostings &c : found) {
            summaries.push_back(dictionary.Summary(c.postings, options.articleCount));
            switch (summaries.back()->state) {
            case TPostingSummary::TState::Corrupt: return TEvalStatus::NoEffect;
            case TPostingSummary::TState::Unordered: ordered = false; break;
            case TPostingSummary::TState::Ordered: break;
            }
        }
        if (ordered) {
            std::vector<std::size_t> order(found.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return summaries[a]->blocks < summaries[b]->blocks;
            });
            const std::uint64_t rarest = summaries[order[0]]->blocks;
            if (scope.FewerThan(rarest / kScopeRatio + 1)) {
                result = ScopeLeapfrog(found, summaries, order, scope, options, stop, w);
            } else if (found.size() == 1) {
                result = SingleCharacter(found[0].postings, options, scope, stop, w);
            } else {
                // Jumps pay where the shortest posting is much shorter than the next one.
                const bool sparse = rarest * kSparseRatio < summaries[order[1]]->blocks;
                result = sparse ? Leapfrog(found, summaries, order, options, scope, stop, w)
                                : WindowJoin(found, summaries, order, options, scope, stop, w);
            }
        } else {
            result = TJoin::Unordered;
        }
    }
    if (result == TJoin::Unordered) {
        std::fill(w.begin(), w.end(), 0);
        result = CharacterByCharacter(found, options, scope, stop, w);
    }
    switch (result) {
    case TJoin::Stopped: return TEvalStatus::Stopped;
    case TJoin::Corrupt: return TEvalStatus::NoEffect;
    default: return TEvalStatus::Done;
    }
}

} // namespace

TEvalStatus MatchTerm(const TDictionary &dictionary, std::string_view term, const TFullTextOptions &options,
                      const TStopFlag &stop, TArticleVector &w)
{
    TArticleScope scope(options.scope, options.articleCount);
    return MatchTermWithin(dictionary, term, options, scope, stop, w);
}

TEvalStatus EvaluateFullText(const TDictionary &dictionary, const TStrSearchList &terms,
                             const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &v)
{
    const auto n = static_cast<std::size_t>(std::max(options.articleCount, 0));
    v.assign(n, 0);
    TArticleVector w;
    // One scope for every term: it is counted at most once.
    TArticleScope scope(options.scope, options.articleCount);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (StopRequested(stop))
            return TEvalStatus::Stopped;
        TArticleVector &target = i == 0 ? v : w;
        target.assign(n, 0);
        const TEvalStatus status = MatchTermWithin(dictionary, terms[i].text, options, scope, stop, target);
        if (status == TEvalStatus::NoEffect)
            return status;
        if (terms[i].logic == llAndNot)
            scope.InvertWithin(target);
        if (i > 0)
            Combine(v, w, terms[i].logic == llOr ? llOr : llAnd);
        if (status == TEvalStatus::Stopped)
            return status;
    }
    return TEvalStatus::Done;
}

} // namespace yx
