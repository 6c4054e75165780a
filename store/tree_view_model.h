#pragma once
// Which catalogue nodes a tree view shows, and how, without any widget: the tree views fill
// themselves one level at a time from this list (deeper levels when an item is expanded).
#include "store/data_tree.h"

#include <vector>

namespace yx {

struct TTreeViewItem {
    const TDataTreeNode *node = nullptr;
    bool topLevel = false;     // a root: added as a top-level item, not under the parent item
    int imageIndex = 0;        // 1 root, 3 inner node, 5 leaf
    int selectedImageIndex = 0; // 2, 4, 6
    // The item text is node->caption as stored (a leaf keeps its article count).
};

// first and each of its following siblings, in order, except leaves without articles (and
// nodes of unknown kinds), which are never shown.
std::vector<TTreeViewItem> TreeLevelItems(const TDataTreeNode *first);

// Whether expanding node would show anything.
bool HasShownChildren(const TDataTreeNode &node);

} // namespace yx
