#pragma once
// The message dialog through which every message and question reaches the user.
#include <QDialog>

#include <array>
#include <initializer_list>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace yx {

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
enum TMsgDlgBtn { mbYes = 0, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = unsigned; // bit set, bit i = button i

constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (const TMsgDlgBtn b : buttons)
        set |= 1u << b;
    return set;
}

enum ModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

// A fixed-size dialog with an optional standard icon ("Image"), the word-wrapped text
// ("Message") and one button per member of the set ("dbOK", "dbCancel", ...). A button closes
// the dialog with its modal result; Help stays open and reports helpRequested instead. Enter
// presses the default button, Esc the cancel button (nothing when the set has none).
class TMessageForm : public QDialog
{
    Q_OBJECT

public:
    TMessageForm(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent = nullptr);

    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // nullptr when the set has no such button.
    QPushButton *defaultButton() const { return m_defaultButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Moves the dialog to the centre of the primary screen.
    void centreOnScreen();

    // The caption a dialog of this type gets when the caller gives none.
    static QString TypeCaption(TMsgDlgType type);

public slots:
    void reject() override;

signals:
    void helpRequested(int helpContext);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buttonClicked(int result);

    int m_helpContext = 0;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Beeps, shows the dialog modally in the centre of the screen and returns the modal result of
// the button that closed it. An empty caption means the type's own caption.
int MessageDialog(const QString &text, const QString &caption, TMsgDlgType type, int helpContext, TMsgDlgButtons buttons);

// The program's standard message: beep, no icon, OK only, caption "墨澜数字书库".
void ShowMessageBox(const QString &text);

} // namespace yx
