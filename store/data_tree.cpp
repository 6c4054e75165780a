/*
 * Owns a tree through unique_ptr links to first child and next sibling, with raw back links to
 * parent and previous sibling that AppendChild keeps in step. Preorder walks, child lookup by
 * position and caption helpers that drop a trailing count in parentheses read the tree without
 * changing it.
 */
#include "store/data_tree.h"

#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"

#include <utility>
#include <vector>

namespace yx {

TDataTreeNode::~TDataTreeNode()
{
    // Detach the owned links into a work list so each node dies with no children left, which
    // keeps the destructor's own recursion one level deep whatever the tree's shape.
    std::vector<TDataTree> pending;
    if (firstChild)
        pending.push_back(std::move(firstChild));
    if (nextSibling)
        pending.push_back(std::move(nextSibling));
    while (!pending.empty()) {
        // Each popped node dies at the end of the iteration after its links were moved out, so its
        // own destructor finds nothing to do.
        TDataTree node = std::move(pending.back());
        pending.pop_back();
        if (node->firstChild)
            pending.push_back(std::move(node->firstChild));
        if (node->nextSibling)
            pending.push_back(std::move(node->nextSibling));
    }
}

TDataTree NewTreeNode()
{
    return std::make_unique<TDataTreeNode>();
}

void FreeTree(TDataTree &node)
{
    node.reset();
}

TDataTreeNode *AppendChild(TDataTreeNode &parent, TDataTree child)
{
    TDataTreeNode *added = child.get();
    child->parent = &parent;
    if (!parent.firstChild) {
        child->prevSibling = nullptr;
        parent.firstChild = std::move(child);
        return added;
    }
    // Appending walks the sibling chain to its end, so it costs one step per existing child.
    TDataTreeNode *last = parent.firstChild.get();
    while (last->nextSibling)
        last = last->nextSibling.get();
    child->prevSibling = last;
    last->nextSibling = std::move(child);
    return added;
}

std::string NodeCaption(const TDataTreeNode &node)
{
    static const std::string countEnd = Gbk("篇") + ")";
    const std::string &caption = node.caption;
    const int end = PosFrom(countEnd, caption, 1);
    if (end == 0)
        return caption;
    // Cuts at the last '(' before the marker's position: "Poems(12篇)" gives "Poems"; a caption
    // with no '(' before the marker is kept whole.
    const std::size_t open = caption.rfind('(', static_cast<std::size_t>(end - 1));
    if (open == std::string::npos)
        return caption;
    return caption.substr(0, open);
}

std::string NodePath(const TDataTreeNode &node, bool withAncestors)
{
    if (!withAncestors)
        return NodeCaption(node);
    std::vector<const TDataTreeNode *> chain;
    for (const TDataTreeNode *n = &node; n; n = n->parent)
        chain.push_back(n);
    std::string path;
    // Captions are joined root first, with no separator.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += NodeCaption(**it);
    return path;
}

const TDataTreeNode *NextNodeInOrder(const TDataTreeNode *node)
{
    if (!node)
        return nullptr;
    if (node->firstChild)
        return node->firstChild.get();
    // Climbs to the nearest ancestor with a next sibling, so a walk started inside a subtree
    // continues past it into the rest of the tree; null after the last node.
    for (const TDataTreeNode *n = node; n; n = n->parent) {
        if (n->nextSibling)
            return n->nextSibling.get();
    }
    return nullptr;
}

TDataTreeNode *NextNodeInOrder(TDataTreeNode *node)
{
    return const_cast<TDataTreeNode *>(NextNodeInOrder(static_cast<const TDataTreeNode *>(node)));
}

const TDataTreeNode *ChildAt(const TDataTreeNode &node, std::int32_t child)
{
    if (child < 0)
        return nullptr;
    const TDataTreeNode *n = node.firstChild.get();
    for (std::int32_t i = 0; n && i < child; ++i)
        n = n->nextSibling.get();
    return n;
}

} // namespace yx
