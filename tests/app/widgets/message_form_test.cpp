// The message dialog: names, captions, icons, modal results, Enter/Esc and geometry.
#include "app/dialogs/message_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace yx;

namespace {

// One row per button kind: the flag that asks for it, the object name the form gives its push
// button, the caption expected on it (with its & accelerator) and the modal result a click on it
// ends the dialog with.
struct ButtonRow {
    TMsgDlgBtn button;
    const char *name;
    const char *caption;
    int result;
};

// Eleven rows, one per button kind. mbHelp is paired with mrNone because the help button does not
// end the dialog; helpStaysOpenAndReportsItsContext checks that separately.
const ButtonRow kRows[] = {
    {mbYes, "dbYes", "&Y是", mrYes},
    {mbNo, "dbNo", "&N否", mrNo},
    {mbOK, "dbOK", "&O确认", mrOk},
    {mbCancel, "dbCancel", "&C放弃", mrCancel},
    {mbAbort, "dbAbort", "&A终止", mrAbort},
    {mbRetry, "dbRetry", "&R重试", mrRetry},
    {mbIgnore, "dbIgnore", "&I忽略", mrIgnore},
    {mbAll, "dbAll", "&L所有", mrAll},
    {mbNoToAll, "dbNoToAll", "&T全否", mrNoToAll},
    {mbYesToAll, "dbYesToAll", "&S全是", mrYesToAll},
    {mbHelp, "dbHelp", "&H帮助", mrNone},
};

// (1 << 11) - 1 sets the eleven low bits, and controlNamesAndCaptions expects this set to produce
// exactly one push button for each row of kRows.
constexpr TMsgDlgButtons kAllButtons = (1u << 11) - 1;

// Runs show() (which opens a modal dialog) and calls act() on that dialog once it is up.
// A dialog act() leaves open is closed with -1 and reported, so a fault cannot hang the test.
struct ModalRun {
    // show() always overwrites this value; -2 is kept apart from the -1 that a forced close
    // returns.
    int result = -2;
    // Set only when a tick found a TMessageForm as the active modal widget, so checking it proves
    // the key or click really reached a dialog.
    bool acted = false;
    // True when act() returned with the form still visible; RunModal then closes the form itself.
    bool leftOpen = false;
};

// The timer fires inside the modal event loop that show() runs, so act() works on the live dialog
// while show() is blocked. show() then returns whatever result done() or a button click ended that
// loop with.
ModalRun RunModal(const std::function<int()> &show, const std::function<void(TMessageForm &)> &act)
{
    ModalRun run;
    QTimer timer;
    // Interval 0 makes the timer tick on every pass of the event loop; ticks that come before the
    // dialog is up find no form and simply return.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // qobject_cast yields null both when no modal widget is up and when the modal widget is
        // some other kind, so act() only ever sees the message form.
        auto *form = qobject_cast<TMessageForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        // The timer is stopped before act() runs, so a tick delivered while act() pumps events
        // cannot act a second time.
        timer.stop();
        run.acted = true;
        act(*form);
        if (form->isVisible()) {
            run.leftOpen = true;
            // done(-1) ends the modal loop, so show() returns -1 and the test fails on leftOpen
            // instead of waiting forever.
            form->done(-1);
        }
    });
    // The timer must start before show(), because show() blocks until the dialog closes.
    timer.start();
    run.result = show();
    return run;
}

// Key presses go where the keyboard focus is, as they would for a user.
void PressKey(TMessageForm &form, Qt::Key key)
{
    // focusWidget() is null until some child holds focus; in that case the key goes to the form so
    // its own key handling still sees it.
    QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
    QTest::keyClick(target, key);
}

ModalRun DialogWithKey(TMsgDlgButtons buttons, Qt::Key key)
{
    // The caption is passed as an empty QString, so the dialog keeps the title of its type, and
    // the help context is 0.
    return RunModal([buttons] { return MessageDialog(QStringLiteral("文本"), QString(), mtConfirmation, 0, buttons); },
                    [key](TMessageForm &form) { PressKey(form, key); });
}

} // namespace

