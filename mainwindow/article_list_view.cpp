/*
 * A read-only QTableView for the article list with whole-row, extended selection. A delegate calls
 * the window's hook before each cell is painted, so a row's texts can be filled only when it is
 * drawn. Key presses are checked against the list's local actions before the window's shortcuts
 * see them. Mouse and key events are passed on as signals after Qt's own handling, except for the
 * press position, which is sent first.
 */
#include "mainwindow/article_list_view.h"

#include "mainwindow/article_list_model.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace yx {

// Completes a row through the view's hook before the default drawing of its first cell.
class TRowFillDelegate : public QStyledItemDelegate
{
public:
    // The view is the delegate's parent, so Qt deletes the delegate with the view.
    explicit TRowFillDelegate(TArticleListView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // This runs for each cell painted, so the hook is called once per drawn column of a row
        // and must tolerate repeated calls.
        if (m_view.m_beforeDrawRow)
            m_view.m_beforeDrawRow(index.row());
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TArticleListView &m_view;
};

TArticleListView::TArticleListView(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new TRowFillDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // a narrow column shows the start of its text, not dots
    setTabKeyNavigation(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true); // hints follow the mouse without a button held
    verticalHeader()->hide();
    // Fixed row heights; the height itself is set in SetListModel.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Header clicks are passed on directly as ColumnClicked with the column number.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TArticleListView::ColumnClicked);
}

void TArticleListView::SetListModel(TArticleListModel *model)
{
    m_model = model;
    setModel(model);
    // The widths are set after setModel, so the header already has its sections.
    for (int c = 0; c < kListColumnCount; ++c)
        setColumnWidth(c, kListColumns[static_cast<std::size_t>(c)].width);
    // The row height is the font height plus 6, so a 16-pixel font gives 22-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TArticleListView::AddLocalAction(QAction *action)
{
    m_localActions.push_back(action);
}

int TArticleListView::SelectedRow() const
{
    const std::vector<int> rows = SelectedRows();
    // SelectedRows is sorted, so this is the lowest selected row.
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> TArticleListView::SelectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // A selection can hold several ranges over the same rows. For ranges 4..5 and 2..4, sort and
    // unique turn 4,5,2,3,4 into 2,3,4,5.
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool TArticleListView::IsRowSelected(int row) const
{
    return selectionModel() && m_model && m_model->IsRow(row) && selectionModel()->isRowSelected(row, {});
}

void TArticleListView::SelectRow(int row)
{
    if (!m_model || !m_model->IsRow(row))
        return;
    const QModelIndex index = m_model->index(row, 0);
    // NoUpdate makes the row current without touching the selection. The select call then adds the
    // whole row and keeps any rows already selected.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TArticleListView::DeselectRow(int row)
{
    if (!m_model || !m_model->IsRow(row))
        return;
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TArticleListView::DeselectAll()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

int TArticleListView::RowAt(const QPoint &viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

int TArticleListView::ItemsLeft() const
{
    // The header offset is the scroll distance, so scrolling 40 pixels right gives -40.
    return -horizontalHeader()->offset();
}

QAction *TArticleListView::LocalActionFor(const QKeyEvent *event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (QAction *action : m_localActions) {
        if (action->isEnabled() && !action->shortcut().isEmpty() &&
            action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return action;
    }
    return nullptr;
}

bool TArticleListView::event(QEvent *event)
{
    // Accepting the override keeps the window's shortcut from firing. The key then arrives in
    // keyPressEvent, which triggers the local action.
    if (event->type() == QEvent::ShortcutOverride && LocalActionFor(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void TArticleListView::keyPressEvent(QKeyEvent *event)
{
    if (QAction *action = LocalActionFor(event)) {
        action->trigger();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TArticleListView::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    // Auto-repeat releases are dropped, so holding a key down reports a single release.
    if (!event->isAutoRepeat())
        emit ListKeyReleased(event->key());
}

void TArticleListView::mousePressEvent(QMouseEvent *event)
{
    // A press is also where the pointer now is, even when no move was reported before it.
    emit ListMouseMoved(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void TArticleListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the selection is already updated when ListClicked fires.
    // This also happens when the click is off any row.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit ListClicked();
}

void TArticleListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit ListDoubleClicked();
}

void TArticleListView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    emit ListMouseMoved(event->position().toPoint());
}

} // namespace yx
