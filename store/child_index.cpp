/*
 * Caches each parent's children in a vector, filled by one preorder walk, so the n-th child is a
 * lookup rather than a sibling walk.
 */
#include "store/child_index.h"

namespace yx {

void TChildIndex::Build(const TDataTreeNode *root)
{
    m_children.clear();
    for (const TDataTreeNode *node = root; node; node = NextNodeInOrder(node)) {
        if (!node->firstChild)
            continue;
        std::vector<const TDataTreeNode *> &children = m_children[node];
        for (const TDataTreeNode *c = node->firstChild.get(); c; c = c->nextSibling.get())
            children.push_back(c);
    }
}

const TDataTreeNode *TChildIndex::Child(const TDataTreeNode &node, std::int32_t child) const
{
    if (child < 0)
        return nullptr;
    // Leaves are not indexed either; for them ChildAt finds no child and returns null.
    const auto it = m_children.find(&node);
    if (it == m_children.end())
        return ChildAt(node, child); // not indexed: a node added after the index was built
    return static_cast<std::size_t>(child) < it->second.size() ? it->second[static_cast<std::size_t>(child)] : nullptr;
}

} // namespace yx
