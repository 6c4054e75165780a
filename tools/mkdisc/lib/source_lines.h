#pragma once
// A disc source as numbered lines. Files are UTF-8 (a byte-order mark is allowed, CR LF too);
// "@include FILE" pulls in another file (relative to the including one); lines that begin with
// "//" are comments and vanish here, so no later step has to think about them.
#include "tools/mkdisc/lib/source_error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace yx::mkdisc {

struct TSourceLine
{
    std::string text;
    TSourcePlace place;
};

std::vector<TSourceLine> ReadSourceFile(const std::filesystem::path &file);

// The same for text already in memory; name is used in messages and, through its folder, to
// resolve @include and file references.
std::vector<TSourceLine> SplitSourceText(const std::string &text, const std::string &name);

// The folder a source line's file references are relative to.
std::filesystem::path SourceFolder(const TSourcePlace &place);

} // namespace yx::mkdisc
