#include "store/tree_file.h"

#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "store/integer_list.h"

#include <utility>
#include <vector>

namespace yx {

namespace {

// One entry: a 16-byte head (kind, level, caption length, text length, count1, count2), then
// the caption, the text and the two integer lists.
bool ReadTreeEntry(TBufferStream &in, TDataTreeNode &node)
{
    std::uint8_t kind = 0, level = 0;
    std::uint16_t captionLength = 0;
    std::int32_t textLength = 0, count1 = 0, count2 = 0;
    if (!(in.ReadValue(kind) && in.ReadValue(level) && in.ReadValue(captionLength) && in.ReadValue(textLength)
          && in.ReadValue(count1) && in.ReadValue(count2)))
        return false;
    node.kind = kind;
    node.level = level;
    if (captionLength > 0) {
        if (in.Remaining() < captionLength)
            return false;
        node.caption.assign(reinterpret_cast<const char *>(in.Buffer().data() + in.Position()), captionLength);
        in.Seek(captionLength, soCurrent);
    }
    if (textLength > 0) {
        if (in.Remaining() < textLength)
            return false;
        node.text.assign(reinterpret_cast<const char *>(in.Buffer().data() + in.Position()),
                         static_cast<std::size_t>(textLength));
        in.Seek(textLength, soCurrent);
    }
    if (!ReadIntegers(in, count1, node.list1) || !ReadIntegers(in, count2, node.list2))
        return false;
    // Counts follow the lists actually held, so a negative count in the file reads as none.
    node.count1 = static_cast<std::int32_t>(node.list1.size());
    node.count2 = static_cast<std::int32_t>(node.list2.size());
    return true;
}

// Links node after previous, the entry read before it. Entries follow in depth-first order:
// after an inner node (or the root) comes its first child; after a leaf comes the next sibling
// of the leaf or of its ancestor at the new entry's level. A node that finds no place is parked
// in orphans (it and anything linked below it never reach the tree).
void LinkEntry(TDataTreeNode &previous, TDataTree node, std::vector<TDataTree> &orphans)
{
    if (previous.kind != tkLeaf) {
        if (previous.firstChild) {
            orphans.push_back(std::move(node));
            return;
        }
        node->parent = &previous;
        previous.firstChild = std::move(node);
        return;
    }
    TDataTreeNode *at = &previous;
    while (at && node->level < at->level)
        at = at->parent;
    if (!at || at->nextSibling) {
        orphans.push_back(std::move(node));
        return;
    }
    node->prevSibling = at;
    node->parent = at->parent;
    at->nextSibling = std::move(node);
}

} // namespace

bool BuildTree(const ByteArray &entries, const std::string &rootCaption, TDataTree &root)
{
    TDataTree tree = NewTreeNode();
    tree->kind = tkRoot;
    tree->level = 0;
    tree->caption = rootCaption;

    TBufferStream in(1, entries);
    std::vector<TDataTree> orphans;
    TDataTreeNode *previous = tree.get();
    bool ok = true;
    while (ok && in.Remaining() > 0) {
        TDataTree node = NewTreeNode();
        ok = ReadTreeEntry(in, *node);
        if (!ok)
            break; // the half-read entry is not linked
        TDataTreeNode *added = node.get();
        LinkEntry(*previous, std::move(node), orphans);
        previous = added;
    }
    root = std::move(tree);
    return ok;
}

bool LoadTreeFile(const std::string &path, const std::string &rootCaption, TDataTree &root)
{
    const ByteArray entries = LoadFileBytes(path, bcDecompress);
    if (entries.empty())
        return false;
    return BuildTree(entries, rootCaption, root);
}

} // namespace yx
