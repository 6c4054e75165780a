#pragma once
// The tool bar's 24 x 24 images in three looks (normal, hot under the mouse, disabled) and the
// catalogue trees' images, drawn here so that the program needs no image files.
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace yx {

// In tool-bar order.
enum class ToolIcon : int {
    Back, Forward, First, Prior, Next, Last, Save, Print, AutoScroll,
    BackStyle, TextStyle, PictTabStyle, IndexColumn, About, Help, Exit,
};
inline constexpr int kToolIconCount = static_cast<int>(ToolIcon::Exit) + 1;
inline constexpr int kToolIconSize = 24;

enum class ToolIconLook { Normal, Hot, Disabled };

QPixmap ToolIconPixmap(ToolIcon icon, ToolIconLook look);
// All three looks: normal as QIcon::Normal, hot as QIcon::Active, disabled as QIcon::Disabled.
QIcon ToolBarIcon(ToolIcon icon);
// One image list: every tool icon in one look, in ToolIcon order.
std::vector<QPixmap> ToolBarImageList(ToolIconLook look);

// The trees' image list: index 0 blank, 1 root, 2 root selected, 3 group, 4 group selected,
// 5 article list, 6 article list selected.
QPixmap TreeImage(int index);
// The icon of a tree item: its image, and its selected image for the selected look.
QIcon TreeItemIcon(int imageIndex, int selectedImageIndex);

} // namespace yx
