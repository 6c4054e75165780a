#pragma once
// The drawing surface the layout engine works on: fonts, text metrics, text, pens, brushes, lines,
// rectangles and pictures, in device pixels. The engine never sees a widget or a painter; the screen,
// off-screen bands, printers and the deterministic test canvas all implement this one interface.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yx {

struct TBitmap;

// 0x00BBGGRR, the colour form stored in the settings.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;

constexpr int ColorRed(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr TColor MakeColor(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize &, const TSize &) = default;
};

struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// A font as the canvas holds it. height is in pixels; negative means the character (em) height,
// which is what a size in points gives (see PixelHeightFromPoints).
struct TFont {
    std::string name; // GBK
    int height = -16;
    TColor color = clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = 134;
    friend bool operator==(const TFont &, const TFont &) = default;
};

// Points to a (negative) pixel height at the given resolution, rounding as integer scaling does.
int PixelHeightFromPoints(int points, int pixelsPerInch);

enum TBrushStyle : int { bsSolid = 0, bsClear = 1 };

struct TBrush {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
    friend bool operator==(const TBrush &, const TBrush &) = default;
};

enum TPenStyle : int { psSolid = 0, psClear = 1 };

struct TPen {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
    friend bool operator==(const TPen &, const TPen &) = default;
};

class TCanvas
{
public:
    TCanvas() = default;
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;
    virtual ~TCanvas() = default;

    virtual int PixelsPerInch() const = 0;

    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font)
    {
        m_font = font;
        FontChanged();
    }
    // Convenience setters for the parts of the font the engine toggles while drawing.
    void SetFontHeight(int height);
    void SetFontColor(TColor color);
    void SetFontBold(bool bold);
    void SetFontUnderline(bool underline);

    const TPen &Pen() const { return m_pen; }
    void SetPen(const TPen &pen) { m_pen = pen; }
    const TBrush &Brush() const { return m_brush; }
    void SetBrush(const TBrush &brush) { m_brush = brush; }
    void SetBrushColor(TColor color) { m_brush.color = color; }
    void SetBrushStyle(TBrushStyle style) { m_brush.style = style; }

    // Size of a GBK text in the current font: advance width and cell height. The height does not
    // depend on the text's length, so measuring the height of a long paragraph stays cheap.
    virtual int TextWidth(std::string_view gbk) = 0;
    virtual int TextHeight(std::string_view gbk) = 0;
    TSize TextExtent(std::string_view gbk) { return {TextWidth(gbk), TextHeight(gbk)}; }

    // Draws text with its cell's top-left at (x, y); with a solid brush the cell is filled first.
    // The pen position moves to the end of the text, as drawing code relies on it. Returns the
    // text's advance width.
    int TextOut(int x, int y, std::string_view gbk);

    // The area drawing can reach (the device's size); anything outside it is never seen. Drawing
    // code may skip what lies wholly outside it.
    virtual TRect ClipBounds() const;

    TPoint PenPos() const { return m_penPos; }
    void MoveTo(int x, int y) { m_penPos = {x, y}; }
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint> &points);

    // Outline with the pen, inside with the brush (unless clear); right and bottom exclusive.
    virtual void Rectangle(const TRect &r) = 0;
    // Inside with the brush colour, whatever the brush style.
    virtual void FillRect(const TRect &r) = 0;
    // The source rectangle of the picture (in its pixels) stretched to dest; with transparentWhite
    // its pure white pixels are not drawn.
    virtual void StretchDraw(const TRect &dest, const TBitmap &picture, const TRect &source, bool transparentWhite) = 0;
    // The whole picture stretched to dest.
    void StretchDraw(const TRect &dest, const TBitmap &picture, bool transparentWhite);
    // Draws the set cells of a width x height mask (one byte per cell, row by row) in colour.
    virtual void DrawMask(int x, int y, int width, int height, const std::vector<std::uint8_t> &mask,
                          TColor color) = 0;

protected:
    virtual void FontChanged() {}
    // Draws the text and returns its advance width.
    virtual int DoTextOut(int x, int y, std::string_view gbk) = 0;
    virtual void DoLine(TPoint from, TPoint to) = 0;

private:
    TFont m_font;
    TPen m_pen;
    TBrush m_brush;
    TPoint m_penPos;
};

// Saves the canvas font, pen and brush and puts them back when it goes out of scope.
class TCanvasStateSaver
{
public:
    explicit TCanvasStateSaver(TCanvas &canvas)
        : m_canvas(canvas), m_font(canvas.Font()), m_pen(canvas.Pen()), m_brush(canvas.Brush())
    {
    }
    ~TCanvasStateSaver()
    {
        m_canvas.SetFont(m_font);
        m_canvas.SetPen(m_pen);
        m_canvas.SetBrush(m_brush);
    }
    TCanvasStateSaver(const TCanvasStateSaver &) = delete;
    TCanvasStateSaver &operator=(const TCanvasStateSaver &) = delete;

private:
    TCanvas &m_canvas;
    TFont m_font;
    TPen m_pen;
    TBrush m_brush;
};

} // namespace yx
