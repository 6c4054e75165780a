#pragma once
// The reader's main window. Created once at start-up behind the splash form and shown modally
// from it; it owns the catalogue trees, the article list, the two viewers and every command.
// Closing it writes the settings file and, without a start-screen movie, ends the program.
#include "mainwindow/navigation_rules.h"
#include "mainwindow/reading_viewer.h"

#include <QMainWindow>
#include <QString>

#include <string>

class QAction;
class QCloseEvent;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QShowEvent;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;

namespace yx {

struct TDataTreeNode;
class TArticleListModel;
class TArticleListView;
class TCatalogueTree;
class TPageControl;
class TSplashHost;
class TSplitterBar;
class TStartScreenControl;

class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // splash: the splash form behind this window; it outlives the window.
    explicit TfrmMain(TSplashHost &splash, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Shows the window maximised and application-modal and returns once it has been closed.
    // While it is already showing, only brings it to the front.
    void ShowModal();

    // Status bar panels 0, 1 and 2.
    void SetStatus(int panel, const QString &text);
    QString Status(int panel) const;

    // Captions, hints and enabling of the four navigation commands after a change of reading tab.
    void UpdateNavigation();
    // Zoom menu enabling and percentage, then the viewer lays its article out again.
    void UpdateZoomControls(TReadingViewer *viewer);

    // The article list of CurrentNode: refill, complete one row, show the selected row's status.
    void ShowNodeList();
    void FillRow(int row);
    void ShowListStatus();
    // First, prior, next or last (NavigationTag) in the list, or over the pages on the page tab.
    void Navigate(int tag);

    TDataTreeNode *CurrentNode() const { return m_currentNode; }
    int HoverItem() const { return m_hoverItem; }
    int SortColumn() const { return m_sortColumn; }
    int CurrentPage() const { return m_currentPage; }
    TReadingViewer *ContentViewer() const { return m_contentViewer; }
    TReadingViewer *ListViewer() const { return m_listViewer; }
    int RuledStep() const { return m_ruledStep; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Layout (main_form_layout.cpp).
    void BuildLayout();
    void BuildCoolBar(QWidget *parent);
    QWidget *BuildLeftPages();
    QWidget *BuildRightPages();
    void BuildOverlays(QWidget *parent);
    void BuildStatusBar();

    // Commands, menus and pop-up menus (main_form_commands.cpp).
    void BuildCommands();
    void BuildMainMenu();
    void BuildMainPopup();
    void BuildListPopup();
    void ConnectCommands();
    void ConnectReadingAids();

    // Creation steps (main_form.cpp).
    void CreateViewers();
    void ApplyBackground(TReadingViewer &viewer);
    void PrepareSearchForm();
    void RebuildListColumns();
    void BuildBookmarkMenu();
    void AddBookmarkItem(int bookmark);
    void GoToBookmark(int bookmark);
    void PrepareFlashStrip();
    void PreparePageView();

    // Reading tabs (main_form_tabs.cpp).
    void SetActiveTreePage(QWidget *page);
    void SetActiveViewerPage(QWidget *page);
    void SetViewerTabVisible(QWidget *page, bool visible);
    bool ViewerTabVisible(QWidget *page) const;
    QWidget *ActiveViewerPage() const;
    void ViewerPageChanged(int index);
    void UserChangedViewerPage();
    void ViewerPageShown(QWidget *page);
    void ViewerPageHidden(QWidget *page);
    void ContentTabShown();
    void ContentTabHidden();
    void PlaceOverlays();
    void ActivateListTab();
    void ActivateContentTab();
    void ActivatePageImageTab();
    void ToggleToolBar();
    void ToggleIndexColumn();
    void SplitterMoved();
    void ListSplitterMoved();
    void SetPageImageTag(int tag);
    int PageImageTag() const;
    void ShowPageImageTab(bool visible);

    // Catalogue trees (main_form_trees.cpp).
    void OpenDataSetInWindow();
    void FillTrees();
    void TreeSelectionChanged(TCatalogueTree *tree, QTreeWidgetItem *item);
    void MakeNodeCurrent(TCatalogueTree *tree, QTreeWidgetItem *item, bool addChildren);
    void TreePageChanged(int index);
    TCatalogueTree *TreeOfPage(int index) const;

    // The article list (main_form_list.cpp).
    void ListClick();
    void ListClickFrom(int row);
    void ListKeyReleased(int key);
    void ListMouseMoved(const QPoint &viewportPoint);
    void ApplyNavigationEnabling(const TNavigationEnabling &enabling);
    void CopyNavigationToMenu();
    void NavigationCommand();
    void OpenSelectedArticle();
    void EnableArticleCommands();
    void CheckAllItems();
    void ClearAllChecks();
    void InvertAllChecks();
    void ColumnClicked(int column);
    int SelectedItem() const;

    // Reading aids: auto-scroll, zoom, after display (main_form_reading.cpp).
    void SwitchAutoScrollOff();
    void ToggleAutoScroll();
    void SetTrackBarVisible(bool visible);
    void TrackBarChanged(int position);
    void NextArticle();
    void AfterDisplay(const TArticleRecord &record, const TZhaiYaoContent &content);
    void BlockChanged();
    void SetZoomMenuEnabling();
    void NoteClicked(int note, bool tabOrImg);
    // Back and forward with their drop-down lists, bookmarks (main_form_history.cpp).
    void Back();
    void Forward();
    void JumpToHistoryEntry(int entry);
    void ShowHistoryEntry(int entry);
    void RebuildHistoryMenus();
    void SetBookmark();
    void ClearBookmarks();
    // Zoom, the default style, select all and block copy (main_form_zoom.cpp).
    void RefreshZoom();
    void SyncZoomButtons();
    void TextEnlarge();
    void TextShrink();
    void ShowRateKey(int key);
    void RuledTablesEnlarge();
    void RuledTablesShrink();
    void RuledTablesFixedWidth();
    void UnruledTablesEnlarge();
    void UnruledTablesShrink();
    void PicturesEnlarge();
    void PicturesShrink();
    void PicturesFixedWidth();
    void ApplyDefaultStyle();
    void StoreDefaultStyle();
    void SelectAllBlock();
    void BlockCopy();

    // Commands that open dialogs or leave the window (main_form_output.cpp).
    void PrintCommand();
    void PreviewCommand();
    void SaveCommand();
    void SaveArticleAsText();
    void BatchPrint();
    void BatchCopy();
    void BodyTextSettings();
    void PictureTableSettings();
    void BackgroundSettings();
    void HelpContents();
    void AboutBox();
    void ExitCommand();
    void ToolStripCommand(const QString &command, const QString &args);

    // Search tab (main_form_search.cpp).
    void ConnectSearchCommands();
    void StartSearch();
    void StopSearch();
    void SearchEnded(std::shared_ptr<struct TSearchOutcome> outcome);
    void AddAllArticlesSet();
    void ShowResultNode(TDataTreeNode *node);
    void FinishSearchTab();
    class TResultSets *ResultSets();

    TSplashHost &m_splash;
    QEventLoop *m_modalLoop = nullptr;
    bool m_shownBefore = false;

    // Window state.
    TDataTreeNode *m_currentNode = nullptr;
    int m_hoverItem = -1;
    int m_sortColumn = -1;
    int m_currentPage = -1;
    int m_currentMusic = 0;
    int m_programmaticTabChange = 0; // > 0 while the program itself changes the reading tab
    int m_programmaticTreePage = 0;  // > 0 while the program itself changes the left tab
    QWidget *m_shownViewerPage = nullptr;
    QString m_saveFileName; // default name for saving the open article
    QString m_listHint;
    int m_ruledStep = 0;             // N: the ruled-table step, the integer part of |Z x T|
    QMenu *m_backMenu = nullptr;     // the drop-down lists of btnBack and btnForward
    QMenu *m_forwardMenu = nullptr;

    // The viewers.
    TReadingViewer *m_contentViewer = nullptr;
    TReadingViewer *m_listViewer = nullptr;
    QWidget *m_pdfView = nullptr;

    // Components, by their names.
    QFrame *CoolBar = nullptr;
    QWidget *ToolBar = nullptr;
    QToolButton *btnBack = nullptr, *btnForward = nullptr, *btnFirst = nullptr, *btnPrior = nullptr,
                *btnNext = nullptr, *btnLast = nullptr, *btnCopy = nullptr, *btnPrint = nullptr,
                *tbAutoScroll = nullptr, *btnBackStyle = nullptr, *btnTextStyle = nullptr,
                *btnPictTabStyle = nullptr, *tbIndexColumn = nullptr, *btnHelp = nullptr,
                *ToolButton1 = nullptr, *btnExit = nullptr;
    TStartScreenControl *tool_swf = nullptr;

    TPageControl *pcTreeList = nullptr;
    QWidget *tsRiQi = nullptr, *tsLanMu = nullptr, *tsSearch = nullptr;
    TCatalogueTree *tvRiQi = nullptr, *tvLanMu = nullptr, *tvResult = nullptr;
    QFrame *Sch_Bar = nullptr;
    TSplitterBar *Splitter = nullptr;

    TPageControl *pcViewer = nullptr;
    QWidget *tsList = nullptr, *tsContent = nullptr, *tsBanTuViewer = nullptr;
    QFrame *pnlListContent = nullptr;
    TSplitterBar *spListSplitter = nullptr;
    TArticleListModel *m_listModel = nullptr;
    TArticleListModel *m_backupModel = nullptr;
    TArticleListView *lvList = nullptr;
    TArticleListView *lvBackup = nullptr;

    QFrame *pnlZhengWenTools = nullptr;
    QSlider *TrackBar = nullptr;
    QToolButton *btnEnlarge = nullptr, *btnMinish = nullptr;
    QLineEdit *edtShowRate = nullptr;
    QToolButton *YeMa_Up = nullptr, *YeMa_Dn = nullptr;
    QLineEdit *Yema_Ed = nullptr;

    QStatusBar *StatusBar = nullptr;
    QLabel *m_statusPanels[3] = {};

    // Menu items.
    QAction *miCopy = nullptr, *miPreview = nullptr, *miPrint = nullptr, *miForward = nullptr,
            *miBackward = nullptr, *miExit = nullptr;
    QAction *miRiqiIndex = nullptr, *miSearchIndex = nullptr, *miContentList = nullptr,
            *miViewContent = nullptr, *miYuanBan = nullptr, *miFirst = nullptr, *miFore = nullptr,
            *miNext = nullptr, *miLast = nullptr;
    QAction *miBackStyle = nullptr, *miTextStyle = nullptr, *miPictTabStyle = nullptr;
    QAction *miToolColume = nullptr, *miIndexColumn = nullptr;
    QAction *miHelpAbout = nullptr, *miHelpTopic = nullptr;
    QMenu *pmMainPopup = nullptr;
    QAction *miBanTu = nullptr, *miSpPop01 = nullptr, *miSelectAll = nullptr, *miBlockCopy = nullptr,
            *miWZCopy = nullptr, *miWholePrint = nullptr, *miSetBookmark = nullptr, *miClearBookmark = nullptr;
    QMenu *miGotoBookmark = nullptr, *miYouXianBiao = nullptr, *miWuXiaoBiao = nullptr, *miPicture = nullptr,
          *miViewStyle = nullptr;
    QAction *miYXDa = nullptr, *miYXXiao = nullptr, *miYXDing = nullptr, *miWXDa = nullptr, *miWXXiao = nullptr,
            *miPictDa = nullptr, *miPictXiao = nullptr, *miPictDing = nullptr, *miDefaultStyle = nullptr,
            *miSetDefaultStyle = nullptr;
    QMenu *pmListPopup = nullptr;
    QAction *pmiSelectAll = nullptr, *pmiSelectNone = nullptr, *pmiSelectReverse = nullptr,
            *pmiBatchPrint = nullptr, *pmiBatchCopy = nullptr;
    QMenu *pmBanTuPopup = nullptr;

    // Search tab (main_form_search.cpp).
    class TSearchForm *m_searchForm = nullptr; // Sch_Bar
    std::shared_ptr<class TResultSets> m_resultSets; // over the result tree of m_resultRoot
    const TDataTreeNode *m_resultRoot = nullptr;
    std::shared_ptr<class TSearchFileCache> m_searchFiles; // kept between the searches of the data set
    std::shared_ptr<class TSearchThread> m_searchThread;   // the running search, if any
};

} // namespace yx
