#pragma once
// The layout engine's canvas on a QPainter: a band image, a widget's paint event, a printer or a
// PDF writer. Font names come from the settings in GBK ("宋体") and are resolved by the system's
// font configuration. Text cells are one em high with the baseline at 0.88 em, the geometry of the
// ideographic em box, so lines keep the same pitch whichever CJK font stands in for the named one.
//
// Fonts resolve once per face through a glyph cache; canvases that draw one after another (the
// viewer's bands) share one so that nothing is resolved twice. Black text on images (the body
// text) is drawn as cached glyph pictures: runs of Chinese characters placed from the face's
// table, other runs where Qt's shaping puts their glyphs. Other colours, and all text on
// printers and PDF writers, go through Qt's text drawing.
#include "render/canvas.h"
#include "render/qt/qt_glyph_cache.h"

#include <QFont>

#include <memory>
#include <vector>

class QPainter;

namespace yx {

class TQtCanvas : public TCanvas
{
public:
    // Without a cache the canvas keeps its own for its lifetime.
    TQtCanvas(QPainter &painter, int pixelsPerInch, TQtGlyphCache *cache = nullptr);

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
    TQtFontFace &Face();
    // Whether glyph pictures give what Qt's text drawing would on this painter.
    bool SpritesFit(const TQtFontFace &face) const;
    void DrawWithQt(int x, int baseline, std::string_view gbk);
    void ApplyPen();

    QPainter &m_painter;
    int m_ppi;
    std::unique_ptr<TQtGlyphCache> m_ownCache;
    TQtGlyphCache &m_cache;
    TQtFontFace *m_face = nullptr; // of m_faceFont; null until asked for
    TFont m_faceFont;
    std::vector<std::uint32_t> m_glyphs; // of the run drawn, reused by every text out
};

} // namespace yx
