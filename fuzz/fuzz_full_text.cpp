// MAIN.DIC with a query through the full-text evaluator.
// Input: byte 0 the article count less one; byte 1 the field kind (low two bits: body, lead
// title, title, subtitle), whether titles count (bit 2) and whether the count is 64 times larger
// (bit 3: enough articles for the merges that work a window of articles at a time to use
// several windows); byte 2 the query length n; then n
// bytes of query, its terms separated by '|' (a term's first byte picks its logic); the rest is
// the dictionary file.
#include "fuzz/fuzz_support.h"
#include "search/full_text_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    TFullTextOptions options;
    options.articleCount = in.Byte() + 1;
    const std::uint8_t field = in.Byte();
    if (field & 8)
        options.articleCount *= 64;
    const int kinds[] = {ckBody, ckLeadTitle, ckTitle, ckSubtitle};
    options.kind = kinds[field & 3];
    options.includeTitles = field & 4;
    const ByteArray query = in.Take(in.Byte());

    TStrSearchList terms;
    std::string term;
    for (std::size_t i = 0; i <= query.size(); ++i) {
        if (i == query.size() || query[i] == '|') {
            if (!term.empty()) {
                const auto logic = static_cast<TLogic>(static_cast<std::uint8_t>(term[0]) % 3);
                terms.push_back({logic, term.substr(1)});
            }
            term.clear();
        } else {
            term += static_cast<char>(query[i]);
        }
    }

    const std::string file = fuzz::ScratchDir().file(kDictionaryFileName);
    fuzz::WriteBytes(file, in.Rest());
    std::unique_ptr<TDictionary> dictionary;
    if (TDictionary::Open(file, dictionary) != TDictionary::TOpen::Ok)
        return 0;
    TStopFlag stop{false};
    TArticleVector v;
    if (EvaluateFullText(*dictionary, terms, options, stop, v) == TEvalStatus::Done) {
        if (v.size() != static_cast<std::size_t>(options.articleCount))
            __builtin_trap();
        for (const std::uint8_t hit : v) {
            if (hit > 1)
                __builtin_trap();
        }
    }
    return 0;
}
