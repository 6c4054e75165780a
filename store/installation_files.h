#pragma once
// Names of files in the installation folder that more than one part of the program touches.

namespace yx {

// The settings file. Its presence and write permission also decide whether the search
// histories may be saved: on a read-only installation nothing is written.
inline constexpr const char *kSettingsFileName = "MLINFO.INI";

} // namespace yx
