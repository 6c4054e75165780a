/*
 * A flat table model over a vector of article items. Column 0 shows the item's position and a
 * check box, and each later column shows one sub-item as plain text converted from GBK. Refill
 * reuses, removes and inserts rows with the matching model signals, so views keep their state
 * across refills. Rows are then completed one at a time through SetSubItems. The column captions
 * and tags are per-column arrays that do not depend on the rows.
 */
#include "mainwindow/article_list_model.h"

#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"

#include <algorithm>

namespace yx {

const std::string &TArticleListItem::SubItem(int index) const
{
    // A static empty string lets an out-of-range index still return a reference that stays valid.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(subItems.size()) ? subItems[static_cast<std::size_t>(index)]
                                                                      : none;
}

TArticleListModel::TArticleListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    ResetColumnCaptions();
}

int TArticleListModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: no valid index has any child rows.
    return parent.isValid() ? 0 : Count();
}

int TArticleListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant TArticleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const TArticleListItem &item = Item(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Column c > 0 shows subItems[c - 1], so column 2 shows subItems[1]. An unfilled row shows
        // empty text there.
        if (column == 0)
            return QString::number(item.caption);
        // Titles may carry in-line layout codes; the list shows their plain text.
        return FromGbk(PlainText(item.SubItem(column - 1)));
    case Qt::CheckStateRole:
        if (column == 0)
            return item.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TArticleListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only column 0's check state can be set. A value other than Qt::Checked, such as partially
    // checked, unchecks the row.
    if (!index.isValid() || !IsRow(index.row()) || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TArticleListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return ColumnCaption(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// With 5 rows and 3 articles, rows 3 and 4 are removed and rows 0 to 2 are reset. With 2 rows and
// 4 articles, rows 0 and 1 are reset and rows 2 and 3 are inserted. A reset row matches a new one:
// checked, no texts, data -1.
void TArticleListModel::Refill(const IntegerArray &articles)
{
    const int wanted = static_cast<int>(articles.size());
    const int reused = std::min(wanted, Count());
    if (Count() > wanted) {
        beginRemoveRows({}, wanted, Count() - 1);
        m_items.resize(static_cast<std::size_t>(wanted));
        endRemoveRows();
    }
    for (int i = 0; i < reused; ++i) {
        TArticleListItem &item = m_items[static_cast<std::size_t>(i)];
        item.caption = i + 1;
        item.imageIndex = articles[static_cast<std::size_t>(i)];
        item.checked = true;
        item.subItems.clear();
        item.data = -1;
    }
    // When no row is reused, RowsChanged(0, -1) emits nothing.
    RowsChanged(0, reused - 1);
    if (wanted > reused) {
        beginInsertRows({}, reused, wanted - 1);
        m_items.reserve(static_cast<std::size_t>(wanted));
        for (int i = reused; i < wanted; ++i) {
            TArticleListItem item;
            item.caption = i + 1;
            item.imageIndex = articles[static_cast<std::size_t>(i)];
            m_items.push_back(std::move(item));
        }
        endInsertRows();
    }
}

void TArticleListModel::Clear()
{
    if (m_items.empty())
        return;
    beginRemoveRows({}, 0, Count() - 1);
    m_items.clear();
    endRemoveRows();
}

void TArticleListModel::SetItems(std::vector<TArticleListItem> items)
{
    // A full reset, because the row count and every row may change.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TArticleListModel::SetSubItems(int row, std::vector<std::string> subItems)
{
    if (!IsRow(row))
        return;
    m_items[static_cast<std::size_t>(row)].subItems = std::move(subItems);
    RowsChanged(row, row);
}

// No signal is sent, since data() never shows this value.
void TArticleListModel::SetItemData(int row, int data)
{
    if (IsRow(row))
        m_items[static_cast<std::size_t>(row)].data = data;
}

void TArticleListModel::SetChecked(int row, bool checked)
{
    if (!IsRow(row))
        return;
    m_items[static_cast<std::size_t>(row)].checked = checked;
    // Only column 0 and the check-state role change.
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void TArticleListModel::SetAllChecked(bool checked)
{
    for (TArticleListItem &item : m_items)
        item.checked = checked;
    // An empty list is skipped because index(-1, 0) would be invalid.
    if (!m_items.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
}

void TArticleListModel::InvertChecks()
{
    for (TArticleListItem &item : m_items)
        item.checked = !item.checked;
    if (!m_items.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
}

int TArticleListModel::FilledCount() const
{
    int filled = 0;
    for (const TArticleListItem &item : m_items)
        filled += item.Filled() ? 1 : 0;
    return filled;
}

QString TArticleListModel::ColumnCaption(int column) const
{
    return column >= 0 && column < kListColumnCount ? m_captions[static_cast<std::size_t>(column)] : QString();
}

void TArticleListModel::SetColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= kListColumnCount)
        return;
    m_captions[static_cast<std::size_t>(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TArticleListModel::ColumnTag(int column) const
{
    return column >= 0 && column < kListColumnCount ? m_tags[static_cast<std::size_t>(column)] : 0;
}

void TArticleListModel::SetColumnTag(int column, int tag)
{
    if (column >= 0 && column < kListColumnCount)
        m_tags[static_cast<std::size_t>(column)] = tag;
}

void TArticleListModel::ResetColumnCaptions()
{
    for (int c = 0; c < kListColumnCount; ++c)
        m_captions[static_cast<std::size_t>(c)] = ListColumnBaseCaption(c);
    // Only the captions are reset; m_tags keeps its values.
    emit headerDataChanged(Qt::Horizontal, 0, kListColumnCount - 1);
}

void TArticleListModel::CopyColumnsFrom(const TArticleListModel &other)
{
    m_captions = other.m_captions;
    m_tags = other.m_tags;
    emit headerDataChanged(Qt::Horizontal, 0, kListColumnCount - 1);
}

void TArticleListModel::RowsChanged(int first, int last)
{
    // Covers every column of the rows. An empty range, where first > last, emits nothing.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, kListColumnCount - 1));
}

} // namespace yx
