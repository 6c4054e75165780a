// The main window's creation, showing, closing and destruction.
#include "mainwindow/main_form.h"

#include "app/dialogs/app_title.h"
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/background_picture.h"
#include "mainwindow/page_control.h"
#include "mainwindow/page_view_host.h"
#include "mainwindow/splash_host.h"
#include "platform/gbk_codec.h"
#include "platform/widgets/start_screen_control.h"
#include "render/render_state.h"
#include "store/data_set.h"
#include "store/shared_bitmap.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

namespace yx {

namespace {

// Joins the program directory and name by plain string concatenation, then converts the bytes to a
// QString with the local file-name encoding.
QString ProgramFile(const char *name)
{
    return QFile::decodeName(QByteArray::fromStdString(Process().programDir + name));
}

// The Flash start screen; while it exists, the splash form decides when the program ends.
bool HasStartScreen()
{
    // The file is checked on every call, so what decides at close time is whether the file exists
    // then.
    return QFile::exists(ProgramFile("MAIN.DAT"));
}

} // namespace

// BuildLayout must run before BuildCommands, because the pop-up menus and connections use widgets
// it creates, such as tsContent, lvList and TrackBar.
TfrmMain::TfrmMain(TSplashHost &splash, QWidget *parent)
    : QMainWindow(parent)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    setMinimumSize(400, 300);
    resize(1024, 700);
    BuildLayout();
    BuildCommands();
    ConnectSearchCommands();

    const SettingsBlock &settings = Settings().currentSettings;
    m_currentPage = -1;                             // 1
    CreateViewers();                                // 2, 3
    m_currentMusic = settings.MusicNumber;          // 4
    TrackBar->setValue(settings.ScrollSpeed);       // 5
    miSpPop01->setVisible(true);                    // 6
    SetZoomMenuEnabling();
    PrepareSearchForm();                            // 7
    TrackBar->setValue(settings.ScrollSpeed);
    RebuildListColumns();                           // 8
    // The backup model copies its columns from the cleared list model, so this comes after
    // RebuildListColumns has reset the captions.
    m_listModel->Clear();
    m_backupModel->CopyColumnsFrom(*m_listModel);
    OpenDataSetInWindow();
    SetActiveTreePage(tsSearch);
    BuildBookmarkMenu();                            // 9
    PrepareFlashStrip();                            // 10
    // Without the movie, the splash form's timer for starting the main window is switched on here.
    if (!HasStartScreen())                          // 11
        m_splash.EnableStartMainTimer();
    PreparePageView();                              // 12, 13
}

TfrmMain::~TfrmMain()
{
    // The children outlive this part of the object while they are torn down: nothing they signal
    // may reach the window's handlers any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    // The viewer callbacks capture this, so they are cleared before the window's members go away.
    for (TReadingViewer *viewer : {m_contentViewer, m_listViewer}) {
        viewer->BeforeDisplay = nullptr;
        viewer->AfterDisplay = nullptr;
        viewer->OnNoteClick = nullptr;
        viewer->OnNextArticle = nullptr;
        viewer->OnBlockChanged = nullptr;
        viewer->OnMessage = nullptr;
    }
    FinishSearchTab(); // before the catalogue a running search reads goes
    // The data set is reset only after the search tab has finished.
    DataSet() = TDataSet{};
    QFile::remove(QFile::decodeName(QByteArray::fromStdString(Process().tempDir + files::kPageDocument)));
}

