#include "render/qt/qt_canvas.h"

#include "platform/gbk_codec.h"
#include "store/bitmap.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yx {

namespace {

constexpr double kBaseline = 0.88; // of the em, from the cell top

int EmPixels(const TFont &font) { return std::max(1, std::abs(font.height)); }

} // namespace

TQtCanvas::TQtCanvas(QPainter &painter, int pixelsPerInch) : m_painter(painter), m_ppi(pixelsPerInch)
{
    FontChanged();
}

QFont TQtCanvas::ToQFont(const TFont &font)
{
    QFont q(FromGbk(font.name));
    q.setPixelSize(EmPixels(font));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    // Advances rounded to whole pixels, as the layout counts them.
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

QColor TQtCanvas::ToQColor(TColor color)
{
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

void TQtCanvas::FontChanged()
{
    m_qfont = ToQFont(Font());
    m_metrics.reset();
}

const QFontMetrics &TQtCanvas::Metrics()
{
    if (!m_metrics)
        m_metrics.emplace(m_qfont, m_painter.device());
    return *m_metrics;
}

int TQtCanvas::TextWidth(std::string_view gbk)
{
    if (gbk.empty())
        return 0;
    return Metrics().horizontalAdvance(FromGbk(gbk));
}

int TQtCanvas::TextHeight(std::string_view)
{
    return EmPixels(Font());
}

int TQtCanvas::DoTextOut(int x, int y, std::string_view gbk)
{
    if (gbk.empty())
        return 0;
    const QString text = FromGbk(gbk);
    const int em = EmPixels(Font());
    const int advance = Metrics().horizontalAdvance(text);
    if (Brush().style == bsSolid)
        m_painter.fillRect(QRect(x, y, advance, em), ToQColor(Brush().color));
    m_painter.setFont(m_qfont);
    m_painter.setPen(ToQColor(Font().color));
    m_painter.drawText(QPoint(x, y + static_cast<int>(std::lround(em * kBaseline))), text);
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
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (Brush().style == bsSolid)
        m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(Brush().color));
    ApplyPen();
    m_painter.setBrush(Qt::NoBrush);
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
    if (picture.empty() || dest.right <= dest.left || dest.bottom <= dest.top ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return;
    // The pixels are 0xAARRGGBB words, which is Qt's 32-bit layout; the picture is not copied.
    const QImage view(reinterpret_cast<const uchar *>(picture.pixels.data()), picture.width, picture.height,
                      picture.width * 4, QImage::Format_RGB32);
    const QRect target(dest.left, dest.top, dest.Width(), dest.Height());
    const QRect from(source.left, source.top, source.Width(), source.Height());
    if (!transparentWhite) {
        m_painter.drawImage(target, view, from);
        return;
    }
    QImage part = view.copy(from).convertToFormat(QImage::Format_ARGB32);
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
    if (width <= 0 || height <= 0 || mask.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb ink = ToQColor(color).rgba();
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < width; ++col)
            if (mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)] != 0)
                line[col] = ink;
    }
    m_painter.drawImage(QPoint(x, y), image);
}

} // namespace yx
