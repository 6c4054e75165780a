/*
 * Tests a registry kept in a JSON file. Keys live under a hive and a backslash path, match
 * regardless of case or stray separators, and imply their parents. Several tests open a second
 * Registry on the same file to show that changes reach disk and that reads see them. Malformed
 * files read as empty and are moved aside on the first change, and writes that change nothing
 * leave the file alone. The default file location and the registration of built-in component keys
 * are checked last.
 */
#include "platform/builtin_components.h"
#include "platform/registry.h"
#include "tests/platform/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace yx {
namespace {

using test::ScopedEnv;
using test::TempDir;

constexpr const char *kProduct = "SOFTWARE\\墨澜公司\\墨澜书库_年鉴类光盘";

// Returns 0 when stat fails. Comparing inodes before and after shows whether the file was replaced
// or left alone.
ino_t InodeOf(const std::string &file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string ReadValue(const Registry &registry, RegistryHive hive, const std::string &key, const std::string &name)
{
    RegistryKey opened = registry.OpenKey(hive, key);
    std::string value = "<none>";
    opened.ReadString(name, value);
    return value;
}

class RegistryTest : public ::testing::Test
{
protected:
    // Declaration order matters: fileName is built from dir and registry from fileName.
    TempDir dir;
    std::string fileName = dir.file("config/registry.json");
    Registry registry{fileName};
};

TEST_F(RegistryTest, OpenWithoutCreateFailsForAMissingKeyAndWritesNothing)
{
    EXPECT_FALSE(registry.KeyExists(RegistryHive::LocalMachine, kProduct));
    RegistryKey key = registry.OpenKey(RegistryHive::LocalMachine, kProduct);
    EXPECT_FALSE(key.IsOpen());
    // A failed read must leave the caller's string untouched.
    std::string value = "unchanged";
    EXPECT_FALSE(key.ReadString("AppPath", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_FALSE(std::filesystem::exists(fileName));
}

TEST_F(RegistryTest, CreateSetAndReadBack)
{
    RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, kProduct);
    ASSERT_TRUE(key.IsOpen());
    EXPECT_TRUE(key.WriteString("AppPath", "/opt/云岫"));
    EXPECT_TRUE(key.WriteString("", "default data"));

    std::string value;
    EXPECT_TRUE(key.ReadString("AppPath", value));
    EXPECT_EQ(value, "/opt/云岫");
    EXPECT_TRUE(key.ReadString("", value));
    EXPECT_EQ(value, "default data");
    EXPECT_FALSE(key.ValueExists("ScrPath"));
    // Creating the deep key makes each ancestor path count as an existing key.
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, "SOFTWARE\\墨澜公司"));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, "SOFTWARE"));
    // Hives are separate.
    EXPECT_FALSE(registry.KeyExists(RegistryHive::ClassesRoot, kProduct));
}

TEST_F(RegistryTest, AnEmptyDefaultValueStillExists)
{
    RegistryKey key = registry.CreateKey(RegistryHive::ClassesRoot, "CLSID\\{X}\\Control");
    EXPECT_FALSE(key.ValueExists(""));
    EXPECT_TRUE(key.WriteString("", ""));
    // A fresh Registry on the same file, using a lower-case spelling, still finds the empty
    // default value. So it was written to disk, and an empty value does not read as an absent one.
    EXPECT_TRUE(Registry(fileName).OpenKey(RegistryHive::ClassesRoot, "clsid\\{x}\\control").ValueExists(""));
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCase)
{
    registry.CreateKey(RegistryHive::LocalMachine, "Software\\Microsoft\\Active Setup").WriteString("AppPath", "a");

    // The last spelling adds a leading backslash, a doubled separator and a trailing backslash,
    // all of which normalize away.
    const char *spellings[] = {"SOFTWARE\\MICROSOFT\\ACTIVE SETUP", "software\\microsoft\\active setup",
                               "\\Software\\\\Microsoft\\Active Setup\\"};
    for (const char *spelling : spellings) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, spelling));
        EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, spelling, "APPPATH"), "a");
    }
    // Writing under another spelling changes the same value.
    registry.OpenKey(RegistryHive::LocalMachine, "SOFTWARE\\microsoft\\ACTIVE setup").WriteString("apppath", "b");
    EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, "Software\\Microsoft\\Active Setup", "AppPath"), "b");
    // Paths match by whole components, so a shorter prefix of a name is not a key.
    EXPECT_FALSE(registry.KeyExists(RegistryHive::LocalMachine, "Software\\Microsoft\\Active"));
}

