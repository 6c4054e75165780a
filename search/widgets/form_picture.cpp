/*
 * Paints the background for the search form into a pixmap of any requested size: a vertical warm
 * gradient, an open book made of two mirrored page outlines with ruled lines, and a magnifying
 * glass over the right page. Every coordinate is a fraction of the width or height, so the drawing
 * scales with the size asked for. Pen widths have lower bounds so that small pictures keep visible
 * strokes.
 */
#include "search/widgets/form_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace yx {

QPixmap SearchFormPicture(const QSize &size)
{
    // expandedTo guarantees at least 1x1, so an empty or negative size still yields a pixmap that
    // can be painted.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    const double w = picture.width();
    const double h = picture.height();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0xFB, 0xEE, 0xC8));
    sky.setColorAt(1, QColor(0xF2, 0xD8, 0x9A));
    painter.fillRect(picture.rect(), sky);

    // An open book: two pages meeting at a spine, with faint lines of text.
    const QPointF spineTop(w * 0.45, h * 0.22);
    const QPointF spineFoot(w * 0.45, h * 0.92);
    QPainterPath left;
    left.moveTo(spineTop);
    left.cubicTo(w * 0.32, h * 0.12, w * 0.16, h * 0.14, w * 0.05, h * 0.20);
    left.lineTo(w * 0.05, h * 0.86);
    left.cubicTo(w * 0.16, h * 0.80, w * 0.32, h * 0.82, spineFoot.x(), spineFoot.y());
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(spineTop);
    right.cubicTo(w * 0.58, h * 0.12, w * 0.74, h * 0.14, w * 0.85, h * 0.20);
    right.lineTo(w * 0.85, h * 0.86);
    right.cubicTo(w * 0.74, h * 0.80, w * 0.58, h * 0.82, spineFoot.x(), spineFoot.y());
    right.closeSubpath();
    painter.setPen(QPen(QColor(0xC8, 0xA8, 0x70), 1.2));
    painter.setBrush(QColor(0xFF, 0xFB, 0xF0));
    painter.drawPath(left);
    painter.drawPath(right);
    painter.setPen(QPen(QColor(0xE0, 0xCF, 0xB0), 1.0));
    // Draws seven lines from 30% to 78% of the height. Each line slants by 1% of the height, lower
    // at the spine end.
    for (int line = 0; line < 7; ++line) {
        const double y = h * (0.30 + 0.08 * line);
        painter.drawLine(QPointF(w * 0.09, y), QPointF(w * 0.41, y + h * 0.01));
        painter.drawLine(QPointF(w * 0.49, y + h * 0.01), QPointF(w * 0.81, y));
    }

    // A magnifying glass over the right page.
    const QPointF lens(w * 0.70, h * 0.48);
    // The lens radius follows the shorter side, so a wide, flat picture still gets a round glass.
    // The handle runs from 0.72r to 1.6r along the diagonal and starts just outside the rim, since
    // 0.72 times the square root of 2 is about 1.02r.
    const double r = std::min(w, h) * 0.20;
    painter.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), std::max(3.0, r * 0.28), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(lens + QPointF(r * 0.72, r * 0.72), lens + QPointF(r * 1.6, r * 1.6));
    painter.setPen(QPen(QColor(0x6E, 0x7F, 0x96), std::max(1.5, r * 0.14)));
    QColor glass(0xCF, 0xE6, 0xF7);
    glass.setAlphaF(0.55);
    painter.setBrush(glass);
    painter.drawEllipse(lens, r, r);
    painter.setPen(QPen(QColor(255, 255, 255, 200), std::max(1.0, r * 0.08), Qt::SolidLine, Qt::RoundCap));
    // Qt takes arc angles in sixteenths of a degree. This draws a 60 degree highlight starting at
    // 100 degrees, on a circle of radius 0.65r inside the lens.
    painter.drawArc(QRectF(lens.x() - r * 0.65, lens.y() - r * 0.65, r * 1.3, r * 1.3), 100 * 16, 60 * 16);
    return picture;
}

} // namespace yx
