#pragma once
// Starting a program, a document or a web address the way the desktop would, without waiting.
#include <string>

namespace yx {

// How the started program's window should appear. Only a request: a program that shows a window
// on this platform shows it whatever is asked, so Hidden is accepted and has no effect there.
enum class ShowCommand { Hidden, Normal };

// Starts file without waiting for it:
// - a web address (http:, https:, mailto:, file: ...) opens with xdg-open;
// - an executable file runs with parameters (split like a shell command line, quotes allowed),
//   in its own folder;
// - any other existing file opens with xdg-open (parameters are not passed on).
// False when file is missing or nothing could be started.
bool ShellExecute(const std::string &file, const std::string &parameters, ShowCommand show);

} // namespace yx
