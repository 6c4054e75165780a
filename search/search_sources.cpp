#include "search/search_sources.h"

#include "store/data_set.h"

namespace yx {

TParseSources ParseSourcesOf(const TDataSet &set)
{
    return {set.sectionTree.get(), &set.authorList};
}

TSearchSetup SearchSetupOf(const TDataSet &set, bool includeTitles)
{
    return {set.dataDir, set.ArticleCount(), includeTitles};
}

} // namespace yx
