#include "search/full_text_search.h"

#include "search/article_scope.h"
#include "search/gbk_chars.h"
#include "search/term_merges.h"

#include <algorithm>

namespace yx {

namespace {

using namespace fulltext;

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

// Leapfrogging with jumps is used when the shortest posting has this many times fewer blocks
// than the next shortest; otherwise the window join is faster.
constexpr std::uint64_t kSparseRatio = 3;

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
        TArticleVector &target = i == 0 ? v : w; // v is cleared already
        if (i > 0)
            w.assign(n, 0);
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
