#pragma once
// Building a catalogue tree (LANMU.IDX by section, RIQI.IDX by year) from its file.
#include "store/byte_array.h"
#include "store/data_tree.h"

#include <string>

namespace yx {

// Loads the zlib-coded file at path. When it cannot be loaded, returns false and leaves root
// as it was. Otherwise root becomes a new root node (kind 1, level 0, rootCaption) with every
// entry linked below it; the result says whether every entry was read whole (a damaged tail
// leaves the entries before it in the tree).
bool LoadTreeFile(const std::string &path, const std::string &rootCaption, TDataTree &root);

// The same over already decoded entry bytes.
bool BuildTree(const ByteArray &entries, const std::string &rootCaption, TDataTree &root);

} // namespace yx
