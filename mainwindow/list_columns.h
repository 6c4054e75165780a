#pragma once
// The article list's five columns: base caption and width, and the direction marks a sorted
// column shows after its caption.
#include <QString>

#include <array>

namespace yx {

struct TListColumn {
    const char *caption; // UTF-8
    int width;
};

inline constexpr int kListColumnCount = 5;
inline constexpr std::array<TListColumn, kListColumnCount> kListColumns{{
    {"序号", 40},
    {"栏目", 120},
    {"主标题", 220},
    {"作者", 80},
    {"年卷", 100},
}};

// Sub-items of a filled row, in column order after "序号".
enum ListSubItem : int { lsSection = 0, lsTitle = 1, lsAuthor = 2, lsYear = 3, lsCount = 4 };

QString ListColumnBaseCaption(int column);
// The mark for a column tag: "↓" for 0, "↑" for 1.
QString DirectionMark(int tag);
// A sorted column's caption: base caption followed by the mark of its tag.
QString SortedColumnCaption(int column, int tag);

} // namespace yx
