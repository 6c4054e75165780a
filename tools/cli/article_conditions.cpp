#include "tools/cli/article_conditions.h"

#include "tools/cli/cmd_search.h"

namespace yx::cli {

TSearchList ConditionsFromOptions(const ParsedCommand &command, const TDataSet &set)
{
    return SearchStartFromOptions(command, set).conditions;
}

THitOptions HitOptionsFromOptions(const ParsedCommand &command)
{
    // The search's defaults (every match, titles as full text); --mark-all and
    // --titles-as-full-text ask for what is the default anyway.
    return SearchHitOptions(command);
}

} // namespace yx::cli
