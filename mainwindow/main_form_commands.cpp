// The command table: menu items with their captions, shortcuts and tags, the pop-up menus, and
// the handlers that tool buttons and menu items share.
#include "mainwindow/article_list_view.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/key_press_watcher.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/splitter_bar.h"
#include "platform/widgets/start_screen_control.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>

namespace yx {

namespace {

// Every command item is owned by the given object and named for lookup. A shortcut is set only
// when one is given.
QAction *Item(QObject *owner, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// The submenu and its menu action get the same name, so a lookup by name finds either one.
QMenu *SubMenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// Turns a modifier-plus-key combination into a one-key sequence.
QKeySequence Keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

// ConnectCommands runs last because it connects items that the three builders create. The
// page-image pop-up starts empty; PreparePageView later hands it to the page viewer.
void TfrmMain::BuildCommands()
{
    BuildMainMenu();
    BuildMainPopup();
    BuildListPopup();
    pmBanTuPopup = new QMenu(this);
    pmBanTuPopup->setObjectName(QStringLiteral("pmBanTuPopup"));
    ConnectCommands();
}

void TfrmMain::BuildMainMenu()
{
    // In each top-level caption, the letter after & is the menu's mnemonic and the Chinese text
    // follows.
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = bar->addMenu(QStringLiteral("&F文件"));
    file->setObjectName(QStringLiteral("miFile"));
    miCopy = Item(this, "miCopy", QStringLiteral("另  存"), Keys(Qt::CTRL | Qt::Key_S));
    miPreview = Item(this, "miPreview", QStringLiteral("预  览"), Keys(Qt::CTRL | Qt::Key_W));
    miPrint = Item(this, "miPrint", QStringLiteral("打  印"), Keys(Qt::CTRL | Qt::Key_P));
    miForward = Item(this, "miForward", QStringLiteral("前  进"), Keys(Qt::CTRL | Qt::ALT | Qt::Key_Up));
    miBackward = Item(this, "miBackward", QStringLiteral("后  退"), Keys(Qt::CTRL | Qt::ALT | Qt::Key_Down));
    miExit = Item(this, "miExit", QStringLiteral("退  出"), Keys(Qt::CTRL | Qt::ALT | Qt::Key_X));
    // Save, preview and print start disabled.
    for (QAction *off : {miCopy, miPreview, miPrint})
        off->setEnabled(false);
    file->addActions({miCopy, miPreview, miPrint});
    file->addSeparator();
    file->addActions({miForward, miBackward});
    file->addSeparator();
    file->addAction(miExit);

    QMenu *operate = bar->addMenu(QStringLiteral("&O操作"));
    operate->setObjectName(QStringLiteral("miOperate"));
    miRiqiIndex = Item(this, "miRiqiIndex", QStringLiteral("日期索引"), Keys(Qt::CTRL | Qt::Key_D));
    miSearchIndex = Item(this, "miSearchIndex", QStringLiteral("检索结果"), Keys(Qt::CTRL | Qt::Key_I));
    miContentList = Item(this, "miContentList", QStringLiteral("目录列表"), Keys(Qt::CTRL | Qt::Key_L));
    miViewContent = Item(this, "miViewContent", QStringLiteral("全文阅读"), Keys(Qt::CTRL | Qt::Key_M));
    miYuanBan = Item(this, "miYuanBan", QStringLiteral("版式阅读"), Keys(Qt::CTRL | Qt::Key_B));
    miFirst = Item(this, "miFirst", QStringLiteral("首篇文章"), Keys(Qt::CTRL | Qt::Key_Home));
    miFore = Item(this, "miFore", QStringLiteral("前篇文章"), Keys(Qt::CTRL | Qt::Key_Up));
    miNext = Item(this, "miNext", QStringLiteral("后篇文章"), Keys(Qt::CTRL | Qt::Key_Down));
    miLast = Item(this, "miLast", QStringLiteral("末篇文章"), Keys(Qt::CTRL | Qt::Key_End));
    // These tags are what tells the four navigation items apart, since all four are connected to
    // NavigationCommand.
    SetTag(miFirst, ntFirst);
    SetTag(miFore, ntPrior);
    SetTag(miNext, ntNext);
    SetTag(miLast, ntLast);
    operate->addActions({miRiqiIndex, miSearchIndex});
    operate->addSeparator();
    operate->addActions({miContentList, miViewContent, miYuanBan});
    operate->addSeparator();
    operate->addActions({miFirst, miFore, miNext, miLast});

    QMenu *style = bar->addMenu(QStringLiteral("&S风格"));
    style->setObjectName(QStringLiteral("miStyle"));
    miBackStyle = Item(this, "miBackStyle", QStringLiteral("视图效果"), Keys(Qt::ALT | Qt::Key_B));
    miTextStyle = Item(this, "miTextStyle", QStringLiteral("文字效果"), Keys(Qt::ALT | Qt::Key_U));
    miPictTabStyle = Item(this, "miPictTabStyle", QStringLiteral("图表效果"), Keys(Qt::ALT | Qt::Key_O));
    style->addActions({miBackStyle, miTextStyle, miPictTabStyle});

    QMenu *window = bar->addMenu(QStringLiteral("&W窗口"));
    window->setObjectName(QStringLiteral("miWindow"));
    miToolColume = Item(this, "miToolColume", QStringLiteral("工具栏"), Keys(Qt::CTRL | Qt::ALT | Qt::Key_T));
    miIndexColumn = Item(this, "miIndexColumn", QStringLiteral("索引栏"), Keys(Qt::CTRL | Qt::ALT | Qt::Key_I));
    // Both items start ticked, matching the tool bar and the index column, which start shown.
    for (QAction *ticked : {miToolColume, miIndexColumn}) {
        ticked->setCheckable(true);
        ticked->setChecked(true);
    }
    miIndexColumn->setStatusTip(QStringLiteral("隐藏左侧索引栏"));
    window->addActions({miToolColume, miIndexColumn});

    QMenu *help = bar->addMenu(QStringLiteral("&H帮助"));
    help->setObjectName(QStringLiteral("miHelp"));
    miHelpAbout = Item(this, "miHelpAbout", QStringLiteral("关 于...."), Keys(Qt::SHIFT | Qt::Key_F1));
    miHelpTopic = Item(this, "miHelpTopic", QStringLiteral("帮助主题"), Keys(Qt::Key_F1));
    // While the help topic item is hidden, its F1 shortcut does not fire.
    miHelpTopic->setVisible(false);
    help->addActions({miHelpAbout, miHelpTopic});
}

void TfrmMain::BuildMainPopup()
{
    pmMainPopup = new QMenu(this);
    pmMainPopup->setObjectName(QStringLiteral("pmMainPopup"));
    miBanTu = Item(this, "miBanTu", QStringLiteral("原貌版图"));
    // The page-image item starts hidden and disabled. The separator after it starts hidden too,
    // and the constructor shows it later.
    miBanTu->setEnabled(false);
    miBanTu->setVisible(false);
    pmMainPopup->addAction(miBanTu);
    miSpPop01 = pmMainPopup->addSeparator();
    miSpPop01->setObjectName(QStringLiteral("miSpPop01"));
    miSpPop01->setVisible(false);

    miSelectAll = Item(this, "miSelectAll", QStringLiteral("全部选中"), Keys(Qt::CTRL | Qt::Key_A));
    miBlockCopy = Item(this, "miBlockCopy", QStringLiteral("块 拷 贝"), Keys(Qt::CTRL | Qt::Key_C));
    miWZCopy = Item(this, "miWZCopy", QStringLiteral("文章另存"));
    miWholePrint = Item(this, "miWholePrint", QStringLiteral("全文打印"));
    // All four items start hidden. Hidden actions do not fire their shortcuts, which is why
    // ConnectReadingAids adds a separate shortcut for select-all.
    for (QAction *hidden : {miSelectAll, miBlockCopy, miWZCopy, miWholePrint})
        hidden->setVisible(false);
    pmMainPopup->addActions({miSelectAll, miBlockCopy, miWZCopy, miWholePrint});
    // While the article has the focus, these keys belong to it.
    for (QAction *keyed : {miSelectAll, miBlockCopy}) {
        keyed->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tsContent->addAction(keyed);
    }
    pmMainPopup->addSeparator();

    miSetBookmark = Item(this, "miSetBookmark", QStringLiteral("设置阅读书签"));
    pmMainPopup->addAction(miSetBookmark);
    miGotoBookmark = SubMenu(pmMainPopup, "miGotoBookmark", QStringLiteral("定位到书签位置"));
    // The separator and the clear item are added before any bookmark. Since AddBookmarkItem
    // inserts in front of the first action, every bookmark lands above them.
    miGotoBookmark->addSeparator();
    miClearBookmark = Item(this, "miClearBookmark", QStringLiteral("清除所有书签"));
    miGotoBookmark->addAction(miClearBookmark);
    // The submenu stays hidden until BuildBookmarkMenu finds at least one bookmark.
    miGotoBookmark->menuAction()->setVisible(false);
    pmMainPopup->addSeparator();

    miYouXianBiao = SubMenu(pmMainPopup, "miYouXianBiao", QStringLiteral("有线表放缩"));
    miYXDa = Item(this, "miYXDa", QStringLiteral("放大"));
    miYXXiao = Item(this, "miYXXiao", QStringLiteral("缩小"));
    miYXDing = Item(this, "miYXDing", QStringLiteral("定宽"));
    miYouXianBiao->addActions({miYXDa, miYXXiao, miYXDing});
    // Unruled tables have only enlarge and shrink, with no fixed-width item.
    miWuXiaoBiao = SubMenu(pmMainPopup, "miWuXiaoBiao", QStringLiteral("无线表放缩"));
    miWXDa = Item(this, "miWXDa", QStringLiteral("放大"));
    miWXXiao = Item(this, "miWXXiao", QStringLiteral("缩小"));
    miWuXiaoBiao->addActions({miWXDa, miWXXiao});
    miPicture = SubMenu(pmMainPopup, "miPicture", QStringLiteral("图片放缩"));
    miPictDa = Item(this, "miPictDa", QStringLiteral("放大"));
    miPictXiao = Item(this, "miPictXiao", QStringLiteral("缩小"));
    miPictDing = Item(this, "miPictDing", QStringLiteral("定宽"));
    miPicture->addActions({miPictDa, miPictXiao, miPictDing});
    pmMainPopup->addSeparator();

    miViewStyle = SubMenu(pmMainPopup, "miViewStyle", QStringLiteral("显示风格"));
    miDefaultStyle = Item(this, "miDefaultStyle", QStringLiteral("系统默认风格"));
    miSetDefaultStyle = Item(this, "miSetDefaultStyle", QStringLiteral("设为默认风格"));
    miSetDefaultStyle->setStatusTip(QStringLiteral("将当前显示风格设置为默认风格"));
    miSetDefaultStyle->setToolTip(miSetDefaultStyle->statusTip());
    miViewStyle->addActions({miDefaultStyle, miSetDefaultStyle});

    tsContent->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is local to tsContent and is mapped to screen coordinates for the
    // pop-up.
    connect(tsContent, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmMainPopup->popup(tsContent->mapToGlobal(at)); });
}

void TfrmMain::BuildListPopup()
{
    pmListPopup = new QMenu(this);
    pmListPopup->setObjectName(QStringLiteral("pmListPopup"));
    pmiSelectAll = Item(this, "pmiSelectAll", QStringLiteral("&A全部选择"), Keys(Qt::CTRL | Qt::Key_A));
    pmiSelectNone = Item(this, "pmiSelectNone", QStringLiteral("&L取消选择"), Keys(Qt::CTRL | Qt::Key_L));
    pmiSelectReverse = Item(this, "pmiSelectReverse", QStringLiteral("&U反向选择"), Keys(Qt::CTRL | Qt::Key_U));
    pmiBatchPrint = Item(this, "pmiBatchPrint", QStringLiteral("&P批量打印"));
    pmiBatchCopy = Item(this, "pmiBatchCopy", QStringLiteral("&Y批量拷贝"));
    // Ctrl+A and Ctrl+L are also the shortcuts of miSelectAll and miContentList; registering these
    // items on the list settles which one fires.
    pmListPopup->addActions({pmiSelectAll, pmiSelectNone, pmiSelectReverse});
    pmListPopup->addSeparator();
    pmListPopup->addActions({pmiBatchPrint, pmiBatchCopy});
    // The list's own keys win over the window's while the list has the focus (Ctrl+L).
    for (QAction *keyed : {pmiSelectAll, pmiSelectNone, pmiSelectReverse})
        lvList->AddLocalAction(keyed);
    lvList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmListPopup->popup(lvList->viewport()->mapToGlobal(at)); });
}

