#pragma once
// Display texts of the keys of the value lists and article records (GBK bytes).
#include <cstdint>
#include <string>

namespace yx {

// A year key. Keys from 65536 up are packed as year * 65536 + issue within the year and are
// shown as "2003年第5期" ("2003年" when the issue half is 0); smaller keys are a plain year: "2003年".
std::string YearText(std::int32_t key);

// A running issue number: "总第0012期".
std::string IssueText(std::int32_t issue);

// A page key: the high byte selects a page-letter prefix (1 A ... 10 纪念 ... 20 特刊 ... 26 中缝)
// and the low 24 bits are the page within it ("第A05页"); keys without a prefix are "第007页".
std::string PageText(std::int32_t key);

// The prefix word of page letter 1..26 (GBK), empty outside that range.
const std::string &PageLetterWord(int letter);

} // namespace yx
