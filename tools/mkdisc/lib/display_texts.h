#pragma once
// Page keys and the texts the reader shows for issues, running issues and pages. The builder
// needs the same texts for the dictionary's header fields, so that a full-text search over the
// header finds what the reader displays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yx::mkdisc {

inline constexpr std::int32_t kPagePrefixShift = 24;
inline constexpr std::int32_t kMaxPageNumber = (1 << kPagePrefixShift) - 1;

// Parses a page as written in a source: "A05", "7", "纪念3", "特刊03", "中缝16" (UTF-8), optionally
// wrapped in "第…页". Returns the page key (prefix × 2^24 + page), or nullopt with why in error.
std::optional<std::int32_t> ParsePageText(std::string_view utf8, std::string &error);

// GBK display texts, the same the reader shows.
std::string PageDisplayText(std::int32_t key);                  // 第A05页, 第007页
std::string IssueDisplayText(int year, int issue);              // 2003年第5期
std::string RunningIssueDisplayText(int running);               // 总第0012期
// The year key of a record: year × 65536 + issue.
inline std::int32_t IssueKey(int year, int issue) { return static_cast<std::int32_t>(year * 65536 + issue); }

} // namespace yx::mkdisc
