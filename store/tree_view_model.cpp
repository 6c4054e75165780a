/*
 * Filters catalogue nodes for a tree view one sibling chain at a time. The IsShown rule both lists
 * a level and tells whether a node's children would list anything, so an item that could expand to
 * nothing can be drawn without an expand mark.
 */
#include "store/tree_view_model.h"

namespace yx {

namespace {

bool IsShown(const TDataTreeNode &node)
{
    switch (node.kind) {
    case tkRoot:
    case tkInner: return true;
    // A leaf whose count1 is zero or negative is hidden, as is any kind other than these three.
    case tkLeaf: return node.count1 > 0;
    default: return false;
    }
}

} // namespace

std::vector<TTreeViewItem> TreeLevelItems(const TDataTreeNode *first)
{
    std::vector<TTreeViewItem> items;
    for (const TDataTreeNode *n = first; n; n = n->nextSibling.get()) {
        if (!IsShown(*n))
            continue;
        TTreeViewItem item;
        item.node = n;
        item.topLevel = n->kind == tkRoot;
        // Normal images are odd. The selected image is always the next number, so a root gets 1
        // and 2 and a leaf 5 and 6.
        item.imageIndex = n->kind == tkRoot ? 1 : n->kind == tkInner ? 3 : 5;
        item.selectedImageIndex = item.imageIndex + 1;
        items.push_back(item);
    }
    return items;
}

bool HasShownChildren(const TDataTreeNode &node)
{
    for (const TDataTreeNode *n = node.firstChild.get(); n; n = n->nextSibling.get()) {
        if (IsShown(*n))
            return true;
    }
    return false;
}

} // namespace yx
