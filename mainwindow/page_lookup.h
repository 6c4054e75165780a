#pragma once
// Where an article's printed pages stand in a catalogue node's page list. Search-result nodes
// start without the pages of their articles and collect them as rows are read.
#include "store/byte_array.h"
#include "store/data_tree.h"

namespace yx {

// The top of the tree the node hangs in.
const TDataTreeNode &TreeRoot(const TDataTreeNode &node);

// Inserts every number of pageImages that node.list2 lacks at its ascending place (count2 follows).
// True when the list grew.
bool MergePageImages(TDataTreeNode &node, const IntegerArray &pageImages);

// The position of the article's first page image in node.list2 (first occurrence), or -1 when the
// article has no page image or the node does not list it.
int FirstPagePosition(const TDataTreeNode &node, const IntegerArray &pageImages);

struct TPageLookup {
    int position = -1;  // as FirstPagePosition, after any merging
    bool inResults = false; // the node is a search result and the article has page images
};

// The page lookup made when a list row is read: in the result tree (resultRoot, may be null) the
// node first gains the article's pages.
TPageLookup LookUpArticlePages(TDataTreeNode &node, const TDataTreeNode *resultRoot, const IntegerArray &pageImages);

} // namespace yx
