#pragma once
// The date catalogue (RIQI.IDX): years, their issues, and under each issue one leaf per page
// holding the articles that begin on it ("其他" for articles without a page). An issue whose
// articles have no pages at all is a leaf itself. Years and issues come in ascending order and
// carry the descriptions the source gives them.
#include "tools/mkdisc/lib/catalogue_tree.h"
#include "tools/mkdisc/lib/disc_source.h"

#include <vector>

namespace yx::mkdisc {

std::vector<TCatalogueNode> BuildDateCatalogue(const TDiscSource &source);

} // namespace yx::mkdisc
