#pragma once
// The catalogue tree files (LANMU.IDX, RIQI.IDX) before compression: node entries in depth-first
// order. A node with children is written as an inner node whose article list holds every article
// below it; a node without children is a leaf whose caption ends with its article count. Levels
// count from 1 at the top, so after a leaf the reader climbs back to the right parent by level.
#include "store/byte_array.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yx::mkdisc {

enum TNodeKind : std::uint8_t { nkRoot = 1, nkInner = 2, nkLeaf = 3 };

struct TCatalogueNode
{
    std::string caption;     // GBK, without the article count
    std::string text;        // description (GBK), may be empty
    IntegerArray articles;   // a leaf's articles; ignored for nodes with children
    IntegerArray pageImages; // a leaf's page images; ignored for nodes with children
    std::vector<TCatalogueNode> children;
};

// "(12篇)" in GBK.
std::string ArticleCountSuffix(std::size_t count);

// The caption a node carries on the disc (a leaf's with its count).
std::string StoredCaption(const TCatalogueNode &node);

// Throws std::length_error for a caption longer than 65535 bytes.
ByteArray SerializeCatalogue(const std::vector<TCatalogueNode> &topLevel);

} // namespace yx::mkdisc

namespace yx::mkdisc {

// Gives every leaf the page images of its articles (articlePageImages[article]).
void FillLeafPageImages(std::vector<TCatalogueNode> &nodes, const std::vector<IntegerArray> &articlePageImages);

} // namespace yx::mkdisc
