#pragma once
// The rows of the article list: one item per article of the current catalogue node. An item
// starts with its position, check mark and article index only; its texts (section, main title,
// author, year) are filled in when the row is first drawn.
#include "mainwindow/list_columns.h"
#include "store/byte_array.h"

#include <QAbstractTableModel>

#include <array>
#include <string>
#include <vector>

namespace yx {

struct TArticleListItem {
    int caption = 0;       // the 1-based position the item was given when the list was filled
    int imageIndex = 0;    // the article index
    bool checked = true;
    std::vector<std::string> subItems; // GBK, ListSubItem order; empty until the row is filled
    int data = -1;         // position of the article's first page image in the node's page list

    bool Filled() const { return !subItems.empty(); }
    // The sub-item's text, or empty when the row does not have it.
    const std::string &SubItem(int index) const;
};

class TArticleListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TArticleListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsRow(int row) const { return row >= 0 && row < Count(); }
    const TArticleListItem &Item(int row) const { return m_items.at(static_cast<std::size_t>(row)); }
    const std::vector<TArticleListItem> &Items() const { return m_items; }

    // One item per article, in order: existing rows are reused with their texts cleared, new rows
    // added, surplus rows removed. Every item gets its position, its check mark and its article.
    void Refill(const IntegerArray &articles);
    void Clear();
    // Replaces all items (a copy of another list's items).
    void SetItems(std::vector<TArticleListItem> items);

    void SetSubItems(int row, std::vector<std::string> subItems);
    void SetItemData(int row, int data);
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);
    void InvertChecks();
    int FilledCount() const;

    // Column captions and tags (the tag is the sort direction of a sorted column).
    QString ColumnCaption(int column) const;
    void SetColumnCaption(int column, const QString &caption);
    int ColumnTag(int column) const;
    void SetColumnTag(int column, int tag);
    // Every caption back to its base caption; the tags are kept.
    void ResetColumnCaptions();
    void CopyColumnsFrom(const TArticleListModel &other);

private:
    void RowsChanged(int first, int last);

    std::vector<TArticleListItem> m_items;
    std::array<QString, kListColumnCount> m_captions;
    std::array<int, kListColumnCount> m_tags{};
};

} // namespace yx
