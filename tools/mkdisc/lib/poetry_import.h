#pragma once
// Imports the chinese-poetry package (the folder holding dist/ … the Tang and Song shi and the
// Song ci as JSON) into a disc source: one article per poem, sections by dynasty and form,
// years and issues by dynasty and collection, authors, pages. Characters GBK cannot encode
// become custom glyphs, so nothing of the text is lost.
#include "tools/mkdisc/lib/disc_source.h"

#include <filesystem>
#include <functional>
#include <string>

namespace yx::mkdisc {

struct TPoetryImportReport
{
    std::size_t files = 0;
    std::size_t poems = 0;
    std::size_t skipped = 0;          // entries without any text
    std::uint64_t gbkBytes = 0;       // text of the articles as GBK
    long long glyphOccurrences = 0;   // characters outside GBK, each time they occur
    std::size_t glyphCharacters = 0;  // distinct characters outside GBK

    std::string Describe() const;
};

// Throws TSourceError when the package is not found or a file is not the JSON expected.
void ImportChinesePoetry(const std::filesystem::path &packageDir, TDiscSource &source, TPoetryImportReport &report,
                         const std::function<void(std::size_t, std::size_t)> &progress = {});

} // namespace yx::mkdisc
