/*
 * Keeps a node's ascending page list, list2, in step with an article's page images and finds where
 * the first of them stands; only nodes under the result-tree root are ever changed.
 */
#include "mainwindow/page_lookup.h"

#include <algorithm>

namespace yx {

const TDataTreeNode &TreeRoot(const TDataTreeNode &node)
{
    const TDataTreeNode *root = &node;
    while (root->parent)
        root = root->parent;
    return *root;
}

bool MergePageImages(TDataTreeNode &node, const IntegerArray &pageImages)
{
    bool grew = false;
    for (const std::int32_t page : pageImages) {
        // The list is ascending; a damaged one is still searched whole before inserting.
        if (std::find(node.list2.begin(), node.list2.end(), page) != node.list2.end())
            continue;
        // Example: list2 {3, 7} with pages {5, 7} becomes {3, 5, 7}; the search above skips 7, and
        // count2 becomes 3.
        const auto at = std::upper_bound(node.list2.begin(), node.list2.end(), page);
        node.list2.insert(at, page);
        grew = true;
    }
    node.count2 = static_cast<std::int32_t>(node.list2.size());
    return grew;
}

int FirstPagePosition(const TDataTreeNode &node, const IntegerArray &pageImages)
{
    if (pageImages.empty())
        return -1;
    const auto found = std::find(node.list2.begin(), node.list2.end(), pageImages.front());
    return found == node.list2.end() ? -1 : static_cast<int>(found - node.list2.begin());
}

TPageLookup LookUpArticlePages(TDataTreeNode &node, const TDataTreeNode *resultRoot, const IntegerArray &pageImages)
{
    TPageLookup lookup;
    // The roots are compared by address, so a node of another tree is only searched, even when it
    // lacks the article's pages.
    if (resultRoot && &TreeRoot(node) == resultRoot && !pageImages.empty()) {
        MergePageImages(node, pageImages);
        lookup.inResults = true;
    }
    lookup.position = FirstPagePosition(node, pageImages);
    return lookup;
}

} // namespace yx
