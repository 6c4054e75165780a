/*
 * Builds the message dialog in Qt from the toolkit-free layout. The constructor measures the
 * dialog font and every button caption, lets LayoutMessageDialog place everything, and then
 * creates the icon label, the message label and one push button per set member at those
 * rectangles. Each click goes to buttonClicked, which closes the dialog with the button's modal
 * result or, for Help, emits helpRequested. Esc and window closing are routed through the
 * remembered cancel button, and Enter through the default button. MessageDialog wraps
 * construction, caption, help context and exec into one call.
 */
#include "app/dialogs/message_form.h"

#include "app/dialogs/app_title.h"
#include "app/common/message_layout.h"
#include "platform/widgets/beep.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace yx {

namespace {

// The layout code has its own button indices; these checks keep them equal to the enum values, so
// the bit set passes through unchanged and table index b is bit b.
static_assert(mbYes == kMessageYesButton && mbNo == kMessageNoButton && mbOK == kMessageOkButton &&
              mbCancel == kMessageCancelButton && mbRetry == kMessageRetryButton &&
              mbHelp + 1 == kMessageButtonCount);

struct ButtonInfo {
    const char *caption; // UTF-8
    const char *name;
    int result;
};

// Indexed by TMsgDlgBtn, so the rows must stay in enum order; '&' marks the mnemonic letter of
// each caption.
constexpr std::array<ButtonInfo, kMessageButtonCount> kButtonTable = {{
    {"&Y是", "dbYes", mrYes},
    {"&N否", "dbNo", mrNo},
    {"&O确认", "dbOK", mrOk},
    {"&C放弃", "dbCancel", mrCancel},
    {"&A终止", "dbAbort", mrAbort},
    {"&R重试", "dbRetry", mrRetry},
    {"&I忽略", "dbIgnore", mrIgnore},
    {"&L所有", "dbAll", mrAll},
    {"&T全否", "dbNoToAll", mrNoToAll},
    {"&S全是", "dbYesToAll", mrYesToAll},
    {"&H帮助", "dbHelp", mrNone}, // opens help instead of closing
}};

// Standard icon of each type; the custom type has none.
bool IconFor(TMsgDlgType type, QStyle::StandardPixmap &pixmap)
{
    switch (type) {
    case mtWarning: pixmap = QStyle::SP_MessageBoxWarning; return true;
    case mtError: pixmap = QStyle::SP_MessageBoxCritical; return true;
    case mtInformation: pixmap = QStyle::SP_MessageBoxInformation; return true;
    case mtConfirmation: pixmap = QStyle::SP_MessageBoxQuestion; return true;
    case mtCustom: break;
    }
    return false;
}

QRect ToQRect(const LayoutRect &r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

QRect ScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area is assumed so that the wrap width and centring
    // still get numbers.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QString TMessageForm::TypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("警告信息");
    case mtError: return QStringLiteral("错误信息");
    case mtInformation: return QStringLiteral("提示信息");
    case mtConfirmation: return QStringLiteral("确认信息");
    case mtCustom: break;
    }
    // The custom type, and any value not listed, falls back to the application title.
    return ApplicationTitle();
}

TMessageForm::TMessageForm(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MessageForm"));
    // Set before measuring, so the metrics below match the font the child labels and buttons
    // inherit.
    setFont(QApplication::font("QMessageBox"));
    setWindowTitle(TypeCaption(type));

    const QFontMetrics metrics(font());
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

    MessageLayoutInput input;
    // An integer average over the 52 letters; for example, a total advance of 364 gives 7.
    input.averageCharWidth = metrics.horizontalAdvance(letters) / 52;
    input.fontHeight = metrics.height();
    input.screenWidth = ScreenGeometry().width();
    QStyle::StandardPixmap iconPixmap{};
    input.hasIcon = IconFor(type, iconPixmap);
    input.buttons = buttons;
    for (int b = 0; b < kMessageButtonCount; ++b) {
        // '&' is removed before measuring because it is not drawn; it only underlines the letter
        // after it.
        const QString caption = QString::fromUtf8(kButtonTable[static_cast<std::size_t>(b)].caption).remove(QLatin1Char('&'));
        input.captionWidths[static_cast<std::size_t>(b)] = metrics.horizontalAdvance(caption);
    }
    // Captures metrics and text by reference, which holds only while input is used inside this
    // constructor.
    input.measureText = [&metrics, &text](int maxWidth) {
        const QRect r = metrics.boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
        return LayoutSize{r.width(), r.height()};
    };
    const MessageLayout layout = LayoutMessageDialog(input);

    if (layout.hasIcon) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        const int size = kMessageIconSize;
        // The icon comes from the current style at the fixed 32-pixel size the layout reserved.
        image->setPixmap(style()->standardIcon(iconPixmap, nullptr, this).pixmap(size, size));
        image->setGeometry(ToQRect(layout.icon));
    }

    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    // Plain text, so the message is never read as rich text and is drawn the way boundingRect
    // measured it.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setText(text);
    message->setGeometry(ToQRect(layout.text));

    for (const MessageButtonPlace &place : layout.buttons) {
        const ButtonInfo &info = kButtonTable[static_cast<std::size_t>(place.button)];
        auto *button = new QPushButton(QString::fromUtf8(info.caption), this);
        button->setObjectName(QString::fromLatin1(info.name));
        button->setGeometry(ToQRect(place.rect));
        const int result = info.result;
        // result is captured by value, so each button reports its own table result.
        connect(button, &QPushButton::clicked, this, [this, result] { buttonClicked(result); });
        // Matched on table index, because the layout returns indices rather than widgets.
        if (place.button == layout.defaultButton)
            m_defaultButton = button;
        if (place.button == layout.cancelButton)
            m_cancelButton = button;
    }
    if (m_defaultButton) {
        m_defaultButton->setDefault(true);
        m_defaultButton->setFocus();
    }

    // Sized before centring, because centreOnScreen uses width() and height().
    setFixedSize(layout.client.width, layout.client.height);
    centreOnScreen();
}

void TMessageForm::centreOnScreen()
{
    const QRect screen = ScreenGeometry();
    // Example: a 1920-wide screen and a 400-wide dialog give x = 760 plus the screen's left edge.
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

void TMessageForm::buttonClicked(int result)
{
    // Help is the only table row whose result is mrNone, so only Help keeps the dialog open.
    if (result == mrNone) {
        emit helpRequested(m_helpContext);
        return;
    }
    done(result);
}

void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the cancel button alone; a set without one ignores it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() gives the same result as pressing that button with the mouse.
        if (m_cancelButton)
            m_cancelButton->click();
        // Accepted even without a cancel button, so QDialog's own Esc handling, which would call
        // reject, never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::reject()
{
    // Reached by closing the window: the cancel button's answer, or a plain cancel.
    if (m_cancelButton)
        m_cancelButton->click();
    else
        done(mrCancel);
}

int MessageDialog(const QString &text, const QString &caption, TMsgDlgType type, int helpContext, TMsgDlgButtons buttons)
{
    // The beep sounds before the dialog is built and shown.
    SystemBeep();
    TMessageForm form(text, type, buttons);
    // An empty caption keeps the type caption the constructor already set.
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.setHelpContext(helpContext);
    form.centreOnScreen();
    // exec returns the value that buttonClicked or reject passed to done, which is a ModalResult.
    return form.exec();
}

void ShowMessageBox(const QString &text)
{
    // mtCustom gives no icon; the explicit caption replaces the type caption.
    MessageDialog(text, QStringLiteral("墨澜数字书库"), mtCustom, 0, Buttons({mbOK}));
}

} // namespace yx
