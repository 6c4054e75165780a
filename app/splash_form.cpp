/*
 * The borderless black full-screen window that lives for the whole run. Its constructor loads the
 * settings file and builds the help-file path from Process().programDir, so the process folders
 * must already be fixed when it is created. A 10 ms timer, started through EnableStartMainTimer,
 * shows the main form modally through the pointer set with SetMainForm.
 */
#include "app/splash_form.h"

#include "app/dialogs/app_title.h"
#include "app/common/process_values.h"
#include "app/startup/settings_file.h"
#include "app/startup/settings_state.h"
#include "mainwindow/main_form.h"

#include <QFile>
#include <QPalette>
#include <QScreen>
#include <QTimer>

namespace yx {

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_startMainTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(ApplicationTitle());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    m_startMainTimer->setObjectName(QStringLiteral("StartMainTimer"));
    // The short interval only hands the main window to the event loop; the slot stops the timer on
    // its first tick.
    m_startMainTimer->setInterval(10);
    connect(m_startMainTimer, &QTimer::timeout, this, &TfrmSplash::StartMainTimerTimer);

    // programDir ends in '/', so the help file name below is appended without a separator.
    LoadSettings(Settings(), Process().programDir);
    m_helpFile = QFile::decodeName(QByteArray::fromStdString(Process().programDir + "YUNXIU.HLP"));
}

void TfrmSplash::ShowMaximisedOnBlack()
{
    // Without a window manager a maximise request is not acted on; the geometry still covers it.
    if (const QScreen *current = screen())
        setGeometry(current->geometry());
    showMaximized();
}

void TfrmSplash::EnableStartMainTimer()
{
    m_startMainTimer->start();
}

void TfrmSplash::ShowSplash()
{
    show();
}

void TfrmSplash::HideSplash()
{
    hide();
}

void TfrmSplash::StartMainTimerTimer()
{
    m_startMainTimer->stop();
    // With no main form set, or after it has been reset to nullptr, a tick does nothing.
    if (m_mainForm)
        m_mainForm->ShowModal();
}

} // namespace yx
