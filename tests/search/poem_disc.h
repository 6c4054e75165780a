#pragma once
// A small disc of six poems written by the search tests: two years of issues, running issues,
// pages, four authors, a section tree (诗歌 with 唐诗 and 宋诗, then 散文) and MAIN.DIC.
#include <string>

namespace yx::test {

// Writes every data file into dir (ending in '/').
void WritePoemDisc(const std::string &dir);

} // namespace yx::test
