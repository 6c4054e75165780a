// MLINFO.INI: loading with its fall-backs, and saving only over an existing, writable file.
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "platform/gbk_codec.h"
#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace yx;
namespace fs = std::filesystem;

namespace {

// Equals sizeof(SettingsBlock); both blocks are written raw with this many bytes each.
constexpr std::size_t kBlockBytes = 3175;

// Built-in defaults for a program folder. The result depends on whether the folder holds the
// background picture file.
SettingsBlock DefaultsFor(const std::string &programDir)
{
    SettingsBlock block;
    ApplyDefaultSettings(block, programDir);
    return block;
}

// Blocks that differ from the built-in defaults in many places, printing bytes included.
SettingsBlock CustomBlock(const std::string &programDir, double scale)
{
    // Starting from the defaults keeps every other field valid. The display scale is the value
    // tests vary, and PrintInk and PrintPercent of one body record check that printing bytes
    // survive.
    SettingsBlock block = DefaultsFor(programDir);
    block.ScrollSpeed = 8;
    block.BackColor = 0x00336699u;
    block.DisplayScale = scale;
    block.LineSpacing = 7;
    block.PageMargins[3] = 95;
    block.PictureZoom = 0.5;
    block.HeaderLabelStyles[2].Alignment = 0;
    block.BodyStyle(8, 127)->Font.SetFontName(Gbk("黑体"));
    block.BodyStyle(10, 126)->Font.PrintInk = 1;
    block.BodyStyle(10, 126)->Font.PrintPercent = 60;
    block.TableLineColor = 0x00FF00u;
    return block;
}

std::vector<TBookMark> SampleBookmarks()
{
    // Covers a GBK name, an empty name, a negative scroll position and the largest int32 article
    // index.
    std::vector<TBookMark> bookmarks(3);
    bookmarks[0].name = Gbk("中国年鉴概述");
    bookmarks[0].articleIndex = 12;
    bookmarks[0].scrollPosition = 340;
    bookmarks[1].name = "";
    bookmarks[1].articleIndex = 0;
    bookmarks[1].scrollPosition = -5;
    bookmarks[2].name = Gbk("第三篇");
    bookmarks[2].articleIndex = 2147483647;
    bookmarks[2].scrollPosition = 99;
    return bookmarks;
}

// The decompressed file content, written field by field with a free choice of the stored count.
ByteArray RawContent(const SettingsBlock &defaults, const SettingsBlock &current, std::int32_t count,
                     const std::vector<TBookMark> &bookmarks)
{
    // The layout is: default block, current block, an int32 count, then each bookmark's name,
    // article index and scroll position. The count is written as given, so a test can store one
    // that disagrees with the bookmarks that follow.
    TBufferStream stream;
    stream.WriteBuffer(&defaults, kBlockBytes);
    stream.WriteBuffer(&current, kBlockBytes);
    stream.WriteValue(count);
    for (const TBookMark &b : bookmarks) {
        stream.WriteString(b.name);
        stream.WriteValue(b.articleIndex);
        stream.WriteValue(b.scrollPosition);
    }
    return stream.TakeBuffer();
}

void WriteSettingsFile(const test::TempDir &dir, const ByteArray &content)
{
    // The file on disk holds the compressed form of this content.
    dir.write("MLINFO.INI", CompressBytes(content));
}

std::vector<std::string> FolderEntries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so comparisons do not depend on directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectSameBookmarks(const std::vector<TBookMark> &actual, const std::vector<TBookMark> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].articleIndex, expected[i].articleIndex);
        EXPECT_EQ(actual[i].scrollPosition, expected[i].scrollPosition);
        // Search lists are not stored, so loaded bookmarks must have empty ones.
        EXPECT_TRUE(actual[i].searchList.empty());
    }
}

// A state that LoadSettings must overwrite completely.
SettingsState StaleState()
{
    SettingsState state;
    // Two leftover bookmarks, one of them named, so a load that keeps or merges the old list fails
    // the checks.
    state.bookmarks.resize(2);
    state.bookmarks[0].name = "stale";
    return state;
}

mode_t ModeOf(const std::string &fileName)
{
    // st is zero-filled, so if stat fails the mode reads as 0 and the comparison fails cleanly.
    struct stat st {};
    ::stat(fileName.c_str(), &st);
    // Only permission bits, setuid, setgid and sticky included, are compared.
    return st.st_mode & 07777;
}

} // namespace

