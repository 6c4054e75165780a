#pragma once
// The program's first window: full screen, borderless and black, alive for the whole run behind
// the main window. Creating it loads the settings file; its start timer shows the main window
// when there is no start-screen movie.
#include "mainwindow/splash_host.h"

#include <QString>
#include <QWidget>

class QTimer;

namespace yx {

class TfrmMain;

class TfrmSplash : public QWidget, public TSplashHost
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // The window the start timer shows; it must outlive its use here or be reset to nullptr.
    void SetMainForm(TfrmMain *mainForm) { m_mainForm = mainForm; }

    // Shows the form over the whole screen.
    void ShowMaximisedOnBlack();

    QTimer *StartMainTimer() const { return m_startMainTimer; }
    const QString &HelpFile() const { return m_helpFile; }

    void EnableStartMainTimer() override;
    void ShowSplash() override;
    void HideSplash() override;

private:
    // Disables the timer first so the main window is shown once, then shows it modally.
    void StartMainTimerTimer();

    QTimer *m_startMainTimer;
    TfrmMain *m_mainForm = nullptr;
    QString m_helpFile;
};

} // namespace yx
