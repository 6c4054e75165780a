// The kept inflater and the block decoder that article reading goes through: the same results
// as the one-shot decoding, block after block, whatever came before.
#include "store/block_coding.h"
#include "store/block_decoder.h"
#include "store/inflater.h"
#include "store/mapped_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using namespace yx;
using namespace yx::test;

namespace {

// Text-like bytes that compress a little, so inflated sizes vary against stored sizes.
ByteArray Sample(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    ByteArray bytes(n);
    for (auto &b : bytes)
        b = static_cast<std::uint8_t>(0xB0 + random() % 6);
    return bytes;
}

ByteArray Copy(std::span<const std::uint8_t> view)
{
    return ByteArray(view.begin(), view.end());
}

} // namespace

TEST(Inflater, BlockAfterBlockWithFailuresBetween)
{
    TInflater inflater;
    // Sizes below and far above the first guess (four times the input), a highly compressible
    // block that needs the buffer to grow several times, and bad blocks in between: each must
    // leave the kept stream ready for the next.
    ByteArray zeros(300000, 0);
    const ByteArray packedZeros = CompressBytes(zeros);
    for (int round = 0; round < 2; ++round) {
        for (const std::size_t n : {std::size_t{1}, std::size_t{60}, std::size_t{5000}, std::size_t{70000}}) {
            SCOPED_TRACE(n);
            const ByteArray plain = Sample(n, static_cast<unsigned>(n));
            ByteArray packed = CompressBytes(plain);
            EXPECT_EQ(Copy(inflater.Inflate(packed.data(), packed.size())), plain);

            ByteArray truncated(packed.begin(), packed.end() - 1);
            EXPECT_TRUE(inflater.Inflate(truncated.data(), truncated.size()).empty());
            ByteArray flipped = packed;
            flipped[flipped.size() / 2] ^= 0x55;
            flipped[flipped.size() - 1] ^= 0x55; // the checksum at least is wrong
            EXPECT_TRUE(inflater.Inflate(flipped.data(), flipped.size()).empty());

            packed.push_back(0x99); // bytes after the end of the stream are ignored
            EXPECT_EQ(Copy(inflater.Inflate(packed.data(), packed.size())), plain);
        }
        EXPECT_EQ(Copy(inflater.Inflate(packedZeros.data(), packedZeros.size())), zeros);
    }
    const ByteArray junk{1, 2, 3};
    EXPECT_TRUE(inflater.Inflate(junk.data(), junk.size()).empty());
    EXPECT_TRUE(inflater.Inflate(nullptr, 5).empty());
    EXPECT_TRUE(inflater.Inflate(junk.data(), 0).empty());
    const ByteArray nothing = CompressBytes({});
    EXPECT_TRUE(inflater.Inflate(nothing.data(), nothing.size()).empty()); // decodes to nothing
}

TEST(Inflater, InflateIntoSizesTheArray)
{
    TInflater inflater;
    const ByteArray plain = Sample(9000, 3);
    const ByteArray packed = CompressBytes(plain);
    ByteArray out{7, 7, 7};
    ASSERT_TRUE(inflater.InflateInto(packed.data(), packed.size(), out));
    EXPECT_EQ(out, plain);
    EXPECT_FALSE(inflater.InflateInto(packed.data(), packed.size() - 3, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(DecompressBytes(packed), plain);
}

TEST(BlockCoding, ScrambleIntoAnyLengthAndInPlace)
{
    for (std::size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const ByteArray plain = Sample(n, static_cast<unsigned>(n));
        ByteArray expected(n);
        for (std::size_t i = 0; i < n; ++i)
            expected[i] = static_cast<std::uint8_t>(plain[i] ^ ScrambleKey(n));
        ByteArray out(n + 1, 0xEE);
        ScrambleBytes(plain.data(), n, out.data());
        EXPECT_EQ(ByteArray(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)), expected);
        EXPECT_EQ(out[n], 0xEE); // nothing written past the end
        EXPECT_EQ(ScrambleBytes(plain), expected);
        ByteArray inPlace = plain;
        ScrambleBytes(inPlace.data(), n, inPlace.data());
        EXPECT_EQ(inPlace, expected);
    }
}

TEST(BlockDecoder, SameBlocksAsTheOneShotLoad)
{
    TempDir dir;
    const ByteArray small = Sample(100, 1);
    const ByteArray large = Sample(20000, 2);
    const ByteArray packedSmall = CompressBytes(small);
    const ByteArray packedLarge = CompressBytes(large);
    const ByteArray scrambledLarge = ScrambleBytes(large);
    const ByteArray scrambledSmall = ScrambleBytes(small);
    ByteArray file;
    const auto append = [&file](const ByteArray &bytes) {
        const auto at = static_cast<std::int64_t>(file.size());
        file.insert(file.end(), bytes.begin(), bytes.end());
        return at;
    };
    const std::int64_t atPackedLarge = append(packedLarge);
    const std::int64_t atPackedSmall = append(packedSmall);
    const std::int64_t atScrambledLarge = append(scrambledLarge);
    const std::int64_t atScrambledSmall = append(scrambledSmall);
    dir.write("F", file);
    const TMappedStream s(dir.file("F"));
    const auto size = [](const ByteArray &b) { return static_cast<std::int32_t>(b.size()); };
    const auto fileSize = static_cast<std::int64_t>(file.size());

    struct Case { std::int64_t offset; std::int32_t length; };
    // A large block before a small one of the other coding, so a view longer than the block
    // would show; then the failures of the stored-length rule.
    const Case cases[] = {
        {atPackedLarge, size(packedLarge)}, {atScrambledSmall, -size(scrambledSmall)},
        {atScrambledLarge, -size(scrambledLarge)}, {atPackedSmall, size(packedSmall)},
        {atScrambledSmall, 0}, // 0: the rest of the file, scrambled
        {atPackedSmall, size(packedSmall) - 1}, {atPackedSmall + 1, size(packedSmall)},
        {atScrambledSmall, -size(scrambledSmall) - 1}, {-1, 5}, {fileSize, 0}, {fileSize, 1},
        {1 << 30, 4}, {0, INT32_MIN}, {0, INT32_MAX},
    };
    TBlockDecoder decoder;
    for (int round = 0; round < 2; ++round) {
        for (const Case c : cases) {
            SCOPED_TRACE(testing::Message() << c.offset << " " << c.length);
            EXPECT_EQ(Copy(decoder.Decode(s, c.offset, c.length)), LoadMappedBlock(s, c.offset, c.length));
        }
    }
    EXPECT_EQ(Copy(decoder.Decode(s, atScrambledSmall, -size(scrambledSmall))), small);
    EXPECT_EQ(Copy(decoder.Decode(s, atPackedLarge, size(packedLarge))), large);
}