// Two viewers are created. The content viewer on tsContent gets every callback. The list viewer on
// pnlListContent gets only the display check, block changes and messages, so note clicks,
// next-article requests and after-display handling come only from the content viewer. The content
// tab is enabled and made active before its viewer is created.
void TfrmMain::CreateViewers()
{
    const int contentIndex = pcViewer->IndexOfPage(tsContent);
    pcViewer->setTabEnabled(contentIndex, true);
    SetActiveViewerPage(tsContent);
    m_contentViewer = new TReadingViewer(tsContent);
    m_contentViewer->setObjectName(QStringLiteral("ContentViewer"));
    tsContent->layout()->addWidget(m_contentViewer);
    ApplyBackground(*m_contentViewer);
    // The display check always allows the article to be shown.
    m_contentViewer->BeforeDisplay = [](TViewor &, bool &canDisplay) { canDisplay = true; };
    m_contentViewer->AfterDisplay = [this](TViewor &, const TArticleRecord &record, TZhaiYaoContent &content) {
        AfterDisplay(record, content);
    };
    m_contentViewer->OnNoteClick = [this](TViewor &, int note, bool tabOrImg) { NoteClicked(note, tabOrImg); };
    m_contentViewer->OnNextArticle = [this](TViewor &) { NextArticle(); };
    m_contentViewer->OnBlockChanged = [this](TViewor &) { BlockChanged(); };
    // Viewer messages are GBK text and are converted before they are shown.
    m_contentViewer->OnMessage = [](TViewor &, const std::string &text) { ShowMessageBox(FromGbk(text)); };

    m_listViewer = new TReadingViewer(pnlListContent);
    m_listViewer->setObjectName(QStringLiteral("ListViewer"));
    pnlListContent->layout()->addWidget(m_listViewer);
    ApplyBackground(*m_listViewer);
    m_listViewer->BeforeDisplay = [](TViewor &, bool &canDisplay) { canDisplay = true; };
    m_listViewer->OnBlockChanged = [this](TViewor &) { BlockChanged(); };
    m_listViewer->OnMessage = [](TViewor &, const std::string &text) { ShowMessageBox(FromGbk(text)); };
}

// The background picture is used only when the settings do not ask for a colour and the picture
// loads; if the load fails, the viewer gets the background colour.
void TfrmMain::ApplyBackground(TReadingViewer &viewer)
{
    const SettingsBlock &settings = Settings().currentSettings;
    if (!settings.UseBackColor && LoadBackgroundPicture(Process().programDir, settings.BackPicture)) {
        viewer.SetBackPicture(SharedBitmap());
        return;
    }
    viewer.SetBackColor(settings.BackColor);
}

// Both list views get the same column widths from the column table.
void TfrmMain::RebuildListColumns()
{
    m_listModel->ResetColumnCaptions();
    for (int column = 0; column < kListColumnCount; ++column) {
        lvList->setColumnWidth(column, kListColumns[static_cast<std::size_t>(column)].width);
        lvBackup->setColumnWidth(column, kListColumns[static_cast<std::size_t>(column)].width);
    }
}

void TfrmMain::BuildBookmarkMenu()
{
    // The bookmark submenu stays hidden while there are no bookmarks.
    const int count = Settings().BookmarkCount();
    miGotoBookmark->menuAction()->setVisible(count > 0);
    for (int bookmark = 0; bookmark < count; ++bookmark)
        AddBookmarkItem(bookmark);
}

void TfrmMain::AddBookmarkItem(int bookmark)
{
    const TBookMark &mark = Settings().bookmarks.at(static_cast<std::size_t>(bookmark));
    // A '&' in the title is shown as itself, not taken for a mnemonic marker.
    auto *item = new QAction(FromGbk(mark.name).replace(QLatin1Char('&'), QStringLiteral("&&")), miGotoBookmark);
    SetTag(item, bookmark);
    const QList<QAction *> items = miGotoBookmark->actions();
    // Each new item goes in before the current first action. Bookmarks 0, 1 and 2 added in that
    // order end up listed as 2, 1, 0. The separator and the clear item stay below them.
    miGotoBookmark->insertAction(items.isEmpty() ? nullptr : items.front(), item);
    connect(item, &QAction::triggered, this, [this, item] { GoToBookmark(TagOf(item)); });
}

void TfrmMain::GoToBookmark(int bookmark)
{
    // An index that is no longer in the settings, for example after the bookmarks were cleared,
    // does nothing.
    if (bookmark < 0 || bookmark >= Settings().BookmarkCount())
        return;
    const TBookMark &mark = Settings().bookmarks[static_cast<std::size_t>(bookmark)];
    // The article is shown first and only then scrolled to the stored position, then the list
    // status is refreshed.
    m_contentViewer->ShowArticle(mark.articleIndex, false, TSearchList{});
    m_contentViewer->SetVertPosition(mark.scrollPosition);
    ShowListStatus();
}

