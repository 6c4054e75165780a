#include "app/startup/settings_file.h"

#include "store/file_replace.h"
#include "store/buffer_stream.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace yx {

namespace {

// Name length, article index and scroll position: the least a stored bookmark takes.
constexpr std::int64_t kMinBookmarkBytes = 12;

// NaN and infinities are out of range too: the layout multiplies every font size by the scale.
bool DisplayScaleUsable(double scale)
{
    return scale >= 1e-8 && scale <= 10.0;
}

// The stored bookmarks, or nothing when any of them is incomplete.
std::optional<std::vector<TBookMark>> ReadBookmarks(TBufferStream &stream)
{
    std::int32_t count = 0;
    if (!stream.ReadValue(count))
        return std::nullopt;
    std::vector<TBookMark> bookmarks;
    if (count <= 0)
        return bookmarks;
    // A count the rest of the file cannot hold would fail anyway; refuse it before reading on.
    if (count > stream.Remaining() / kMinBookmarkBytes)
        return std::nullopt;
    // Grown as the entries are read, so memory follows what the file really holds.
    for (std::int32_t i = 0; i < count; ++i) {
        TBookMark bookmark;
        if (!stream.ReadString(bookmark.name) || !stream.ReadValue(bookmark.articleIndex) ||
            !stream.ReadValue(bookmark.scrollPosition))
            return std::nullopt;
        bookmarks.push_back(std::move(bookmark));
    }
    return bookmarks;
}

ByteArray BuildContent(const SettingsBlock &defaults, const SettingsBlock &current,
                       const std::vector<TBookMark> &bookmarks)
{
    TBufferStream stream;
    WriteSettingsBlock(stream, defaults);
    WriteSettingsBlock(stream, current);
    stream.WriteValue(static_cast<std::int32_t>(bookmarks.size()));
    for (const TBookMark &bookmark : bookmarks) {
        stream.WriteString(bookmark.name);
        stream.WriteValue(bookmark.articleIndex);
        stream.WriteValue(bookmark.scrollPosition);
    }
    return stream.TakeBuffer();
}

} // namespace

void LoadSettings(SettingsState &state, const std::string &programDir)
{
    bool blocksRead = false;
    std::optional<std::vector<TBookMark>> bookmarks;
    try {
        TBufferStream stream;
        blocksRead = stream.LoadFromFile(programDir + kSettingsFileName, bcDecompress) &&
                     ReadSettingsBlock(stream, state.defaultSettings) &&
                     ReadSettingsBlock(stream, state.currentSettings);
        // Bookmarks follow two whole blocks; a bad display scale below still keeps them.
        if (blocksRead)
            bookmarks = ReadBookmarks(stream);
    } catch (const std::bad_alloc &) {
        // A file too large to hold counts as unreadable.
        blocksRead = false;
        bookmarks.reset();
    }

    if (!blocksRead || !DisplayScaleUsable(state.currentSettings.DisplayScale)) {
        ApplyDefaultSettings(state.defaultSettings, programDir);
        state.currentSettings = state.defaultSettings;
    }
    if (bookmarks)
        state.bookmarks = std::move(*bookmarks);
    else
        state.bookmarks.clear();
}

ByteArray SettingsFileContent(const SettingsState &state)
{
    return BuildContent(state.defaultSettings, state.currentSettings, state.bookmarks);
}

bool SaveSettings(const SettingsState &state, const std::string &programDir, int scrollSpeed)
{
    const std::string fileName = programDir + kSettingsFileName;
    if (!IsWritableExistingFile(fileName))
        return false; // the changes of this run are dropped; the file is never created

    SettingsBlock current = state.currentSettings;
    current.ScrollSpeed = static_cast<std::uint8_t>(std::clamp(scrollSpeed, 0, 255));
    try {
        const ByteArray compressed = CompressBytes(BuildContent(state.defaultSettings, current, state.bookmarks));
        return !compressed.empty() && ReplaceExistingFile(fileName, compressed);
    } catch (const std::bad_alloc &) {
        return false; // runs at exit: the old file stays
    }
}

} // namespace yx
