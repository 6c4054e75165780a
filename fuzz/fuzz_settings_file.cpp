// The settings file MLINFO.INI as LoadSettings reads it at start.
// Input: byte 0 bit 0 clear: the rest is the decoded content, compressed here before it is
// written; set: the rest is the file as stored, so the zlib layer is fuzzed too.
#include "app/startup/settings_file.h"
#include "fuzz/fuzz_support.h"
#include "store/block_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace yx;
    fuzz::TInput in(data, size);
    const bool stored = in.Byte() & 1;
    const ByteArray content = in.Rest();
    const test::TempDir &dir = fuzz::ScratchDir();
    fuzz::WriteBytes(dir.file(kSettingsFileName), stored ? content : CompressBytes(content));

    SettingsState state;
    LoadSettings(state, dir.dir());
    // Whatever the file held, the scale the layout multiplies by is usable afterwards.
    const double scale = state.currentSettings.DisplayScale;
    if (!(scale >= 1e-8 && scale <= 10.0))
        __builtin_trap();

    // What was loaded is written back as it was read.
    fuzz::WriteBytes(dir.file(kSettingsFileName), CompressBytes(SettingsFileContent(state)));
    SettingsState again;
    LoadSettings(again, dir.dir());
    if (!(again.defaultSettings == state.defaultSettings) || !(again.currentSettings == state.currentSettings) ||
        again.bookmarks.size() != state.bookmarks.size())
        __builtin_trap();
    return 0;
}