TEST_F(RegistryTest, PersistsAcrossInstancesAsJson)
{
    registry.CreateKey(RegistryHive::LocalMachine, kProduct).WriteString("ScrPath", "/media/cdrom");
    const Registry later(fileName);
    EXPECT_EQ(ReadValue(later, RegistryHive::LocalMachine, kProduct, "ScrPath"), "/media/cdrom");

    std::ifstream in(fileName);
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(root.is_object());
    // Each key is stored under its hive name as one member named by its full path, and holds its
    // values by name.
    EXPECT_EQ(root["HKEY_LOCAL_MACHINE"][kProduct]["ScrPath"], "/media/cdrom");
    // Parents are implied, not written.
    EXPECT_FALSE(root["HKEY_LOCAL_MACHINE"].contains("SOFTWARE"));
}

TEST_F(RegistryTest, AnOpenKeySeesChangesMadeElsewhere)
{
    RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, kProduct);
    Registry(fileName).OpenKey(RegistryHive::LocalMachine, kProduct).WriteString("AppPath", "/elsewhere");
    std::string value;
    // The key opened before the other instance wrote still reads the new value, so reads reflect
    // the file's current content.
    EXPECT_TRUE(key.ReadString("AppPath", value));
    EXPECT_EQ(value, "/elsewhere");
}

TEST_F(RegistryTest, AChangeThatChangesNothingDoesNotRewriteTheFile)
{
    RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, kProduct);
    ASSERT_TRUE(key.WriteString("AppPath", "/a"));
    const ino_t before = InodeOf(fileName);
    // Recreating an existing key, and rewriting the same value under another spelling of its name,
    // both count as no change.
    EXPECT_TRUE(registry.CreateKey(RegistryHive::LocalMachine, kProduct).IsOpen());
    EXPECT_TRUE(key.WriteString("apppath", "/a"));
    EXPECT_EQ(InodeOf(fileName), before);
    EXPECT_TRUE(key.WriteString("AppPath", "/b"));
    EXPECT_NE(InodeOf(fileName), before); // replaced by rename, never written in place
}

TEST_F(RegistryTest, ClosedAndMovedFromKeysRefuseEverything)
{
    RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, "A");
    RegistryKey moved = std::move(key);
    // Moving leaves the source closed. Close on the target then makes reads and writes fail, while
    // the value already written stays.
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteString("x", "1"));
    EXPECT_TRUE(moved.WriteString("x", "1"));
    moved.Close();
    std::string value;
    EXPECT_FALSE(moved.ReadString("x", value));
    EXPECT_FALSE(moved.WriteString("x", "2"));
    EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, "A", "x"), "1");
}

TEST_F(RegistryTest, AnUnwritableLocationGivesClosedKeysNotCrashes)
{
    dir.write("plain-file", std::string("not a folder"));
    // The folder part of this path is a regular file, so the registry file can never be created
    // there.
    const Registry blocked(dir.file("plain-file") + "/registry.json");
    EXPECT_FALSE(blocked.CreateKey(RegistryHive::LocalMachine, kProduct).IsOpen());
    EXPECT_FALSE(blocked.KeyExists(RegistryHive::LocalMachine, kProduct));
}

TEST_F(RegistryTest, ValueDataThatIsNotUtf8IsStoredWithoutThrowing)
{
    RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, "A");
    EXPECT_TRUE(key.WriteString("bad", std::string("\xC4\xAB\xC0\xBD", 4))); // GBK bytes
    EXPECT_TRUE(key.WriteString("good", "ok"));
    // Reading through a fresh instance shows the file was still written and still parses after the
    // non-UTF-8 data.
    EXPECT_EQ(ReadValue(Registry(fileName), RegistryHive::LocalMachine, "A", "good"), "ok");
}

struct BadFile {
    const char *label;
    std::string content;
};

// Each parameter is file content the registry must treat as empty. Its label becomes the test
// name, so labels must stay unique and made of letters and digits.
class MalformedRegistryTest : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(MalformedRegistryTest, ReadsAsEmptyAndAcceptsNewKeys)
{
    TempDir dir;
    dir.write("registry.json", GetParam().content);
    const Registry registry(dir.file("registry.json"));
    EXPECT_FALSE(registry.KeyExists(RegistryHive::LocalMachine, kProduct));
    EXPECT_FALSE(registry.OpenKey(RegistryHive::LocalMachine, "A").ValueExists("x"));

    EXPECT_TRUE(registry.CreateKey(RegistryHive::LocalMachine, kProduct).WriteString("AppPath", "/p"));
    EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, kProduct, "AppPath"), "/p");
}

