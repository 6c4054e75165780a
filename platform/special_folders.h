#pragma once
// Folders the program asks the system for by number. On this platform the "Windows directory" and
// its "system directory" are folders of our own that hold what the program would put there (the
// start-screen control's copy, the TEMP folder for the page document):
//   windows: $YUNXIU_WINDOWS_DIR, else $XDG_DATA_HOME/yunxiu/windows (~/.local/share/yunxiu/windows)
//   system:  <windows>/system
// Both always exist once asked for, with <windows>/TEMP, as they do on the system they stand for.
// The user's folders (documents, desktop, application data, ...) map to their XDG counterparts.
#include <string>

namespace yx {

inline constexpr int sfWindows = 240; // the Windows directory
inline constexpr int sfSystem = 241;  // the Windows system directory

// The folder with that code, without a trailing '/'; "" for a code without a counterpart here.
// create: make a user folder that does not exist yet.
std::string SpecialFolderPath(int code, bool create);

} // namespace yx
