#pragma once
// Puts a built disc into its folder all at once: the files are written into a temporary folder
// beside it and moved into place at the end, so an interrupted or failed build never leaves a
// partial disc. An existing folder is replaced only when it holds nothing but disc files.
#include "tools/mkdisc/lib/disc_builder.h"

#include <filesystem>
#include <stdexcept>

namespace yx::mkdisc {

class TOutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// True for the names of the data files a disc consists of (MAIN.IDX, BANTU07.CNT, …).
bool IsDiscFileName(const std::string &name);

// Throws TOutputError; the folder is then as it was before.
void WriteDiscFolder(const TDiscImage &image, const std::filesystem::path &folder);

} // namespace yx::mkdisc
