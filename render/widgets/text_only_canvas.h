#pragma once
// A canvas that measures like another one but draws nothing and reports that nothing on it is
// visible: drawing an article on it only walks the lines, which is how the selected text of a
// block is collected without painting.
#include "render/canvas.h"

namespace yx {

class TTextOnlyCanvas : public TCanvas
{
public:
    // metrics answers every size question; it must outlive this canvas.
    explicit TTextOnlyCanvas(TCanvas &metrics);

    int PixelsPerInch() const override { return m_metrics.PixelsPerInch(); }
    int TextWidth(std::string_view gbk) override { return m_metrics.TextWidth(gbk); }
    int TextHeight(std::string_view gbk) override { return m_metrics.TextHeight(gbk); }
    TRect ClipBounds() const override { return {}; }
    void Rectangle(const TRect &) override {}
    void FillRect(const TRect &) override {}
    using TCanvas::StretchDraw;
    void StretchDraw(const TRect &, const TBitmap &, const TRect &, bool) override {}
    void DrawMask(int, int, int, int, const std::vector<std::uint8_t> &, TColor) override {}

protected:
    void FontChanged() override { m_metrics.SetFont(Font()); }
    int DoTextOut(int, int, std::string_view gbk) override { return m_metrics.TextWidth(gbk); }
    void DoLine(TPoint, TPoint) override {}

private:
    TCanvas &m_metrics;
};

} // namespace yx
