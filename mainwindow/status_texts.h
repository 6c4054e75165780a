#pragma once
// The texts of the status bar's three panels.
#include <QString>

#include <string>

namespace yx {

enum StatusPanel : int { spObjects = 0, spPosition = 1, spItem = 2 };
inline constexpr int kStatusPanelWidths[3] = {230, 120, 200};

// Panel 0 after a tree node is made current: " " + "%d个对象".
QString ObjectCountText(int children);
// Panel 1: "第%d篇共%d篇" with the 1-based position.
QString ListPositionText(int position, int count);
// Panel 2: main title, author and section (GBK) joined by "/".
QString ListItemText(const std::string &title, const std::string &author, const std::string &section);

} // namespace yx
