#pragma once
// A small off-screen image with a painter and a canvas on it, at screen resolution: the canvas the
// layout engine measures on (and lays out labels above the visible band on). Its glyph cache is
// the one to hand to the canvases that draw on the same thread, so they find every face resolved.
#include "render/qt/qt_canvas.h"
#include "render/qt/qt_glyph_cache.h"

#include <QImage>
#include <QPainter>

namespace yx {

class TQtMeasureSurface
{
public:
    explicit TQtMeasureSurface(int pixelsPerInch = 96)
        : m_image(16, 16, QImage::Format_ARGB32_Premultiplied),
          m_painter(&m_image),
          m_canvas(m_painter, pixelsPerInch, &m_cache)
    {
    }
    TQtMeasureSurface(const TQtMeasureSurface &) = delete;
    TQtMeasureSurface &operator=(const TQtMeasureSurface &) = delete;

    TCanvas &Canvas() { return m_canvas; }
    TQtGlyphCache &GlyphCache() { return m_cache; }

private:
    TQtGlyphCache m_cache; // before the canvas, which uses it
    QImage m_image;
    QPainter m_painter;
    TQtCanvas m_canvas;
};

} // namespace yx
