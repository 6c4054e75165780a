// Commands that leave the window: printing, preview and saving, the style dialogs, help, the
// tool strip's links and exit.
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "app/startup/settings_state.h"
#include "mainwindow/later_dialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/background_picture.h"
#include "mainwindow/web_addresses.h"
#include "platform/shell_execute.h"
#include "platform/widgets/start_screen_control.h"
#include "store/article_reader.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QPrinterInfo>

namespace yx {

namespace {

// True when Qt lists no available printer.
bool NoPrinterInstalled()
{
    return QPrinterInfo::availablePrinters().isEmpty();
}

// An information message with only an OK button.
void InformationBox(const QString &text)
{
    MessageDialog(text, QString(), mtInformation, 0, Buttons({mbOK}));
}

// Keeps the content viewer still while a print or preview runs and lets it go on afterwards.
class TAutoScrollPause
{
public:
    // Records whether the viewer was auto-scrolling, turns scrolling off, and on destruction
    // restores the recorded state, whatever that was.
    explicit TAutoScrollPause(TReadingViewer &viewer)
        : m_viewer(viewer)
        , m_wasOn(viewer.AutoScroll())
    {
        m_viewer.SetAutoScroll(false);
    }
    ~TAutoScrollPause() { m_viewer.SetAutoScroll(m_wasOn); }
    TAutoScrollPause(const TAutoScrollPause &) = delete;
    TAutoScrollPause &operator=(const TAutoScrollPause &) = delete;

private:
    TReadingViewer &m_viewer;
    bool m_wasOn;
};

} // namespace

// The pause object lives until the function returns, so auto-scroll resumes only after the print
// dialog or batch print has come back. The list tab prints a batch and the content tab runs the
// print dialog. On the page-image tab nothing is done here.
void TfrmMain::PrintCommand()
{
    if (NoPrinterInstalled()) {
        ShowMessageBox(QStringLiteral("请先安装打印机"));
        return;
    }
    const TAutoScrollPause pause(*m_contentViewer);
    QWidget *page = ActiveViewerPage();
    if (page == tsList) {
        BatchPrint();
    } else if (page == tsContent) {
        RunPrintDialog(this);
    } else if (page == tsBanTuViewer && Process().pageImagesEnabled) {
        // The page document is printed by the page-image view.
    }
}

// A missing printer is reported here with an information box; PrintCommand uses ShowMessageBox for
// the same text.
void TfrmMain::PreviewCommand()
{
    if (NoPrinterInstalled()) {
        InformationBox(QStringLiteral("请先安装打印机"));
        return;
    }
    const TAutoScrollPause pause(*m_contentViewer);
    RunPrintPreview(this);
}

// The list tab copies a batch of articles and the content tab saves the shown article. Any other
// page does nothing.
void TfrmMain::SaveCommand()
{
    QWidget *page = ActiveViewerPage();
    if (page == tsList)
        BatchCopy();
    else if (page == tsContent)
        SaveArticleAsText();
}

// The dialog proposes m_saveFileName, which AfterDisplay sets for each article. The file is
// truncated and written as header text followed by section text. A failed open or a short write is
// reported with the file's error string.
void TfrmMain::SaveArticleAsText()
{
    QFileDialog dialog(this, QStringLiteral("拷贝到文件"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("文本文件(*.TXT)"), QStringLiteral("所有文件(*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.selectFile(m_saveFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    std::string text = HeaderText(m_contentViewer->ArticleHeader()) + SectionsText(m_contentViewer->Sections());
    // A final line break is added only when one is missing: "abc" becomes "abc\r\n", while text
    // that already ends in "\n" stays as it is. Empty text gets nothing, so the file is left
    // empty.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    QFile file(dialog.selectedFiles().front());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        ShowMessageBox(file.errorString());
}

void TfrmMain::BatchPrint()
{
    if (NoPrinterInstalled()) {
        InformationBox(QStringLiteral("您必须先安装打印机然后才能打印。"));
        return;
    }
    // A batch needs a selected row and an OK from the item chooser.
    if (SelectedItem() < 0 || SelectOutputItems(this) != mrOk)
        return;
    // The print dialog and the batch print worker follow the choice of items.
}

void TfrmMain::BatchCopy()
{
    if (SelectedItem() < 0 || SelectOutputItems(this) != mrOk)
        return;
    // The save dialog and the batch copy worker follow the choice of items.
}

// After OK, the description viewer is relaid out if its panel is visible. The content viewer is
// asked to show again only while its tab is active.
void TfrmMain::BodyTextSettings()
{
    if (RunBodyTextDialog(this) != mrOk)
        return;
    if (pnlListContent->isVisible())
        UpdateZoomControls(m_listViewer);
    if (ActiveViewerPage() == tsContent)
        m_contentViewer->ShowArticle(-1, false, TSearchList{});
}

void TfrmMain::PictureTableSettings()
{
    if (RunPictureTableDialog(this) != mrOk)
        return;
    if (pnlListContent->isVisible())
        UpdateZoomControls(m_listViewer);
    if (m_contentViewer->isVisible())
        UpdateZoomControls(m_contentViewer);
}

// In music mode 1 the chosen music number is kept as the current one. The new background is
// applied to both viewers before they are relaid out.
void TfrmMain::BackgroundSettings()
{
    if (RunBackgroundDialog(this) != mrOk)
        return;
    const SettingsBlock &settings = Settings().currentSettings;
    if (settings.MusicMode == 1)
        m_currentMusic = settings.MusicNumber;
    ApplyBackground(*m_contentViewer);
    ApplyBackground(*m_listViewer);
    // Starting and stopping the background music is the splash form's, which owns the player.
    if (pnlListContent->isVisible())
        UpdateZoomControls(m_listViewer);
    if (m_contentViewer->isVisible())
        UpdateZoomControls(m_contentViewer);
}

// Opens the help file in the program directory.
void TfrmMain::HelpContents()
{
    ShellExecute(Process().programDir + "YUNXIU.HLP", std::string(), ShowCommand::Normal);
}

void TfrmMain::AboutBox()
{
    RunAboutBox(this);
}

void TfrmMain::ExitCommand()
{
    close();
}

// The command is upper-cased and converted to Latin-1 before lookup. A null address means no known
// command, and nothing is opened. The strip's quality is set on every command, even an unknown
// one.
void TfrmMain::ToolStripCommand(const QString &command, const QString & /*args*/)
{
    tool_swf->SetQuality2(QStringLiteral("High"));
    if (const char *address = ToolStripAddress(command.toUpper().toLatin1().constData()))
        ShellExecute(address, std::string(), ShowCommand::Normal);
}

} // namespace yx
