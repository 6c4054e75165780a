/*
 * Returns one function-static bitmap, created on first call.
 */
#include "store/shared_bitmap.h"

namespace yx {

TBitmap16 &SharedBitmap()
{
    static TBitmap16 bitmap;
    return bitmap;
}

} // namespace yx
