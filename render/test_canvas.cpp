/*
 * Records every drawing call in m_calls, each with the parts of the canvas state that apply to it,
 * and answers text metrics from the font height alone, so tests can check positions to the pixel.
 * Text and line calls keep font, pen and brush; rectangles keep pen and brush; fills keep only the
 * brush; pictures and masks keep none. TextCalls and TextAtY then filter the record.
 */
#include "render/test_canvas.h"

#include <cstdlib>

namespace yx {

int TTestCanvas::TextHeight(std::string_view)
{
    // The text is ignored: a font height of -16 gives 16 for any string, the empty one included.
    return std::abs(Font().height);
}

int TTestCanvas::TextWidth(std::string_view gbk)
{
    const int e = std::abs(Font().height);
    int width = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        // A byte above 0x80 with a byte after it counts as a double-byte character and takes that
        // byte with it. With e = 16, "a" followed by one such character is 8 + 16 = 24. A lead
        // byte at the very end, and 0x80 itself, count as half width.
        if (b > 0x80 && i + 1 < gbk.size()) {
            width += e;
            ++i;
        } else {
            width += e / 2;
        }
    }
    return width;
}

int TTestCanvas::DoTextOut(int x, int y, std::string_view gbk)
{
    TDrawCall call;
    call.kind = TDrawCall::dcText;
    const TSize size = TextExtent(gbk);
    // The recorded cell is the text's extent with its top-left at (x, y); its width is also the
    // return value.
    call.rect = {x, y, x + size.cx, y + size.cy};
    call.text = std::string(gbk);
    call.font = Font();
    call.pen = Pen();
    call.brush = Brush();
    m_calls.push_back(std::move(call));
    return size.cx;
}

void TTestCanvas::DoLine(TPoint from, TPoint to)
{
    TDrawCall call;
    call.kind = TDrawCall::dcLine;
    call.rect = {from.x, from.y, to.x, to.y};
    call.font = Font();
    call.pen = Pen();
    call.brush = Brush();
    m_calls.push_back(std::move(call));
}

void TTestCanvas::Rectangle(const TRect &r)
{
    TDrawCall call;
    call.kind = TDrawCall::dcRectangle;
    call.rect = r;
    call.pen = Pen();
    call.brush = Brush();
    m_calls.push_back(std::move(call));
}

void TTestCanvas::FillRect(const TRect &r)
{
    TDrawCall call;
    call.kind = TDrawCall::dcFill;
    call.rect = r;
    call.brush = Brush();
    m_calls.push_back(std::move(call));
}

void TTestCanvas::StretchDraw(const TRect &dest, const TBitmap &, const TRect &source, bool transparentWhite)
{
    TDrawCall call;
    call.kind = TDrawCall::dcPicture;
    call.rect = dest;
    call.transparentWhite = transparentWhite;
    call.source = source;
    m_calls.push_back(std::move(call));
}

void TTestCanvas::DrawMask(int x, int y, int width, int height, const std::vector<std::uint8_t> &mask,
                           TColor color)
{
    TDrawCall call;
    call.kind = TDrawCall::dcMask;
    call.rect = {x, y, x + width, y + height};
    call.maskColor = color;
    // Only the number of nonzero mask bytes is kept, so a test can check coverage without the mask
    // itself.
    for (const std::uint8_t cell : mask)
        call.maskCells += cell != 0 ? 1 : 0;
    m_calls.push_back(std::move(call));
}

std::vector<TDrawCall> TTestCanvas::TextCalls() const
{
    std::vector<TDrawCall> texts;
    for (const TDrawCall &call : m_calls)
        if (call.kind == TDrawCall::dcText)
            texts.push_back(call);
    return texts;
}

std::string TTestCanvas::TextAtY(int y) const
{
    std::string joined;
    for (const TDrawCall &call : m_calls)
        if (call.kind == TDrawCall::dcText && call.rect.top == y)
            joined += call.text;
    return joined;
}

} // namespace yx
