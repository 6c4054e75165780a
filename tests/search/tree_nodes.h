#pragma once
// Catalogue trees built by hand for the search tests.
#include "platform/gbk_codec.h"
#include "store/data_tree.h"

namespace yx::test {

// Appends a node one level below parent: a caption (UTF-8), a kind, and its articles.
inline TDataTreeNode *AddNode(TDataTreeNode &parent, const char *caption, std::uint8_t kind, IntegerArray articles = {})
{
    TDataTree node = NewTreeNode();
    node->caption = Gbk(caption);
    node->kind = kind;
    node->level = static_cast<std::uint8_t>(parent.level + 1);
    node->list1 = articles;
    node->count1 = static_cast<std::int32_t>(articles.size());
    return AppendChild(parent, std::move(node));
}

} // namespace yx::test
