// Geometry of the message dialog: dialog units, text block, icon and button row.
#include "app/common/message_layout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace yx;

namespace {

// Builds a button bit set with bit b set for each listed index. A repeated index sets the same bit
// again, and each index must stay below 32 for the shift to be defined.
unsigned Set(std::initializer_list<int> buttons)
{
    unsigned set = 0;
    for (const int b : buttons)
        set |= 1u << b;
    return set;
}

// Button indexes, used as bit positions in Set and also as the values the layout reports for each
// placed button and for the default and cancel buttons.
constexpr int kYes = 0, kNo = 1, kOk = 2, kCancel = 3, kAbort = 4, kRetry = 5, kIgnore = 6, kHelp = 10;

} // namespace

TEST(MessageLayout, Table)
{
    // One dialog per row: font metrics and screen width go in, the measurer reports the text size,
    // and the exact geometry comes back.
    struct Case {
        const char *name;
        int w, h, screenWidth;
        LayoutSize text;
        bool icon;
        unsigned buttons;
        std::array<int, kMessageButtonCount> captions;
        // expected
        int maxTextWidth;
        LayoutSize client;
        LayoutRect iconRect;
        LayoutRect textRect;
        std::vector<MessageButtonPlace> places;
        // -1 where no button in the set qualifies.
        int defaultButton, cancelButton;
    };
    // Captions narrow enough that the dialog-unit minimum sets the button width.
    std::array<int, kMessageButtonCount> narrow{};
    narrow.fill(30);
    std::array<int, kMessageButtonCount> wideCancel{};
    wideCancel.fill(20);
    wideCancel[kCancel] = 90;

    // Case 1 traces as: the icon sits at 8*7/4 = 14 and 8*16/8 = 16, and the text at 14 + 32 +
    // 10*7/4 = 63. Buttons start at 16 + 48 + 10*16/8 = 84, and two 87-wide buttons with a 7 gap
    // span 181, centred in 277 at 48. The client height is 84 + 28 + 16 = 128. Case 3 traces as:
    // the text is only 20 high but the icon's 32 counts, so buttons start at 20 + 32 + 25 = 77.
    const Case cases[] = {
        // 50*7/4 = 87 (not 12*7 = 84): multiply first. Icon and text wider than the buttons.
        {"warning OK+Abort", 7, 16, 1280, {200, 48}, true, Set({kOk, kAbort}), narrow,
         640, {277, 128}, {14, 16, 32, 32}, {63, 16, 200, 48},
         {{kOk, {48, 84, 87, 28}}, {kAbort, {142, 84, 87, 28}}}, kOk, kOk},
        // A wide caption widens every button; the button row sets the width; no icon.
        {"Yes No Cancel", 6, 13, 1025, {50, 13}, false, Set({kYes, kNo, kCancel}), wideCancel,
         512, {330, 77}, {}, {12, 13, 50, 13},
         {{kYes, {12, 42, 98, 22}}, {kNo, {116, 42, 98, 22}}, {kCancel, {220, 42, 98, 22}}}, kYes, kCancel},
        // An icon makes the text block at least 32 high.
        {"Abort Retry Ignore", 8, 20, 800, {100, 20}, true, Set({kAbort, kRetry, kIgnore}), narrow,
         400, {348, 132}, {16, 20, 32, 32}, {68, 20, 100, 20},
         {{kAbort, {16, 77, 100, 35}}, {kRetry, {124, 77, 100, 35}}, {kIgnore, {232, 77, 100, 35}}}, kRetry, -1},
        // A single button is centred under the text (integer halving).
        {"Help only", 7, 16, 1280, {300, 16}, false, Set({kHelp}), narrow,
         640, {328, 96}, {}, {14, 16, 300, 16},
         {{kHelp, {120, 52, 87, 28}}}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageLayoutInput in;
        in.averageCharWidth = c.w;
        in.fontHeight = c.h;
        in.screenWidth = c.screenWidth;
        in.hasIcon = c.icon;
        in.buttons = c.buttons;
        in.captionWidths = c.captions;
        std::vector<int> asked;
        // The measurer records every width it is asked for, so layout must measure the text
        // exactly once, with half the screen width (1280 gives 640).
        in.measureText = [&asked, &c](int maxWidth) {
            asked.push_back(maxWidth);
            return c.text;
        };
        const MessageLayout out = LayoutMessageDialog(in);
        EXPECT_EQ(asked, std::vector<int>{c.maxTextWidth});
        EXPECT_EQ(out.client, c.client);
        EXPECT_EQ(out.hasIcon, c.icon);
        // The icon rectangle is compared only when an icon was requested.
        if (c.icon) {
            EXPECT_EQ(out.icon, c.iconRect);
        }
        EXPECT_EQ(out.text, c.textRect);
        EXPECT_EQ(out.buttons, c.places);
        EXPECT_EQ(out.defaultButton, c.defaultButton);
        EXPECT_EQ(out.cancelButton, c.cancelButton);
    }
}

TEST(MessageLayout, DefaultAndCancelButtons)
{
    struct Case {
        unsigned buttons;
        int defaultButton;
        int cancelButton;
    };
    // Default prefers OK, then Yes, then Retry. Cancel prefers Cancel, then No, then OK. A set
    // holding none of these, the empty set included, gives -1.
    const Case cases[] = {
        {Set({kOk, kYes, kRetry}), kOk, kOk},
        {Set({kYes, kRetry}), kYes, -1},
        {Set({kRetry, kCancel}), kRetry, kCancel},
        {Set({kAbort, kIgnore}), -1, -1},
        {Set({kCancel, kNo, kOk}), kOk, kCancel},
        {Set({kNo, kOk}), kOk, kNo},
        {Set({kYes, kNo}), kYes, kNo},
        {Set({kOk, kAbort}), kOk, kOk},
        {0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(DefaultMessageButton(c.buttons), c.defaultButton);
        EXPECT_EQ(CancelMessageButton(c.buttons), c.cancelButton);
    }
}

TEST(MessageLayout, BitsBeyondTheTableAndNoMeasurerAreHarmless)
{
    MessageLayoutInput in;
    in.averageCharWidth = 4;
    in.fontHeight = 8;
    in.screenWidth = 640;
    // Bits 15 and 31 set beside OK must add no button places. With no measureText set, the text
    // counts as empty.
    in.buttons = Set({kOk}) | 1u << 15 | 1u << 31;
    const MessageLayout out = LayoutMessageDialog(in);
    ASSERT_EQ(out.buttons.size(), 1u);
    EXPECT_EQ(out.buttons[0].button, kOk);
    // 50*4/4 = 50 wide, 14*8/8 = 14 high; margins 8 and 8; spacing 10 under the (empty) text.
    EXPECT_EQ(out.buttons[0].rect, (LayoutRect{8, 18, 50, 14}));
    // 66 = 8 + 50 + 8, and 40 = 8 + 0 for the text + 10 + 14 + 8.
    EXPECT_EQ(out.client, (LayoutSize{66, 40}));
}
