/*
 * Finds the running program's path from the /proc/self/exe link and splits off its folder.
 */
#include "platform/program_file.h"

#include <filesystem>

namespace yx {

std::string RunningProgramFile()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string FolderOf(const std::string &filePath)
{
    const std::size_t slash = filePath.rfind('/');
    // The folder keeps its slash: "/opt/yx/run" gives "/opt/yx/".
    return slash == std::string::npos ? std::string("./") : filePath.substr(0, slash + 1);
}

} // namespace yx