TEST(SettingsFile, MissingFileGivesDefaultsAndIsNeverCreated)
{
    test::TempDir dir;
    SettingsState state = StaleState();
    LoadSettings(state, dir.dir());

    const SettingsBlock defaults = DefaultsFor(dir.dir());
    EXPECT_TRUE(state.defaultSettings == defaults);
    EXPECT_TRUE(state.currentSettings == defaults);
    EXPECT_EQ(state.currentSettings.BackColor, 0xFFFFFFu);
    EXPECT_EQ(state.currentSettings.UseBackColor, 1);
    EXPECT_EQ(state.currentSettings.ScrollSpeed, 5);
    EXPECT_EQ(state.currentSettings.DisplayScale, 1.0);
    EXPECT_EQ(state.currentSettings.LineSpacing, 3);
    EXPECT_LT(state.currentSettings.PictureZoom, 0.0);
    EXPECT_TRUE(state.bookmarks.empty());
    EXPECT_EQ(state.BookmarkCount(), 0);

    state.currentSettings.LineSpacing = 9;
    state.bookmarks.push_back(SampleBookmarks()[0]);
    // With no existing file, saving returns false and creates nothing in the folder, not even a
    // temporary file.
    EXPECT_FALSE(SaveSettings(state, dir.dir(), 7));
    EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(SettingsFile, MissingFileWithBackgroundPictureUsesThePicture)
{
    test::TempDir dir;
    dir.write("BACKPIC0.BMP", std::string("BM"));
    SettingsState state;
    LoadSettings(state, dir.dir());
    // The picture file turns the colour off in both blocks, and it must remain the only file
    // afterwards.
    EXPECT_EQ(state.currentSettings.UseBackColor, 0);
    EXPECT_EQ(state.defaultSettings.UseBackColor, 0);
    EXPECT_FALSE(SaveSettings(state, dir.dir(), 5));
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"BACKPIC0.BMP"});
}

TEST(SettingsFile, ValidFileLoadsBothBlocksAndBookmarks)
{
    test::TempDir dir;
    const SettingsBlock defaults = CustomBlock(dir.dir(), 1.5);
    const SettingsBlock current = CustomBlock(dir.dir(), 2.0);
    // A count of 3 matches the three stored bookmarks.
    WriteSettingsFile(dir, RawContent(defaults, current, 3, SampleBookmarks()));

    SettingsState state = StaleState();
    LoadSettings(state, dir.dir());
    // The default block comes from the file, not from the built-in defaults.
    EXPECT_TRUE(state.defaultSettings == defaults);
    EXPECT_TRUE(state.currentSettings == current);
    ExpectSameBookmarks(state.bookmarks, SampleBookmarks());
    EXPECT_EQ(state.BookmarkCount(), 3);
}

TEST(SettingsFile, DisplayScaleOutOfRangeGivesDefaultsButKeepsBookmarks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rejected scales: zero, negatives, just below 1e-8, just above 10 and non-finite values. The
    // next test keeps 1e-8 and 10.
    for (const double scale : {0.0, 11.0, -1.0, 1e-9, 10.000001, nan, inf, -inf}) {
        SCOPED_TRACE(scale);
        test::TempDir dir;
        SettingsBlock fileDefaults = CustomBlock(dir.dir(), 1.0);
        // Printing bytes set in the stored default block, to show that they survive the fall-back.
        fileDefaults.InTableFont.PrintInk = 2;
        fileDefaults.InTableFont.PrintPercent = 33;
        WriteSettingsFile(dir, RawContent(fileDefaults, CustomBlock(dir.dir(), scale), 3, SampleBookmarks()));

        SettingsState state;
        LoadSettings(state, dir.dir());
        // The built-in defaults written over the stored default block: its printing bytes stay.
        SettingsBlock expected = fileDefaults;
        ApplyDefaultSettings(expected, dir.dir());
        EXPECT_TRUE(state.defaultSettings == expected);
        // Both blocks fall back to the same result, so the stored current block is dropped
        // entirely, yet the bookmarks after it still load.
        EXPECT_TRUE(state.currentSettings == expected);
        EXPECT_EQ(state.currentSettings.DisplayScale, 1.0);
        EXPECT_EQ(state.currentSettings.InTableFont.PrintPercent, 33);
        ExpectSameBookmarks(state.bookmarks, SampleBookmarks());
    }
}

TEST(SettingsFile, DisplayScaleAtTheLimitsIsKept)
{
    // The ends 1e-8 and 10 themselves are accepted, along with values in between.
    for (const double scale : {1e-8, 10.0, 0.2, 4.0}) {
        SCOPED_TRACE(scale);
        test::TempDir dir;
        const SettingsBlock current = CustomBlock(dir.dir(), scale);
        // A count of 0 with no bookmarks is a complete file.
        WriteSettingsFile(dir, RawContent(CustomBlock(dir.dir(), 1.0), current, 0, {}));
        SettingsState state;
        LoadSettings(state, dir.dir());
        EXPECT_TRUE(state.currentSettings == current);
    }
}

