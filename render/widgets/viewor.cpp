/*
 * Implements the reading control. ShowArticle or ShowText load content, Measure lays it out at the
 * view width and sizes the bars and the band image, Render draws the band at m_bandOrigin, and
 * paintEvent copies the part under m_scroll to the screen. Keys, the wheel, drag edges and the
 * timer move the bars, and BarMoved renders again only when MovedBandOrigin reports that the view
 * left the band. The block is kept in document coordinates and mirrored into the shared
 * SelectionBand in band coordinates, with m_sharedWritten showing whether another writer replaced
 * it. Render relies on the band image and layout width that Measure sets.
 */
#include "render/widgets/viewor.h"

#include "app/common/process_values.h"
#include "app/startup/settings_state.h"
#include "render/article.h"
#include "render/header_block.h"
#include "render/layout_context.h"
#include "render/layout_math.h"
#include "render/qt/article_image.h"
#include "render/qt/measure_surface.h"
#include "render/qt/qt_canvas.h"
#include "render/widgets/band_painter.h"
#include "render/widgets/text_title.h"
#include "render/widgets/view_geometry.h"
#include "store/article_reader.h"
#include "store/content_parser.h"
#include "store/data_set.h"
#include "store/illustration.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace yx {

namespace {

// The speed used until SetScrollStep is called: 5 pixels every 70 ms.
constexpr int kDefaultScrollStep = 5;
constexpr const char *kWallpaperFile = "WALLPAPER.BMP";

// The public margin must match the one used by the layout code, or measured and drawn positions
// would disagree.
static_assert(TViewor::ViewMargin == kViewMargin);

TColor ToTColor(const QColor &c)
{
    return MakeColor(c.red(), c.green(), c.blue());
}

bool SameBand(const TSelectionBand &a, const TSelectionBand &b)
{
    // Compares both corners, so Render can tell whether the shared band is still what this viewer
    // wrote.
    return a.anchor == b.anchor && a.current == b.current;
}

TSelectionBand Shifted(const TSelectionBand &band, int dx, int dy)
{
    // An empty band is returned as a default band rather than moved.
    if (band.Empty())
        return {};
    return {{band.anchor.x + dx, band.anchor.y + dy}, {band.current.x + dx, band.current.y + dy}};
}

THitOptions HitOptionsOf(const SettingsBlock &settings)
{
    return {settings.MarkAllMatches != 0, settings.FullTextIncludesTitles != 0};
}

// Shift, Ctrl, Alt or a mouse button held: the scrolling keys then do nothing.
bool ShiftStateDown(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers shifts = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (event.modifiers() & shifts) != 0 || QGuiApplication::mouseButtons() != Qt::NoButton;
}

bool BarShown(const QScrollBar &bar, const QWidget &owner)
{
    // isVisibleTo reads the bar's own visibility relative to the control, so the answer holds even
    // while the control itself is hidden.
    return bar.isVisibleTo(&owner);
}

// The hourglass for the duration of a handler, whatever way it is left.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

TViewor::TViewor(QWidget *parent)
    : QWidget(parent),
      m_measure(std::make_unique<TQtMeasureSurface>()),
      m_collector(std::make_unique<TQtMeasureSurface>()),
      m_textSettings(std::make_unique<SettingsBlock>())
{
    // Every pixel is painted here, by the band copy or a fill, so Qt need not clear the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Tracking lets mouseMoveEvent switch the hand cursor over hotspots with no button held.
    setMouseTracking(true);
    // Until SetBackColor or SetBackPicture is called, the background is the palette's button
    // colour.
    m_backColor = ToTColor(palette().color(QPalette::Button));

    m_vertBar = new QScrollBar(Qt::Vertical, this);
    m_horzBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar *bar : {m_vertBar, m_horzBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // The bars start with an empty range and hidden, until Measure decides whether they are
        // needed.
        bar->setRange(0, 0);
        bar->hide();
        // The filter sends wheel turns over a bar to wheelEvent.
        bar->installEventFilter(this);
        // Operating a bar takes the focus; programmatic moves (auto-scroll, measuring) do not.
        connect(bar, &QScrollBar::actionTriggered, this, [this](int) { TakeFocus(); });
    }
    // Value changes from the user, keys, wheel or timer go through BarMoved; Measure, ResetView
    // and SetVertPositionQuietly block them.
    connect(m_vertBar, &QScrollBar::valueChanged, this, [this](int) { BarMoved(Qt::Vertical); });
    connect(m_horzBar, &QScrollBar::valueChanged, this, [this](int) { BarMoved(Qt::Horizontal); });

    m_timer = new QTimer(this);
    // Keeps short intervals such as the 10 ms of the top speed from being coarsened.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(TimerIntervalForStep(kDefaultScrollStep));
    connect(m_timer, &QTimer::timeout, this, &TViewor::ScrollTick);
}

TViewor::~TViewor() = default;

// ---- content ----

void TViewor::ShowArticle(std::int32_t index, bool addToHistory, const TSearchList &conditions)
{
    // A handler can only clear the flag, which cancels the display.
    bool canDisplay = true;
    if (BeforeDisplay)
        BeforeDisplay(*this, canDisplay);
    if (!canDisplay)
        return;
    // Re-showing with index < 0 needs an article shown before.
    if (index < 0 && m_articleIndex < 0)
        return;
    m_articleMode = true;
    if (index >= 0) {
        // Copied first: conditions may be one of our own history entries.
        TSearchList stored = conditions;
        m_conditions = std::move(stored);
        m_articleIndex = index;
    }

    TDataSet &set = DataSet();
    const THitOptions options = HitOptionsOf(Settings().currentSettings);
    THitMarks marks;
    // The header read fills m_header, m_record and m_content; the same marks object then goes on
    // to the body read.
    ReadArticleHeader(set, m_articleIndex, m_header, m_record, m_content, m_conditions, options, marks);
    if (addToHistory) {
        // The entry uses the title just read, so it must follow the header read.
        m_history.push_back({m_content.title, m_conditions, m_articleIndex});
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
    }
    Messages messages;
    // The body's place comes from the record that the header read filled in.
    ReadArticleBody(set, m_sections, m_record.bodyOffset, m_record.bodyLength, m_conditions, options, marks, messages);
    ReportMessages(messages);

    // The old copy buffer and block belong to the previous document. RefreshView(0) then goes back
    // to the top and raises OnBlockChanged before AfterDisplay.
    RenderState().CopyBuffer.clear();
    ClearSelection();
    RefreshView(0);
    if (AfterDisplay)
        AfterDisplay(*this, m_record, m_content);
}

void TViewor::ShowText(const std::string &text)
{
    m_articleMode = false;
    ClearHeader(m_header);
    TTitledText parts = SplitTitledText(text);
    m_textTitle = std::move(parts.title);

    ClearSections(m_sections);
    // With empty conditions the marker lets ParseContent run but marks nothing.
    const TSearchList noConditions;
    THitMarks marks;
    marks.Reset(noConditions);
    THitMarker marker(noConditions, THitOptions{}, marks);
    TDataSet &set = DataSet();
    // Pictures are read from the data set as the parser meets them.
    const TIllustrationReader illustrations = [&set](std::int32_t number, TIllustration &data) {
        return ReadIllustration(set, number, data);
    };
    ParseContent(parts.body, ssBody, illustrations, marker, m_sections);

    RenderState().CopyBuffer.clear();
    ClearSelection();
    RefreshView(0);
}

std::shared_ptr<const TBitmap> TViewor::ItemPicture(int n) const
{
    // An index out of range returns null instead of indexing past the list.
    if (n < 0 || static_cast<std::size_t>(n) >= m_sections.size())
        return nullptr;
    // get_if gives null when the section holds anything other than a picture.
    const auto *picture = std::get_if<std::shared_ptr<TBitmap>>(&m_sections[static_cast<std::size_t>(n)].data);
    return picture != nullptr ? *picture : nullptr;
}

void TViewor::ReportMessages(const std::vector<std::string> &messages)
{
    if (!OnMessage)
        return;
    for (const std::string &message : messages)
        OnMessage(*this, message);
}

// ---- layout ----

const SettingsBlock &TViewor::LayoutSettings()
{
    const SettingsBlock &current = Settings().currentSettings;
    // Articles use the live settings unchanged.
    if (m_articleMode)
        return current;
    // Descriptions have no header of their own: the detailed form is never used for them.
    *m_textSettings = current;
    m_textSettings->DetailedHeader = 0;
    return *m_textSettings;
}

void TViewor::MeasureContent(const TLayoutContext &ctx, int W)
{
    // W is kept because Render and CollectSelectedText draw again at the same width.
    m_layoutWidth = W;
    m_headerSize = MeasureHeader(ctx, m_header, W);
    MeasureArticle(ctx, m_sections, W, m_articleSize);
    // The width is the wider of header and body plus a margin on each side, summed in 64 bits.
    m_contentSize.cx = SaturateInt(std::int64_t{std::max(m_articleSize.cx, m_headerSize.cx)} + 2 * ViewMargin);
    // Header and body are stacked vertically, plus the top and bottom margins.
    m_contentSize.cy = SaturateInt(std::int64_t{m_articleSize.cy} + m_headerSize.cy + 2 * ViewMargin);
}

void TViewor::Measure()
{
    ++m_counters.measures;
    const TLayoutContext ctx{LayoutSettings(), RenderState(), m_measure->Canvas(), &DataSet().glyphs};
    // Thickness comes from the size hint, since a hidden bar has no useful geometry.
    const int vertThickness = m_vertBar->sizeHint().width();
    const int horzThickness = m_horzBar->sizeHint().height();
    int viewWidth = width();
    int viewHeight = height();

    // A first pass at the full client width decides whether the horizontal bar is needed.
    MeasureContent(ctx, LayoutWidth(viewWidth));
    const bool horz = m_contentSize.cx > viewWidth;
    int bandWidth = viewWidth;
    if (horz) {
        bandWidth = m_contentSize.cx;
        // The horizontal bar takes its height from the view. The band spans the whole content
        // width, so horizontal scrolling only copies pixels.
        viewHeight = std::max(0, viewHeight - horzThickness);
    }
    // Horizontal steps use the full client width, taken before a vertical bar narrows it.
    const int horzSmall = SmallChange(viewWidth);
    const int horzLarge = LargeChange(viewWidth);
    // The vertical need is judged after the horizontal bar's height is removed. A horizontal bar
    // can therefore bring in a vertical one, while the horizontal decision made above stands.
    const bool vert = m_contentSize.cy > viewHeight;
    if (vert) {
        viewWidth = std::max(0, viewWidth - vertThickness);
        // The narrower view needs a second layout, because line breaks depend on the width.
        MeasureContent(ctx, LayoutWidth(viewWidth));
    }
    m_viewRect = QRect(0, 0, viewWidth, viewHeight);

    // The picture is tiled only when no colour has been chosen since it was set.
    const bool tiled = !m_useBackColor && !m_backPicture.isNull();
    const int tileHeight = tiled ? m_backPicture.height() : 0;
    const TBandSize band =
        LimitBandSize(viewWidth, viewHeight, bandWidth, BandHeight(viewHeight, tiled, tileHeight), tileHeight);
    // The image is reallocated only when its size changes; otherwise Render overwrites the old
    // pixels.
    if (m_band.width() != band.width || m_band.height() != band.height)
        m_band = QImage(band.width, band.height, QImage::Format_RGB32);

    {
        // Blocked so that resetting the values does not run BarMoved before the band origin is set
        // below.
        const QSignalBlocker blockHorz(m_horzBar);
        const QSignalBlocker blockVert(m_vertBar);
        // The horizontal maximum is the content width from the first pass.
        m_horzBar->setRange(0, horz ? bandWidth : 0);
        m_horzBar->setSingleStep(horzSmall);
        m_horzBar->setPageStep(horzLarge);
        m_horzBar->setValue(0);
        m_vertBar->setRange(0, vert ? VertRange(RenderState().AutoScrollLeadIn, m_contentSize.cy, viewHeight) : 0);
        m_vertBar->setSingleStep(SmallChange(viewHeight));
        m_vertBar->setPageStep(LargeChange(viewHeight));
        m_vertBar->setValue(0);
    }
    m_horzBar->setVisible(horz);
    m_vertBar->setVisible(vert);
    // Placed after the visibility change, because each bar's length depends on whether the other
    // bar shows.
    PlaceBars();

    // Both bars are back at 0: keep the band over the view, as a move of the bars would.
    m_scroll = {0, 0};
    // Left unchanged when the view at 0 still lies inside the old band.
    if (const auto x = MovedBandOrigin(m_bandOrigin.x, m_band.width(), 0, viewWidth))
        m_bandOrigin.x = *x;
    if (const auto y = MovedBandOrigin(m_bandOrigin.y, m_band.height(), 0, viewHeight))
        m_bandOrigin.y = *y;
}

void TViewor::PlaceBars()
{
    const int vertThickness = m_vertBar->sizeHint().width();
    const int horzThickness = m_horzBar->sizeHint().height();
    const bool vert = BarShown(*m_vertBar, *this);
    const bool horz = BarShown(*m_horzBar, *this);
    // The vertical bar stops above the horizontal one, leaving the corner that paintEvent fills.
    m_vertBar->setGeometry(width() - vertThickness, 0, vertThickness,
                           std::max(0, height() - (horz ? horzThickness : 0)));
    m_horzBar->setGeometry(0, height() - horzThickness, std::max(0, width() - (vert ? vertThickness : 0)),
                           horzThickness);
}

void TViewor::Render()
{
    // There is nothing to draw before the first Measure allocates the band.
    if (m_band.isNull())
        return;
    ++m_counters.renders;
    TRenderState &state = RenderState();
    const int leadIn = state.AutoScrollLeadIn;
    const TLayoutContext ctx{LayoutSettings(), state, m_measure->Canvas(), &DataSet().glyphs};

    // The shared band is this viewer's only while it is what this viewer last wrote there.
    const bool ours = SameBand(state.SelectionBand, m_sharedWritten);
    // Someone else changed the shared band, so this viewer drops its own block.
    if (!ours)
        m_selection.Clear();
    const TSelectionBand shared = state.SelectionBand;
    // The shared band holds this viewer's block in band coordinates for the duration of the draw,
    // which reads it through ctx.
    state.SelectionBand = Shifted(m_selection, -m_bandOrigin.x, -m_bandOrigin.y);

    {
        QPainter painter(&m_band);
        painter.setRenderHint(QPainter::TextAntialiasing);
        TBandBackground background{m_backColor, m_useBackColor, m_backPicture};
        FillBandBackground(painter, m_band.rect(), background);
        TQtCanvas canvas(painter, m_measure->Canvas().PixelsPerInch(), &m_measure->GlyphCache());
        // The wallpaper is drawn before the document, so the text lies on top of it.
        DrawLeadInWallpaper(canvas, Process().programDir + kWallpaperFile, m_bandOrigin, m_band.height(),
                            m_viewRect.width(), leadIn);
        canvas.SetBrush({m_backColor, bsClear});
        DrawDocument(ctx, m_header, m_sections, canvas, m_bandOrigin, leadIn, m_band.height(), m_layoutWidth);
    }
    // Drawing fills the shared hotspot lists; they are copied now, because the next viewer to draw
    // replaces them.
    m_pictureHotspots = state.PictureHotspots;
    m_tableHotspots = state.TableHotspots;

    // When the block is ours, what was written is recorded so the next render still recognises it.
    // Otherwise the other writer's band is put back untouched.
    if (ours)
        m_sharedWritten = state.SelectionBand;
    else
        state.SelectionBand = shared;
    // The band holds only part of the document: the block's text is collected over all of it.
    if (!m_selection.Empty())
        state.CopyBuffer = CollectSelectedText(ctx, m_header, m_sections, m_collector->Canvas(), m_selection,
                                               m_bandOrigin.y, leadIn, m_layoutWidth);
}

void TViewor::RefreshView(int mode)
{
    switch (mode) {
    case 0:
        ResetView();
        break;
    case 1:
        Measure();
        break;
    case 2:
        Render();
        break;
    case 3:
        update();
        break;
    case 4:
        AdoptSharedSelection();
        RenderState().CopyBuffer.clear();
        Render();
        update();
        break;
    default:
        break;
    }
    // Raised for every mode, including unknown ones that do nothing else.
    if (OnBlockChanged)
        OnBlockChanged(*this);
}

void TViewor::ResetView()
{
    {
        // A silent reset, so BarMoved does not render at the old band origin.
        const QSignalBlocker blockHorz(m_horzBar);
        const QSignalBlocker blockVert(m_vertBar);
        m_horzBar->setValue(0);
        m_vertBar->setValue(0);
    }
    // The band goes back to the top-left before Measure, so MovedBandOrigin finds the view inside
    // it.
    m_bandOrigin = {0, 0};
    m_scroll = {0, 0};
    Measure();
    Render();
    update();
}

void TViewor::Relayout()
{
    const bool vert = BarShown(*m_vertBar, *this);
    // A hidden bar counts as position 0 of range 1, so the relative position comes out as 0.
    const int oldPosition = vert ? m_vertBar->value() : 0;
    const int oldRange = vert ? m_vertBar->maximum() : 1;
    Measure();
    // A bar that disappears gives range 0, which RelayoutPosition turns into position 0.
    const int newRange = BarShown(*m_vertBar, *this) ? m_vertBar->maximum() : 0;
    // Placed before rendering, so the band is rendered once, where the reader will be.
    SetVertPositionQuietly(RelayoutPosition(oldPosition, oldRange, newRange, height()));
    Render();
    update();
}

void TViewor::SetVertPositionQuietly(int position)
{
    {
        const QSignalBlocker block(m_vertBar);
        m_vertBar->setValue(position);
    }
    // Read back because setValue clamps the position to the bar's range.
    m_scroll.y = m_vertBar->value();
    // Only the origin moves here; the caller renders.
    if (const auto y = MovedBandOrigin(m_bandOrigin.y, m_band.height(), m_scroll.y, m_viewRect.height()))
        m_bandOrigin.y = *y;
}

void TViewor::SetBackColor(TColor color)
{
    m_backColor = color;
    m_useBackColor = true;
}

void TViewor::SetBackPicture(const QImage &picture)
{
    // Converted once, so tiling and drawing work on 32-bit pixels.
    m_backPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    m_useBackColor = false;
}

void TViewor::SetBackPicture(const TBitmap16 &picture)
{
    // Rejects bitmaps whose pixel vector is shorter than width × height, so the loop below cannot
    // read past its end.
    if (picture.empty() ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        SetBackPicture(QImage());
        return;
    }
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // QImage is null when the size is invalid or the allocation fails.
    if (image.isNull()) {
        SetBackPicture(QImage());
        return;
    }
    for (int y = 0; y < picture.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            line[x] = FromRgb565(picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                                static_cast<std::size_t>(x)]);
    }
    SetBackPicture(image);
}

