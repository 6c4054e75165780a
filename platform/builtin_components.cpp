/*
 * Creates the built-in components' registry keys, and hands out the default registry with that
 * done once per process.
 */
#include "platform/builtin_components.h"

#include <mutex>

namespace yx {

bool RegisterBuiltInComponents(const Registry &registry)
{
    const bool flash = registry.CreateKey(RegistryHive::LocalMachine, kFlashInstalledKey).IsOpen();
    const bool acrobat = registry.CreateKey(RegistryHive::LocalMachine, kAcrobatReaderKey).IsOpen();
    return flash && acrobat;
}

Registry SystemRegistry()
{
    Registry registry(Registry::DefaultFileName());
    static std::once_flag registered;
    // The registration result is ignored, so a failed write is not retried later in the process.
    std::call_once(registered, [&registry] { RegisterBuiltInComponents(registry); });
    return registry;
}

} // namespace yx
