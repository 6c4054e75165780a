#pragma once
// The reader's main window. Created once at start-up behind the splash form and shown modally
// from it; closing it writes the settings file and, without a start-screen movie, ends the program.
#include <QMainWindow>

class QCloseEvent;
class QEventLoop;
class QShowEvent;

namespace yx {

class TSplashHost;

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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TSplashHost &m_splash;
    QEventLoop *m_modalLoop = nullptr;
    bool m_shownBefore = false;
};

} // namespace yx