void TfrmMain::ConnectCommands()
{
    // Connects a tool button's click and a menu item's trigger to the same handler. A null button
    // or item is skipped, so a command can have either one or both.
    const auto both = [this](QToolButton *button, QAction *item, void (TfrmMain::*handler)()) {
        if (button)
            connect(button, &QToolButton::clicked, this, handler);
        if (item)
            connect(item, &QAction::triggered, this, handler);
    };
    both(btnCopy, miCopy, &TfrmMain::SaveCommand);
    // The article-save and whole-print items in the pop-up share the handlers of save and print.
    connect(miWZCopy, &QAction::triggered, this, &TfrmMain::SaveCommand);
    both(nullptr, miPreview, &TfrmMain::PreviewCommand);
    both(btnPrint, miPrint, &TfrmMain::PrintCommand);
    connect(miWholePrint, &QAction::triggered, this, &TfrmMain::PrintCommand);
    both(btnExit, miExit, &TfrmMain::ExitCommand);
    both(nullptr, miContentList, &TfrmMain::ActivateListTab);
    both(nullptr, miViewContent, &TfrmMain::ActivateContentTab);
    both(nullptr, miYuanBan, &TfrmMain::ActivatePageImageTab);
    connect(miSearchIndex, &QAction::triggered, this, [this] { pcTreeList->setCurrentWidget(tsSearch); });
    // The date index command has no action of its own.
    both(btnFirst, miFirst, &TfrmMain::NavigationCommand);
    both(btnPrior, miFore, &TfrmMain::NavigationCommand);
    both(btnNext, miNext, &TfrmMain::NavigationCommand);
    both(btnLast, miLast, &TfrmMain::NavigationCommand);
    both(btnBackStyle, miBackStyle, &TfrmMain::BackgroundSettings);
    both(btnTextStyle, miTextStyle, &TfrmMain::BodyTextSettings);
    both(btnPictTabStyle, miPictTabStyle, &TfrmMain::PictureTableSettings);
    both(nullptr, miToolColume, &TfrmMain::ToggleToolBar);
    both(tbIndexColumn, miIndexColumn, &TfrmMain::ToggleIndexColumn);
    both(ToolButton1, nullptr, &TfrmMain::HelpContents);
    both(btnHelp, miHelpAbout, &TfrmMain::AboutBox);
    both(tbAutoScroll, nullptr, &TfrmMain::ToggleAutoScroll);
    // Every change of the slider value, including the ones the program makes, goes to
    // TrackBarChanged.
    connect(TrackBar, &QSlider::valueChanged, this, &TfrmMain::TrackBarChanged);
    ConnectReadingAids();

    connect(pmiSelectAll, &QAction::triggered, this, &TfrmMain::CheckAllItems);
    connect(pmiSelectNone, &QAction::triggered, this, &TfrmMain::ClearAllChecks);
    connect(pmiSelectReverse, &QAction::triggered, this, &TfrmMain::InvertAllChecks);
    connect(pmiBatchPrint, &QAction::triggered, this, &TfrmMain::BatchPrint);
    connect(pmiBatchCopy, &QAction::triggered, this, &TfrmMain::BatchCopy);

    // The list view's own signals give clicks, double-clicks, key releases, mouse moves and column
    // clicks.
    connect(lvList, &TArticleListView::ListClicked, this, &TfrmMain::ListClick);
    connect(lvList, &TArticleListView::ListDoubleClicked, this, &TfrmMain::OpenSelectedArticle);
    connect(lvList, &TArticleListView::ListKeyReleased, this, &TfrmMain::ListKeyReleased);
    connect(lvList, &TArticleListView::ListMouseMoved, this, &TfrmMain::ListMouseMoved);
    connect(lvList, &TArticleListView::ColumnClicked, this, &TfrmMain::ColumnClicked);
    // Rows are completed just before they are drawn, so a long list is filled only where it is
    // seen.
    lvList->SetBeforeDrawRow([this](int row) { FillRow(row); });

    for (TCatalogueTree *tree : {tvRiQi, tvLanMu, tvResult}) {
        // The previous item that the signal also passes is dropped; the captured tree tells the
        // handler which tree changed.
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, tree](QTreeWidgetItem *current) { TreeSelectionChanged(tree, current); });
    }
    connect(pcTreeList, &QTabWidget::currentChanged, this, &TfrmMain::TreePageChanged);
    connect(pcViewer, &QTabWidget::currentChanged, this, &TfrmMain::ViewerPageChanged);
    connect(Splitter, &TSplitterBar::Moved, this, &TfrmMain::SplitterMoved);
    connect(spListSplitter, &TSplitterBar::Moved, this, &TfrmMain::ListSplitterMoved);
    // Commands sent by the movie in the tool strip arrive with their command and argument strings.
    connect(tool_swf, &TStartScreenControl::OnFSCommand, this, &TfrmMain::ToolStripCommand);
}