// Without TMAIN.DAT the strip stays hidden. Otherwise it is placed against the right edge of the
// primary screen, or of the window when there is no screen, and then given its movie and a 156 x
// 47 size.
void TfrmMain::PrepareFlashStrip()
{
    const QString movie = ProgramFile("TMAIN.DAT");
    const bool present = QFile::exists(movie);
    tool_swf->setVisible(present);
    if (!present)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : width();
    tool_swf->move(screenWidth - tool_swf->width(), tool_swf->y());
    tool_swf->SetMovie(movie);
    tool_swf->resize(156, 47);
    tool_swf->raise();
}

void TfrmMain::PreparePageView()
{
    if (Process().pageImagesEnabled) {
        m_pdfView = CreatePageView(tsBanTuViewer, pmBanTuPopup);
        if (m_pdfView) {
            tsBanTuViewer->layout()->addWidget(m_pdfView);
        } else {
            // When the page viewer cannot be created, page images are switched off for the whole
            // process and the user is told once. The block below then hides the tab.
            Process().pageImagesEnabled = false;
            ShowMessageBox(QStringLiteral(
                "没有正确安装Acrobat Reader4.0(或以上版本)阅读器，所有版式内容均不能显示。如想正常显示版式内容，"
                "必须正确安装Acrobat Reader 4.0(或以上版本)阅读器！安装方法：退出本系统，运行本光盘目录下的文件\r\n"
                "  ar40chs.exe  即可。"));
        }
    }
    // This covers both page images being off from the start and a failed creation just above.
    if (!Process().pageImagesEnabled) {
        SetViewerTabVisible(tsBanTuViewer, false);
        miBanTu->setEnabled(false);
        miYuanBan->setEnabled(false);
    }
}

// Runs a nested event loop. m_modalLoop points at the local loop only while exec runs, and
// closeEvent quits that loop. A second call made while the loop runs only brings the window
// forward.
void TfrmMain::ShowModal()
{
    if (m_modalLoop) {
        raise();
        activateWindow();
        return;
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    // Without a window manager a maximise request is not acted on; the geometry still covers it.
    if (const QScreen *current = screen())
        setGeometry(current->availableGeometry());
    showMaximized();
    loop.exec();
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

// A panel outside 0 to 2 is ignored when setting and reads back as an empty string.
void TfrmMain::SetStatus(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        m_statusPanels[panel]->setText(text);
}

QString TfrmMain::Status(int panel) const
{
    return panel >= 0 && panel < 3 ? m_statusPanels[panel]->text() : QString();
}

bool TfrmMain::event(QEvent *event)
{
    // Hints of the menu items and controls under the mouse go to the first status panel.
    if (event->type() == QEvent::StatusTip) {
        SetStatus(0, static_cast<QStatusTipEvent *>(event)->tip());
        // The event is consumed, so QMainWindow does not handle the tip a second time.
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Acts only on the first show caused by the program: it hides the splash and tells the tab
    // handling that the active reading page is now shown.
    if (!m_shownBefore && !event->spontaneous()) {
        m_shownBefore = true;
        m_splash.HideSplash();
        ViewerPageShown(ActiveViewerPage());
    }
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The overlays follow the window's new size.
    PlaceOverlays();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The slider value goes into the settings before they are written. The splash form is shown
    // again, and auto-scroll and the track bar are turned off.
    SettingsState &settings = Settings();
    settings.currentSettings.ScrollSpeed = static_cast<std::uint8_t>(TrackBar->value());
    SaveSettings(settings, Process().programDir, settings.currentSettings.ScrollSpeed);
    m_splash.ShowSplash();
    m_contentViewer->SetAutoScroll(false);
    SetTrackBarVisible(false);
    settings.currentSettings.ScrollSpeed = static_cast<std::uint8_t>(TrackBar->value());
    event->accept();
    // Quitting the modal loop lets ShowModal return.
    if (m_modalLoop)
        m_modalLoop->quit();
    // With a start screen the splash form carries out the end. The background music belongs to
    // the splash form and ends with the program.
    if (!HasStartScreen())
        QCoreApplication::exit(0);
}

} // namespace yx
