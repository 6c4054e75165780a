/*
 * Builds column captions from the column table; an out-of-range column gets an empty caption.
 */
#include "mainwindow/list_columns.h"

namespace yx {

QString ListColumnBaseCaption(int column)
{
    if (column < 0 || column >= kListColumnCount)
        return {};
    return QString::fromUtf8(kListColumns[static_cast<std::size_t>(column)].caption);
}

QString DirectionMark(int tag)
{
    // Any tag other than 1 gets the down mark.
    return tag == 1 ? QStringLiteral("↑") : QStringLiteral("↓");
}

QString SortedColumnCaption(int column, int tag)
{
    return ListColumnBaseCaption(column) + DirectionMark(tag);
}

} // namespace yx
