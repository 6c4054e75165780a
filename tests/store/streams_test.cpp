// Buffered and record streams, block codings, strings and stored blocks.
#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "store/file_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace yx;

namespace {

// The bytes count up from 7 and wrap after 255, so Iota(300)[249] is 0.
ByteArray Iota(std::size_t n)
{
    ByteArray bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

} // namespace

// The key is the low byte of the length, or 0xFF when that byte is 0: 300 is 0x12C, giving 0x2C,
// while 256 and 512 give 0xFF. 255 also uses 0xFF. Scrambling twice restores the source, because
// the length and with it the key stay the same.
TEST(BlockCoding, ScrambleKeyIsLowByteOfLengthOrFF)
{
    struct Case { std::size_t length; std::uint8_t key; };
    for (const Case c : {Case{300, 0x2C}, Case{256, 0xFF}, Case{512, 0xFF}, Case{1, 0x01}, Case{255, 0xFF}, Case{100, 100}}) {
        SCOPED_TRACE(c.length);
        const ByteArray src = Iota(c.length);
        const ByteArray scrambled = ScrambleBytes(src);
        ASSERT_EQ(scrambled.size(), src.size());
        EXPECT_EQ(scrambled[0], static_cast<std::uint8_t>(src[0] ^ c.key));
        EXPECT_EQ(ScrambleBytes(scrambled), src);
    }
    EXPECT_TRUE(ScrambleBytes({}).empty());
}

// Each damaged input must give an empty result and never a partial one: the stream cut short by 5
// bytes, a flipped middle byte, three bytes of junk and no input at all. An unknown coding number
// leaves the bytes unchanged.
TEST(BlockCoding, CompressRoundTripAndCorruptInputGivesEmpty)
{
    const ByteArray src = Iota(5000);
    const ByteArray packed = CompressBytes(src);
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed[0], 0x78); // zlib header
    EXPECT_EQ(packed[1], 0xDA); // level 9
    EXPECT_EQ(DecompressBytes(packed), src);

    ByteArray truncated(packed.begin(), packed.end() - 5);
    EXPECT_TRUE(DecompressBytes(truncated).empty());
    ByteArray flipped = packed;
    flipped[packed.size() / 2] ^= 0x55;
    EXPECT_TRUE(DecompressBytes(flipped).empty());
    EXPECT_TRUE(DecompressBytes(ByteArray{1, 2, 3}).empty());
    EXPECT_TRUE(DecompressBytes({}).empty());
    EXPECT_EQ(ApplyCoding(src, 77), src); // unknown coding: unchanged
}

// The stream starts with record size 1 and holds 1, 2, 3. ReadBuffer, unlike Read, fails unless
// the whole count is there.
TEST(BufferStream, ReadWriteSeek)
{
    TBufferStream s(1, ByteArray{1, 2, 3});
    std::uint8_t buf[8] = {};
    s.Seek(1, soBeginning);
    EXPECT_EQ(s.Read(buf, 8), 2); // cut to what is left
    EXPECT_FALSE(s.ReadBuffer(buf, 1));
    s.Seek(-1, soEnd);
    EXPECT_EQ(s.Position(), 2);
    s.Seek(5, 9); // unknown origin: nothing changes
    EXPECT_EQ(s.Position(), 2);
    const std::uint8_t more[] = {9, 9, 9};
    // Writing 3 bytes at position 2 overwrites the last byte and extends the buffer, giving 1, 2,
    // 9, 9, 9.
    EXPECT_EQ(s.Write(more, 3), 3); // grows past the end
    EXPECT_EQ(s.Buffer(), (ByteArray{1, 2, 9, 9, 9}));
    // Writing at 10 in a 5-byte buffer gives size 11, with bytes 5..9 set to zero.
    s.Seek(10, soBeginning);
    EXPECT_EQ(s.Write(more, 1), 1);
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Buffer()[7], 0); // gap is zero-filled
    s.Seek(-4, soBeginning);
    EXPECT_EQ(s.Read(buf, 1), 0); // a negative position never reads
}

