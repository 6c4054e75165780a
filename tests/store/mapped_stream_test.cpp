// The mapped read-only stream the data set keeps its files open with, and content blocks read
// in place from it.
#include "store/child_index.h"
#include "store/file_stream.h"
#include "store/mapped_stream.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

using namespace yx;
using namespace yx::test;

// Writes a 50-byte file whose byte i holds the value i and opens it with records of 24 bytes, so
// every read can be checked by value. 50 / 24 gives two whole records with 2 bytes left over, and
// record 1 begins at byte 24.
TEST(MappedStream, ReadsSeeksAndRecords)
{
    TempDir dir;
    Bytes bytes(50);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    dir.write("F", bytes);
    TMappedStream s(dir.file("F"), 24);
    EXPECT_EQ(s.Length(), 50);
    EXPECT_EQ(s.Size(), 50);
    EXPECT_EQ(s.RecordCount(), 2); // the partial third record does not count
    ASSERT_TRUE(s.Record(1));
    EXPECT_EQ(s.Record(1)[0], 24);
    EXPECT_EQ(s.Record(2), nullptr);
    EXPECT_EQ(s.Record(-1), nullptr);

    std::uint8_t buffer[30] = {};
    // SeekRecord(1) moves to byte 24, and one record read fills buffer[0..23] with 24..47. That
    // leaves the position at 48, so a second whole-record read finds only 2 bytes and fails.
    s.SeekRecord(1);
    ASSERT_TRUE(s.ReadRecords(buffer, 1));
    EXPECT_EQ(buffer[23], 47);
    EXPECT_FALSE(s.ReadRecords(buffer, 1)); // only 2 bytes left
    // Five back from the end is byte 45. Read is cut to the 5 bytes left, and once at the end it
    // returns 0.
    s.Seek(-5, soEnd);
    EXPECT_EQ(s.Read(buffer, 30), 5);
    EXPECT_EQ(buffer[0], 45);
    EXPECT_EQ(s.Read(buffer, 30), 0);
    // Positions before the start or past the end give 0-byte reads rather than an error, and Write
    // on this read-only mapping returns 0.
    s.Seek(-100, soBeginning);
    EXPECT_EQ(s.Read(buffer, 1), 0);
    s.Seek(1000, soBeginning);
    EXPECT_EQ(s.Read(buffer, 1), 0);
    EXPECT_EQ(s.Write(buffer, 1), 0);

    // Range gives a pointer only when offset and length are not negative and their sum is at most
    // 50. The empty range at the very end (50, 0) is allowed, but (51, 0) is not. The INT64_MAX
    // cases must be refused even though offset plus length would overflow a 64-bit sum.
    EXPECT_NE(s.Range(0, 50), nullptr);
    EXPECT_NE(s.Range(50, 0), nullptr);
    EXPECT_EQ(s.Range(1, 50), nullptr);
    EXPECT_EQ(s.Range(-1, 2), nullptr);
    EXPECT_EQ(s.Range(10, -1), nullptr);
    EXPECT_EQ(s.Range(51, 0), nullptr);
    EXPECT_EQ(s.Range(INT64_MAX, 1), nullptr);
    EXPECT_EQ(s.Range(1, INT64_MAX), nullptr);
}

// A file of zero bytes maps to no records, no range and no data. A missing path and a directory
// both fail in the constructor with EFOpenError.
TEST(MappedStream, EmptyMissingAndFolder)
{
    TempDir dir;
    dir.write("EMPTY", Bytes{});
    TMappedStream empty(dir.file("EMPTY"), 9);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.Record(0), nullptr);
    EXPECT_EQ(empty.Range(0, 1), nullptr);
    std::uint8_t b = 0;
    EXPECT_EQ(empty.Read(&b, 1), 0);
    EXPECT_THROW(TMappedStream(dir.file("MISSING")), EFOpenError);
    std::filesystem::create_directory(dir.file("FOLDER"));
    EXPECT_THROW(TMappedStream(dir.file("FOLDER")), EFOpenError);
}

// The file is the zlib packing of bytes 3..102 followed by their scrambled copy. LoadMappedBlock
// takes a positive stored length as that many zlib bytes, a negative one as that many scrambled
// bytes, and 0 as the scrambled rest of the file.
TEST(MappedStream, BlocksByStoredLength)
{
    TempDir dir;
    Bytes plain(100);
    std::iota(plain.begin(), plain.end(), std::uint8_t{3});
    const Bytes packed = Zlib(plain);
    const Bytes scrambled = Scrambled(plain);
    Bytes file = packed;
    file.insert(file.end(), scrambled.begin(), scrambled.end());
    dir.write("F", file);
    const TMappedStream s(dir.file("F"));
    const auto packedSize = static_cast<std::int32_t>(packed.size());

    EXPECT_EQ(LoadMappedBlock(s, 0, packedSize), plain);
    EXPECT_EQ(LoadMappedBlock(s, packedSize, -100), plain); // XOR 100
    EXPECT_EQ(scrambled[0], plain[0] ^ 100);
    // From packedSize to the end there are exactly the 100 scrambled bytes, so the rest-of-file
    // form gives the same result as -100.
    EXPECT_EQ(LoadMappedBlock(s, packedSize, 0), plain); // 0: the rest of the file, scrambled
    struct Case { std::int64_t offset; std::int32_t length; };
    // Each case must give an empty result. A zlib length one short or a start one byte late breaks
    // the stream. packedSize+101 and -101 both need one byte more than the file holds. The rest
    // covers a negative offset, the exact end with nothing left, an offset far past the end, and
    // INT32_MIN, whose negation does not fit an int32.
    for (const Case c : {Case{0, packedSize - 1}, Case{1, packedSize}, Case{0, packedSize + 101}, Case{packedSize, -101},
                         Case{-1, 5}, Case{static_cast<std::int64_t>(file.size()), 0}, Case{1 << 30, 4},
                         Case{0, INT32_MIN}}) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.length);
        EXPECT_TRUE(LoadMappedBlock(s, c.offset, c.length).empty());
    }
}

// The root gets five children, and child i gets i children of its own, so nodes have 0 to 4
// children. Every node in order is then asked for indexes -1..6, which puts misses on both sides.
TEST(ChildIndex, SameAnswersAsTheSiblingChain)
{
    TDataTree root = NewTreeNode();
    for (int i = 0; i < 5; ++i) {
        TDataTreeNode *child = AppendChild(*root, NewTreeNode());
        for (int j = 0; j < i; ++j)
            AppendChild(*child, NewTreeNode());
    }
    TChildIndex index;
    index.Build(root.get());
    for (const TDataTreeNode *n = root.get(); n; n = NextNodeInOrder(n))
        for (int i = -1; i < 7; ++i)
            EXPECT_EQ(index.Child(*n, i), ChildAt(*n, i));
    // root->firstChild had no children when Build ran. The child appended afterwards must still be
    // found, so the index gives no stale answer for a node changed since Build.
    TDataTreeNode *late = AppendChild(*root->firstChild, NewTreeNode()); // after the index was built
    EXPECT_EQ(index.Child(*root->firstChild, 0), late);
    // After Clear, lookups still agree with the sibling chain.
    index.Clear();
    EXPECT_EQ(index.Child(*root, 4), ChildAt(*root, 4));
}
