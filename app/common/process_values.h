#pragma once
// The process-wide values fixed at start-up and read everywhere. Folders always end in '/'.
#include <string>

namespace yx {

struct ProcessValues {
    std::string programDir; // installation folder: MLINFO.INI, SEARCH.CFG, media files
    std::string dataDir;    // the data set (normally the disc)
    std::string tempDir;    // where MLTEMP.PDF is written
    bool pageImagesEnabled = false; // edition flag: page images offered
};

// The one instance, set by start-up (and by tests that build their own installation).
ProcessValues &Process();

} // namespace yx
