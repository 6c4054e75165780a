#pragma once
// search: the search form from the command line. Its condition options also serve the article
// command, which then marks the hits as opening the article from that result set does.
#include "search/query_model.h"
#include "store/data_set.h"
#include "store/hit_marker.h"
#include "tools/cli/cli_args.h"

#include <ostream>
#include <vector>

namespace yx::cli {

// --issue, --running-issue, --page, --title, --author, --section, --fulltext (UTF-8 texts),
// --no-titles and --mark-first.
const std::vector<OptionInfo> &SearchConditionOptions();
// The condition options and --within and --repeat.
const std::vector<OptionInfo> &SearchCommandOptions();

// The form's start over the condition options, in the form's fixed order, each with llAnd.
TSearchStart SearchStartFromOptions(const ParsedCommand &command, const TDataSet &set);
// Every match marked unless --mark-first; full-text terms mark titles too unless --no-titles.
THitOptions SearchHitOptions(const ParsedCommand &command);

// {"query": QueryText, "hits": [ascending article numbers]} (+ "medianMicros" with --repeat N).
void RunSearchCommand(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);

} // namespace yx::cli
