/*
 * Copies a data set's folder and article count into a search setup, and points the parsers at its
 * section tree and authors.
 */
#include "search/search_sources.h"

#include "store/data_set.h"

namespace yx {

TParseSources ParseSourcesOf(const TDataSet &set)
{
    return {set.sectionTree.get(), &set.authorList};
}

TSearchSetup SearchSetupOf(const TDataSet &set, bool includeTitles, std::shared_ptr<TSearchFileCache> files)
{
    return {set.dataDir, set.ArticleCount(), includeTitles, std::move(files)};
}

} // namespace yx
