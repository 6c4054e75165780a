/*
 * Computes the message dialog's geometry from font measures alone. LayoutMessageDialog turns the
 * average character width and font height into margins, spacings and button sizes, and widens
 * every present button to the widest caption. It asks the measureText callback for the wrapped
 * text size and centres the button row below the icon and text. DefaultMessageButton and
 * CancelMessageButton pick the Enter and Esc buttons from the same bit set by fixed preference
 * orders.
 */
#include "app/common/message_layout.h"

#include <algorithm>

namespace yx {

namespace {

bool Has(unsigned buttons, int button)
{
    // Shift binds tighter than &, so this tests bit number button, counting from the least
    // significant bit.
    return (buttons >> button & 1u) != 0;
}

// Dialog units: multiply first, then divide, so small fonts keep their proportions.
int Units(int count, int measure, int divisor)
{
    // Example: Units(8, 7, 4) is 56 / 4 = 14, whereas dividing first would give 8 * 1 = 8.
    return count * measure / divisor;
}

int FirstPresent(unsigned buttons, std::initializer_list<int> order)
{
    for (const int b : order)
        if (Has(buttons, b))
            return b;
    return -1;
}

} // namespace

int DefaultMessageButton(unsigned buttons)
{
    return FirstPresent(buttons, {kMessageOkButton, kMessageYesButton, kMessageRetryButton});
}

int CancelMessageButton(unsigned buttons)
{
    return FirstPresent(buttons, {kMessageCancelButton, kMessageNoButton, kMessageOkButton});
}

MessageLayout LayoutMessageDialog(const MessageLayoutInput &in)
{
    const int w = in.averageCharWidth;
    const int h = in.fontHeight;
    const int horzMargin = Units(8, w, 4);
    const int vertMargin = Units(8, h, 8);
    const int horzSpacing = Units(10, w, 4);
    const int vertSpacing = Units(10, h, 8);
    const int buttonSpacing = Units(4, w, 4);
    const int buttonHeight = Units(14, h, 8);

    // At least 50 units wide; with w 7 that is 87, and a caption 90 wide raises every button to
    // 98, so all buttons share one width.
    int buttonWidth = Units(50, w, 4);
    int buttonCount = 0;
    for (int b = 0; b < kMessageButtonCount; ++b) {
        if (!Has(in.buttons, b))
            continue;
        ++buttonCount;
        buttonWidth = std::max(buttonWidth, in.captionWidths[static_cast<std::size_t>(b)] + 8);
    }
    // Spacing only falls between buttons, hence count - 1; an empty set takes no width and the
    // text alone sets the dialog width.
    const int buttonGroupWidth = buttonCount == 0 ? 0 : buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing;

    // The text wraps at half the screen width; without a callback the text rectangle is empty.
    const LayoutSize textSize = in.measureText ? in.measureText(in.screenWidth / 2) : LayoutSize{};
    int iconTextWidth = textSize.width;
    int iconTextHeight = textSize.height;
    int textLeft = horzMargin;
    if (in.hasIcon) {
        iconTextWidth += kMessageIconSize + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, kMessageIconSize);
        textLeft += kMessageIconSize + horzSpacing;
    }

    MessageLayout out;
    out.client.width = 2 * horzMargin + std::max(iconTextWidth, buttonGroupWidth);
    out.client.height = iconTextHeight + vertSpacing + buttonHeight + 2 * vertMargin;
    out.hasIcon = in.hasIcon;
    if (in.hasIcon)
        out.icon = {horzMargin, vertMargin, kMessageIconSize, kMessageIconSize};
    out.text = {textLeft, vertMargin, textSize.width, textSize.height};

    // When the icon and text are wider than the row, x is the margin plus half the difference;
    // when the row is widest, x is exactly horzMargin.
    int x = (out.client.width - buttonGroupWidth) / 2;
    const int y = iconTextHeight + vertMargin + vertSpacing;
    for (int b = 0; b < kMessageButtonCount; ++b) {
        if (!Has(in.buttons, b))
            continue;
        out.buttons.push_back({b, {x, y, buttonWidth, buttonHeight}});
        x += buttonWidth + buttonSpacing;
    }
    out.defaultButton = DefaultMessageButton(in.buttons);
    out.cancelButton = CancelMessageButton(in.buttons);
    return out;
}

} // namespace yx
