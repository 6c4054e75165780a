// The choice between a compressed and a scrambled block, and the stored length's sign.
#include "store/block_coding.h"
#include "tools/mkdisc/lib/block_encoder.h"

#include <gtest/gtest.h>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// Copies the string's bytes unchanged, so a literal can stand in directly as a raw block.
ByteArray Text(const std::string &s)
{
    return ByteArray(s.begin(), s.end());
}

// Deterministic pseudo-random bytes from the upper bits of a linear congruential state. Nearly
// incompressible, so Auto should prefer scrambling for them.
ByteArray Noise(std::size_t n, std::uint32_t seed)
{
    ByteArray out(n);
    for (auto &b : out) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return out;
}

// Undoes whichever coding the block says it carries. A scrambled block is passed through
// ScrambleBytes again, so the round-trip check holds only if scrambling a block twice gives back
// the raw bytes.
ByteArray Decode(const TStoredBlock &block)
{
    return block.compressed ? DecompressBytes(block.bytes) : ScrambleBytes(block.bytes);
}

} // namespace

TEST(MkdiscBlockEncoder, TheSmallerCodingWinsUnlessOneIsForced)
{
    struct Case
    {
        const char *name;
        ByteArray raw;
        TCodingChoice choice;
        bool compressed;
    };
    // 2000 identical bytes compress to far fewer bytes, so under Auto compression must win.
    const std::string repetitive(2000, 'a');
    const Case cases[] = {
        {"short text scrambles", Text("abc"), TCodingChoice::Auto, false},
        {"noise scrambles", Noise(300, 1), TCodingChoice::Auto, false},
        {"repetitive text compresses", Text(repetitive), TCodingChoice::Auto, true},
        {"forced compression", Text("abc"), TCodingChoice::Compress, true},
        {"forced scrambling", Text(repetitive), TCodingChoice::Scramble, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TStoredBlock block = EncodeBlock(c.raw, c.choice);
        EXPECT_EQ(block.compressed, c.compressed);
        EXPECT_EQ(Decode(block), c.raw);
        const auto n = static_cast<std::int32_t>(block.bytes.size());
        // The sign of the stored length records the coding: +n for a compressed block, -n for a
        // scrambled one, where n is the stored byte count.
        EXPECT_EQ(block.StoredLength(), c.compressed ? n : -n);
        if (c.compressed) {
            EXPECT_EQ(block.bytes, CompressBytes(c.raw)) << "the same stream as the one-shot compression";
        }
        // Auto takes the smaller of the two codings, so it can never be longer than the one-shot
        // compressed stream.
        if (c.choice == TCodingChoice::Auto) {
            EXPECT_LE(block.bytes.size(), CompressBytes(c.raw).size());
        }
    }
}

TEST(MkdiscBlockEncoder, ScrambledBlocksUseTheLengthKey)
{
    const ByteArray raw(300, 0x00);
    const TStoredBlock block = EncodeBlock(raw, TCodingChoice::Scramble);
    // With all-zero input, every output byte shows the key taken from the block length: 300 mod
    // 256 = 44 = 0x2C.
    EXPECT_EQ(block.bytes, ByteArray(300, 0x2C)); // 300 mod 256 = 44
}

TEST(MkdiscBlockEncoder, ParallelEncodingGivesTheSameBytesAsSerial)
{
    std::vector<ByteArray> raws;
    for (std::uint32_t i = 0; i < 1500; ++i)
        raws.push_back(i % 3 == 0 ? Noise(50 + i % 70, i) : Text(std::string(40 + i % 300, static_cast<char>('a' + i % 26))));
    const std::vector<TCodingChoice> choices(raws.size(), TCodingChoice::Auto);
    std::size_t lastReport = 0;
    const auto serial = EncodeBlocks(raws, choices, 1);
    // The progress callback's last value must equal the block count, so every block is reported as
    // done.
    const auto parallel = EncodeBlocks(raws, choices, 4, [&](std::size_t done) { lastReport = done; });
    ASSERT_EQ(serial.size(), parallel.size());
    for (std::size_t i = 0; i < raws.size(); ++i) {
        EXPECT_EQ(serial[i].bytes, parallel[i].bytes);
        EXPECT_EQ(serial[i].bytes, EncodeBlock(raws[i], TCodingChoice::Auto).bytes);
        EXPECT_EQ(serial[i].compressed, parallel[i].compressed);
    }
    EXPECT_EQ(lastReport, raws.size());
}
