#include "search/term_merges.h"

#include "search/posting_walks.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace yx::fulltext {

namespace {

TJoin CursorEnd(const TPostingCursor &cursor)
{
    if (cursor.Unordered())
        return TJoin::Unordered;
    return cursor.Corrupt() ? TJoin::Corrupt : TJoin::Done;
}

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

// Articles per window of the join: its ring of two windows (8 bytes an article) stays in the
// first-level cache.
constexpr std::int32_t kJoinWindow = 1024;
constexpr std::int32_t kJoinRing = 2 * kJoinWindow;

// An entry of the join's ring: the article of a block of the rarest character, with the block's
// offset in its postings. The article tags the entry, so a lookup needs no cleared table: an
// entry left from an earlier window names another article.
struct TJoinEntry {
    std::int32_t article = -1;
    std::uint32_t offset = 0;
};

// An article both characters of the join have a block in, with the two blocks' offsets.
struct TJoinPair {
    std::int32_t article;
    std::uint32_t rareOffset;
    std::uint32_t otherOffset;
};

// The join's inner loop: enters the rare walk's blocks before enterEnd in the ring and looks the
// other walk's blocks before lookEnd up in it, writing the articles both have to pairs. The two
// walks are chains of dependent reads; stepped in one loop, with their state in locals, they
// overlap (the loop is kept out of line, so that all of it stays in registers). A walk stops at a
// block it cannot take (its window ends, or its data ends or is damaged: the next Peek tells).
// Returns the number of pairs; entered: whether any block was entered. Articles rise in both
// walks, so the lookups of one window give at most a window of pairs.
[[gnu::noinline]] std::size_t EnterAndLook(TBlockWalk &rare, std::int32_t enterEnd, TBlockWalk &other,
                                           std::int32_t lookEnd, TJoinEntry *ring, TJoinPair *pairs, bool &entered)
{
    const unsigned char *const rareBegin = rare.begin;
    const unsigned char *const rareEnd = rare.end;
    const unsigned char *rareHead = rare.head;
    std::int32_t rareLast = rare.last;
    const unsigned char *const otherBegin = other.begin;
    const unsigned char *const otherEnd = other.end;
    const unsigned char *otherHead = other.head;
    std::int32_t otherLast = other.last;
    std::size_t found = 0;
    for (;;) {
        bool stepped = false;
        if (rareEnd - rareHead >= 8) {
            const std::uint64_t h = LoadU64(rareHead);
            const auto article = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
            const auto count = static_cast<std::uint32_t>(h >> 32);
            // article > rareLast >= -1: no test of its own for a negative article
            if (article > rareLast && article < enterEnd
                && count <= static_cast<std::size_t>(rareEnd - rareHead - 8) / 4) {
                ring[article & (kJoinRing - 1)] = {article, static_cast<std::uint32_t>(rareHead - rareBegin)};
                rareLast = article;
                rareHead += 8 + 4 * std::size_t{count};
                stepped = true;
            }
        }
        if (otherEnd - otherHead >= 8) {
            const std::uint64_t h = LoadU64(otherHead);
            const auto article = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
            const auto count = static_cast<std::uint32_t>(h >> 32);
            if (article > otherLast && article < lookEnd
                && count <= static_cast<std::size_t>(otherEnd - otherHead - 8) / 4) {
                const TJoinEntry entry = ring[article & (kJoinRing - 1)];
                pairs[found] = {article, entry.offset, static_cast<std::uint32_t>(otherHead - otherBegin)};
                found += entry.article == article;
                otherLast = article;
                otherHead += 8 + 4 * std::size_t{count};
                stepped = true;
            }
        }
        if (!stepped)
            break;
    }
    entered = rareHead != rare.head;
    rare.head = rareHead;
    rare.last = rareLast;
    other.head = otherHead;
    other.last = otherLast;
    return found;
}

// A gap in articles worth a seek of the driving cursor rather than steps.
constexpr std::int32_t kFarArticles = 64;

} // namespace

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

    // Two windows at a time: while the rarest character's blocks of window k are entered in
    // the ring, the next character's blocks of window k - 1 are looked up in it.
    std::vector<TJoinEntry> ring(kJoinRing);
    std::vector<TJoinPair> both(kJoinWindow + 1); // one spare: every block is written, then counted or not
    bool pending = false; // blocks of the window before were entered and wait to be looked up
    const std::int64_t windows = (std::int64_t{articleCount} + kJoinWindow - 1) / kJoinWindow;
    for (std::int64_t k = 0; k <= windows; ++k) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        // With nothing waiting to be looked up, windows that only one of the characters reaches
        // are passed over: both walks jump with their skip tables to the window where the later
        // one stands (the characters of a rare term often keep to a few stretches of articles).
        if (!pending) {
            std::uint32_t unused = 0;
            const std::int32_t later = std::max(rare.Peek(articleCount, unused), other.Peek(articleCount, unused));
            if (later == std::numeric_limits<std::int32_t>::max())
                break; // one of them has ended: no article can hold both
            const std::int64_t target = later - later % kJoinWindow;
            if (target > k * kJoinWindow) {
                if (!rare.MoveTo(static_cast<std::int32_t>(target), *summaries[order[0]], articleCount)
                    || !other.MoveTo(static_cast<std::int32_t>(target), *summaries[order[1]], articleCount))
                    return TJoin::Corrupt;
                k = target / kJoinWindow;
            }
        }
        const auto enterEnd = static_cast<std::int32_t>(std::min<std::int64_t>((k + 1) * kJoinWindow, articleCount));
        const auto lookEnd = static_cast<std::int32_t>(std::min<std::int64_t>(k * kJoinWindow, articleCount));
        const std::size_t found = EnterAndLook(rare, enterEnd, other, lookEnd, ring.data(), both.data(), pending);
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
    // A walk the inner loop left before damage has not said so yet.
    std::uint32_t unused = 0;
    rare.Peek(articleCount, unused);
    other.Peek(articleCount, unused);
    return rare.corrupt || other.corrupt ? TJoin::Corrupt : TJoin::Done;
}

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

} // namespace yx::fulltext
