/*
 * Tests SpecialFolderPath, which turns an integer folder code and a create flag into a path
 * string. ScopedEnv sets an environment variable for its scope, or clears it when given nullptr.
 * Each case therefore controls YUNXIU_WINDOWS_DIR, XDG_DATA_HOME, XDG_CONFIG_HOME and HOME, and
 * leaves them as it found them. Every path lands inside a TempDir.
 */
#include "platform/special_folders.h"
#include "tests/platform/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace yx {
namespace {

using test::ScopedEnv;
using test::TempDir;

bool IsFolder(const std::string &path) { return std::filesystem::is_directory(path); }

TEST(SpecialFolders, WindowsAndSystemFoldersComeFromTheOverrideAndExist)
{
    TempDir dir;
    // The override ends in a slash, but the result does not: "win/" comes back as the bare "win"
    // path.
    ScopedEnv windows("YUNXIU_WINDOWS_DIR", (dir.dir() + "win/").c_str());
    const std::string windowsDir = SpecialFolderPath(sfWindows, false);
    EXPECT_EQ(windowsDir, dir.file("win"));
    EXPECT_EQ(SpecialFolderPath(sfSystem, false), dir.file("win") + "/system");
    // The create flag was false here, yet the folder and its system and TEMP subfolders exist
    // afterwards.
    EXPECT_TRUE(IsFolder(windowsDir));
    EXPECT_TRUE(IsFolder(windowsDir + "/system"));
    EXPECT_TRUE(IsFolder(windowsDir + "/TEMP"));
}

TEST(SpecialFolders, WindowsFolderDefaultsToTheUsersDataFolder)
{
    TempDir dir;
    ScopedEnv noOverride("YUNXIU_WINDOWS_DIR", nullptr);
    {
        ScopedEnv data("XDG_DATA_HOME", dir.file("data").c_str());
        EXPECT_EQ(SpecialFolderPath(sfWindows, false), dir.file("data") + "/yunxiu/windows");
    }
    // With XDG_DATA_HOME cleared, the data folder falls back to HOME/.local/share, and the system
    // folder sits beneath it.
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", dir.file("home").c_str());
    EXPECT_EQ(SpecialFolderPath(sfSystem, true), dir.file("home") + "/.local/share/yunxiu/windows/system");
}

TEST(SpecialFolders, UserFoldersHaveNoTrailingSlashAndAreCreatedOnlyWhenAsked)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.dir().c_str());
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnv noData("XDG_DATA_HOME", nullptr);

    struct Case {
        int code;
        std::string expected;
    };
    const Case cases[] = {
        {0x05, dir.file("Documents")},
        {0x00, dir.file("Desktop")},
        {0x1a, dir.file(".config")},
        {0x1c, dir.file(".local/share")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Without the create flag the path is returned but no folder is made; the call with true
        // must then create exactly that path.
        const std::string withoutCreate = SpecialFolderPath(c.code, false);
        EXPECT_EQ(withoutCreate, c.expected);
        EXPECT_FALSE(IsFolder(withoutCreate));
        EXPECT_EQ(SpecialFolderPath(c.code, true), c.expected);
        EXPECT_TRUE(IsFolder(c.expected));
    }
}

TEST(SpecialFolders, CodesWithoutACounterpartGiveNothing)
{
    // Each of these codes gives an empty string even with create set, including negative and very
    // large codes.
    for (int code : {-1, 0x26, 0x2e, 239, 242, 100000})
        EXPECT_EQ(SpecialFolderPath(code, true), "") << code;
}

} // namespace
} // namespace yx
