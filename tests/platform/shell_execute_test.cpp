/*
 * Tests ShellExecute with a shell script that writes its working folder and each argument,
 * bracketed, into out.txt, followed by an end marker. The expected text shows the parameter string
 * split like a command line and the script run from its own folder. A missing or empty file name
 * returns false.
 */
#include "platform/shell_execute.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace yx {
namespace {

using test::TempDir;

// The started program runs on its own; wait (boundedly) until its output file is complete.
std::string WaitForFile(const std::string &file)
{
    // 400 tries, 50 ms apart, bound the wait to about 20 seconds. On timeout the empty result
    // fails the comparison.
    for (int i = 0; i < 400; ++i) {
        std::ifstream in(file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.find("end") != std::string::npos)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

TEST(ShellExecute, StartsAnExecutableWithItsParametersInItsOwnFolder)
{
    TempDir dir;
    dir.write("installer.sh", std::string("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; echo end; } > out.txt\n"));
    std::filesystem::permissions(dir.file("installer.sh"), std::filesystem::perms::owner_all);

    EXPECT_TRUE(ShellExecute(dir.file("installer.sh"), "/Q \"two words\"", ShowCommand::Hidden));
    const std::string out = WaitForFile(dir.file("out.txt"));
    EXPECT_EQ(out, std::filesystem::canonical(dir.path()).string() + "\n[/Q]\n[two words]\nend\n");
}

TEST(ShellExecute, MissingFilesStartNothing)
{
    TempDir dir;
    EXPECT_FALSE(ShellExecute(dir.file("Install6.exe"), "/Q", ShowCommand::Hidden));
    EXPECT_FALSE(ShellExecute("", "", ShowCommand::Normal));
}

} // namespace
} // namespace yx
