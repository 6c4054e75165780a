// The reading tabs and what is enabled with them, the columns and full screen, the splitters.
#include "app/common/process_values.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/splitter_bar.h"
#include "platform/widgets/start_screen_control.h"
#include "store/data_tree.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace yx {

namespace {

// Marks a change the program makes itself, which the user-change handlers must not take for
// the user's.
class TProgramChange
{
public:
    // Raises the counter for the object's lifetime. A counter rather than a flag keeps nested
    // program changes marked until the outermost one ends.
    explicit TProgramChange(int &depth) : m_depth(depth) { ++m_depth; }
    ~TProgramChange() { --m_depth; }
    TProgramChange(const TProgramChange &) = delete;
    TProgramChange &operator=(const TProgramChange &) = delete;

private:
    int &m_depth;
};

} // namespace

void TfrmMain::SetActiveTreePage(QWidget *page)
{
    // Counted in m_programmaticTreePage, so handlers can tell this switch from a user's click.
    const TProgramChange change(m_programmaticTreePage);
    pcTreeList->setCurrentWidget(page);
}

void TfrmMain::SetActiveViewerPage(QWidget *page)
{
    // While the counter is non-zero, ViewerPageChanged skips UserChangedViewerPage.
    const TProgramChange change(m_programmaticTabChange);
    pcViewer->setCurrentWidget(page);
}

void TfrmMain::SetViewerTabVisible(QWidget *page, bool visible)
{
    // Counted too, so any page change caused by showing or hiding a tab is treated as the
    // program's.
    const TProgramChange change(m_programmaticTabChange);
    pcViewer->setTabVisible(pcViewer->IndexOfPage(page), visible);
}

bool TfrmMain::ViewerTabVisible(QWidget *page) const
{
    return pcViewer->isTabVisible(pcViewer->IndexOfPage(page));
}

QWidget *TfrmMain::ActiveViewerPage() const
{
    return pcViewer->currentWidget();
}

// Page show/hide handling runs only while the window is visible: the previous page is hidden
// before the new one is shown. The user-change work follows only when no program change is in
// progress.
void TfrmMain::ViewerPageChanged(int index)
{
    QWidget *page = pcViewer->widget(index);
    // Pages show and hide only while the window itself is on the screen.
    if (isVisible()) {
        if (m_shownViewerPage && m_shownViewerPage != page)
            ViewerPageHidden(m_shownViewerPage);
        m_shownViewerPage = page;
        ViewerPageShown(page);
    }
    if (m_programmaticTabChange == 0)
        UserChangedViewerPage();
}

// A page the user picks switches auto-scroll off and refreshes the navigation captions. The list
// tab gets focus and status. The content tab shows the selected article only when it is filled and
// there is a node.
void TfrmMain::UserChangedViewerPage()
{
    UpdateNavigation();
    SwitchAutoScrollOff();
    QWidget *page = ActiveViewerPage();
    if (page == tsList) {
        ShowListStatus();
        if (lvList->isVisible() && lvList->isEnabled())
            lvList->setFocus();
    } else if (page == tsContent) {
        const int row = SelectedItem();
        if (row >= 0 && m_listModel->Item(row).Filled() && m_currentNode)
            m_contentViewer->ShowArticle(m_listModel->Item(row).imageIndex, true, m_currentNode->searchList);
    } else if (page == tsBanTuViewer && Process().pageImagesEnabled) {
        // The page-image command belongs to the page-image view, which shows the page of the tag.
    }
}

// The page-number controls are shown here for the page-image tab and hidden again by
// ViewerPageHidden when it leaves.
void TfrmMain::ViewerPageShown(QWidget *page)
{
    m_shownViewerPage = page;
    if (page == tsList) {
        ShowListStatus();
    } else if (page == tsContent) {
        ContentTabShown();
    } else if (page == tsBanTuViewer) {
        for (QWidget *control : {static_cast<QWidget *>(YeMa_Up), static_cast<QWidget *>(Yema_Ed),
                                 static_cast<QWidget *>(YeMa_Dn)})
            control->show();
        PlaceOverlays();
    }
}

