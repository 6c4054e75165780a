/*
 * Implements the layout canvas on a QPainter. Text goes through a TQtFontFace resolved from the
 * glyph cache, which is either shared or owned. The face is dropped only when something other than
 * colour changes, and Face resolves it again lazily. DoTextOut draws cached glyph sprites when
 * SpritesFit holds and every glyph of the run prepares as drawable; otherwise it falls back to
 * QPainter::drawText. Rectangles, lines, pictures and masks become QPainter calls, with the canvas
 * pen and brush applied on each call.
 */
#include "render/qt/qt_canvas.h"

#include "platform/gbk_codec.h"
#include "store/bitmap.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yx {

// m_ownCache is declared before m_cache, so it already exists when the reference binds to it in
// the no-cache case.
TQtCanvas::TQtCanvas(QPainter &painter, int pixelsPerInch, TQtGlyphCache *cache)
    : m_painter(painter),
      m_ppi(pixelsPerInch),
      m_ownCache(cache == nullptr ? std::make_unique<TQtGlyphCache>() : nullptr),
      m_cache(cache == nullptr ? *m_ownCache : *cache)
{
}

QFont TQtCanvas::ToQFont(const TFont &font)
{
    return QtFontOf(font);
}

QColor TQtCanvas::ToQColor(TColor color)
{
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

void TQtCanvas::FontChanged()
{
    // Drawing toggles colours far more often than faces: a colour change keeps the face.
    if (m_face == nullptr)
        return;
    TFont font = Font();
    // The face font's colour is copied in so that the comparison ignores colour alone: black to
    // red keeps the face, while height 16 to 18 drops it.
    font.color = m_faceFont.color;
    if (!(font == m_faceFont))
        m_face = nullptr;
}

TQtFontFace &TQtCanvas::Face()
{
    if (m_face == nullptr) {
        m_faceFont = Font();
        // The cache also keys faces by the device's DPI, so the same font on a printer gets its
        // own face.
        m_face = &m_cache.Face(m_faceFont, m_painter.device());
    }
    return *m_face;
}

int TQtCanvas::TextWidth(std::string_view gbk)
{
    if (gbk.empty())
        return 0;
    return Face().TextWidth(gbk);
}

int TQtCanvas::TextHeight(std::string_view)
{
    // The text is not looked at: every cell is one em, the magnitude of the font height, and at
    // least 1 pixel.
    return std::max(1, std::abs(Font().height));
}

bool TQtCanvas::SpritesFit(const TQtFontFace &face) const
{
    // Qt blends text in linear light. Ink of colour 0 scales the ground by the same factor
    // whatever the ground is, so pictures made from black on white reproduce it anywhere; other
    // colours would differ at the glyph edges.
    if ((Font().color & 0xFFFFFF) != clBlack)
        return false;
    // Underlined and struck-out faces, and ems above kMaxSpriteEm, are drawn by Qt.
    if (face.Decorated() || face.Em() > TQtGlyphCache::kMaxSpriteEm)
        return false;
    // Only the raster engine at device pixel ratio 1 qualifies, so printer and PDF engines always
    // fall back.
    const QPaintEngine *engine = m_painter.paintEngine();
    const QPaintDevice *device = m_painter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devicePixelRatio() != 1.0)
        return false;
    // The sprites were rendered antialiased, fully opaque and for source-over, so the painter must
    // match all three.
    if (!m_painter.renderHints().testFlag(QPainter::TextAntialiasing) || m_painter.opacity() != 1.0 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Whole-pixel shifts only: the pictures are made for whole-pixel glyph positions.
    const QTransform &transform = m_painter.deviceTransform();
    // Only translations by whole pixels are allowed; any scale, rotation or fractional offset
    // falls back.
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

void TQtCanvas::DrawWithQt(int x, int baseline, std::string_view gbk)
{
    m_painter.setFont(Face().Font());
    m_painter.setPen(ToQColor(Font().color));
    m_painter.drawText(QPoint(x, baseline), FromGbk(gbk));
}

int TQtCanvas::DoTextOut(int x, int y, std::string_view gbk)
{
    if (gbk.empty())
        return 0;
    TQtFontFace &face = Face();
    int advance = 0;
    const std::vector<TQtPlacedGlyph> *placed = nullptr;
    // Place gives both the glyph positions and the advance; when sprites don't fit, only the width
    // is needed.
    if (SpritesFit(face))
        placed = face.Place(gbk, advance);
    else
        advance = face.TextWidth(gbk);
    // A solid brush fills a cell as wide as the advance and one em high behind the text.
    if (Brush().style == bsSolid)
        m_painter.fillRect(QRect(x, y, advance, face.Em()), ToQColor(Brush().color));
    const int baseline = y + face.Baseline();
    if (placed == nullptr) {
        DrawWithQt(x, baseline, gbk);
        return advance;
    }
    // The glyph ids go into a reused vector so that Prepare can render all missing ones in one
    // batch.
    m_glyphs.clear();
    for (const TQtPlacedGlyph &glyph : *placed)
        m_glyphs.push_back(glyph.glyph);
    // If any glyph of the run cannot be drawn as a sprite, the whole run goes through Qt, so a run
    // is never drawn half each way.
    if (!m_cache.Prepare(face, m_glyphs)) {
        DrawWithQt(x, baseline, gbk);
        return advance;
    }
    for (const TQtPlacedGlyph &glyph : *placed) {
        const TQtGlyphSprite &sprite = m_cache.Sprite(face, glyph.glyph, Font().color);
        // A null image is a glyph with no ink, such as a space; nothing is drawn, but the run
        // still advances past it.
        if (!sprite.image.isNull())
            m_painter.drawImage(QPoint(x + glyph.x + sprite.offset.x(), baseline + sprite.offset.y()), sprite.image);
    }
    return advance;
}

TRect TQtCanvas::ClipBounds() const
{
    const QPaintDevice *device = m_painter.device();
    if (device == nullptr)
        return TCanvas::ClipBounds();
    // Device pixels; a painter transform (as in print previews) makes every pixel count.
    if (m_painter.worldMatrixEnabled() && !m_painter.worldTransform().isIdentity())
        return TCanvas::ClipBounds();
    return {0, 0, device->width(), device->height()};
}

void TQtCanvas::ApplyPen()
{
    if (Pen().style == psClear) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(Pen().color));
    pen.setWidth(std::max(1, Pen().width));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
}

void TQtCanvas::DoLine(TPoint from, TPoint to)
{
    ApplyPen();
    m_painter.drawLine(from.x, from.y, to.x, to.y);
}

void TQtCanvas::Rectangle(const TRect &r)
{
    // An empty or inverted rectangle draws neither fill nor outline.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (Brush().style == bsSolid)
        m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(Brush().color));
    ApplyPen();
    m_painter.setBrush(Qt::NoBrush);
    // Qt draws a QRect outline one pixel past its right and bottom edges, so the rectangle is
    // shrunk by one to keep a one-pixel pen inside r.
    m_painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void TQtCanvas::FillRect(const TRect &r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(Brush().color));
}

