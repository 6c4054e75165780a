/*
 * Holds the single ProcessValues as a function-local static, created on first call.
 */
#include "app/common/process_values.h"

namespace yx {

ProcessValues &Process()
{
    static ProcessValues values;
    return values;
}

} // namespace yx
