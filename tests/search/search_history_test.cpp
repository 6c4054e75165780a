// SEARCH.CFG: seven histories, partial reads, and writing only beside a writable settings file.
#include "search/query_model.h"
#include "search/search_history.h"
#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace yx;

namespace {

// Only lists 0, 3 and 6 of the seven are filled. The empty item checks that empty strings survive
// a save and load.
TSearchHistories Sample()
{
    TSearchHistories h;
    h[0] = {"2003", "2004.5"};
    h[3] = {"\xC3\xF7\xD4\xC2", ""}; // GBK 明月, and an empty item
    h[6] = {"a", "b", "c"};
    return h;
}

// Compresses raw bytes the same way SEARCH.CFG is stored, so hand-made contents can be written as
// a file.
ByteArray Compressed(const std::string &raw) { return CompressBytes(ByteArray(raw.begin(), raw.end())); }

} // namespace

TEST(SearchHistory, SavedOnlyBesideAWritableSettingsFile)
{
    test::TempDir dir;
    // Without a settings file in the folder, nothing is saved and no SEARCH.CFG appears.
    EXPECT_FALSE(SaveSearchHistories(dir.dir(), Sample())); // no MLINFO.INI
    EXPECT_FALSE(std::filesystem::exists(dir.file("SEARCH.CFG")));

    dir.write("MLINFO.INI", std::string("x"));
    std::filesystem::permissions(dir.file("MLINFO.INI"), std::filesystem::perms::owner_read);
    if (::access(dir.file("MLINFO.INI").c_str(), W_OK) != 0) { // root may write anyway
        EXPECT_FALSE(SaveSearchHistories(dir.dir(), Sample()));
        EXPECT_FALSE(std::filesystem::exists(dir.file("SEARCH.CFG")));
    }
    // Write permission is restored before the save that is expected to succeed.
    std::filesystem::permissions(dir.file("MLINFO.INI"), std::filesystem::perms::owner_all);

    ASSERT_TRUE(SaveSearchHistories(dir.dir(), Sample()));
    TSearchHistories loaded;
    EXPECT_TRUE(LoadSearchHistories(dir.file("SEARCH.CFG"), loaded));
    // The loaded lists equal the saved ones, including the empty string in list 3.
    EXPECT_EQ(loaded, Sample());
    // No temporary file is left beside it.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // Only MLINFO.INI and SEARCH.CFG remain in the folder.
    EXPECT_EQ(files, 2);
}

TEST(SearchHistory, FileLayoutIsCountsAndLengthPrefixedStrings)
{
    TSearchHistories h;
    h[1] = {"ab"};
    const std::string raw = EncodeSearchHistories(h);
    // The raw form is uncompressed. Each of the seven lists starts with a four-byte count, here
    // with the low byte first. Each string is a four-byte length followed by its bytes: list 0 has
    // count 0, list 1 has count 1, length 2 and ab, and lists 2 to 6 have five zero counts.
    const std::string expected = std::string("\0\0\0\0", 4) + std::string("\1\0\0\0\2\0\0\0ab", 10)
        + std::string(5 * 4, '\0');
    EXPECT_EQ(raw, expected);
}

TEST(SearchHistory, ReadingStopsAtTheFirstFailure)
{
    test::TempDir dir;
    std::string raw = EncodeSearchHistories(Sample());
    // Cut inside the fourth list's second string: lists 0-2 complete, list 3 keeps its first item.
    const std::size_t cut = 4 + (4 + 4) + (4 + 6) + 4 + 4 + 4 + (4 + 4) + 2;
    raw.resize(cut);
    const ByteArray bytes = Compressed(raw);
    dir.write("SEARCH.CFG", bytes);
    TSearchHistories loaded;
    // Loading reports failure but keeps everything read before the cut.
    EXPECT_FALSE(LoadSearchHistories(dir.file("SEARCH.CFG"), loaded));
    EXPECT_EQ(loaded[0], Sample()[0]);
    EXPECT_EQ(loaded[3], std::vector<std::string>{"\xC3\xF7\xD4\xC2"});
    EXPECT_TRUE(loaded[6].empty());

    // A file that is not zlib data, and a missing file, leave the lists empty.
    dir.write("BAD.CFG", std::string("not zlib"));
    TSearchHistories none;
    EXPECT_FALSE(LoadSearchHistories(dir.file("BAD.CFG"), none));
    EXPECT_FALSE(LoadSearchHistories(dir.file("MISSING.CFG"), none));
    EXPECT_EQ(none, TSearchHistories{});
}

TEST(SearchHistory, HugeCountFailsWithoutAllocatingIt)
{
    test::TempDir dir;
    TBufferStream s;
    // The count claims 0x7FFFFFFF strings, but only one follows. Reading fails at the second
    // string and list 0 keeps the one string read.
    s.WriteValue<std::int32_t>(0x7FFFFFFF);
    s.WriteString("only one");
    dir.write("SEARCH.CFG", CompressBytes(s.Buffer()));
    TSearchHistories loaded;
    EXPECT_FALSE(LoadSearchHistories(dir.file("SEARCH.CFG"), loaded));
    EXPECT_EQ(loaded[0], std::vector<std::string>{"only one"});
}

TEST(SearchHistory, ModelLoadsAppendsAndSaves)
{
    test::TempDir dir;
    dir.write("MLINFO.INI", std::string("x"));
    ASSERT_TRUE(SaveSearchHistories(dir.dir(), Sample()));
    TQueryModel model;
    model.Box(qbFullText).history = {"z"};
    model.LoadHistories(dir.file("SEARCH.CFG"));
    // Loaded items are appended after the box's existing history. The full-text box takes list 6
    // and the issue box list 0.
    EXPECT_EQ(model.Box(qbFullText).history, (std::vector<std::string>{"z", "a", "b", "c"}));
    EXPECT_EQ(model.Box(qbIssue).history, Sample()[0]);
    model.Box(qbFullText).history = {"q"};
    ASSERT_TRUE(model.SaveHistories(dir.dir()));
    TSearchHistories loaded;
    ASSERT_TRUE(LoadSearchHistories(dir.file("SEARCH.CFG"), loaded));
    // Saving writes the current box histories, replacing list 6 with q alone.
    EXPECT_EQ(loaded[6], std::vector<std::string>{"q"});
}
