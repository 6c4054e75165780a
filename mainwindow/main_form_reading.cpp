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
#include "mainwindow/zoom_rules.h"
#include "platform/gbk_codec.h"
#include "render/render_state.h"
#include "store/data_tree.h"

#include <QAction>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>


namespace yx {

// Toggles only when scrolling is on, so it is a no-op when scrolling is already off or when there
// is no viewer.
void TfrmMain::SwitchAutoScrollOff()
{
    if (m_contentViewer && m_contentViewer->AutoScroll())
        ToggleAutoScroll();
}

// The tool-bar menu item's enabling is flipped together with auto-scroll. The speed bar then
// follows the new auto-scroll state.
void TfrmMain::ToggleAutoScroll()
{
    m_contentViewer->SetAutoScroll(!m_contentViewer->AutoScroll());
    // The tool bar cannot be hidden while the article scrolls by itself.
    miToolColume->setEnabled(!miToolColume->isEnabled());
    SetTrackBarVisible(m_contentViewer->AutoScroll());
}

// While the bar shows, the render lead-in equals the content tab's height; otherwise it is 0.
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

// On the last row, auto-scroll stops and the tool-bar menu item is enabled again. This also covers
// an empty list, where row -1 equals count - 1. Otherwise selection moves one row down, so with no
// selection row 0 is taken. The row is filled before OpenSelectedArticle, because that method
// skips unfilled rows.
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

// Back is enabled when the history index is above 0, and Forward when it is below the last index:
// with 3 entries, index 2 disables Forward. The page tag is -1 unless page images are enabled and
// the article has page images. It is then the first page found in the node, or the article's first
// page image when there is no node.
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
    RebuildHistoryMenus();
}

void TfrmMain::BlockChanged()
{
    // The block-copy item shows only while the copy buffer holds text.
    miBlockCopy->setVisible(!RenderState().CopyBuffer.empty());
}

// The ruled-table step and every zoom menu item are derived from the current scale and zoom
// settings, then the zoom buttons are synced.
void TfrmMain::SetZoomMenuEnabling()
{
    const SettingsBlock &settings = Settings().currentSettings;
    m_ruledStep = RuledTableStep(settings.DisplayScale, settings.RuledTableZoom);
    const TZoomMenuEnabling on = ZoomMenuEnabling(settings.DisplayScale, settings.RuledTableZoom,
                                                  settings.UnruledTableZoom, settings.PictureZoom);
    miYXDa->setEnabled(on.ruledEnlarge);
    miYXXiao->setEnabled(on.ruledShrink);
    miYXDing->setEnabled(on.ruledFixed);
    miWXDa->setEnabled(on.unruledEnlarge);
    miWXXiao->setEnabled(on.unruledShrink);
    miPictDa->setEnabled(on.pictureEnlarge);
    miPictXiao->setEnabled(on.pictureShrink);
    miPictDing->setEnabled(on.pictureFixed);
    SyncZoomButtons();
}

// Refreshes the zoom menus and the percentage box; a null viewer skips the relayout.
void TfrmMain::UpdateZoomControls(TReadingViewer *viewer)
{
    SetZoomMenuEnabling();
    edtShowRate->setText(FromGbk(ZoomPercentText(Settings().currentSettings.DisplayScale)));
    if (viewer)
        viewer->Relayout();
}

// Returns when tabOrImg is true. Otherwise the note's picture, if any, is shown. Focus and the
// arrow cursor then go back to the content viewer, which is repainted and relaid out.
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