// ---- scrolling ----

int TViewor::VertPosition() const
{
    return m_vertBar->value();
}

void TViewor::SetVertPosition(int position)
{
    // Not blocked: the change goes through BarMoved, which renders when needed.
    m_vertBar->setValue(position);
}

void TViewor::BarMoved(Qt::Orientation orientation)
{
    if (orientation == Qt::Vertical) {
        m_scroll.y = m_vertBar->value();
        // Only leaving the band costs a render; inside it, paintEvent just copies a different
        // window.
        if (const auto y = MovedBandOrigin(m_bandOrigin.y, m_band.height(), m_scroll.y, m_viewRect.height())) {
            m_bandOrigin.y = *y;
            Render();
        }
    } else {
        m_scroll.x = m_horzBar->value();
        if (const auto x = MovedBandOrigin(m_bandOrigin.x, m_band.width(), m_scroll.x, m_viewRect.width())) {
            m_bandOrigin.x = *x;
            Render();
        }
    }
    // Repaints in every case, because the copied window has moved.
    update();
}

void TViewor::MoveBar(QScrollBar &bar, int delta)
{
    // The sum is taken in 64 bits and clamped, so large steps near either end stop at the limit
    // without overflow.
    const std::int64_t target = std::int64_t{bar.value()} + delta;
    bar.setValue(static_cast<int>(std::clamp<std::int64_t>(target, bar.minimum(), bar.maximum())));
}

