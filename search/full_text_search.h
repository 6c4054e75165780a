#pragma once
// The full-text evaluator (kinds 0, 5, 6, 7) over MAIN.DIC: a term matches an article when its
// characters occur as one unbroken run in one field of the article. Characters missing from the
// dictionary constrain nothing but still count their bytes; a missing first character makes the
// term match nothing.
#include "search/article_vector.h"
#include "search/dictionary.h"

#include <string_view>

namespace yx {

struct TFullTextOptions {
    int kind = ckBody;                 // 0 body (titles too when includeTitles), 5-7 any field but the body
    bool includeTitles = true;         // the form's "检索全文时包含标题"
    std::int32_t articleCount = 0;
    // When set, only the articles with scope[a] == 1 are evaluated: the result is exact there and
    // 0 everywhere else (an AND NOT term is inverted within the scope). A condition merged by AND
    // or AND NOT into hits can take hits as its scope, since no other article can change.
    const TArticleVector *scope = nullptr;
};

// Sets w[a] = 1 for every article the term matches (w is sized to the article count; pass it
// cleared), within options.scope when that is set. NoEffect when the postings it uses are damaged
// (w is then undefined). Postings in ascending article order are merged in one pass, jumping over
// runs of articles with the dictionary's kept skip tables where one character, or the scope, is
// much rarer than the others; any other order is still answered, slower.
TEvalStatus MatchTerm(const TDictionary &dictionary, std::string_view term, const TFullTextOptions &options,
                      const TStopFlag &stop, TArticleVector &w);

// The condition's vector: the first term's set (inverted for llAndNot), then each later term
// (inverted for llAndNot) joined by OR for llOr, otherwise by AND.
TEvalStatus EvaluateFullText(const TDictionary &dictionary, const TStrSearchList &terms,
                             const TFullTextOptions &options, const TStopFlag &stop, TArticleVector &v);

} // namespace yx
