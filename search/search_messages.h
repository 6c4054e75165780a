#pragma once
// The messages the search reports to the user (GBK bytes).
#include <string>

namespace yx {

// MAIN.DIC is missing or cannot be mapped: full-text conditions have no effect.
const std::string &DictionaryMissingMessage();
// A search found nothing, or every condition text parsed to nothing.
const std::string &NothingFoundMessage();

} // namespace yx
