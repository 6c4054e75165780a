#pragma once
// Catalogue and search-result trees. Each node owns its first child and its next sibling, so a
// root owns the whole tree (and any siblings of its own); parent and previous-sibling links are
// plain back pointers. Freeing never recurses, so a hostile, very deep tree cannot exhaust the stack.
#include "search/search_list.h"
#include "store/byte_array.h"

#include <cstdint>
#include <memory>
#include <string>

namespace yx {

enum TreeNodeKind : std::uint8_t { tkRoot = 1, tkInner = 2, tkLeaf = 3 };

struct TDataTreeNode {
    std::uint8_t level = 0;
    std::uint8_t kind = 0;
    TSearchList searchList; // conditions of a search-result node; empty in the catalogues
    std::string caption;
    std::string text;       // description shown above the article list
    IntegerArray list1;     // article numbers
    IntegerArray list2;     // page-image numbers, ascending
    std::int32_t count1 = 0; // always list1.size()
    std::int32_t count2 = 0; // always list2.size()

    TDataTreeNode *parent = nullptr;
    std::unique_ptr<TDataTreeNode> firstChild;
    TDataTreeNode *prevSibling = nullptr;
    std::unique_ptr<TDataTreeNode> nextSibling;

    TDataTreeNode() = default;
    TDataTreeNode(const TDataTreeNode &) = delete;
    TDataTreeNode &operator=(const TDataTreeNode &) = delete;
    ~TDataTreeNode();
};

using TDataTree = std::unique_ptr<TDataTreeNode>;

// A node with every field empty or zero.
TDataTree NewTreeNode();
// Frees the node, its subtree and its following siblings; node becomes null.
void FreeTree(TDataTree &node);

// Makes child the last child of parent and returns it.
TDataTreeNode *AppendChild(TDataTreeNode &parent, TDataTree child);

// The caption without a trailing article count "(12篇)".
std::string NodeCaption(const TDataTreeNode &node);
// NodeCaption of the node, preceded (withAncestors) by those of its ancestors, root first, unseparated.
std::string NodePath(const TDataTreeNode &node, bool withAncestors);

// Pre-order walk: first child, else next sibling, else the next sibling of the nearest
// ancestor that has one; null at the end.
const TDataTreeNode *NextNodeInOrder(const TDataTreeNode *node);
TDataTreeNode *NextNodeInOrder(TDataTreeNode *node);

// The child'th child (from 0) of node, or null.
const TDataTreeNode *ChildAt(const TDataTreeNode &node, std::int32_t child);

} // namespace yx
