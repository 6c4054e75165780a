#pragma once
// Geometry of the message dialog: where the icon, the text and the buttons go and how big the
// window is, in dialog units derived from the dialog font. Kept free of any toolkit so the
// integer arithmetic can be checked on its own.
#include <array>
#include <functional>
#include <vector>

namespace yx {

struct LayoutSize {
    int width = 0;
    int height = 0;
    bool operator==(const LayoutSize &) const = default;
};

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect &) const = default;
};

// Buttons in table order; bit i of a button set stands for button i.
inline constexpr int kMessageButtonCount = 11;
inline constexpr int kMessageYesButton = 0;
inline constexpr int kMessageNoButton = 1;
inline constexpr int kMessageOkButton = 2;
inline constexpr int kMessageCancelButton = 3;
inline constexpr int kMessageRetryButton = 5;
inline constexpr int kMessageIconSize = 32;

struct MessageLayoutInput {
    int averageCharWidth = 0; // w: average advance of the 52 letters A-Z, a-z
    int fontHeight = 0;       // h
    int screenWidth = 0;
    bool hasIcon = false;
    unsigned buttons = 0;
    std::array<int, kMessageButtonCount> captionWidths{}; // drawn width of each button's caption
    // Size of the word-wrapped message text at the given maximum width.
    std::function<LayoutSize(int maxWidth)> measureText;
};

struct MessageButtonPlace {
    int button = 0; // table index
    LayoutRect rect;
    bool operator==(const MessageButtonPlace &) const = default;
};

struct MessageLayout {
    LayoutSize client;
    bool hasIcon = false;
    LayoutRect icon;
    LayoutRect text;
    std::vector<MessageButtonPlace> buttons; // table order, left to right
    int defaultButton = -1;                  // table index, -1 when the set has none of OK/Yes/Retry
    int cancelButton = -1;                   // table index, -1 when the set has none of Cancel/No/OK
};

// The button Enter presses: OK, else Yes, else Retry; -1 if none is in the set.
int DefaultMessageButton(unsigned buttons);
// The button Esc presses: Cancel, else No, else OK; -1 if none is in the set.
int CancelMessageButton(unsigned buttons);

MessageLayout LayoutMessageDialog(const MessageLayoutInput &input);

} // namespace yx
