#pragma once
// The drop-down histories of the seven condition boxes, kept in SEARCH.CFG in the installation
// folder: zlib-compressed as a whole, seven string lists in box order, each a 32-bit count and
// that many length-prefixed strings, the top of the drop-down list first.
#include "store/installation_files.h"

#include <array>
#include <string>
#include <vector>

namespace yx {

inline constexpr int kHistoryListCount = 7;
using TSearchHistories = std::array<std::vector<std::string>, kHistoryListCount>;

inline constexpr const char *kSearchConfigName = "SEARCH.CFG";

// Appends the lists stored in fileName to histories, in file order, item by item, and stops at
// the first read that fails (keeping what was read). True when all seven lists were read.
bool LoadSearchHistories(const std::string &fileName, TSearchHistories &histories);

// The uncompressed file content.
std::string EncodeSearchHistories(const TSearchHistories &histories);

// Replaces programDir + "SEARCH.CFG" only when the settings file MLINFO.INI exists there and is
// writable; the new file is written beside it and renamed over the old one, so a failed write
// never leaves a damaged history file. True when the file was written.
bool SaveSearchHistories(const std::string &programDir, const TSearchHistories &histories);

} // namespace yx
