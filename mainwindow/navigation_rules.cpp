/*
 * Maps the first/prior/next/last commands to positions and on/off flags by bounds arithmetic
 * alone, keeping no state.
 */
#include "mainwindow/navigation_rules.h"

namespace yx {

int NavigationTarget(int tag, int selected, int count)
{
    int target = -1;
    switch (tag) {
    case ntFirst: target = 0; break;
    // With count 5 and no selection, prior goes to 4; from position 0 it gives -1, which the check
    // below rejects.
    case ntPrior: target = selected < 0 ? count - 1 : selected - 1; break;
    case ntNext: target = selected < 0 ? 0 : selected + 1; break;
    case ntLast: target = count - 1; break;
    default: return -1;
    }
    // One check covers every tag and the empty list: ntFirst with count 0 yields 0, which fails
    // target < count, so the result is -1.
    return target >= 0 && target < count ? target : -1;
}

TNavigationEnabling ListNavigationEnabling(int position, int count)
{
    TNavigationEnabling enabling;
    if (position < 0 || position >= count)
        return enabling;
    enabling.first = enabling.prior = position > 0;
    enabling.next = enabling.last = position < count - 1;
    return enabling;
}

TNavigationEnabling PageNavigationEnabling(int pagePosition, int pageCount)
{
    TNavigationEnabling enabling;
    enabling.first = enabling.prior = pagePosition > 0;
    enabling.next = enabling.last = pagePosition < pageCount - 1;
    return enabling;
}

} // namespace yx
