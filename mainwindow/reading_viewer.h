#pragma once
// The viewer control the window reads articles and descriptions in.
#include "render/widgets/viewor.h"

namespace yx {

using TReadingViewer = TViewor;

} // namespace yx
