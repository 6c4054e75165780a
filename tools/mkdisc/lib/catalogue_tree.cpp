/*
 * Turns a catalogue tree into the bytes of a catalogue file, depth-first. Each node is a 16-byte
 * head (kind, level, caption length, text length, article count, page image count), followed by
 * its caption, its text and two lists of 32-bit integers. WriteNode recurses so that an inner
 * node's lists are the sorted, duplicate-free union of its subtree's, and its entry comes before
 * its children's. FillLeafPageImages gives leaves the page images of their articles, which
 * WriteNode then carries up.
 */
#include "tools/mkdisc/lib/catalogue_tree.h"

#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"

#include <algorithm>
#include <stdexcept>

namespace yx::mkdisc {

namespace {

struct TNodeLists
{
    IntegerArray articles;
    IntegerArray pageImages;
};

// Sorts, then drops adjacent repeats; e.g. {5,1,5,3} becomes {1,3,5}.
void SortUnique(IntegerArray &list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void WriteIntegers(TBufferStream &out, const IntegerArray &list)
{
    for (const std::int32_t v : list)
        out.WriteValue<std::int32_t>(v);
}

// The caption is stored with a 16-bit length, hence the limit; the text length and the list counts
// go in as 32-bit values.
void WriteEntry(TBufferStream &out, TNodeKind kind, int level, const TCatalogueNode &node, const TNodeLists &lists)
{
    const std::string caption = StoredCaption(node);
    if (caption.size() > 0xFFFF)
        throw std::length_error("catalogue caption longer than 65535 bytes");
    out.WriteValue<std::uint8_t>(kind);
    out.WriteValue<std::uint8_t>(static_cast<std::uint8_t>(level));
    out.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(caption.size()));
    out.WriteValue<std::int32_t>(static_cast<std::int32_t>(node.text.size()));
    out.WriteValue<std::int32_t>(static_cast<std::int32_t>(lists.articles.size()));
    out.WriteValue<std::int32_t>(static_cast<std::int32_t>(lists.pageImages.size()));
    out.WriteBuffer(caption.data(), static_cast<std::int64_t>(caption.size()));
    out.WriteBuffer(node.text.data(), static_cast<std::int64_t>(node.text.size()));
    WriteIntegers(out, lists.articles);
    WriteIntegers(out, lists.pageImages);
}

// Writes node and its subtree; returns the lists of everything at and below it.
TNodeLists WriteNode(TBufferStream &out, const TCatalogueNode &node, int level)
{
    TNodeLists lists;
    // A leaf keeps its articles as given, repeats included, so the count in its caption matches
    // the list; only its page images are sorted and made unique.
    if (node.children.empty()) {
        lists.articles = node.articles;
        lists.pageImages = node.pageImages;
        SortUnique(lists.pageImages);
        WriteEntry(out, nkLeaf, level, node, lists);
        return lists;
    }
    // An inner node's lists are the union of its subtree's, known only once the subtree is
    // written; so the subtree goes to a scratch buffer first and follows the node's entry.
    TBufferStream subtree;
    for (const TCatalogueNode &child : node.children) {
        // Children sit one level deeper; e.g. children with articles {3,1} and {1,5} give this
        // node {1,3,5}.
        TNodeLists c = WriteNode(subtree, child, level + 1);
        lists.articles.insert(lists.articles.end(), c.articles.begin(), c.articles.end());
        lists.pageImages.insert(lists.pageImages.end(), c.pageImages.begin(), c.pageImages.end());
    }
    SortUnique(lists.articles);
    SortUnique(lists.pageImages);
    WriteEntry(out, nkInner, level, node, lists);
    out.WriteBuffer(subtree.Buffer().data(), static_cast<std::int64_t>(subtree.Buffer().size()));
    return lists;
}

} // namespace

std::string ArticleCountSuffix(std::size_t count)
{
    // The GBK form of the word is made once, on the first call, by static initialisation; e.g.
    // count 12 gives "(12", the word, ")".
    static const std::string articleWord = Gbk("篇"); // converted once: captions are made per article
    return "(" + std::to_string(count) + articleWord + ")";
}

std::string StoredCaption(const TCatalogueNode &node)
{
    if (!node.children.empty())
        return node.caption;
    return node.caption + ArticleCountSuffix(node.articles.size());
}

// Top-level nodes are written at level 1 with no root entry above them; the lists WriteNode
// returns are not needed here.
ByteArray SerializeCatalogue(const std::vector<TCatalogueNode> &topLevel)
{
    TBufferStream out;
    for (const TCatalogueNode &node : topLevel)
        WriteNode(out, node, 1);
    return out.TakeBuffer();
}

} // namespace yx::mkdisc

namespace yx::mkdisc {

void FillLeafPageImages(std::vector<TCatalogueNode> &nodes, const std::vector<IntegerArray> &articlePageImages)
{
    for (TCatalogueNode &node : nodes) {
        if (!node.children.empty()) {
            FillLeafPageImages(node.children, articlePageImages);
            continue;
        }
        // Cleared first, so a second call does not add the pages twice. Article numbers outside
        // articlePageImages are skipped, and repeats are left for WriteNode's SortUnique.
        node.pageImages.clear();
        for (const std::int32_t a : node.articles) {
            if (a >= 0 && static_cast<std::size_t>(a) < articlePageImages.size()) {
                const IntegerArray &pages = articlePageImages[static_cast<std::size_t>(a)];
                node.pageImages.insert(node.pageImages.end(), pages.begin(), pages.end());
            }
        }
    }
}

} // namespace yx::mkdisc
