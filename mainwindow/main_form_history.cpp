// Back and forward through the content viewer's history, the drop-down lists of the two
// buttons, and setting and clearing reading bookmarks.
#include "app/common/text_helpers.h"
#include "app/startup/settings_state.h"
#include "mainwindow/history_menu.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "platform/gbk_codec.h"
#include "store/data_tree.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <vector>

namespace yx {

namespace {

// A '&' in a title is shown as itself, not taken for a mnemonic marker.
QString MenuCaption(std::string_view gbk)
{
    return FromGbk(gbk).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The item's handler may be the one running (a drop-down item opens an article, which rebuilds
// the lists), so removed items are deleted once control is back in the event loop.
void RemoveItem(QMenu &menu, QAction *item)
{
    menu.removeAction(item);
    item->deleteLater();
}

} // namespace

void TfrmMain::Back()
{
    const int current = m_contentViewer->HistoryIndex();
    if (current <= 0)
        return;
    SetViewerTabVisible(tsContent, true);
    ActivateContentTab();
    ShowHistoryEntry(current - 1);
}

void TfrmMain::Forward()
{
    const int current = m_contentViewer->HistoryIndex();
    const int last = static_cast<int>(m_contentViewer->History().size()) - 1;
    if (current >= last)
        return;
    SetViewerTabVisible(tsContent, true);
    ActivateContentTab();
    ShowHistoryEntry(current + 1);
}

void TfrmMain::JumpToHistoryEntry(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(m_contentViewer->History().size()))
        return;
    SetViewerTabVisible(tsContent, true);
    ShowHistoryEntry(entry);
    ActivateContentTab();
}

// Shown without a new history entry, with the conditions the entry was first shown with. The
// content tab's button is made visible first by the callers: it may have been hidden with an
// empty catalogue node.
void TfrmMain::ShowHistoryEntry(int entry)
{
    m_contentViewer->SetHistoryIndex(entry);
    const HistoryEntry &shown = m_contentViewer->History().at(static_cast<std::size_t>(entry));
    m_contentViewer->ShowArticle(shown.articleIndex, false, shown.conditions);
}

void TfrmMain::RebuildHistoryMenus()
{
    const std::vector<HistoryEntry> &history = m_contentViewer->History();
    const int count = static_cast<int>(history.size());
    const int current = m_contentViewer->HistoryIndex();
    const auto refill = [this, &history](QMenu *menu, const std::vector<int> &entries) {
        for (QAction *item : menu->actions())
            RemoveItem(*menu, item);
        for (const int entry : entries) {
            const std::string caption = HistoryCaption(PlainText(history[static_cast<std::size_t>(entry)].title));
            auto *item = new QAction(MenuCaption(caption), menu);
            SetTag(item, entry);
            connect(item, &QAction::triggered, this, [this, item] { JumpToHistoryEntry(TagOf(item)); });
            menu->addAction(item);
        }
    };
    refill(m_backMenu, BackMenuEntries(current, count));
    refill(m_forwardMenu, ForwardMenuEntries(current, count));
}

void TfrmMain::SetBookmark()
{
    // The name and the scroll position are the open article's, so the article index is too
    // (the selected list row may name another article after back, forward or a bookmark).
    if (!m_contentViewer->ArticleMode() || m_contentViewer->ArticleIndex() < 0)
        return;
    TBookMark mark;
    mark.name = m_contentViewer->ArticleHeader().items[hiTitle];
    if (m_currentNode)
        mark.searchList = m_currentNode->searchList;
    mark.articleIndex = m_contentViewer->ArticleIndex();
    mark.scrollPosition = m_contentViewer->VertPosition();
    SettingsState &settings = Settings();
    settings.bookmarks.push_back(std::move(mark));
    miGotoBookmark->menuAction()->setVisible(true);
    AddBookmarkItem(settings.BookmarkCount() - 1);
}

void TfrmMain::ClearBookmarks()
{
    SettingsState &settings = Settings();
    int remaining = settings.BookmarkCount();
    settings.bookmarks.clear();
    // The bookmark items are the first ones; the separator and the clear command stay.
    for (QAction *item : miGotoBookmark->actions()) {
        if (remaining == 0 || item->isSeparator() || item == miClearBookmark)
            break;
        RemoveItem(*miGotoBookmark, item);
        --remaining;
    }
    miGotoBookmark->menuAction()->setVisible(false);
}

} // namespace yx
