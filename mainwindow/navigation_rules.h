#pragma once
// Which list item or page the first/prior/next/last commands go to, and which of them are
// enabled, as plain arithmetic on positions.

namespace yx {

// The commands' tags, shared by the tool buttons and the menu items.
enum NavigationTag : int { ntFirst = 1, ntPrior = 2, ntNext = 3, ntLast = 4 };

// The target position among count items for the command with that tag, from the selected
// position (-1 = nothing selected): prior without a selection goes to the last item, next
// without one to the first. -1 when the target lies outside 0 .. count - 1 or the tag is unknown.
int NavigationTarget(int tag, int selected, int count);

struct TNavigationEnabling {
    bool first = false;
    bool prior = false;
    bool next = false;
    bool last = false;
    friend bool operator==(const TNavigationEnabling &, const TNavigationEnabling &) = default;
};

// In the list: position i of count items (-1 = no selected item, all off).
TNavigationEnabling ListNavigationEnabling(int position, int count);

// Over the page images of a node: pagePosition is the position in its page list (the page tab's
// tag), pageCount the list's length.
TNavigationEnabling PageNavigationEnabling(int pagePosition, int pageCount);

} // namespace yx
