// Around the content viewer: auto-scroll on and off, the speed bar and the lead-in band, the
// after-display handler, the block selection, zoom enabling and picture notes.
#include "app/common/process_values.h"
#include "app/startup/settings_state.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/background_picture.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_lookup.h"
#include "mainwindow/picture_note_window.h"
#include "mainwindow/save_file_name.h"
#include "render/render_state.h"
#include "store/data_tree.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace yx {

void TfrmMain::SwitchAutoScrollOff()
{
    if (m_contentViewer && m_contentViewer->AutoScroll())
        ToggleAutoScroll();
}

void TfrmMain::ToggleAutoScroll()
{
    m_contentViewer->SetAutoScroll(!m_contentViewer->AutoScroll());
    // The tool bar cannot be hidden while the article scrolls by itself.
    miToolColume->setEnabled(!miToolColume->isEnabled());
    SetTrackBarVisible(m_contentViewer->AutoScroll());
}

void TfrmMain::SetTrackBarVisible(bool visible)
{
    TrackBar->setVisible(visible);
    RenderState().AutoScrollLeadIn = visible ? tsContent->height() : 0;
}

void TfrmMain::TrackBarChanged(int position)
{
    if (m_contentViewer)
        m_contentViewer->SetScrollStep(position);
}

void TfrmMain::NextArticle()
{
    const int row = SelectedItem();
    const int count = m_listModel->Count();
    if (row == count - 1) {
        RenderState().AutoScrollLeadIn = 0;
        m_contentViewer->SetAutoScroll(false);
        SetTrackBarVisible(false);
        miToolColume->setEnabled(true);
        return;
    }
    if (row >= 0)
        lvList->DeselectRow(row);
    lvList->SelectRow(row + 1);
    FillRow(row + 1);
    OpenSelectedArticle();
    SetTrackBarVisible(true);
}

void TfrmMain::AfterDisplay(const TArticleRecord &record, const TZhaiYaoContent &content)
{
    const int historyIndex = m_contentViewer->HistoryIndex();
    const int lastIndex = static_cast<int>(m_contentViewer->History().size()) - 1;
    btnBack->setEnabled(historyIndex > 0);

    int tag = -1;
    if (Process().pageImagesEnabled && !content.pageImages.empty())
        tag = m_currentNode ? FirstPagePosition(*m_currentNode, content.pageImages) : content.pageImages.front();
    SetPageImageTag(tag);
    btnForward->setEnabled(historyIndex < lastIndex);
    if (Process().pageImagesEnabled) {
        if (m_pdfView)
            m_pdfView->setVisible(tag >= 0);
        ShowPageImageTab(tag >= 0);
    }

    m_saveFileName = DefaultSaveFileName(record, content);
    // The back and forward drop-down lists are rebuilt by the history menus, which come with them.
}

void TfrmMain::BlockChanged()
{
    miBlockCopy->setVisible(!RenderState().CopyBuffer.empty());
}

void TfrmMain::SetZoomMenuEnabling()
{
    const SettingsBlock &settings = Settings().currentSettings;
    const double zoom = settings.DisplayScale;
    const double ruled = settings.RuledTableZoom;
    const double unruled = settings.UnruledTableZoom;
    const double picture = settings.PictureZoom;
    const double step = std::trunc(std::fabs(zoom * ruled));
    miYXDa->setEnabled(std::fabs(ruled) < 99);
    miYXXiao->setEnabled(std::fabs(ruled) > 0.2 && step > 1);
    miYXDing->setEnabled(ruled > 0);
    miWXDa->setEnabled(std::fabs(unruled) < 99);
    miWXXiao->setEnabled(unruled > 0.2);
    miPictDa->setEnabled(std::fabs(picture) < 99);
    miPictXiao->setEnabled(std::fabs(picture) > 0.2);
    miPictDing->setEnabled(picture > 0);
}

void TfrmMain::UpdateZoomControls(TReadingViewer *viewer)
{
    SetZoomMenuEnabling();
    const double percent = Settings().currentSettings.DisplayScale * 100;
    edtShowRate->setText(QString::number(percent, 'g', QLocale::FloatingPointShortest) + QStringLiteral("%"));
    if (viewer)
        viewer->Relayout();
}

void TfrmMain::NoteClicked(int note, bool tabOrImg)
{
    if (tabOrImg)
        return;
    if (const std::shared_ptr<const TBitmap> picture = m_contentViewer->ItemPicture(note))
        ShowPictureNote(BitmapImage(*picture), this);
    m_contentViewer->setFocus();
    unsetCursor();
    m_contentViewer->setCursor(Qt::ArrowCursor);
    m_contentViewer->update();
    UpdateZoomControls(m_contentViewer);
}

} // namespace yx