void TQtCanvas::StretchDraw(const TRect &dest, const TBitmap &picture, const TRect &source, bool transparentWhite)
{
    // Nothing is drawn when the pixel buffer holds fewer than width × height words.
    if (picture.empty() || dest.right <= dest.left || dest.bottom <= dest.top ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return;
    // The pixels are 0xAARRGGBB words, which is Qt's 32-bit layout; the picture is not copied.
    const QImage view(reinterpret_cast<const uchar *>(picture.pixels.data()), picture.width, picture.height,
                      picture.width * 4, QImage::Format_RGB32);
    const QRect target(dest.left, dest.top, dest.Width(), dest.Height());
    const QRect from(source.left, source.top, source.Width(), source.Height());
    if (!transparentWhite) {
        // Without transparency, the source part is stretched straight from the wrapped buffer.
        m_painter.drawImage(target, view, from);
        return;
    }
    QImage part = view.copy(from).convertToFormat(QImage::Format_ARGB32);
    // Only the source part is copied. Every pixel whose colour bits are pure white becomes fully
    // transparent, while near-white pixels stay.
    for (int row = 0; row < part.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(part.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
            if ((line[col] & 0x00FFFFFF) == 0x00FFFFFF)
                line[col] = 0;
    }
    m_painter.drawImage(target, part);
}

void TQtCanvas::DrawMask(int x, int y, int width, int height, const std::vector<std::uint8_t> &mask, TColor color)
{
    // The mask is one byte per pixel, row by row; a mask shorter than width × height draws
    // nothing.
    if (width <= 0 || height <= 0 || mask.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb ink = ToQColor(color).rgba();
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        // Any non-zero byte is painted with the full ink colour, so the mask gives no partial
        // coverage.
        for (int col = 0; col < width; ++col)
            if (mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)] != 0)
                line[col] = ink;
    }
    m_painter.drawImage(QPoint(x, y), image);
}

} // namespace yx