void TViewor::TakeFocus()
{
    // A hidden or disabled control does not take the focus.
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

int TViewor::ScrollStep() const
{
    // The speed is derived from the interval, so no separate field can disagree with the timer.
    return ScrollStepForInterval(m_timer->interval());
}

void TViewor::SetScrollStep(int step)
{
    m_timer->setInterval(TimerIntervalForStep(step));
}

bool TViewor::AutoScroll() const
{
    return m_timer->isActive();
}

void TViewor::SetAutoScroll(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void TViewor::ScrollTick()
{
    // The timer is not stopped here, so the event repeats until a handler moves on or turns
    // auto-scroll off.
    if (m_vertBar->value() >= m_vertBar->maximum()) {
        if (OnNextArticle)
            OnNextArticle(*this);
        return;
    }
    MoveBar(*m_vertBar, ScrollStep());
}

void TViewor::SetHistoryIndex(int index)
{
    // Indexes out of range are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < m_history.size())
        m_historyIndex = index;
}

// ---- selection ----

void TViewor::ClearSelection()
{
    // Clearing all three together makes the next Render see the shared band as this viewer's,
    // since both are empty.
    RenderState().SelectionBand.Clear();
    m_selection.Clear();
    m_sharedWritten.Clear();
}

void TViewor::AdoptSharedSelection()
{
    const TSelectionBand &shared = RenderState().SelectionBand;
    // The shared band is in band coordinates; adding the origin gives document coordinates.
    m_selection = Shifted(shared, m_bandOrigin.x, m_bandOrigin.y);
    // Recorded so that Render treats the band as this viewer's.
    m_sharedWritten = shared;
}

void TViewor::SelectAll()
{
    // Covers the whole laid-out size, margins included.
    m_selection = {{0, 0}, {m_contentSize.cx, m_contentSize.cy}};
    RenderState().SelectionBand = Shifted(m_selection, -m_bandOrigin.x, -m_bandOrigin.y);
    RefreshView(4);
}

TPoint TViewor::BandPoint(const QPoint &client) const
{
    // Client point plus scroll gives the document point; minus the origin gives the band point.
    // Example: client (10, 20), scroll (0, 1500) and origin (0, 1000) give (10, 520).
    return {client.x() + m_scroll.x - m_bandOrigin.x, client.y() + m_scroll.y - m_bandOrigin.y};
}

void TViewor::DragOver(const QPoint &client)
{
    // The control is the only drop target: outside it nothing happens.
    if (!rect().contains(client))
        return;
    m_mouse = BandPoint(client);
    // The moving corner of the block is turned back into document coordinates.
    m_selection.current = {m_mouse.x + m_bandOrigin.x, m_mouse.y + m_bandOrigin.y};

    if (BarShown(*m_vertBar, *this)) {
        // Within a margin of an edge, each mouse move scrolls by one line step.
        if (client.y() < ViewMargin)
            MoveBar(*m_vertBar, -m_vertBar->singleStep());
        else if (client.y() >= height() - ViewMargin)
            MoveBar(*m_vertBar, m_vertBar->singleStep());
    }
    if (BarShown(*m_horzBar, *this)) {
        if (client.x() < ViewMargin)
            MoveBar(*m_horzBar, -m_horzBar->singleStep());
        else if (client.x() >= width() - ViewMargin)
            MoveBar(*m_horzBar, m_horzBar->singleStep());
    }

    // Only a non-empty block is pushed to the shared band and redrawn.
    if (!m_selection.Empty()) {
        RenderState().SelectionBand = Shifted(m_selection, -m_bandOrigin.x, -m_bandOrigin.y);
        RefreshView(4);
    }
}

// ---- input ----

bool TViewor::HandleScrollKey(TScrollKeyAction action)
{
    if (action == TScrollKeyAction::none)
        return false;
    QScrollBar &bar = IsHorizontal(action) ? *m_horzBar : *m_vertBar;
    // Keys for a hidden bar are left to the parent widget.
    if (!BarShown(bar, *this))
        return false;
    switch (action) {
    case TScrollKeyAction::lineUp:
    case TScrollKeyAction::lineLeft:
        MoveBar(bar, -bar.singleStep());
        break;
    case TScrollKeyAction::lineDown:
    case TScrollKeyAction::lineRight:
        MoveBar(bar, bar.singleStep());
        break;
    case TScrollKeyAction::pageUp:
        MoveBar(bar, -bar.pageStep());
        break;
    case TScrollKeyAction::pageDown:
        MoveBar(bar, bar.pageStep());
        break;
    case TScrollKeyAction::toStart:
        // Jumps set the limit directly, without MoveBar.
        bar.setValue(bar.minimum());
        break;
    case TScrollKeyAction::toEnd:
        bar.setValue(bar.maximum());
        break;
    case TScrollKeyAction::none:
        break;
    }
    return true;
}

void TViewor::keyPressEvent(QKeyEvent *event)
{
    // With a modifier or mouse button down, the key goes on to QWidget unhandled. The keypad flag
    // lets numeric pad keys map to their own actions.
    if (!ShiftStateDown(*event) &&
        HandleScrollKey(KeyDownAction(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TViewor::keyReleaseEvent(QKeyEvent *event)
{
    // A held arrow acts once, when it is let go.
    if (!event->isAutoRepeat() && !ShiftStateDown(*event) && HandleScrollKey(KeyUpAction(event->key()))) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TViewor::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // The wheel prefers the vertical bar and falls back to the horizontal one.
    QScrollBar *bar = BarShown(*m_vertBar, *this) ? m_vertBar : (BarShown(*m_horzBar, *this) ? m_horzBar : nullptr);
    if (delta == 0 || bar == nullptr) {
        // Ignored so that the parent can use the wheel.
        event->ignore();
        return;
    }
    MoveBar(*bar, WheelMovement(delta));
    event->accept();
}

bool TViewor::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over a bar scrolls as it does over the text.
    if (event->type() == QEvent::Wheel && (watched == m_vertBar || watched == m_horzBar)) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        // Consumed so the bar does not scroll a second time with its own step.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TViewor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint client = event->position().toPoint();
    if (m_dragging) {
        DragOver(client);
        return;
    }
    // Pressed but not yet dragging: a button found released here ends the press.
    if (m_pressed) {
        if ((event->buttons() & Qt::LeftButton) == 0) {
            m_pressed = false;
        } else if ((client - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            // The block starts where the button went down.
            m_dragging = true;
            // m_mouse still holds the press point from mousePressEvent, because this branch does
            // not update it, so the block starts there.
            m_selection.anchor = m_selection.current = {m_mouse.x + m_bandOrigin.x, m_mouse.y + m_bandOrigin.y};
            RenderState().SelectionBand = Shifted(m_selection, -m_bandOrigin.x, -m_bandOrigin.y);
            // Recorded so that Render keeps this block as the viewer's own.
            m_sharedWritten = RenderState().SelectionBand;
            DragOver(client);
        }
        return;
    }
    m_mouse = BandPoint(client);
    // The hand cursor shows only when a note-click handler is set.
    const bool overNote = OnNoteClick && (FindHotspot(m_pictureHotspots, m_mouse) >= 0 ||
                                          FindHotspot(m_tableHotspots, m_mouse) >= 0);
    if (overNote)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TViewor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    TakeFocus();
    const QPoint client = event->position().toPoint();
    m_mouse = BandPoint(client);
    // Any left click drops the previous block before hotspots are checked.
    ClearSelection();
    m_pressed = false;
    m_dragging = false;
    if (OnNoteClick) {
        // Pictures are searched first.
        const int picture = FindHotspot(m_pictureHotspots, m_mouse);
        if (picture >= 0) {
            NoteClick(picture, false);
            return;
        }
        const int table = FindHotspot(m_tableHotspots, m_mouse);
        if (table >= 0) {
            NoteClick(table, true);
            return;
        }
    }
    m_pressed = true;
    // mouseMoveEvent can start a drag from this point.
    m_pressPoint = client;
}

void TViewor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    m_dragging = false;
}

void TViewor::NoteClick(int item, bool tabOrImg)
{
    {
        const TWaitCursor wait;
        // Auto-scroll is paused while the handler runs and restored to its earlier state
        // afterwards.
        const bool scrolling = AutoScroll();
        SetAutoScroll(false);
        OnNoteClick(*this, item, tabOrImg);
        SetAutoScroll(scrolling);
    }
    // Focus is taken back after the handler, once the wait cursor is gone.
    TakeFocus();
}

// ---- painting and size ----

void TViewor::paintEvent(QPaintEvent *)
{
    ++m_counters.paints;
    QPainter painter(this);
    const QRect view = m_viewRect;
    // The part of the band under the view, in band coordinates.
    const QRect source(QPoint(m_scroll.x - m_bandOrigin.x, m_scroll.y - m_bandOrigin.y), view.size());
    const QRect inside = source.intersected(m_band.rect());
    // Whatever the band does not cover is first filled with the back colour; with no band, the
    // whole control is filled.
    if (m_band.isNull() || inside != source)
        painter.fillRect(m_band.isNull() ? rect() : view, TQtCanvas::ToQColor(m_backColor));
    if (!m_band.isNull() && !inside.isEmpty())
        painter.drawImage(inside.topLeft() - source.topLeft() + view.topLeft(), m_band, inside);
    if (BarShown(*m_vertBar, *this) && BarShown(*m_horzBar, *this)) {
        // The corner between the two bars, which neither bar covers.
        const QRect corner(m_vertBar->x(), m_horzBar->y(), m_vertBar->width(), m_horzBar->height());
        painter.fillRect(corner, palette().window());
    }
}

void TViewor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The new width changes the layout, so the horizontal origin restarts. The vertical origin is
    // kept for MovedBandOrigin to adjust.
    m_bandOrigin.x = 0;
    Measure();
    Render();
    update();
}

} // namespace yx
