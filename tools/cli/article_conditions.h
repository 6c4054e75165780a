#pragma once
// The search conditions an article is read with: built from the article command's condition
// options as the search command builds them (cmd_search.h).
#include "search/search_list.h"
#include "store/data_set.h"
#include "store/hit_marker.h"
#include "tools/cli/cli_args.h"

namespace yx::cli {

TSearchList ConditionsFromOptions(const ParsedCommand &command, const TDataSet &set);
THitOptions HitOptionsFromOptions(const ParsedCommand &command);

} // namespace yx::cli