// Sizes are in records of 4 bytes: 3 records make 12 bytes. Reading 3 records uses up the buffer,
// so a fourth fails.
TEST(BufferStream, RecordsCountInRecordSize)
{
    TBufferStream s(4);
    s.SetRecordCount(3);
    EXPECT_EQ(s.Size(), 12);
    std::uint8_t buf[16];
    EXPECT_TRUE(s.ReadRecords(buf, 3));
    EXPECT_FALSE(s.ReadRecords(buf, 1));
    s.SetRecordCount(0);
    EXPECT_EQ(s.Size(), 0);
}

// A string is a 4-byte little-endian count followed by that many bytes. Fewer than 4 count bytes,
// or a count beyond the data, fails and empties the text. A count of -1 (FF FF FF FF) succeeds and
// keeps whatever the text held before.
TEST(BufferStream, ReadStringCases)
{
    struct Case {
        const char *name;
        ByteArray bytes;
        bool ok;
        std::string expected;
    };
    const Case cases[] = {
        {"count 0", {0, 0, 0, 0}, true, ""},
        {"three bytes left", {1, 0, 0}, false, ""},
        {"count 10, four bytes left", {10, 0, 0, 0, 'a', 'b', 'c', 'd'}, false, ""},
        {"three letters", {3, 0, 0, 0, 'a', 'b', 'c'}, true, "abc"},
        {"negative count keeps the old value", {0xFF, 0xFF, 0xFF, 0xFF}, true, "old"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBufferStream s(1, c.bytes);
        std::string text = "old";
        EXPECT_EQ(s.ReadString(text), c.ok);
        EXPECT_EQ(text, c.expected);
    }
    // With a width of 3, the one stored letter is padded with spaces up to 3.
    TBufferStream padded(1, ByteArray{1, 0, 0, 0, 'x'});
    std::string text;
    EXPECT_TRUE(padded.ReadString(text, 3));
    EXPECT_EQ(text, "x  ");
}

// An empty string is written as a zero count alone. With a width, shorter text is padded with
// spaces and counted as the width, while longer text keeps its own length of 6.
TEST(BufferStream, WriteStringForms)
{
    TBufferStream s;
    EXPECT_TRUE(s.WriteString(""));
    EXPECT_EQ(s.Buffer(), (ByteArray{0, 0, 0, 0}));
    TBufferStream t;
    EXPECT_TRUE(t.WriteString("ab", 4)); // padded, never cut
    EXPECT_TRUE(t.WriteString("abcdef", 2));
    EXPECT_EQ(t.Buffer(), (ByteArray{4, 0, 0, 0, 'a', 'b', ' ', ' ', 6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(BufferStream, SaveAndLoadFiles)
{
    test::TempDir dir;
    // An empty buffer is refused and leaves no file behind.
    TBufferStream empty;
    EXPECT_FALSE(empty.SaveToFile(dir.file("EMPTY"), bcNone));
    EXPECT_FALSE(std::filesystem::exists(dir.file("EMPTY")));

    TBufferStream s(1, Iota(1000));
    s.Seek(17, soBeginning);
    ASSERT_TRUE(s.SaveToFile(dir.file("Z"), bcCompress));
    EXPECT_EQ(s.Position(), 17); // saving leaves buffer and position alone
    EXPECT_EQ(s.Buffer(), Iota(1000));

    // Loading decompresses, gives back the 1000 bytes and resets the position to 0.
    TBufferStream back;
    ASSERT_TRUE(back.LoadFromFile(dir.file("Z"), bcDecompress));
    EXPECT_EQ(back.Buffer(), Iota(1000));
    EXPECT_EQ(back.Position(), 0);

    // A missing file fails and leaves the stream empty.
    EXPECT_FALSE(back.LoadFromFile(dir.file("MISSING"), bcNone));
    EXPECT_EQ(back.Size(), 0);

    // Text that is not zlib data is refused with bcDecompress but loads as it is with bcNone.
    dir.write("PLAIN", std::string("not a zlib stream"));
    EXPECT_FALSE(back.LoadFromFile(dir.file("PLAIN"), bcDecompress));
    EXPECT_TRUE(back.LoadFromFile(dir.file("PLAIN"), bcNone));
    EXPECT_TRUE(LoadFileBytes(dir.dir(), bcNone).empty()); // a folder is not a file
}

// LoadFromStream copies count bytes from offset in the source into the block, with the behaviour
// shown: a count of 0 takes the rest, and a negative offset means the source's current position.
TEST(BufferStream, LoadFromStreamCutsBlocks)
{
    TBufferStream source(1, Iota(100));
    TBufferStream block;
    ASSERT_TRUE(block.LoadFromStream(source, 90, bcNone, 0)); // count 0: the rest
    EXPECT_EQ(block.Size(), 10);
    EXPECT_EQ(block.Buffer()[0], Iota(100)[90]);

    source.Seek(95, soBeginning);
    ASSERT_TRUE(block.LoadFromStream(source, -1, bcNone, 3)); // negative offset: current position
    EXPECT_EQ(block.Buffer(), (ByteArray{Iota(100)[95], Iota(100)[96], Iota(100)[97]}));

    // 98 + 5 needs bytes up to 103 from a 100-byte source. The block is emptied on this failure.
    EXPECT_FALSE(block.LoadFromStream(source, 98, bcNone, 5)); // source too short
    EXPECT_EQ(block.Size(), 0);
    EXPECT_FALSE(block.LoadFromStream(source, 100, bcNone, 0)); // nothing left: empty is failure
    EXPECT_FALSE(block.LoadFromStream(source, 0, bcNone, 0x7FFFFFFF)); // absurd count, no allocation
}

// The file holds 3 pad bytes, a zlib stream of 100 bytes, then their scrambled copy. The sign of
// the stored length picks the coding.
TEST(StoredBlock, SignOfStoredLengthChoosesCoding)
{
    const ByteArray body = Iota(100);
    const ByteArray packed = CompressBytes(body);
    TBufferStream file;
    const std::uint8_t pad[3] = {0xEE, 0xEE, 0xEE};
    file.WriteBuffer(pad, 3);
    file.WriteBuffer(packed.data(), static_cast<std::int64_t>(packed.size()));
    const std::int64_t scrambledAt = file.Position();
    const ByteArray scrambled = ScrambleBytes(body); // length 100 -> key 100
    file.WriteBuffer(scrambled.data(), 100);

    TBufferStream block;
    ASSERT_TRUE(LoadStoredBlock(block, file, 3, static_cast<std::int32_t>(packed.size())));
    EXPECT_EQ(block.Buffer(), body);
    ASSERT_TRUE(LoadStoredBlock(block, file, scrambledAt, -100));
    EXPECT_EQ(block.Buffer(), body);
    ASSERT_TRUE(LoadStoredBlock(block, file, scrambledAt, 0)); // 0: rest of the file, scrambled
    EXPECT_EQ(block.Buffer(), body);
    // LoadIndexedBlock refuses the zero length that LoadStoredBlock reads as the scrambled rest.
    EXPECT_FALSE(LoadIndexedBlock(block, file, scrambledAt, 0));
    // Offset 0 starts in the pad bytes, so zlib decoding fails.
    EXPECT_FALSE(LoadStoredBlock(block, file, 0, 50)); // not a zlib stream
}

// 50 bytes with 24-byte records give two whole records. A missing file throws when the stream is
// opened.
TEST(RecordStream, CountsWholeRecordsAndSeeks)
{
    test::TempDir dir;
    dir.write("IDX", Iota(50));
    EXPECT_THROW(TRecordStream(dir.file("NONE"), 24, fmOpenRead | fmShareDenyNone), EFOpenError);
    TRecordStream index(dir.file("IDX"), 24, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(index.RecordCount(), 2);
    std::uint8_t record[24];
    index.SeekRecord(1);
    ASSERT_TRUE(index.ReadRecords(record, 1));
    EXPECT_EQ(record[0], Iota(50)[24]);
    EXPECT_FALSE(index.ReadRecords(record, 1)); // only 2 bytes left

    {
        // The inner block ends this stream's life, so the file is read back only after it is
        // destroyed.
        TRecordStream out(dir.file("OUT"), 1, fmCreate);
        EXPECT_TRUE(out.WriteRecords("abc", 3));
    }
    EXPECT_EQ(dir.read("OUT"), (ByteArray{'a', 'b', 'c'}));
}