void TfrmMain::ViewerPageHidden(QWidget *page)
{
    if (page == tsContent) {
        ContentTabHidden();
    } else if (page == tsBanTuViewer) {
        for (QWidget *control : {static_cast<QWidget *>(YeMa_Up), static_cast<QWidget *>(Yema_Ed),
                                 static_cast<QWidget *>(YeMa_Dn)})
            control->hide();
    }
}

// The article commands are enabled only when a filled row is selected. Example for the percentage:
// a scale of 1.5 gives trunc(150) and shows "150%".
void TfrmMain::ContentTabShown()
{
    pnlZhengWenTools->show();
    pnlZhengWenTools->raise();
    PlaceOverlays();
    const double zoom = Settings().currentSettings.DisplayScale;
    // The integer part of the percentage; the small allowance keeps a typed 29 % (0.29 × 100 =
    // 28.999…) from showing as 28 %.
    edtShowRate->setText(QString::number(static_cast<long long>(std::trunc(zoom * 100 + 1e-9))) + QStringLiteral("%"));
    const int row = SelectedItem();
    if (row >= 0 && m_listModel->Item(row).Filled()) {
        EnableArticleCommands();
        ShowListStatus();
    }
    if (m_contentViewer && m_contentViewer->isVisible() && m_contentViewer->isEnabled())
        m_contentViewer->setFocus();
}

// Leaving the content tab hides the speed bar and its tool panel, and disables preview and
// auto-scroll.
void TfrmMain::ContentTabHidden()
{
    SetTrackBarVisible(false);
    miPreview->setEnabled(false);
    tbAutoScroll->setEnabled(false);
    pnlZhengWenTools->hide();
}

// The panel and the page-number strip are right-aligned at y 0, with each control placed left of
// the one after it. With a width of 800 and controls 20, 60 and 20 wide, YeMa_Dn goes to 780,
// Yema_Ed to 720 and YeMa_Up to 700.
void TfrmMain::PlaceOverlays()
{
    if (!pcViewer)
        return;
    const int right = pcViewer->width();
    pnlZhengWenTools->move(right - pnlZhengWenTools->width(), 0);
    YeMa_Dn->move(right - YeMa_Dn->width(), 0);
    Yema_Ed->move(YeMa_Dn->x() - Yema_Ed->width(), 0);
    YeMa_Up->move(Yema_Ed->x() - YeMa_Up->width(), 0);
}

// The event is always passed on, never consumed.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The strips over the reading tabs stay in their top right corner.
    if (watched == pcViewer && event->type() == QEvent::Resize)
        PlaceOverlays();
    return QMainWindow::eventFilter(watched, event);
}

// The captions depend on the active page: page-image tab wording versus article wording. Status
// tips are then copied from the new tooltips.
void TfrmMain::UpdateNavigation()
{
    const bool pages = ActiveViewerPage() == tsBanTuViewer;
    if (pages) {
        miFirst->setText(QStringLiteral("首页原版"));
        btnFirst->setText(QStringLiteral("首页"));
        btnFirst->setToolTip(QStringLiteral("定位到第一页原版"));
        miLast->setText(QStringLiteral("末页原版"));
        btnLast->setText(QStringLiteral("末页"));
        btnLast->setToolTip(QStringLiteral("定位到最后一页原版"));
        miFore->setText(QStringLiteral("前页原版"));
        btnPrior->setText(QStringLiteral("前页"));
        btnPrior->setToolTip(QStringLiteral("定位到当页的前面一页原版"));
        miNext->setText(QStringLiteral("后页原版"));
        btnNext->setText(QStringLiteral("后页"));
        btnNext->setToolTip(QStringLiteral("定位到当页的后面一页原版"));
    } else {
        miFirst->setText(QStringLiteral("首篇文章"));
        btnFirst->setText(QStringLiteral("首篇"));
        btnFirst->setToolTip(QStringLiteral("定位到第一篇文章"));
        miLast->setText(QStringLiteral("末篇文章"));
        btnLast->setText(QStringLiteral("末篇"));
        btnLast->setToolTip(QStringLiteral("定位到最后一篇文章"));
        miFore->setText(QStringLiteral("前篇文章"));
        btnPrior->setText(QStringLiteral("上篇"));
        btnPrior->setToolTip(QStringLiteral("定位到当篇的前面一篇文章"));
        miNext->setText(QStringLiteral("后篇文章"));
        btnNext->setText(QStringLiteral("下篇"));
        btnNext->setToolTip(QStringLiteral("定位到当篇的后面一篇文章"));
    }
    for (QToolButton *button : {btnFirst, btnPrior, btnNext, btnLast})
        button->setStatusTip(button->toolTip());

    // Without a node, the buttons get a default-constructed enabling.
    TNavigationEnabling enabling;
    if (m_currentNode) {
        if (pages)
            enabling = PageNavigationEnabling(PageImageTag(), m_currentNode->count2);
        else
            enabling = ListNavigationEnabling(SelectedItem(), m_listModel->Count());
    }
    ApplyNavigationEnabling(enabling);
}

