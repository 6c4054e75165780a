#pragma once
// Direct access to the n-th child of every node of a tree that no longer changes (the section
// catalogue): every article header walks its section path through it, and a sibling chain
// would be followed one node at a time.
#include "store/data_tree.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace yx {

class TChildIndex
{
public:
    void Build(const TDataTreeNode *root);
    void Clear() { m_children.clear(); }

    // The child'th child (from 0) of node, or null.
    const TDataTreeNode *Child(const TDataTreeNode &node, std::int32_t child) const;

private:
    std::unordered_map<const TDataTreeNode *, std::vector<const TDataTreeNode *>> m_children;
};

} // namespace yx
