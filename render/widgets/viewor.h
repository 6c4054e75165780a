#pragma once
// TViewor: the scrolling control in which articles and catalogue descriptions are read.
//
// The document (header block and body, 30-pixel margins) is laid out at the view width and kept
// as a render band of about six view heights in an off-screen image; scrolling inside the band
// only copies pixels, leaving it renders a new band. The control scrolls with its own two bars,
// the keyboard (page keys and the numeric pad on press, arrows on release, not with Shift, Ctrl
// or Alt held), the wheel and an auto-scroll timer; dragging selects a block whose text is
// collected in the shared CopyBuffer; clicks on pictures and ruled tables are reported.
//
// It reads the program's data set (DataSet()), settings (Settings().currentSettings), rendering
// state (RenderState(): selection, copy buffer, AutoScrollLeadIn) and installation folder
// (Process().programDir, for WALLPAPER.BMP). Main thread only.
#include "render/canvas.h"
#include "render/render_state.h"
#include "render/widgets/scroll_keys.h"
#include "search/search_list.h"
#include "store/article_header.h"
#include "store/index_records.h"
#include "store/section.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QScrollBar;
class QTimer;

namespace yx {

struct SettingsBlock;
struct TLayoutContext;
class TQtMeasureSurface;

// One visited article: its title (GBK), the highlight conditions it was shown with, its index.
struct HistoryEntry {
    std::string title;
    TSearchList conditions;
    std::int32_t articleIndex = 0;
};

class TViewor;

// note: index of the clicked item in the article's sections; tabOrImg: true for a ruled table,
// false for a picture.
using TNoteClickEvent = std::function<void(TViewor &sender, int note, bool tabOrImg)>;
// canDisplay arrives true; setting it false cancels the display.
using TBeforeDisplayEvent = std::function<void(TViewor &sender, bool &canDisplay)>;
// The index record and header content of the article just shown (the content is the viewer's own).
using TAfterDisplayEvent =
    std::function<void(TViewor &sender, const TArticleRecord &index, TZhaiYaoContent &content)>;
using TVieworNotifyEvent = std::function<void(TViewor &sender)>;
// A message of the data store (GBK) to be shown to the user.
using TVieworMessageEvent = std::function<void(TViewor &sender, const std::string &text)>;

// How often the control has measured, rendered its band and painted (for tests and benchmarks).
struct TVieworCounters {
    int measures = 0;
    int renders = 0;
    int paints = 0;
};

class TViewor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ViewMargin = 30;

    explicit TViewor(QWidget *parent = nullptr);
    ~TViewor() override;

    // Events, all optional.
    TVieworNotifyEvent OnNextArticle; // auto-scroll reached the end (raised on every tick there)
    TBeforeDisplayEvent BeforeDisplay;
    TAfterDisplayEvent AfterDisplay;
    TVieworNotifyEvent OnBlockChanged; // after every RefreshView
    TNoteClickEvent OnNoteClick;       // when set, pictures and ruled tables show the hand cursor
    TVieworMessageEvent OnMessage;     // the main window shows these with ShowMessageBox

    // Shows article index (index < 0: the current article again, with its stored conditions;
    // nothing happens when none was shown yet) with the hits of conditions marked. Order:
    // BeforeDisplay, read, history entry when addToHistory, view reset (OnBlockChanged),
    // AfterDisplay.
    void ShowArticle(std::int32_t index, bool addToHistory, const TSearchList &conditions);
    // Shows a description in the content markup; a leading "w...w" title is kept, not drawn.
    void ShowText(const std::string &text);

    const TArticleHeader &ArticleHeader() const { return m_header; }
    const TArticleRecord &ArticleRecord() const { return m_record; }
    const TZhaiYaoContent &ZhaiYaoContent() const { return m_content; }
    const TSectionList &Sections() const { return m_sections; }
    std::int32_t ArticleIndex() const { return m_articleIndex; } // -1 before the first article
    const TSearchList &Conditions() const { return m_conditions; }
    bool ArticleMode() const { return m_articleMode; }
    const std::string &TextTitle() const { return m_textTitle; }
    // The picture of item n, or null when item n is not a picture.
    std::shared_ptr<const TBitmap> ItemPicture(int n) const;

