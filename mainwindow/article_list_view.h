#pragma once
// The article list as a report view: check boxes, grid lines, whole-row and multiple selection,
// read-only. Rows are drawn through a hook that may complete them first; clicks anywhere (on a
// row or not), key releases, double clicks and mouse moves are passed on to the window.
#include <QTableView>

#include <functional>
#include <vector>

class QAction;

namespace yx {

class TArticleListModel;

class TArticleListView : public QTableView
{
    Q_OBJECT

public:
    explicit TArticleListView(QWidget *parent = nullptr);

    void SetListModel(TArticleListModel *model);
    TArticleListModel *ListModel() const { return m_model; }

    // Called with a row's number before the row is drawn.
    void SetBeforeDrawRow(std::function<void(int row)> hook) { m_beforeDrawRow = std::move(hook); }

    // Actions of the list's own pop-up menu: while the list has the focus their shortcuts go to
    // them, ahead of the window's menu items with the same keys.
    void AddLocalAction(QAction *action);

    // Selection by row. The selected item is the first selected row in list order, or -1.
    int SelectedRow() const;
    std::vector<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    void SelectRow(int row);   // adds the row to the selection and makes it current
    void DeselectRow(int row);
    void DeselectAll();
    // The row under a point of the viewport, or -1.
    int RowAt(const QPoint &viewportPoint) const;
    // Horizontal position of the rows' left edge in the viewport (negative when scrolled).
    int ItemsLeft() const;

signals:
    void ListClicked();
    void ListDoubleClicked();
    void ListKeyReleased(int key);
    void ListMouseMoved(const QPoint &viewportPoint);
    void ColumnClicked(int column);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QAction *LocalActionFor(const QKeyEvent *event) const;

    TArticleListModel *m_model = nullptr;
    std::function<void(int)> m_beforeDrawRow;
    std::vector<QAction *> m_localActions;
    friend class TRowFillDelegate;
};

} // namespace yx
