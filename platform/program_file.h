#pragma once
// Where the running program file is, known before any application object exists.
#include <string>

namespace yx {

// The absolute path of the running program file; "" when the system does not say.
std::string RunningProgramFile();

// The folder of a file path with a trailing '/' ("./" for a bare name).
std::string FolderOf(const std::string &filePath);

} // namespace yx
