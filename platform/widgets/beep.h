#pragma once

namespace yx {

// The system's question-type beep that precedes every message dialog.
void SystemBeep();

} // namespace yx
