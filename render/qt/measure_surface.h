#pragma once
// A small off-screen image with a painter and a canvas on it, at screen resolution: the canvas the
// layout engine measures on (and lays out labels above the visible band on).
#include "render/qt/qt_canvas.h"

#include <QImage>
#include <QPainter>

namespace yx {

class TQtMeasureSurface
{
public:
    explicit TQtMeasureSurface(int pixelsPerInch = 96)
        : m_image(16, 16, QImage::Format_ARGB32_Premultiplied), m_painter(&m_image), m_canvas(m_painter, pixelsPerInch)
    {
    }
    TQtMeasureSurface(const TQtMeasureSurface &) = delete;
    TQtMeasureSurface &operator=(const TQtMeasureSurface &) = delete;

    TCanvas &Canvas() { return m_canvas; }

private:
    QImage m_image;
    QPainter m_painter;
    TQtCanvas m_canvas;
};

} // namespace yx
