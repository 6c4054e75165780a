#pragma once
// The two web addresses the tool strip's links open. They are configuration: change them here.

namespace yx {

inline constexpr const char *kMakerWebAddress = "https://www.example.com/molan/";
inline constexpr const char *kPartnerWebAddress = "https://www.example.org/redoroda/";

// The tool strip's commands, compared in upper case.
inline constexpr const char *kMakerCommand = "MOLAN";
inline constexpr const char *kPartnerCommand = "REDORODA";

// The address a tool-strip command opens, or null for any other command.
const char *ToolStripAddress(const char *upperCaseCommand);

} // namespace yx