// Covers empty and blank files, cut-off and non-object JSON, wrongly typed hives, keys and values,
// non-text bytes, invalid UTF-8 in a name, and arrays nested 100000 deep. The binary case uses the
// length constructor so that its leading zero byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedRegistryTest,
    ::testing::Values(BadFile{"Empty", ""}, BadFile{"Blank", " \n"}, BadFile{"Truncated", "{\"HKEY_LOCAL_MACHINE\": {"},
                      BadFile{"NotAnObject", "[1, 2, 3]"}, BadFile{"Null", "null"},
                      BadFile{"HiveIsANumber", R"({"HKEY_LOCAL_MACHINE": 5})"},
                      BadFile{"KeyIsAString", R"({"HKEY_LOCAL_MACHINE": {"A": "x"}})"},
                      BadFile{"ValueIsANumber", R"({"HKEY_LOCAL_MACHINE": {"A": {"x": 1}}})"},
                      BadFile{"BinaryGarbage", std::string("\x00\xFF\xFE{\x80", 6)},
                      BadFile{"InvalidUtf8InAString", std::string("{\"HKEY_LOCAL_MACHINE\": {\"\xC4\xAB\": {}}}")},
                      BadFile{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')}),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.label); });

TEST(RegistryFile, AMalformedFileIsMovedAsideBeforeTheFirstChange)
{
    TempDir dir;
    dir.write("registry.json", std::string("{ broken"));
    const Registry registry(dir.file("registry.json"));
    EXPECT_TRUE(registry.CreateKey(RegistryHive::CurrentUser, "A").IsOpen());
    // After the first change, creating a key, the broken content is found byte for byte in
    // registry.json.corrupt.
    const auto saved = dir.read("registry.json.corrupt");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), "{ broken");
}

TEST(RegistryFile, PartlyWrongEntriesKeepTheGoodOnes)
{
    TempDir dir;
    // The one good hive has a key spelled with stray backslashes, a numeric value and a string
    // value. An unknown hive name and a hive given as an array sit beside it.
    dir.write("registry.json",
              std::string(R"({"HKEY_LOCAL_MACHINE": {"\\Software\\\\Adobe\\Acrobat Reader\\": {"n": 1, "s": "x"}},)"
                          R"( "HKEY_UNKNOWN": {"B": {}}, "HKEY_CLASSES_ROOT": []})"));
    const Registry registry(dir.file("registry.json"));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, "SOFTWARE\\Adobe\\Acrobat Reader"));
    // The stray backslashes normalize away, and the loaded key's parent is implied.
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, "software\\adobe"));
    EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, "SOFTWARE\\Adobe\\Acrobat Reader", "s"), "x");
    // Only string values are kept, so the numeric value reads as missing.
    EXPECT_EQ(ReadValue(registry, RegistryHive::LocalMachine, "SOFTWARE\\Adobe\\Acrobat Reader", "n"), "<none>");
}

TEST(RegistryFile, DefaultLocationFollowsTheEnvironment)
{
    {
        ScopedEnv registryFile("YUNXIU_REGISTRY", "/somewhere/reg.json");
        // Lookup order: YUNXIU_REGISTRY as given, else XDG_CONFIG_HOME plus yunxiu/registry.json,
        // else HOME plus .config/yunxiu/registry.json.
        EXPECT_EQ(Registry::DefaultFileName(), "/somewhere/reg.json");
    }
    // This unset stays in force to the end of the test, so the later checks run with no
    // YUNXIU_REGISTRY. The inner braces restore each variable when their scope ends.
    ScopedEnv noRegistryFile("YUNXIU_REGISTRY", nullptr);
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(Registry::DefaultFileName(), "/cfg/yunxiu/registry.json");
    }
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/reader");
    EXPECT_EQ(Registry::DefaultFileName(), "/home/reader/.config/yunxiu/registry.json");
}

TEST(BuiltInComponents, RegisteringMakesBothComponentKeysPresentOnce)
{
    TempDir dir;
    const Registry registry(dir.file("registry.json"));
    EXPECT_TRUE(RegisterBuiltInComponents(registry));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, kFlashInstalledKey));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, "SOFTWARE\\Adobe\\Acrobat Reader"));
    const ino_t before = InodeOf(dir.file("registry.json"));
    // Registering again must still succeed without rewriting the file, which the unchanged inode
    // shows.
    EXPECT_TRUE(RegisterBuiltInComponents(registry));
    EXPECT_EQ(InodeOf(dir.file("registry.json")), before);
}

TEST(BuiltInComponents, SystemRegistryIsTheDefaultFileWithComponentsRegistered)
{
    TempDir dir;
    ScopedEnv registryFile("YUNXIU_REGISTRY", dir.file("system.json").c_str());
    // SystemRegistry opens the default file named by the environment and registers the built-in
    // keys in it.
    const Registry registry = SystemRegistry();
    EXPECT_EQ(registry.FileName(), dir.file("system.json"));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, kFlashInstalledKey));
    EXPECT_TRUE(registry.KeyExists(RegistryHive::LocalMachine, kAcrobatReaderKey));
}

} // namespace
} // namespace yx
