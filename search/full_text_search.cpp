#include "search/full_text_search.h"

#include "search/gbk_chars.h"

#include <algorithm>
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

// A term of one character: every article with an accepted position.
TJoin SingleCharacter(TPostings postings, const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &w)
{
    const TFieldFilter filter(options);
    TPostingCursor cursor(postings, options.articleCount, true);
    std::uint8_t *const marks = w.data();
    TPostingBlock block;
    while (cursor.Next(block)) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (AnyAccepted(block, filter))
            marks[block.article] = 1;
    }
    return CursorEnd(cursor);
}

// One pass over the postings of all characters at once, article by article, driven by the
// shortest of them; the others are asked, shortest first, whether they hold the same article,
// and positions are compared only in articles where every character occurs. Needs every posting
// in strictly ascending article order; reports Unordered otherwise (w is then undefined).
// chars[0] is the term's first character.
TJoin MergeJoin(const std::vector<TCharPostings> &chars, const TFullTextOptions &options, const TStopFlag &stop,
                TArticleVector &w)
{
    const TFieldFilter filter(options);
    std::vector<TPostingCursor> cursors;
    cursors.reserve(chars.size());
    for (const TCharPostings &c : chars)
        cursors.emplace_back(c.postings, options.articleCount, true);
    std::vector<std::size_t> order(chars.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return chars[a].postings.end - chars[a].postings.begin < chars[b].postings.end - chars[b].postings.begin;
    });
    const std::size_t driver = order[0];
    std::vector<TPostingBlock> blocks(chars.size());
    std::vector<std::uint32_t> next(chars.size());
    bool othersLeft = true;
    while (cursors[driver].Next(blocks[driver])) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (!othersLeft)
            continue; // only checking the rest of the driver
        const std::int32_t article = blocks[driver].article;
        bool everyCharacter = true;
        for (std::size_t k = 1; k < order.size() && everyCharacter; ++k) {
            const std::size_t i = order[k];
            if (!blocks[i].positions || blocks[i].article < article) {
                if (!cursors[i].SkipTo(article, blocks[i])) {
                    othersLeft = false;
                    everyCharacter = false;
                    break;
                }
            }
            everyCharacter = blocks[i].article == article;
        }
        if (everyCharacter && AnyStart(blocks, chars, filter, next))
            w[static_cast<std::size_t>(article)] = 1;
    }
    // Every posting is walked to its end, so that damage or disorder anywhere in the data a
    // term uses is noticed whichever character drove.
    TPostingBlock rest;
    for (TPostingCursor &cursor : cursors) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        while (cursor.SkipTo(std::numeric_limits<std::int32_t>::max(), rest)) {
        }
        if (const TJoin end = CursorEnd(cursor); end != TJoin::Done)
            return end;
    }
    return TJoin::Done;
}

// The same result for postings in any block order, one character after the other with a start
// list per article; slower and larger, used only when the dictionary is not in article order.
TJoin CharacterByCharacter(const std::vector<TCharPostings> &chars, const TFullTextOptions &options,
                           const TStopFlag &stop, TArticleVector &w)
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
        if (!list.empty())
            w[static_cast<std::size_t>(article)] = 1;
    }
    return TJoin::Done;
}

} // namespace

TEvalStatus MatchTerm(const TDictionary &dictionary, std::string_view term, const TFullTextOptions &options,
                      const TStopFlag &stop, TArticleVector &w)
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
    TJoin result = found.size() == 1 ? SingleCharacter(found[0].postings, options, stop, w)
                                     : MergeJoin(found, options, stop, w);
    if (result == TJoin::Unordered) {
        std::fill(w.begin(), w.end(), 0);
        result = CharacterByCharacter(found, options, stop, w);
    }
    switch (result) {
    case TJoin::Stopped: return TEvalStatus::Stopped;
    case TJoin::Corrupt: return TEvalStatus::NoEffect;
    default: return TEvalStatus::Done;
    }
}

TEvalStatus EvaluateFullText(const TDictionary &dictionary, const TStrSearchList &terms,
                             const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &v)
{
    const auto n = static_cast<std::size_t>(std::max(options.articleCount, 0));
    v.assign(n, 0);
    TArticleVector w;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (StopRequested(stop))
            return TEvalStatus::Stopped;
        TArticleVector &target = i == 0 ? v : w;
        target.assign(n, 0);
        const TEvalStatus status = MatchTerm(dictionary, terms[i].text, options, stop, target);
        if (status == TEvalStatus::NoEffect)
            return status;
        if (terms[i].logic == llAndNot)
            Invert(target);
        if (i > 0)
            Combine(v, w, terms[i].logic == llOr ? llOr : llAnd);
        if (status == TEvalStatus::Stopped)
            return status;
    }
    return TEvalStatus::Done;
}

} // namespace yx
