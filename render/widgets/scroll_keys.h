#pragma once
// Which keys scroll the viewer and how. Page keys and the numeric pad act when pressed (and
// repeat while held); the arrow keys act once, when released.
namespace yx {

enum class TScrollKeyAction {
    none,
    lineUp,
    lineDown,
    lineLeft,
    lineRight,
    pageUp,
    pageDown,
    toStart,
    toEnd,
};

// The action of a key press; keypad tells that the key came from the numeric pad (Qt key codes).
TScrollKeyAction KeyDownAction(int key, bool keypad);
// The action of a key release.
TScrollKeyAction KeyUpAction(int key);

// Whether the action moves the horizontal bar (else the vertical one).
bool IsHorizontal(TScrollKeyAction action);

} // namespace yx