class MessageFormTest : public QObject
{
    Q_OBJECT

private slots:
    // With no Cancel button in the set, Esc must still close the dialog, and it must pick OK
    // rather than Abort.
    void escWithOkAndAbortReturnsOk()
    {
        const ModalRun run = DialogWithKey(Buttons({mbOK, mbAbort}), Qt::Key_Escape);
        QVERIFY(run.acted);
        QVERIFY(!run.leftOpen);
        QCOMPARE(run.result, int(mrOk));
    }

    // Each row gives the button the form makes default for a set. For example, "OK Yes Retry" must
    // give mrOk, so OK wins over Yes, and "Abort Retry Ignore" must give Retry.
    void enterPressesTheDefault_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("OK Cancel") << Buttons({mbOK, mbCancel}) << int(mrOk);
        QTest::newRow("Yes No") << Buttons({mbYes, mbNo}) << int(mrYes);
        QTest::newRow("Yes No Cancel") << Buttons({mbYes, mbNo, mbCancel}) << int(mrYes);
        QTest::newRow("OK Yes Retry") << Buttons({mbYes, mbOK, mbRetry}) << int(mrOk);
        QTest::newRow("Abort Retry Ignore") << Buttons({mbAbort, mbRetry, mbIgnore}) << int(mrRetry);
        QTest::newRow("OK Abort Ignore") << Buttons({mbOK, mbAbort, mbIgnore}) << int(mrOk);
    }

    void enterPressesTheDefault()
    {
        QFETCH(unsigned, buttons);
        QFETCH(int, result);
        // Every row runs twice, so both the main Return key and the keypad Enter key must press
        // the default button.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            const ModalRun run = DialogWithKey(buttons, key);
            QVERIFY(run.acted);
            QVERIFY(!run.leftOpen);
            QCOMPARE(run.result, result);
        }
    }

    // Esc takes Cancel when the set has one, No in a Yes/No pair, and OK otherwise. In "OK Abort
    // Ignore" that means OK, not Abort.
    void escPressesTheCancelButton_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("OK Cancel") << Buttons({mbOK, mbCancel}) << int(mrCancel);
        QTest::newRow("Yes No") << Buttons({mbYes, mbNo}) << int(mrNo);
        QTest::newRow("Yes No Cancel") << Buttons({mbYes, mbNo, mbCancel}) << int(mrCancel);
        QTest::newRow("OK") << Buttons({mbOK}) << int(mrOk);
        QTest::newRow("OK Abort Ignore") << Buttons({mbOK, mbAbort, mbIgnore}) << int(mrOk);
    }

    void escPressesTheCancelButton()
    {
        QFETCH(unsigned, buttons);
        QFETCH(int, result);
        const ModalRun run = DialogWithKey(buttons, Qt::Key_Escape);
        QVERIFY(run.acted);
        QVERIFY(!run.leftOpen);
        QCOMPARE(run.result, result);
    }

    // Abort/Retry/Ignore has no button that Esc may press, so the dialog must survive Esc. The
    // Ignore click then ends it, which keeps leftOpen false and makes the result mrIgnore.
    void escWithoutCancelButtonKeepsTheDialogOpen()
    {
        bool openAfterEsc = false;
        const ModalRun run = RunModal(
            [] { return MessageDialog(QStringLiteral("文本"), QString(), mtError, 0, Buttons({mbAbort, mbRetry, mbIgnore})); },
            [&](TMessageForm &form) {
                PressKey(form, Qt::Key_Escape);
                // Visibility is read right after the key press and before the click, so it records
                // what Esc alone did.
                openAfterEsc = form.isVisible();
                form.findChild<QPushButton *>(QStringLiteral("dbIgnore"))->click();
            });
        QVERIFY(openAfterEsc);
        QVERIFY(!run.leftOpen);
        QCOMPARE(run.result, int(mrIgnore));
    }

    // Every button except help is clicked on a dialog that shows all of them, and each click must
    // end the dialog with that button's own result.
    void everyButtonReturnsItsResult()
    {
        for (const ButtonRow &row : kRows) {
            // Help is left out here because clicking it does not end the dialog.
            if (row.button == mbHelp)
                continue;
            const QString name = QString::fromLatin1(row.name);
            // The lambda captures name by reference; that holds because act() runs inside
            // RunModal, before name goes out of scope.
            const ModalRun run = RunModal(
                [] { return MessageDialog(QStringLiteral("文本"), QString(), mtWarning, 0, kAllButtons); },
                [&](TMessageForm &form) { form.findChild<QPushButton *>(name)->click(); });
            QVERIFY2(!run.leftOpen, row.name);
            QCOMPARE(run.result, row.result);
        }
    }

    void helpStaysOpenAndReportsItsContext()
    {
        QList<int> contexts;
        bool openAfterHelp = false;
        const ModalRun run = RunModal(
            [] { return MessageDialog(QStringLiteral("文本"), QString(), mtInformation, 42, Buttons({mbOK, mbHelp})); },
            [&](TMessageForm &form) {
                // The connection is made inside act(), because the form exists only while show()
                // is running.
                QObject::connect(&form, &TMessageForm::helpRequested, [&](int context) { contexts << context; });
                form.findChild<QPushButton *>(QStringLiteral("dbHelp"))->click();
                openAfterHelp = form.isVisible();
                form.findChild<QPushButton *>(QStringLiteral("dbOK"))->click();
            });
        QVERIFY(openAfterHelp);
        // Exactly one emission, carrying the context 42 that was passed to MessageDialog.
        QCOMPARE(contexts, QList<int>{42});
        QCOMPARE(run.result, int(mrOk));
    }

    void controlNamesAndCaptions()
    {
        // The form is built directly and never run modally, so only its construction is checked
        // here.
        const TMessageForm form(QStringLiteral("正文内容"), mtWarning, kAllButtons);
        for (const ButtonRow &row : kRows) {
            const auto *button = form.findChild<QPushButton *>(QString::fromLatin1(row.name));
            QVERIFY2(button, row.name);
            QCOMPARE(button->text(), QString::fromUtf8(row.caption));
        }
        // Eleven push buttons in total means the form adds none beyond the rows of kRows.
        QCOMPARE(form.findChildren<QPushButton *>().size(), 11);
        const auto *message = form.findChild<QLabel *>(QStringLiteral("Message"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("正文内容"));
        QVERIFY(message->wordWrap());
        // With every button present, OK is the default and Cancel the cancel button, matching the
        // "OK Cancel" rows of the Enter and Esc tests.
        QCOMPARE(form.defaultButton()->objectName(), QStringLiteral("dbOK"));
        QCOMPARE(form.cancelButton()->objectName(), QStringLiteral("dbCancel"));
        QCOMPARE(form.font(), QApplication::font("QMessageBox"));
    }

    void onlyTheButtonsOfTheSet()
    {
        const TMessageForm form(QStringLiteral("文本"), mtConfirmation, Buttons({mbYes, mbNo}));
        const auto buttons = form.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 2);
        QVERIFY(form.findChild<QPushButton *>(QStringLiteral("dbYes")));
        QVERIFY(form.findChild<QPushButton *>(QStringLiteral("dbNo")));
        // The button the form reports as default must also carry QPushButton's default flag, which
        // is what lets Enter press it.
        QVERIFY(form.defaultButton()->isDefault());
    }

    void captionAndIconPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("icon");
        QTest::newRow("warning") << int(mtWarning) << QStringLiteral("警告信息") << true;
        QTest::newRow("error") << int(mtError) << QStringLiteral("错误信息") << true;
        QTest::newRow("information") << int(mtInformation) << QStringLiteral("提示信息") << true;
        QTest::newRow("confirmation") << int(mtConfirmation) << QStringLiteral("确认信息") << true;
        // The custom type is the one row expected to have no icon label at all.
        QTest::newRow("custom") << int(mtCustom) << QStringLiteral("云岫文库(2003)") << false;
    }

    void captionAndIconPerType()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(bool, icon);
        const TMessageForm form(QStringLiteral("文本"), TMsgDlgType(type), Buttons({mbOK}));
        QCOMPARE(form.windowTitle(), caption);
        const auto *image = form.findChild<QLabel *>(QStringLiteral("Image"));
        // The "Image" label exists only for types that have an icon. Where it exists it must be
        // 32×32 and hold a pixmap.
        QCOMPARE(image != nullptr, icon);
        if (image) {
            QCOMPARE(image->geometry().size(), QSize(32, 32));
            QVERIFY(!image->pixmap().isNull());
        }
    }

    void givenCaptionReplacesTheTypeCaption()
    {
        QString title;
        const ModalRun run = RunModal(
            [] { return MessageDialog(QStringLiteral("文本"), QStringLiteral("另一个标题"), mtError, 0, Buttons({mbOK})); },
            [&](TMessageForm &form) {
                title = form.windowTitle();
                // Return presses OK, the only button in the set, so the dialog ends with mrOk.
                PressKey(form, Qt::Key_Return);
            });
        QCOMPARE(title, QStringLiteral("另一个标题"));
        QCOMPARE(run.result, int(mrOk));
    }

    void showMessageBoxIsCustomWithOkOnly()
    {
        QString title;
        QStringList names;
        bool hasImage = true;
        QString text;
        const ModalRun run = RunModal(
            [] {
                ShowMessageBox(QStringLiteral("无法打开数据文件"));
                return 0;
            },
            [&](TMessageForm &form) {
                title = form.windowTitle();
                for (const auto *b : form.findChildren<QPushButton *>())
                    names << b->objectName();
                hasImage = form.findChild<QLabel *>(QStringLiteral("Image")) != nullptr;
                text = form.findChild<QLabel *>(QStringLiteral("Message"))->text();
                PressKey(form, Qt::Key_Escape);
            });
        QVERIFY(run.acted);
        QVERIFY(!run.leftOpen);
        QCOMPARE(title, QStringLiteral("墨澜数字书库"));
        QCOMPARE(names, QStringList{QStringLiteral("dbOK")});
        QVERIFY(!hasImage);
        QCOMPARE(text, QStringLiteral("无法打开数据文件"));
    }

    void geometryFollowsTheLayout()
    {
        // One character repeated 400 times, so the text's width depends only on the font.
        const QString longText = QString(400, QChar(0x5E74)); // wraps at half the screen width
        const TMessageForm form(longText, mtInformation, Buttons({mbOK, mbCancel, mbHelp}));
        const QRect client(QPoint(0, 0), form.size());
        // Equal minimum and maximum sizes mean the form cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());

        const auto *image = form.findChild<QLabel *>(QStringLiteral("Image"));
        const auto *message = form.findChild<QLabel *>(QStringLiteral("Message"));
        QVERIFY(client.contains(image->geometry()));
        QVERIFY(client.contains(message->geometry()));
        // The message must start to the right of the icon's last pixel.
        QVERIFY(message->geometry().left() > image->geometry().right());
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        QVERIFY(message->width() <= screenWidth / 2);
        QVERIFY(message->height() > QFontMetrics(form.font()).height()); // more than one line

        const auto *ok = form.findChild<QPushButton *>(QStringLiteral("dbOK"));
        const auto *cancel = form.findChild<QPushButton *>(QStringLiteral("dbCancel"));
        const auto *help = form.findChild<QPushButton *>(QStringLiteral("dbHelp"));
        // All three buttons share OK's row and size, and all of them lie below the message.
        for (const auto *b : {ok, cancel, help}) {
            QVERIFY(client.contains(b->geometry()));
            QCOMPARE(b->y(), ok->y());
            QCOMPARE(b->size(), ok->size());
            QVERIFY(b->y() > message->geometry().bottom());
        }
        QVERIFY(ok->x() < cancel->x());
        QVERIFY(cancel->x() < help->x());
        // The row is centred: equal room left and right (to within the odd pixel).
        const int leftRoom = ok->x();
        const int rightRoom = client.width() - (help->x() + help->width());
        QVERIFY(qAbs(leftRoom - rightRoom) <= 1);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The form's centre must sit within one pixel of the primary screen's centre; the integer
        // halving of an odd size accounts for that pixel.
        QVERIFY(qAbs(form.x() + form.width() / 2 - screen.center().x()) <= 1);
        QVERIFY(qAbs(form.y() + form.height() / 2 - screen.center().y()) <= 1);
    }
};

int main(int argc, char *argv[])
{
    // The offscreen platform is used only when neither a platform nor an X display is set, so a
    // run that sets either keeps it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageFormTest test;
    // argc and argv are passed on, so QTest's command-line options and test-function names still
    // apply.
    return QTest::qExec(&test, argc, argv);
}

#include "message_form_test.moc"