TEST(SettingsFile, TruncatedFileLoadsBookmarksAllOrNone)
{
    test::TempDir probe;
    const SettingsBlock defaults = CustomBlock(probe.dir(), 1.5);
    const SettingsBlock current = CustomBlock(probe.dir(), 2.0);
    const ByteArray whole = RawContent(defaults, current, 3, SampleBookmarks());
    std::vector<TBookMark> firstTwo = SampleBookmarks();
    firstTwo.pop_back();
    // Content size up to where the third bookmark starts, found by writing only the first two.
    const std::size_t third = RawContent(defaults, current, 3, firstTwo).size();
    const std::size_t thirdName = Gbk("第三篇").size();
    // The third bookmark takes a 4-byte name length, the name bytes and two 4-byte values.
    ASSERT_EQ(whole.size(), third + 4 + thirdName + 8);

    struct Case { const char *what; std::size_t length; bool blocksKept; };
    // A cut before the end of the second block gives built-in defaults; a cut after it keeps both
    // blocks. Any cut, even one byte short, drops every bookmark, including the two complete ones.
    const Case cases[] = {
        {"one byte", 1, false},
        {"inside the default block", 1000, false},
        {"default block only", kBlockBytes, false},
        {"inside the current block", kBlockBytes + 3174, false},
        {"both blocks, no count", 2 * kBlockBytes, true},
        {"half the count", 2 * kBlockBytes + 2, true},
        {"third name length", third + 2, true},
        {"third name", third + 4 + 1, true},
        {"third article index", third + 4 + thirdName + 3, true},
        {"third scroll position", third + 4 + thirdName + 4 + 3, true},
        {"one byte short", whole.size() - 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // The cut is made before compression, so the file itself decompresses cleanly.
        WriteSettingsFile(dir, ByteArray(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length)));
        SettingsState state = StaleState();
        LoadSettings(state, dir.dir());
        if (c.blocksKept) {
            EXPECT_TRUE(state.defaultSettings == defaults);
            EXPECT_TRUE(state.currentSettings == current);
        } else {
            EXPECT_EQ(state.currentSettings.DisplayScale, 1.0);
            EXPECT_EQ(state.currentSettings.LineSpacing, 3);
            // The fall-back still leaves the two blocks equal.
            EXPECT_TRUE(state.currentSettings == state.defaultSettings);
        }
        EXPECT_TRUE(state.bookmarks.empty());
        EXPECT_EQ(state.BookmarkCount(), 0);
    }
}

