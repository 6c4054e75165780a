#pragma once
// The sample disc's source: the showcase written for it (tools/mkdisc/sample/showcase.yxs and the
// files it includes) followed by classical poems read from the fortunes-zh package at build time
// and arranged as a yearbook: Tang poems in 2001 and 2002, Song poems in 2003, six issues a year,
// sections by dynasty and form, pages by form (A quatrains, B regulated verse, C older forms).
#include "tools/mkdisc/lib/fortune_poems.h"
#include "tools/mkdisc/lib/sample_assets.h"
#include "tools/mkdisc/lib/source_lines.h"

#include <filesystem>
#include <string>
#include <vector>

namespace yx::mkdisc {

inline constexpr const char *kFortuneFolder = "/usr/share/games/fortunes";

struct TSampleReport
{
    std::size_t poems = 0;
    std::string warning; // set when the poems could not be read
};

// The poems as source text (UTF-8 source format), one @issue after another from firstYear on.
std::string PoemSource(const std::vector<TFortunePoem> &tang, const std::vector<TFortunePoem> &song, int firstRunning);

std::vector<TSourceLine> SampleSourceLines(const std::filesystem::path &sampleDir, TSampleReport &report,
                                           const std::filesystem::path &fortuneDir = kFortuneFolder);

// Text made safe for a source line: in-line markup characters escaped.
std::string EscapeSourceText(const std::string &utf8);

} // namespace yx::mkdisc
