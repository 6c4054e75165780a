#pragma once
// The components the program hosts are built into it here: the start-screen player and the PDF
// view (Qt PDF). The program still checks for them the way it checks for installed components, by
// their registry keys, so this layer's own set-up registers them as their installers would:
//   HKEY_LOCAL_MACHINE\Software\Microsoft\Active Setup\Installed Components\{D27CDB6E-...}
//   HKEY_LOCAL_MACHINE\SOFTWARE\Adobe\Acrobat Reader
// SystemRegistry() runs that set-up once per process (it writes nothing when the keys are there).
// To see the program's own installer prompts, use a registry of your own (YUNXIU_REGISTRY) and
// remove the keys from it: they come back at the next start.
#include "platform/registry.h"

namespace yx {

inline constexpr const char *kFlashInstalledKey =
    "Software\\Microsoft\\Active Setup\\Installed Components\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
inline constexpr const char *kAcrobatReaderKey = "SOFTWARE\\Adobe\\Acrobat Reader";

// Writes the keys of the built-in components into registry. False when one could not be written.
bool RegisterBuiltInComponents(const Registry &registry);

// The registry at its usual place (Registry::DefaultFileName), with the built-in components
// registered the first time it is asked for in this process.
Registry SystemRegistry();

} // namespace yx
