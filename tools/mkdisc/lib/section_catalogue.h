#pragma once
// The section catalogue (LANMU.IDX): sections as the source declares them (in that order), then
// any further sections the articles name. Articles sit in sections without subsections; each
// article learns its path as child indexes from the top, which its header stores.
#include "tools/mkdisc/lib/catalogue_tree.h"
#include "tools/mkdisc/lib/disc_source.h"

#include <vector>

namespace yx::mkdisc {

struct TSectionCatalogue
{
    std::vector<TCatalogueNode> topLevel;
    std::vector<IntegerArray> articlePaths;  // per article: child index at each level (empty: none)
    std::vector<std::string> articleCaptions; // per article: the stored captions along its path, joined by spaces
};

// Throws TSourceError at an article that names a section with subsections.
TSectionCatalogue BuildSectionCatalogue(const TDiscSource &source);

} // namespace yx::mkdisc
