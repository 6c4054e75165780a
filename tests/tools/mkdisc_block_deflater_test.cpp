// The reused, size-matched zlib streams give exactly the one-shot level-9 bytes.
#include "store/block_coding.h"
#include "tools/mkdisc/lib/block_deflater.h"

#include <gtest/gtest.h>

#include <string>

using namespace yx;
using namespace yx::mkdisc;

namespace {

std::uint32_t Next(std::uint32_t &seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// Verse-like bytes: two-byte characters from a small repertoire, punctuation and line breaks,
// so there are many short repeats and hash collisions, as in real articles.
ByteArray Verse(std::size_t n, std::uint32_t seed, int repertoire)
{
    ByteArray out;
    while (out.size() < n) {
        const std::uint32_t r = Next(seed);
        if (r % 11 == 0) {
            out.push_back(0xA3);
            out.push_back(0xAC);
        } else if (r % 13 == 0) {
            out.push_back('\n');
        } else {
            const std::uint32_t c = Next(seed) % static_cast<std::uint32_t>(repertoire);
            out.push_back(static_cast<std::uint8_t>(0xB0 + c % 40));
            out.push_back(static_cast<std::uint8_t>(0xA1 + c / 40));
        }
    }
    out.resize(n);
    return out;
}

ByteArray Noise(std::size_t n, std::uint32_t seed)
{
    ByteArray out(n);
    for (auto &b : out)
        b = static_cast<std::uint8_t>(Next(seed));
    return out;
}

ByteArray Runs(std::size_t n, std::uint32_t seed)
{
    ByteArray out;
    while (out.size() < n)
        out.insert(out.end(), 1 + Next(seed) % 300, static_cast<std::uint8_t>(Next(seed) % 3));
    out.resize(n);
    return out;
}

} // namespace

TEST(MkdiscBlockDeflater, SameBytesAsOneShotCompressionAtEverySize)
{
    TBlockDeflater deflater;
    // Every size up to past the last small stream, then a few long ones; one deflater for all,
    // so leftovers of an earlier block would show.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 1; n <= 1100; ++n)
        sizes.push_back(n);
    for (const std::size_t n : {2000u, 4095u, 4096u, 16383u, 16384u, 40000u})
        sizes.push_back(n);
    for (const std::size_t n : sizes) {
        const std::uint32_t seed = static_cast<std::uint32_t>(n);
        const ByteArray cases[] = {Verse(n, seed, 30), Verse(n, seed, 400), Noise(n, seed), Runs(n, seed)};
        for (const ByteArray &raw : cases) {
            const ByteArray ours = deflater.Compress(raw);
            ASSERT_EQ(ours, CompressBytes(raw)) << "size " << n << ", memory level " << TBlockDeflater::MemoryLevelFor(n);
        }
    }
}

TEST(MkdiscBlockDeflater, ShortBlocksUseSmallTablesLongOnesTheFullOne)
{
    struct Case
    {
        std::size_t size;
        int level;
    };
    const Case cases[] = {{1, 1}, {125, 1}, {126, 2}, {253, 2}, {254, 3}, {509, 3}, {510, 4}, {1021, 4}, {1022, 8}, {100000, 8}};
    for (const Case &c : cases)
        EXPECT_EQ(TBlockDeflater::MemoryLevelFor(c.size), c.level) << c.size;
}
