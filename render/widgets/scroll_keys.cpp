/*
 * Maps Qt key codes to scroll actions. Page, Home and End keys act on press whether or not they
 * come from the keypad; digit keys act only when they come from the keypad; arrows act only on
 * release.
 */
#include "render/widgets/scroll_keys.h"

#include <Qt>

namespace yx {

TScrollKeyAction KeyDownAction(int key, bool keypad)
{
    switch (key) {
    case Qt::Key_PageUp:
        return TScrollKeyAction::pageUp;
    case Qt::Key_PageDown:
        return TScrollKeyAction::pageDown;
    case Qt::Key_End:
        return TScrollKeyAction::toEnd;
    case Qt::Key_Home:
        return TScrollKeyAction::toStart;
    default:
        break;
    }
    // Digit keys from the main keyboard give none.
    if (!keypad)
        return TScrollKeyAction::none;
    switch (key) {
    case Qt::Key_9:
        return TScrollKeyAction::pageUp;
    case Qt::Key_3:
        return TScrollKeyAction::pageDown;
    case Qt::Key_1:
        return TScrollKeyAction::toEnd;
    case Qt::Key_7:
        return TScrollKeyAction::toStart;
    case Qt::Key_2:
        return TScrollKeyAction::lineDown;
    case Qt::Key_8:
        return TScrollKeyAction::lineUp;
    case Qt::Key_4:
        return TScrollKeyAction::lineLeft;
    case Qt::Key_6:
        return TScrollKeyAction::lineRight;
    default:
        return TScrollKeyAction::none;
    }
}

TScrollKeyAction KeyUpAction(int key)
{
    // Arrow presses are not mapped here; only their release scrolls.
    switch (key) {
    case Qt::Key_Down:
        return TScrollKeyAction::lineDown;
    case Qt::Key_Up:
        return TScrollKeyAction::lineUp;
    case Qt::Key_Left:
        return TScrollKeyAction::lineLeft;
    case Qt::Key_Right:
        return TScrollKeyAction::lineRight;
    default:
        return TScrollKeyAction::none;
    }
}

bool IsHorizontal(TScrollKeyAction action)
{
    // Only left and right are horizontal; none counts as vertical.
    return action == TScrollKeyAction::lineLeft || action == TScrollKeyAction::lineRight;
}

} // namespace yx