TEST(SettingsFile, UndecodableFileGivesDefaults)
{
    test::TempDir probe;
    const ByteArray content = RawContent(CustomBlock(probe.dir(), 1.5), CustomBlock(probe.dir(), 2.0), 3, SampleBookmarks());
    ByteArray cutStream = CompressBytes(content);
    // Halving the compressed stream leaves data that cannot be fully decompressed.
    cutStream.resize(cutStream.size() / 2);

    struct Case { const char *what; ByteArray file; };
    // Each case must give this folder's built-in defaults and no bookmarks, just as a missing file
    // does.
    const Case cases[] = {
        {"empty file", {}},
        {"not compressed", content},
        {"cut zlib stream", cutStream},
        {"garbage", ByteArray(500, 0x9C)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        dir.write("MLINFO.INI", c.file);
        SettingsState state = StaleState();
        LoadSettings(state, dir.dir());
        EXPECT_TRUE(state.defaultSettings == DefaultsFor(dir.dir()));
        EXPECT_TRUE(state.currentSettings == DefaultsFor(dir.dir()));
        EXPECT_TRUE(state.bookmarks.empty());
    }
}

TEST(SettingsFile, StoredBookmarkCountIsTrustedOnlyAsFarAsTheFileGoes)
{
    struct Case { const char *what; std::int32_t count; std::size_t stored; std::size_t loaded; };
    // A negative or too-large count loads nothing, and a smaller count loads that many from the
    // front. A count of 1 whose name claims 1,000,000 bytes loads nothing.
    const Case cases[] = {
        {"none", 0, 0, 0},
        {"negative", -4, 3, 0},
        {"fewer than stored", 2, 3, 2},
        {"more than stored", 4, 3, 0},
        {"huge", 0x7FFFFFFF, 2, 0},
        {"name length beyond the file", 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const SettingsBlock current = CustomBlock(dir.dir(), 1.25);
        std::vector<TBookMark> stored = SampleBookmarks();
        stored.resize(c.stored);
        ByteArray content = RawContent(current, current, c.count, stored);
        // Only the last case takes this branch: no bookmarks stored but a count of 1.
        if (c.stored == 0 && c.count > 0) {
            // A name whose length says more bytes follow than the file holds.
            TBufferStream tail(1, content);
            // Appends after the existing content a name length, then an article index and scroll
            // position of 0, with no name bytes between them.
            tail.Seek(0, soEnd);
            tail.WriteValue(std::int32_t{1000000});
            tail.WriteValue(std::int32_t{0});
            tail.WriteValue(std::int32_t{0});
            content = tail.TakeBuffer();
        }
        WriteSettingsFile(dir, content);
        SettingsState state = StaleState();
        LoadSettings(state, dir.dir());
        // The blocks load in every case; only the bookmarks depend on the count.
        EXPECT_TRUE(state.currentSettings == current);
        std::vector<TBookMark> expected = SampleBookmarks();
        expected.resize(c.loaded);
        ExpectSameBookmarks(state.bookmarks, expected);
    }
}

TEST(SettingsFile, SaveReplacesAnExistingFileAndLoadsBack)
{
    test::TempDir dir;
    // A file must already exist for saving. Its old content does not decode, and it is replaced.
    dir.write("MLINFO.INI", std::string("old"));
    SettingsState state;
    state.defaultSettings = CustomBlock(dir.dir(), 1.0);
    state.currentSettings = CustomBlock(dir.dir(), 1.7);
    state.bookmarks = SampleBookmarks();
    // A search condition on one bookmark, which the file does not store.
    state.bookmarks[0].searchList.Append(llAnd, ckTitle, TStrSearchList{{llAnd, Gbk("经济")}});

    // 9 is the track bar position, stored as the current block's ScrollSpeed.
    ASSERT_TRUE(SaveSettings(state, dir.dir(), 9));
    EXPECT_EQ(state.currentSettings.ScrollSpeed, 8); // the caller's state is not changed

    SettingsState expected;
    expected.defaultSettings = state.defaultSettings;
    expected.currentSettings = state.currentSettings;
    // Only the current block takes the new scroll speed; the default block keeps its own.
    expected.currentSettings.ScrollSpeed = 9;
    expected.bookmarks = SampleBookmarks();
    const ByteArray content = DecompressBytes(dir.read("MLINFO.INI"));
    // The stored content must match SettingsFileContent byte for byte, and also the field-by-field
    // layout RawContent writes with a count of 3.
    EXPECT_EQ(content, SettingsFileContent(expected));
    EXPECT_EQ(content, RawContent(expected.defaultSettings, expected.currentSettings, 3, SampleBookmarks()));
    // No temporary or backup file is left beside it.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"MLINFO.INI"});

    SettingsState loaded;
    LoadSettings(loaded, dir.dir());
    EXPECT_TRUE(loaded.defaultSettings == expected.defaultSettings);
    EXPECT_TRUE(loaded.currentSettings == expected.currentSettings);
    ExpectSameBookmarks(loaded.bookmarks, SampleBookmarks()); // without their search conditions
}

TEST(SettingsFile, SavedScrollSpeedIsTheTrackBarPosition)
{
    struct Case { int position; std::uint8_t stored; };
    // Positions are clamped to the byte range: 300 stores 255 and -3 stores 0.
    for (const Case c : {Case{1, 1}, Case{5, 5}, Case{11, 11}, Case{0, 0}, Case{300, 255}, Case{-3, 0}}) {
        SCOPED_TRACE(c.position);
        test::TempDir dir;
        // An undecodable file loads the built-in defaults, yet saving may still replace it.
        dir.write("MLINFO.INI", std::string("x"));
        SettingsState state;
        LoadSettings(state, dir.dir());
        ASSERT_TRUE(SaveSettings(state, dir.dir(), c.position));
        SettingsState loaded;
        LoadSettings(loaded, dir.dir());
        EXPECT_EQ(loaded.currentSettings.ScrollSpeed, c.stored);
        EXPECT_EQ(loaded.defaultSettings.ScrollSpeed, 5);
    }
}

TEST(SettingsFile, ReadOnlyFileIsLeftByteForByte)
{
    test::TempDir dir;
    const SettingsBlock block = CustomBlock(dir.dir(), 1.0);
    WriteSettingsFile(dir, RawContent(block, block, 3, SampleBookmarks()));
    const ByteArray before = dir.read("MLINFO.INI");
    // With mode 0444, the file can no longer be written by its owner.
    fs::permissions(dir.file("MLINFO.INI"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    SettingsState state;
    LoadSettings(state, dir.dir());
    state.currentSettings.DisplayScale = 3.0;
    state.currentSettings.LineSpacing = 12;
    state.bookmarks.clear();
    // None of the changed state may reach the file.
    EXPECT_FALSE(SaveSettings(state, dir.dir(), 2));

    EXPECT_EQ(dir.read("MLINFO.INI"), before);
    EXPECT_EQ(ModeOf(dir.file("MLINFO.INI")), 0444u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"MLINFO.INI"});
}

TEST(SettingsFile, SaveKeepsTheFilesPermissions)
{
    test::TempDir dir;
    dir.write("MLINFO.INI", std::string("x"));
    ::chmod(dir.file("MLINFO.INI").c_str(), 0604);
    SettingsState state;
    // Mode 0604 is unusual, so a save that recreates the file with default permissions would show.
    LoadSettings(state, dir.dir());
    ASSERT_TRUE(SaveSettings(state, dir.dir(), 5));
    EXPECT_EQ(ModeOf(dir.file("MLINFO.INI")), 0604u);
}

TEST(SettingsFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    test::TempDir dir;
    const SettingsBlock block = CustomBlock(dir.dir(), 1.0);
    WriteSettingsFile(dir, RawContent(block, block, 3, SampleBookmarks()));
    const ByteArray before = dir.read("MLINFO.INI");

    SettingsState state;
    LoadSettings(state, dir.dir());
    state.currentSettings.LineSpacing = 20;

    // Writes beyond the first bytes of any file fail, as on a full disk.
    rlimit saved {};
    // RLIMIT_FSIZE caps how large this process may make any file. The old limit is kept for
    // restoring afterwards.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // 16 bytes is far below the compressed content, so the write fails partway.
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The limit and handler are restored right after the call, before any expectation, so reading
    // the file back and the test's own output are not capped.
    const bool written = SaveSettings(state, dir.dir(), 5);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("MLINFO.INI"), before);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"MLINFO.INI"});
}

