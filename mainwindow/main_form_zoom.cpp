// The zoom commands (text, ruled and unruled tables, pictures), the default style, and select
// all and block copy in the content viewer. Every zoom change ends with a refresh of the viewers
// that are shown.
#include "app/startup/settings_state.h"
#include "mainwindow/main_form.h"
#include "mainwindow/zoom_rules.h"
#include "platform/gbk_codec.h"
#include "render/render_state.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include <optional>

namespace yx {

// The description viewer first, then the article viewer. Both follow the components' own
// visibility, not the active tab's, so the description is up to date when its tab comes back.
void TfrmMain::RefreshZoom()
{
    if (!pnlListContent->isHidden())
        UpdateZoomControls(m_listViewer);
    if (!m_contentViewer->isHidden())
        UpdateZoomControls(m_contentViewer);
}

// The two text zoom buttons are off exactly at their bounds, also after a typed percentage or a
// change of style has moved Z.
void TfrmMain::SyncZoomButtons()
{
    const double zoom = Settings().currentSettings.DisplayScale;
    btnEnlarge->setEnabled(!TextZoomAtTop(zoom));
    btnMinish->setEnabled(!TextZoomAtBottom(zoom));
}

void TfrmMain::TextEnlarge()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = EnlargeTextZoom(settings.DisplayScale);
    if (!change.changed)
        return;
    btnMinish->setEnabled(true);
    settings.DisplayScale = change.value;
    if (TextZoomAtTop(change.value))
        btnEnlarge->setEnabled(false);
    RefreshZoom();
}

void TfrmMain::TextShrink()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = ShrinkTextZoom(settings.DisplayScale);
    if (!change.changed)
        return;
    btnEnlarge->setEnabled(true);
    settings.DisplayScale = change.value;
    if (TextZoomAtBottom(change.value))
        btnMinish->setEnabled(false);
    RefreshZoom();
}

void TfrmMain::ShowRateKey(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const std::optional<double> zoom = TypedTextZoom(ToGbk(edtShowRate->text()));
    if (!enter || !zoom) {
        edtShowRate->setFocus();
        return;
    }
    Settings().currentSettings.DisplayScale = *zoom;
    RefreshZoom();
}

void TfrmMain::RuledTablesEnlarge()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TRuledZoomChange change = EnlargeRuledTables(settings.DisplayScale, settings.RuledTableZoom, m_ruledStep);
    if (!change.changed)
        return;
    settings.RuledTableZoom = change.ruled;
    m_ruledStep = change.step;
    RefreshZoom();
}

void TfrmMain::RuledTablesShrink()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TRuledZoomChange change = ShrinkRuledTables(settings.DisplayScale, settings.RuledTableZoom, m_ruledStep);
    if (!change.changed)
        return;
    settings.RuledTableZoom = change.ruled;
    m_ruledStep = change.step;
    RefreshZoom();
}

void TfrmMain::RuledTablesFixedWidth()
{
    SettingsBlock &settings = Settings().currentSettings;
    settings.RuledTableZoom = ToggleFixedWidth(settings.RuledTableZoom);
    RefreshZoom();
}

void TfrmMain::UnruledTablesEnlarge()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = EnlargeItemZoom(settings.UnruledTableZoom);
    if (!change.changed)
        return;
    settings.UnruledTableZoom = change.value;
    RefreshZoom();
}

void TfrmMain::UnruledTablesShrink()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = ShrinkItemZoom(settings.UnruledTableZoom);
    if (!change.changed)
        return;
    settings.UnruledTableZoom = change.value;
    RefreshZoom();
}

void TfrmMain::PicturesEnlarge()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = EnlargeItemZoom(settings.PictureZoom);
    if (!change.changed)
        return;
    settings.PictureZoom = change.value;
    RefreshZoom();
}

void TfrmMain::PicturesShrink()
{
    SettingsBlock &settings = Settings().currentSettings;
    const TZoomChange change = ShrinkItemZoom(settings.PictureZoom);
    if (!change.changed)
        return;
    settings.PictureZoom = change.value;
    RefreshZoom();
}

void TfrmMain::PicturesFixedWidth()
{
    SettingsBlock &settings = Settings().currentSettings;
    settings.PictureZoom = ToggleFixedWidth(settings.PictureZoom);
    RefreshZoom();
}

void TfrmMain::ApplyDefaultStyle()
{
    SettingsState &settings = Settings();
    settings.currentSettings = settings.defaultSettings;
    RefreshZoom();
}

void TfrmMain::StoreDefaultStyle()
{
    SettingsState &settings = Settings();
    settings.defaultSettings = settings.currentSettings;
}

void TfrmMain::SelectAllBlock()
{
    m_contentViewer->SelectAll();
}

void TfrmMain::BlockCopy()
{
    const std::string &block = RenderState().CopyBuffer;
    if (block.empty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(FromGbk(block));
}

} // namespace yx
