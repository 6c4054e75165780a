// The article list: filling it from the current node, completing rows as they are drawn, the
// selected row's status, moving through the list, opening an article, check marks and columns.
#include "app/common/process_values.h"
#include "app/common/text_helpers.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/page_lookup.h"
#include "mainwindow/splitter_bar.h"
#include "mainwindow/status_texts.h"
#include "platform/gbk_codec.h"
#include "store/article_reader.h"
#include "store/data_set.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QToolButton>
#include <QToolTip>

namespace yx {

namespace {

// The hourglass while an article is read and laid out.
class TWaitCursor
{
public:
    // Pushes the wait cursor on construction and pops it on destruction, so it shows for exactly
    // the scope of the object; copying is deleted so one push can't be popped twice.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// True only for the six keys that can move the list's selection; ListKeyReleased uses it to
// refresh the page tag, buttons and status after a keyboard move.
bool IsListMoveKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

} // namespace

// Callers treat a negative result as no row selected.
int TfrmMain::SelectedItem() const
{
    return lvList->SelectedRow();
}

// Rebuilds the list for m_currentNode with the list hidden, shown again at the end, and always
// leaves the list tab active. With a node, the first row becomes the hover row, is completed by
// FillRow and selected by ListClick. The description splitter and panel show only when the node
// has text. Without a node the model is emptied and the content and page-image tabs are hidden.
void TfrmMain::ShowNodeList()
{
    lvList->hide();
    m_listModel->ResetColumnCaptions();
    if (m_currentNode) {
        SetViewerTabVisible(tsContent, true);
        m_listModel->Refill(m_currentNode->list1);
        // On an empty list the hover row is -1, so FillRow returns at once and ListClick deselects
        // everything.
        m_hoverItem = m_listModel->Count() > 0 ? 0 : -1;
        FillRow(m_hoverItem);
        ListClick();
        const bool described = !m_currentNode->text.empty();
        spListSplitter->setVisible(described);
        pnlListContent->setVisible(described);
        if (described)
            m_listViewer->ShowText(m_currentNode->text);
    } else {
        m_hoverItem = -1;
        m_listModel->Clear();
        SetViewerTabVisible(tsContent, false);
        SetViewerTabVisible(tsBanTuViewer, false);
    }
    lvList->show();
    SetActiveViewerPage(tsList);
    UpdateNavigation();
}

// Rows are completed lazily, as they are needed. It returns without a node, for a row out of
// range, or for a row already filled. Otherwise it reads the article's header to set the row's
// section, title, authors and year. It stores the article's page position as the row's item data,
// which ListClickFrom later reads as the page-image tag.
void TfrmMain::FillRow(int row)
{
    if (!m_currentNode || !m_listModel->IsRow(row) || m_listModel->Item(row).Filled())
        return;
    const int article = m_listModel->Item(row).imageIndex;
    const SettingsBlock &settings = Settings().currentSettings;
    // The int settings become bools by testing for non-zero.
    const THitOptions options{settings.MarkAllMatches != 0, settings.FullTextIncludesTitles != 0};
    TArticleHeader header;
    TArticleRecord record;
    TZhaiYaoContent content;
    THitMarks marks;
    // A header that cannot be read leaves the texts empty; the row still counts as filled.
    ReadArticleHeader(DataSet(), article, header, record, content, TSearchList{}, options, marks);
    m_listModel->SetSubItems(row, {header.items[hiSection], header.items[hiTitle], header.items[hiAuthors],
                                   header.items[hiYear]});

    const TPageLookup lookup = LookUpArticlePages(*m_currentNode, DataSet().resultTree.get(), content.pageImages);
    if (lookup.inResults) {
        // The node's page list has grown: the page tab follows the selected row again.
        m_hoverItem = SelectedItem();
        ListClick();
    }
    // A negative position means the article has no page in the node; ListClickFrom then keeps the
    // page-image tab hidden.
    m_listModel->SetItemData(row, lookup.position);
    // Only the selected row drives the page-image tab. A tag must lie in [0, count2): with count2
    // = 5, tag 4 shows the tab and tag 5 hides it.
    if (row == SelectedItem() && m_currentNode) {
        const int tag = lookup.position;
        SetPageImageTag(tag);
        ShowPageImageTab(Process().pageImagesEnabled && tag >= 0 && tag < m_currentNode->count2);
    }
}

// Selects the hover row, or clears the selection when that row is invalid. The rest runs only for
// a filled row, because ListClickFrom reads the item data that FillRow writes.
void TfrmMain::ListClick()
{
    if (m_hoverItem >= 0 && m_listModel->IsRow(m_hoverItem))
        lvList->SelectRow(m_hoverItem);
    else
        lvList->DeselectAll();
    if (!m_listModel->IsRow(m_hoverItem) || !m_listModel->Item(m_hoverItem).Filled())
        return;
    ListClickFrom(m_hoverItem);
}

// Requires a valid, filled row. The tag comes from the row's stored page position and is checked
// only for being non-negative. The navigation buttons are then set for this row's place in the
// list.
void TfrmMain::ListClickFrom(int row)
{
    const int tag = m_listModel->Item(row).data;
    SetPageImageTag(tag);
    ShowPageImageTab(Process().pageImagesEnabled && tag >= 0);
    ApplyNavigationEnabling(ListNavigationEnabling(row, m_listModel->Count()));
    ShowListStatus();
}

void TfrmMain::ListKeyReleased(int key)
{
    const int row = SelectedItem();
    if (row >= 0 && IsListMoveKey(key))
        ListClickFrom(row);
}

// With no selection but a non-empty list, the first row is selected so the status bar always
// describes a row. The row is filled first if needed. The position shown is 1-based: row 0 of 12
// gives ListPositionText(1, 12).
void TfrmMain::ShowListStatus()
{
    int row = SelectedItem();
    if (row < 0 && m_listModel->Count() > 0) {
        lvList->SelectRow(0);
        row = SelectedItem();
    }
    if (row < 0)
        return;
    if (!m_listModel->Item(row).Filled())
        FillRow(row);
    // The reference is taken after FillRow so it sees the completed sub items.
    const TArticleListItem &item = m_listModel->Item(row);
    SetStatus(spPosition, ListPositionText(row + 1, m_listModel->Count()));
    SetStatus(spItem, ListItemText(item.SubItem(lsTitle), item.SubItem(lsAuthor), item.SubItem(lsSection)));
}

// The buttons are set first; CopyNavigationToMenu reads their state, so the menu items always
// mirror the buttons.
void TfrmMain::ApplyNavigationEnabling(const TNavigationEnabling &enabling)
{
    btnFirst->setEnabled(enabling.first);
    btnPrior->setEnabled(enabling.prior);
    btnNext->setEnabled(enabling.next);
    btnLast->setEnabled(enabling.last);
    CopyNavigationToMenu();
}

void TfrmMain::CopyNavigationToMenu()
{
    miFirst->setEnabled(btnFirst->isEnabled());
    miFore->setEnabled(btnPrior->isEnabled());
    miNext->setEnabled(btnNext->isEnabled());
    miLast->setEnabled(btnLast->isEnabled());
}

// The sending action's tag selects the move; a direct call with no sender does nothing.
void TfrmMain::NavigationCommand()
{
    if (const QObject *source = sender())
        Navigate(TagOf(source));
}

// Moves the list selection only. It does nothing without a node or on the page-image tab, and
// nothing when NavigationTarget returns a negative row. The old row is deselected before the
// target is selected. Only while the content tab is active is the target's article also shown,
// with the node's search list.
void TfrmMain::Navigate(int tag)
{
    if (!m_currentNode)
        return;
    if (ActiveViewerPage() == tsBanTuViewer) {
        // Moving through the printed pages is the page-image view's own command.
        return;
    }
    const int count = m_listModel->Count();
    const int selected = SelectedItem();
    const int target = NavigationTarget(tag, selected, count);
    if (target < 0)
        return;
    if (selected >= 0)
        lvList->DeselectRow(selected);
    lvList->SelectRow(target);
    ApplyNavigationEnabling(ListNavigationEnabling(target, count));
    if (ActiveViewerPage() != tsContent)
        return;
    EnableArticleCommands();
    ShowListStatus();
    m_contentViewer->ShowArticle(m_listModel->Item(target).imageIndex, true, m_currentNode->searchList);
}

// The wait cursor is scoped to the inner block, so it is restored before the status bar is
// updated. Without a node the article is shown with an empty search list.
void TfrmMain::OpenSelectedArticle()
{
    const int row = SelectedItem();
    if (row < 0 || !m_listModel->Item(row).Filled())
        return;
    {
        const TWaitCursor hourglass;
        SetActiveViewerPage(tsContent);
        m_contentViewer->ShowArticle(m_listModel->Item(row).imageIndex, true,
                                     m_currentNode ? m_currentNode->searchList : TSearchList{});
        EnableArticleCommands();
    }
    ShowListStatus();
}

void TfrmMain::EnableArticleCommands()
{
    // Copy, auto-scroll and preview are switched on, and the speed bar follows the viewer's
    // current auto-scroll state.
    btnCopy->setEnabled(true);
    miCopy->setEnabled(true);
    SetTrackBarVisible(m_contentViewer->AutoScroll());
    tbAutoScroll->setEnabled(true);
    miPreview->setEnabled(true);
}

void TfrmMain::CheckAllItems()
{
    m_listModel->SetAllChecked(true);
}

void TfrmMain::ClearAllChecks()
{
    m_listModel->SetAllChecked(false);
}

void TfrmMain::InvertAllChecks()
{
    // Checked rows become unchecked and unchecked rows become checked.
    m_listModel->InvertChecks();
}

// Column 0 and out-of-range columns are ignored. The current items are copied into the backup
// model, and the previous sort column's caption goes back to its base text. The clicked column's
// tag then flips between 0 and 1 (1 - 0 = 1, 1 - 1 = 0), and its caption shows the new direction.
void TfrmMain::ColumnClicked(int column)
{
    if (column <= 0 || column >= kListColumnCount)
        return;
    m_backupModel->SetItems(m_listModel->Items());
    if (m_sortColumn >= 0)
        m_listModel->SetColumnCaption(m_sortColumn, ListColumnBaseCaption(m_sortColumn));
    m_sortColumn = column;
    const int tag = 1 - m_listModel->ColumnTag(column);
    m_listModel->SetColumnTag(column, tag);
    m_listModel->SetColumnCaption(column, SortedColumnCaption(column, tag));
    // The rows themselves are reordered by the batch sort worker, which arrives with batch work.
}

// The hover row is recorded even when it is -1 or unfilled, since ListClick later uses it.
void TfrmMain::ListMouseMoved(const QPoint &viewportPoint)
{
    const int row = lvList->RowAt(viewportPoint);
    m_hoverItem = row;
    if (row < 0 || !m_listModel->Item(row).Filled())
        return;
    // Column widths are subtracted from the x offset until it fits. With widths 30 and 200 and an
    // offset of 250, 250 > 30 leaves 220 in column 1, and 220 > 200 leaves 20 in column 2. Since
    // the test is strict, a point on a column's right edge stays in that column.
    int remainder = viewportPoint.x() - lvList->ItemsLeft();
    int column = 0;
    while (column < kListColumnCount && remainder > lvList->columnWidth(column)) {
        remainder -= lvList->columnWidth(column);
        ++column;
    }
    // Columns 0 and 1 both map to sub item 0; column n ≥ 1 maps to sub item n - 1.
    const int subItem = column == 0 ? 0 : column - 1;
    const TArticleListItem &item = m_listModel->Item(row);
    if (subItem >= static_cast<int>(item.subItems.size()))
        return;
    const QString hint = FromGbk(PlainText(item.subItems[static_cast<std::size_t>(subItem)]));
    // The tooltip is re-shown only when the text changes, so moving within a cell doesn't make it
    // flicker.
    if (hint == m_listHint)
        return;
    m_listHint = hint;
    lvList->setToolTip(hint);
    QToolTip::showText(lvList->viewport()->mapToGlobal(viewportPoint), hint, lvList);
}

} // namespace yx