    // Measures and renders again at the same relative vertical position (after font, zoom or
    // spacing changes).
    void Relayout();
    // 0 reset to the top, measure, render, repaint; 1 measure; 2 render; 3 repaint;
    // 4 selection changed (the shared SelectionBand, in band coordinates, becomes this
    // viewer's block; CopyBuffer is refilled). Ends with OnBlockChanged.
    void RefreshView(int mode);
    // Selects the whole document and refreshes (mode 4).
    void SelectAll();

    // Background: a colour, or a picture tiled from the band's corner. Used at the next render.
    void SetBackColor(TColor color);
    void SetBackPicture(const QImage &picture);
    void SetBackPicture(const TBitmap16 &picture);

    int VertPosition() const;
    void SetVertPosition(int position);

    // Auto-scroll speed v (1..11): v pixels every 120 - 10 v ms.
    int ScrollStep() const;
    void SetScrollStep(int step);
    bool AutoScroll() const;
    void SetAutoScroll(bool on);
    // One auto-scroll tick: at the end of the range OnNextArticle, else ScrollStep pixels down.
    void ScrollTick();

    const std::vector<HistoryEntry> &History() const { return m_history; }
    int HistoryIndex() const { return m_historyIndex; }
    void SetHistoryIndex(int index);

    // Laid-out size including the margins; the view (client area less visible bars); the band.
    TSize ContentSize() const { return m_contentSize; }
    QRect ViewRect() const { return m_viewRect; }
    const QImage &RenderBand() const { return m_band; }
    TPoint BandOrigin() const { return m_bandOrigin; }
    TPoint ScrollPosition() const { return m_scroll; }
    QScrollBar *VertScrollBar() const { return m_vertBar; }
    QScrollBar *HorzScrollBar() const { return m_horzBar; }
    const TVieworCounters &Counters() const { return m_counters; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const SettingsBlock &LayoutSettings();
    void MeasureContent(const TLayoutContext &ctx, int W);
    void Measure();
    void Render();
    void PlaceBars();
    void BarMoved(Qt::Orientation orientation);
    void TakeFocus();
    void ResetView();
    void SetVertPositionQuietly(int position);
    void ClearSelection();
    void AdoptSharedSelection();
    void ReportMessages(const std::vector<std::string> &messages);
    TPoint BandPoint(const QPoint &client) const;
    bool HandleScrollKey(TScrollKeyAction action);
    void MoveBar(QScrollBar &bar, int delta);
    void DragOver(const QPoint &client);
    void NoteClick(int item, bool tabOrImg);

    // Layout.
    std::unique_ptr<TQtMeasureSurface> m_measure;  // the canvas measuring runs on
    std::unique_ptr<TQtMeasureSurface> m_collector; // metrics for collecting selected text
    std::unique_ptr<SettingsBlock> m_textSettings;  // the settings as descriptions are drawn
    TSize m_headerSize;
    TSize m_articleSize;
    TSize m_contentSize;
    int m_layoutWidth = 1; // W

    // Scrolling.
    TPoint m_mouse;      // last mouse point, band coordinates
    TPoint m_bandOrigin; // document point at the band's top-left
    TPoint m_scroll;     // document point at the view's top-left
    QRect m_viewRect;
    QImage m_band;
    QScrollBar *m_vertBar = nullptr;
    QScrollBar *m_horzBar = nullptr;
    QTimer *m_timer = nullptr;

    // Background.
    TColor m_backColor = clWhite;
    bool m_useBackColor = true;
    QImage m_backPicture;

    // Content.
    TArticleHeader m_header;
    TArticleRecord m_record;
    TZhaiYaoContent m_content;
    TSectionList m_sections;
    std::int32_t m_articleIndex = -1;
    TSearchList m_conditions;
    bool m_articleMode = false;
    std::string m_textTitle;
    std::vector<HistoryEntry> m_history;
    int m_historyIndex = -1;

    // Hotspots of this viewer's band (the shared lists belong to whoever drew last).
    std::vector<THotspot> m_pictureHotspots;
    std::vector<THotspot> m_tableHotspots;

    // The block selected in this viewer, in document coordinates, and the shared band as this
    // viewer last wrote it: when the shared band differs, another viewer or command took over.
    TSelectionBand m_selection;
    TSelectionBand m_sharedWritten;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPoint;

    TVieworCounters m_counters;
};

} // namespace yx
