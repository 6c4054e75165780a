#pragma once
// The merges that find the articles holding a whole term, one per shape of the postings: the
// strategy is chosen by the full-text evaluator. Each marks w[a] = 1 for the articles it finds
// (w sized to the article count) and ends Corrupt at damaged postings, Unordered where it needs
// ascending articles and finds none.
#include "search/article_scope.h"
#include "search/article_vector.h"
#include "search/dictionary.h"
#include "search/full_text_search.h"
#include "search/term_positions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace yx::fulltext {

enum class TJoin : std::uint8_t { Done, Stopped, Corrupt, Unordered };

// A term of one character: every article (of the scope) with an accepted position.
TJoin SingleCharacter(TPostings postings, const TFullTextOptions &options, const TArticleScope &scope,
                      const TStopFlag &stop, TArticleVector &w);

// The join for a rarest character whose posting is not much shorter than the next one, where
// jumps would gain little. A window of articles at a time: the rarest character's blocks are
// entered in a ring tagged by article, the next one's are looked up in it, without a branch for
// each block, and only the articles holding both go on: their positions must line up, then the
// other characters, rarest first, move to the article with their skip tables. order: the
// characters, rarest first; every summary is Ordered.
TJoin WindowJoin(const std::vector<TCharPostings> &chars,
                 const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
                 const std::vector<std::size_t> &order, const TFullTextOptions &options, const TArticleScope &scope,
                 const TStopFlag &stop, TArticleVector &w);

// Articles that hold every character of the term, found by leapfrogging: the rarest character
// drives; the others, rarest first, move to its article with their skip tables; one that lands
// far beyond it makes the driver jump there too. Positions are compared only where every
// character occurs. chars[0] is the term's first character; every summary is Ordered; order:
// the characters, rarest first.
TJoin Leapfrog(const std::vector<TCharPostings> &chars,
               const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
               const std::vector<std::size_t> &order, const TFullTextOptions &options, const TArticleScope &scope,
               const TStopFlag &stop, TArticleVector &w);

// Articles of a small scope that hold every character of the term: the scope's ascending list
// drives; the characters, rarest first, move to its article with their skip tables, and one that
// lands beyond it moves the scope on to that article. Only articles of the scope are looked at,
// so the cost follows the scope, not the postings. Every summary is Ordered.
TJoin ScopeLeapfrog(const std::vector<TCharPostings> &chars,
                    const std::vector<std::shared_ptr<const TPostingSummary>> &summaries,
                    const std::vector<std::size_t> &order, const TArticleScope &scope,
                    const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &w);

// The same result for postings in any block order, one character after the other with a start
// list per article; slower and larger, used only when the dictionary is not in article order.
TJoin CharacterByCharacter(const std::vector<TCharPostings> &chars, const TFullTextOptions &options,
                           const TArticleScope &scope, const TStopFlag &stop, TArticleVector &w);

} // namespace yx::fulltext
