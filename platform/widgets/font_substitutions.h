#pragma once
// Font names of the program's settings and dialogs, mapped to fonts installed here. The shipped
// fonts.conf does the same for fontconfig; this covers a run without it (FONTCONFIG_FILE pointing
// elsewhere, a build that was not installed next to its fonts.conf).

namespace yx {

// Adds the substitutions to QFont's table. Call once the application object exists.
void InstallFontSubstitutions();

} // namespace yx
