#pragma once
// What a search takes from the open data set: the parsers' section tree and author names, and
// the worker's folder and article count.
#include "search/query_model.h"
#include "search/search_worker.h"

namespace yx {

struct TDataSet;

TParseSources ParseSourcesOf(const TDataSet &set);

// includeTitles: the form's "检索全文时包含标题" (FullTextIncludesTitles). files: kept by the owner
// of the open data set for all its searches (null: every condition reads its file afresh).
TSearchSetup SearchSetupOf(const TDataSet &set, bool includeTitles, std::shared_ptr<TSearchFileCache> files = {});

} // namespace yx
