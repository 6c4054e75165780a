#pragma once
// A canvas with fixed, font-independent metrics that records what is drawn on it, so layout can be
// checked to the pixel without fonts: with e = |font height| a double-byte character is e pixels
// wide, any other byte e / 2, and every text is e pixels high. Bold or italic change nothing.
#include "render/canvas.h"

#include <string>
#include <vector>

namespace yx {

struct TDrawCall {
    enum Kind { dcText, dcLine, dcRectangle, dcFill, dcPicture, dcMask };
    Kind kind = dcText;
    // dcText: the text cell; dcLine: left/top = from, right/bottom = to; the others: the area.
    TRect rect;
    std::string text; // dcText only (GBK)
    TFont font;
    TPen pen;
    TBrush brush;
    bool transparentWhite = false; // dcPicture
    TRect source;                  // dcPicture: the part of the picture drawn
    TColor maskColor = 0;          // dcMask
    int maskCells = 0;             // dcMask: number of set cells
};

class TTestCanvas : public TCanvas
{
public:
    explicit TTestCanvas(int pixelsPerInch = 96) : m_ppi(pixelsPerInch) {}

    int PixelsPerInch() const override { return m_ppi; }
    int TextWidth(std::string_view gbk) override;
    int TextHeight(std::string_view gbk) override;
    void Rectangle(const TRect &r) override;
    void FillRect(const TRect &r) override;
    using TCanvas::StretchDraw;
    void StretchDraw(const TRect &dest, const TBitmap &picture, const TRect &source, bool transparentWhite) override;
    void DrawMask(int x, int y, int width, int height, const std::vector<std::uint8_t> &mask,
                  TColor color) override;

    // Limits the area drawing code takes as visible (everything by default).
    void SetClipBounds(const TRect &clip) { m_clip = clip; m_clipped = true; }
    TRect ClipBounds() const override { return m_clipped ? m_clip : TCanvas::ClipBounds(); }

    const std::vector<TDrawCall> &Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Only the text calls, in drawing order.
    std::vector<TDrawCall> TextCalls() const;
    // The texts of the text calls whose cell top is y, joined in drawing order.
    std::string TextAtY(int y) const;

protected:
    int DoTextOut(int x, int y, std::string_view gbk) override;
    void DoLine(TPoint from, TPoint to) override;

private:
    int m_ppi;
    std::vector<TDrawCall> m_calls;
    TRect m_clip;
    bool m_clipped = false;
};

} // namespace yx
