// Writing a disc folder: all files appear at once, a failure leaves the folder as it was, and a
// folder holding anything but disc files is never replaced.
#include "tools/mkdisc/lib/disc_folder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace yx;
using namespace yx::mkdisc;
namespace fs = std::filesystem;

namespace {

// Both files are filled with the given byte, so a later read shows which write's contents
// survived.
TDiscImage Image(std::uint8_t fill)
{
    TDiscImage image;
    image.files.emplace_back("MAIN.IDX", ByteArray(24, fill));
    image.files.emplace_back("BANTU07.CNT", ByteArray(3, fill));
    return image;
}

// The names are sorted so comparisons do not depend on directory iteration order.
std::vector<std::string> Names(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(MkdiscDiscFolder, DiscFileNames)
{
    // Only upper-case names match, and BANTU..CNT must have exactly two digits with nothing after
    // the extension.
    for (const char *name : {"MAIN.IDX", "MAIN.DIC", "ZUOZHE.SI", "BANTU.IDX", "BANTU00.CNT", "BANTU99.CNT"})
        EXPECT_TRUE(IsDiscFileName(name)) << name;
    for (const char *name : {"main.idx", "README", "BANTU1.CNT", "BANTUAB.CNT", "MAIN.IDX.bak"})
        EXPECT_FALSE(IsDiscFileName(name)) << name;
}

TEST(MkdiscDiscFolder, WritesANewFolderAndReplacesAnOldDisc)
{
    test::TempDir dir;
    const fs::path disc = dir.path() / "sub" / "disc";
    // The parent folder "sub" does not exist yet and is created along the way.
    WriteDiscFolder(Image(1), disc);
    EXPECT_EQ(Names(disc), (std::vector<std::string>{"BANTU07.CNT", "MAIN.IDX"}));
    TDiscImage smaller;
    smaller.files.emplace_back("MAIN.IDX", ByteArray(24, 2));
    WriteDiscFolder(smaller, disc);
    // The old disc's files are gone with it; nothing is left beside the folder.
    EXPECT_EQ(Names(disc), (std::vector<std::string>{"MAIN.IDX"}));
    EXPECT_EQ(dir.read("sub/disc/MAIN.IDX"), ByteArray(24, 2));
    // No temporary or backup folder may be left next to the replaced disc.
    EXPECT_EQ(Names(dir.path() / "sub"), (std::vector<std::string>{"disc"}));
}

TEST(MkdiscDiscFolder, RefusesAFolderWithOtherFiles)
{
    test::TempDir dir;
    fs::create_directory(dir.path() / "disc");
    // One non-disc file is enough to refuse the write, and the folder must stay exactly as it was.
    dir.write("disc/notes.txt", std::string("keep me"));
    EXPECT_THROW(WriteDiscFolder(Image(1), dir.path() / "disc"), TOutputError);
    EXPECT_EQ(Names(dir.path() / "disc"), (std::vector<std::string>{"notes.txt"}));
    dir.write("file", std::string("x"));
    // A target path that is an ordinary file is refused as well.
    EXPECT_THROW(WriteDiscFolder(Image(1), dir.path() / "file"), TOutputError);
}

TEST(MkdiscDiscFolder, AFailedWriteLeavesTheOldDiscAndNoTemporaryFolder)
{
    test::TempDir dir;
    const fs::path disc = dir.path() / "disc";
    WriteDiscFolder(Image(1), disc);
    TDiscImage bad = Image(2);
    // The name contains separators into folders that do not exist, so the write fails partway
    // through the image.
    bad.files.emplace_back("NO/SUCH/DIR", ByteArray(1, 0)); // cannot be created
    EXPECT_THROW(WriteDiscFolder(bad, disc), TOutputError);
    EXPECT_EQ(dir.read("disc/MAIN.IDX"), ByteArray(24, 1));
    // The old disc keeps its contents, and "disc" stays the only entry in the parent folder.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"disc"}));
}
