#pragma once
// MLINFO.INI in the installation folder: both settings blocks and the bookmarks, as one zlib
// stream. It is read once at start and written back at exit, but only over an existing, writable
// file; the program never creates it.
#include "app/startup/settings_state.h"
#include "store/installation_files.h"

#include <string>

namespace yx {

// Fills state from programDir + "MLINFO.INI". A missing or damaged file, or a current block whose
// display scale is not within 1e-8..10, gives the built-in defaults in both blocks. Bookmarks are
// read only after two whole blocks and load all or none. Never fails, never reports.
void LoadSettings(SettingsState &state, const std::string &programDir);

// Writes state back with the current block's scroll speed set to scrollSpeed. Only an existing
// file that is not read-only is replaced; true when it was.
bool SaveSettings(const SettingsState &state, const std::string &programDir, int scrollSpeed);

// The decompressed file content, as SaveSettings writes it.
ByteArray SettingsFileContent(const SettingsState &state);

} // namespace yx
