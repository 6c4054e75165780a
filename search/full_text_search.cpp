#include "search/full_text_search.h"

#include "search/gbk_chars.h"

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

struct TLaterChar {
    TPostings postings;
    std::uint32_t offset = 0;
};

enum class TJoin : std::uint8_t { Done, Stopped, Corrupt, Unordered };

// One pass over all postings at once, article by article. Needs every posting in strictly
// ascending article order; reports Unordered otherwise (and then w is undefined).
TJoin MergeJoin(TPostings first, const std::vector<TLaterChar> &later, const TFullTextOptions &options,
                const TStopFlag &stop, TArticleVector &w)
{
    const TFieldFilter filter(options);
    struct Cursor {
        TPostingCursor cursor;
        std::uint32_t offset;
        TPostingBlock block;
        std::int32_t last = -1;
        bool exhausted = false;
    };
    std::vector<Cursor> cursors;
    cursors.reserve(later.size());
    for (const TLaterChar &c : later)
        cursors.push_back({TPostingCursor(c.postings, options.articleCount), c.offset, {}, -1, false});

    // Moves a cursor to its first block at or after article a; false when the order breaks.
    auto advance = [](Cursor &c, std::int32_t a) {
        while (!c.exhausted && c.last < a) {
            if (!c.cursor.Next(c.block)) {
                c.exhausted = true;
                break;
            }
            if (c.block.article <= c.last)
                return false;
            c.last = c.block.article;
        }
        return true;
    };

    TPostingCursor firstCursor(first, options.articleCount);
    TPostingBlock block;
    std::int32_t previous = -1;
    std::vector<std::uint32_t> starts;
    while (firstCursor.Next(block)) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (block.article <= previous)
            return TJoin::Unordered;
        previous = block.article;
        if (cursors.empty()) {
            if (AnyAccepted(block, filter))
                w[static_cast<std::size_t>(block.article)] = 1;
            continue;
        }
        FilteredStarts(block, filter, starts);
        for (Cursor &c : cursors) {
            if (starts.empty())
                break;
            if (!advance(c, block.article))
                return TJoin::Unordered;
            if (c.exhausted || c.block.article != block.article)
                starts.clear();
            else
                KeepFollowedBy(starts, c.block, c.offset);
        }
        if (!starts.empty())
            w[static_cast<std::size_t>(block.article)] = 1;
    }
    if (firstCursor.Corrupt())
        return TJoin::Corrupt;
    // The rest of every posting is still checked, so that damage or disorder anywhere in the
    // data a term uses is noticed whatever the first character's postings were.
    for (Cursor &c : cursors) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        if (!advance(c, options.articleCount))
            return TJoin::Unordered;
        if (c.cursor.Corrupt())
            return TJoin::Corrupt;
    }
    return TJoin::Done;
}

// The same result for postings in any block order, one character after the other with a start
// list per article; slower and larger, used only when the dictionary is not in article order.
TJoin CharacterByCharacter(TPostings first, const std::vector<TLaterChar> &later,
                           const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &w)
{
    const TFieldFilter filter(options);
    std::unordered_map<std::int32_t, std::vector<std::uint32_t>> starts;
    TPostingCursor firstCursor(first, options.articleCount);
    TPostingBlock block;
    while (firstCursor.Next(block)) {
        if (StopRequested(stop))
            return TJoin::Stopped;
        FilteredStarts(block, filter, starts[block.article]);
    }
    if (firstCursor.Corrupt())
        return TJoin::Corrupt;
    for (const TLaterChar &c : later) {
        std::unordered_set<std::int32_t> seen;
        TPostingCursor cursor(c.postings, options.articleCount);
        while (cursor.Next(block)) {
            if (StopRequested(stop))
                return TJoin::Stopped;
            const auto it = starts.find(block.article);
            if (it == starts.end() || it->second.empty())
                continue;
            KeepFollowedBy(it->second, block, c.offset);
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
    const std::vector<TTermChar> chars = TermChars(term);
    if (chars.empty())
        return TEvalStatus::Done;
    TPostings first;
    switch (dictionary.Find(chars[0].code, first)) {
    case TDictionary::TFind::Absent: return TEvalStatus::Done;
    case TDictionary::TFind::Corrupt: return TEvalStatus::NoEffect;
    case TDictionary::TFind::Found: break;
    }
    std::vector<TLaterChar> later;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        TPostings postings;
        const TDictionary::TFind found = dictionary.Find(chars[i].code, postings);
        if (found == TDictionary::TFind::Corrupt)
            return TEvalStatus::NoEffect;
        if (found == TDictionary::TFind::Found)
            later.push_back({postings, chars[i].offset});
    }
    TJoin result = MergeJoin(first, later, options, stop, w);
    if (result == TJoin::Unordered) {
        std::fill(w.begin(), w.end(), 0);
        result = CharacterByCharacter(first, later, options, stop, w);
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
