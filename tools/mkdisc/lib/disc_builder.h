#pragma once
// Turns a parsed source into the bytes of every data file of a disc. Nothing touches the file
// system here: the result is written by WriteDiscFolder, so a failed build leaves nothing behind.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/disc_source.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace yx::mkdisc {

struct TDiscImage
{
    std::vector<std::pair<std::string, ByteArray>> files; // upper-case file name, bytes

    const ByteArray *Find(const std::string &name) const
    {
        for (const auto &[n, bytes] : files)
            if (n == name)
                return &bytes;
        return nullptr;
    }
};

struct TBuildSummary
{
    std::size_t articles = 0;
    std::size_t illustrations = 0;
    std::size_t pageImages = 0;
    std::size_t pageImageFiles = 0;
    std::size_t authors = 0;
    std::size_t sections = 0; // leaf sections with articles
    int halfGlyphs = 0;
    int fullGlyphs = 0;
    std::size_t compressedBlocks = 0;
    std::size_t scrambledBlocks = 0;
    std::uint64_t textBytes = 0;       // GBK bytes of the articles' text (header fields and content)
    std::uint64_t discBytes = 0;       // every file together
    std::uint64_t dictionaryBytes = 0; // MAIN.DIC
};

// stage, done, total (total 0: a stage without a count).
using TProgress = std::function<void(const std::string &, std::size_t, std::size_t)>;

struct TBuildSettings
{
    int threads = 1;
    TProgress progress;
    // When set, each file is handed over here (on the calling thread) as soon as it is complete,
    // so it can be written while the rest is built, and is not kept in the returned image.
    std::function<void(const std::string &, ByteArray)> fileReady;
    // When set, the dictionary (most of a disc's bytes) is built in place, not copied: it asks
    // here for room of its final size, which must stay valid until the build has returned.
    std::function<std::span<std::uint8_t>(const std::string &, std::size_t)> fileRoom;
};

// Throws TSourceError for sources that cannot become a disc (no articles, a section with both
// subsections and articles, sizes past what the formats can address).
TDiscImage BuildDisc(const TDiscSource &source, const TBuildSettings &settings, TBuildSummary &summary);

} // namespace yx::mkdisc
