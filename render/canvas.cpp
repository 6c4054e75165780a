/*
 * Holds the non-virtual parts of TCanvas. Each font setter changes one field and then calls
 * FontChanged, so a subclass can rebuild its device font. TextOut and LineTo keep the pen position
 * in step with what was drawn.
 */
#include "render/canvas.h"

#include "store/bitmap.h"

#include <cstdint>

namespace yx {

int PixelHeightFromPoints(int points, int pixelsPerInch)
{
    // points * ppi / 72 rounded half away from zero, computed in 64 bits so absurd sizes can't overflow.
    const std::int64_t product = std::int64_t{points} * pixelsPerInch;
    // Adding 36 before dividing by 72 rounds halves up, and the sign is handled separately, so
    // negative sizes round the same way. Example: 10 pt at 96 ppi gives 960, and (960 + 36) / 72 =
    // 13, returned as -13.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + 36) / 72;
    const std::int64_t pixels = product < 0 ? -magnitude : magnitude;
    // The result is capped at 100000 pixels either way before it is negated.
    const std::int64_t clamped = pixels > 100000 ? 100000 : (pixels < -100000 ? -100000 : pixels);
    return static_cast<int>(-clamped);
}

void TCanvas::SetFontHeight(int height)
{
    m_font.height = height;
    FontChanged();
}

void TCanvas::SetFontColor(TColor color)
{
    m_font.color = color;
    FontChanged();
}

void TCanvas::SetFontBold(bool bold)
{
    m_font.bold = bold;
    FontChanged();
}

void TCanvas::SetFontUnderline(bool underline)
{
    m_font.underline = underline;
    FontChanged();
}

int TCanvas::TextOut(int x, int y, std::string_view gbk)
{
    const int advance = DoTextOut(x, y, gbk);
    // The pen ends at the text's right edge on the same top line.
    m_penPos = {x + advance, y};
    return advance;
}

TRect TCanvas::ClipBounds() const
{
    // The base canvas reports an almost unbounded area, so drawing code skips nothing unless a
    // subclass reports its real size.
    constexpr int kFar = 1 << 30;
    return {-kFar, -kFar, kFar, kFar};
}

void TCanvas::StretchDraw(const TRect &dest, const TBitmap &picture, bool transparentWhite)
{
    StretchDraw(dest, picture, {0, 0, picture.width, picture.height}, transparentWhite);
}

void TCanvas::LineTo(int x, int y)
{
    DoLine(m_penPos, {x, y});
    m_penPos = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint> &points)
{
    if (points.empty())
        return;
    MoveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].x, points[i].y);
}

} // namespace yx
