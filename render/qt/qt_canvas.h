#pragma once
// The layout engine's canvas on a QPainter: a band image, a widget's paint event, a printer or a
// PDF writer. Font names come from the settings in GBK ("宋体") and are resolved by the system's
// font configuration. Text cells are one em high with the baseline at 0.88 em, the geometry of the
// ideographic em box, so lines keep the same pitch whichever CJK font stands in for the named one.
#include "render/canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>

class QPainter;

namespace yx {

class TQtCanvas : public TCanvas
{
public:
    TQtCanvas(QPainter &painter, int pixelsPerInch);

    int PixelsPerInch() const override { return m_ppi; }
    int TextWidth(std::string_view gbk) override;
    int TextHeight(std::string_view gbk) override;
    TRect ClipBounds() const override;
    void Rectangle(const TRect &r) override;
    void FillRect(const TRect &r) override;
    using TCanvas::StretchDraw;
    void StretchDraw(const TRect &dest, const TBitmap &picture, const TRect &source, bool transparentWhite) override;
    void DrawMask(int x, int y, int width, int height, const std::vector<std::uint8_t> &mask,
                  TColor color) override;

    // The Qt font the canvas font maps to.
    static QFont ToQFont(const TFont &font);
    static QColor ToQColor(TColor color);

protected:
    void FontChanged() override;
    int DoTextOut(int x, int y, std::string_view gbk) override;
    void DoLine(TPoint from, TPoint to) override;

private:
    const QFontMetrics &Metrics();
    void ApplyPen();

    QPainter &m_painter;
    int m_ppi;
    QFont m_qfont;
    std::optional<QFontMetrics> m_metrics;
};

} // namespace yx
