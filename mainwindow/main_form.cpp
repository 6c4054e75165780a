#include "mainwindow/main_form.h"

#include "app/app_title.h"
#include "app/common/process_values.h"
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "mainwindow/splash_host.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QScreen>
#include <QShowEvent>

namespace yx {

namespace {

// The Flash start screen; while it exists, the splash form decides when the program ends.
bool HasStartScreen()
{
    return QFileInfo::exists(QString::fromStdString(Process().programDir + "MAIN.DAT"));
}

} // namespace

TfrmMain::TfrmMain(TSplashHost &splash, QWidget *parent)
    : QMainWindow(parent)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    setMinimumSize(400, 300);
    resize(1024, 700);

    if (!HasStartScreen())
        m_splash.EnableStartMainTimer();
}

TfrmMain::~TfrmMain() = default;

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

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownBefore && !event->spontaneous()) {
        m_shownBefore = true;
        m_splash.HideSplash();
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    SettingsState &settings = Settings();
    SaveSettings(settings, Process().programDir, settings.currentSettings.ScrollSpeed);
    m_splash.ShowSplash();
    event->accept();
    if (m_modalLoop)
        m_modalLoop->quit();
    if (!HasStartScreen())
        QCoreApplication::exit(0);
}

} // namespace yx