TEST(SettingsFile, FolderWithoutWriteAccessLeavesTheOldFile)
{
    // The superuser can create files in a folder whatever its mode, so the check would prove
    // nothing there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    test::TempDir dir;
    const SettingsBlock block = CustomBlock(dir.dir(), 1.0);
    WriteSettingsFile(dir, RawContent(block, block, 0, {}));
    const ByteArray before = dir.read("MLINFO.INI");
    ::chmod(dir.path().c_str(), 0555);

    SettingsState state;
    LoadSettings(state, dir.dir());
    state.currentSettings.LineSpacing = 20;
    // With mode 0555 no file can be created in the folder. The mode is restored right after the
    // save so the folder can be cleaned up.
    const bool written = SaveSettings(state, dir.dir(), 5);
    ::chmod(dir.path().c_str(), 0755);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("MLINFO.INI"), before);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"MLINFO.INI"});
}

TEST(SettingsFile, LinkedFileIsWrittenThroughTheLink)
{
    test::TempDir dir;
    fs::create_directory(dir.path() / "real");
    dir.write("real/settings.dat", std::string("x"));
    // MLINFO.INI is a symbolic link to a file in a subfolder.
    fs::create_symlink(dir.path() / "real" / "settings.dat", dir.path() / "MLINFO.INI");

    SettingsState state;
    LoadSettings(state, dir.dir());
    ASSERT_TRUE(SaveSettings(state, dir.dir(), 6));
    // The link must stay a link, and the target's folder must gain no extra file.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "MLINFO.INI"));
    EXPECT_EQ(FolderEntries(dir.path() / "real"), std::vector<std::string>{"settings.dat"});
    SettingsState loaded;
    LoadSettings(loaded, dir.dir());
    // Loading through the link reads back the saved position.
    EXPECT_EQ(loaded.currentSettings.ScrollSpeed, 6);
}

TEST(SettingsFile, FolderNamedLikeTheFileIsNotWritten)
{
    test::TempDir dir;
    // A directory with the file's name: loading falls back to defaults, saving returns false, and
    // the directory stays.
    fs::create_directory(dir.path() / "MLINFO.INI");
    SettingsState state;
    LoadSettings(state, dir.dir());
    EXPECT_TRUE(state.currentSettings == DefaultsFor(dir.dir()));
    EXPECT_FALSE(SaveSettings(state, dir.dir(), 5));
    EXPECT_TRUE(fs::is_directory(dir.path() / "MLINFO.INI"));
}

TEST(SettingsState, ProcessWideInstanceIsOne)
{
    // Two calls return the same object, so all callers share one settings state.
    EXPECT_EQ(&Settings(), &Settings());
}
