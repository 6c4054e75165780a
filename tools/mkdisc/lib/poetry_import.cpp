#include "tools/mkdisc/lib/poetry_import.h"

namespace yx::mkdisc {

std::string TPoetryImportReport::Describe() const
{
    return "imported " + std::to_string(poems) + " poems from " + std::to_string(files) + " files";
}

void ImportChinesePoetry(const std::filesystem::path &packageDir, TDiscSource &, TPoetryImportReport &,
                         const std::function<void(std::size_t, std::size_t)> &)
{
    throw TSourceError(packageDir.string(), 0, "the chinese-poetry importer is not available yet");
}

} // namespace yx::mkdisc