void TfrmMain::ActivateListTab()
{
    SetActiveViewerPage(tsList);
    UpdateNavigation();
}

void TfrmMain::ActivateContentTab()
{
    SetActiveViewerPage(tsContent);
    UpdateNavigation();
}

void TfrmMain::ActivatePageImageTab()
{
    if (!Process().pageImagesEnabled)
        return;
    SetActiveViewerPage(tsBanTuViewer);
    UpdateNavigation();
}

// The two bars are flipped independently, and the check mark follows CoolBar alone.
void TfrmMain::ToggleToolBar()
{
    tool_swf->setHidden(!tool_swf->isHidden());
    CoolBar->setHidden(!CoolBar->isHidden());
    miToolColume->setChecked(!CoolBar->isHidden());
}

// The new visibility is the opposite of the current one. The menu check, hints and button caption
// are set to match it.
void TfrmMain::ToggleIndexColumn()
{
    const bool visible = pcTreeList->isHidden();
    pcTreeList->setVisible(visible);
    miIndexColumn->setChecked(visible);
    const QString hint = visible ? QStringLiteral("隐藏左侧索引栏") : QStringLiteral("显示左侧索引栏");
    miIndexColumn->setStatusTip(hint);
    tbIndexColumn->setText(visible ? QStringLiteral("全屏") : QStringLiteral("导航"));
    tbIndexColumn->setToolTip(hint);
    tbIndexColumn->setStatusTip(hint);
}

// Example: a search page 300 wide gives condition boxes 260 wide and a scope box 210 wide. Boxes
// not found by name are skipped.
void TfrmMain::SplitterMoved()
{
    // The condition boxes of the search panel follow the width of its page.
    const int boxWidth = tsSearch->width() - 40;
    for (const char *name : {"cbQiHao", "cbZQiHao", "cbBanHao", "cbZuoZhe", "cbLanMu", "cbBiaoTi", "cbZhengWen"}) {
        if (QWidget *box = tsSearch->findChild<QWidget *>(QString::fromLatin1(name)))
            box->setFixedWidth(boxWidth);
    }
    if (QWidget *scope = tsSearch->findChild<QWidget *>(QStringLiteral("cbSearchScope")))
        scope->setFixedWidth(tsSearch->width() - 90);
}

void TfrmMain::ListSplitterMoved()
{
    // The description panel never closes completely, so its splitter can always be found again.
    if (pnlListContent->height() <= 1)
        pnlListContent->setFixedHeight(2);
}

// The tag is kept on the page-image tab widget itself and read back by PageImageTag.
void TfrmMain::SetPageImageTag(int tag)
{
    SetTag(tsBanTuViewer, tag);
}

int TfrmMain::PageImageTag() const
{
    return TagOf(tsBanTuViewer);
}

// The tab and its menu item are shown and enabled together.
void TfrmMain::ShowPageImageTab(bool visible)
{
    SetViewerTabVisible(tsBanTuViewer, visible);
    miBanTu->setEnabled(visible);
}

} // namespace yx