// Back and forward with their drop-down lists, zoom, bookmarks, styles and block commands.
void TfrmMain::ConnectReadingAids()
{
    // The same button-and-item helper as in ConnectCommands.
    const auto both = [this](QToolButton *button, QAction *item, void (TfrmMain::*handler)()) {
        if (button)
            connect(button, &QToolButton::clicked, this, handler);
        if (item)
            connect(item, &QAction::triggered, this, handler);
    };
    both(btnBack, miBackward, &TfrmMain::Back);
    both(btnForward, miForward, &TfrmMain::Forward);
    // Each button drops down its own list of visited articles from a separate arrow, which
    // widens the button as a drop-down tool button is widened.
    const auto dropDown = [](QToolButton *button, const char *name) {
        // The drop-down menu is owned by its button. The menus are created empty here and their
        // entries are added elsewhere. The 12 pixels are added to the button's width at the time
        // of this call.
        auto *menu = new QMenu(button);
        menu->setObjectName(QString::fromLatin1(name));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setFixedWidth(button->width() + 12);
        return menu;
    };
    m_backMenu = dropDown(btnBack, "pmBackHistory");
    m_forwardMenu = dropDown(btnForward, "pmForwardHistory");

    both(btnEnlarge, nullptr, &TfrmMain::TextEnlarge);
    both(btnMinish, nullptr, &TfrmMain::TextShrink);
    // The watcher is owned by the rate edit box, sees each key before the box handles it and does
    // not consume it.
    new TKeyPressWatcher(edtShowRate, [this](int key) { ShowRateKey(key); });
    both(nullptr, miYXDa, &TfrmMain::RuledTablesEnlarge);
    both(nullptr, miYXXiao, &TfrmMain::RuledTablesShrink);
    both(nullptr, miYXDing, &TfrmMain::RuledTablesFixedWidth);
    both(nullptr, miWXDa, &TfrmMain::UnruledTablesEnlarge);
    both(nullptr, miWXXiao, &TfrmMain::UnruledTablesShrink);
    both(nullptr, miPictDa, &TfrmMain::PicturesEnlarge);
    both(nullptr, miPictXiao, &TfrmMain::PicturesShrink);
    both(nullptr, miPictDing, &TfrmMain::PicturesFixedWidth);
    both(nullptr, miDefaultStyle, &TfrmMain::ApplyDefaultStyle);
    both(nullptr, miSetDefaultStyle, &TfrmMain::StoreDefaultStyle);

    both(nullptr, miSetBookmark, &TfrmMain::SetBookmark);
    both(nullptr, miClearBookmark, &TfrmMain::ClearBookmarks);
    both(nullptr, miSelectAll, &TfrmMain::SelectAllBlock);
    both(nullptr, miBlockCopy, &TfrmMain::BlockCopy);
    // The select-all item stays hidden in the pop-up menu, yet its key works in the article; a
    // hidden action's own shortcut is off, so a stand-in takes the key while the item is hidden.
    auto *selectAllKey = new QShortcut(miSelectAll->shortcut(), tsContent);
    selectAllKey->setContext(Qt::WidgetWithChildrenShortcut);
    selectAllKey->setEnabled(!miSelectAll->isVisible());
    connect(selectAllKey, &QShortcut::activated, this, &TfrmMain::SelectAllBlock);
    // Any later change in the item's visibility switches the shortcut to match.
    connect(miSelectAll, &QAction::visibleChanged, selectAllKey,
            [this, selectAllKey] { selectAllKey->setEnabled(!miSelectAll->isVisible()); });
}

} // namespace yx
