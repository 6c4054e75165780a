#pragma once
// Replacing a file so that it is never left half-written: the new content goes to a
// temporary file beside it, which then takes the old file's name in one step.
#include "store/byte_array.h"

#include <string>

namespace yx {

// True when fileName is an existing regular file that may be written: it has a write permission
// bit (no bit set is this platform's read-only attribute) and this process may write it.
bool IsWritableExistingFile(const std::string &fileName);

// Replaces the content of the existing file fileName (a symbolic link is followed) with bytes,
// keeping its permissions. On any failure the old file is left as it was, no temporary file
// remains, and the result is false.
bool ReplaceExistingFile(const std::string &fileName, const ByteArray &bytes);

} // namespace yx
