#pragma once
// One canvas font (everything but its colour) resolved to Qt once: the QFont, its metrics, the
// raw font of its primary family and, filled lazily, the glyph and advance of every GBK character
// the text uses. Measuring a run of Chinese characters then adds table entries instead of
// converting to UTF-16 and shaping, and drawing can place the glyphs itself.
#include "render/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace yx {

// The Qt font a canvas font maps to (the colour aside).
QFont QtFontOf(const TFont &font);

// A GBK character of the text: a single byte, or lead byte << 8 | trail byte.
std::uint16_t GbkCharCode(std::string_view gbk, std::size_t at, std::size_t &next);

// A glyph of a text run at its whole-pixel distance from the run's start.
struct TQtPlacedGlyph {
    std::uint32_t glyph;
    int x;
};

class TQtFontFace
{
public:
    struct TGlyph {
        std::uint32_t index = 0;
        int advance = 0;
    };

    TQtFontFace(const TFont &font, const QPaintDevice *device);
    TQtFontFace(const TQtFontFace &) = delete;
    TQtFontFace &operator=(const TQtFontFace &) = delete;

    const QFont &Font() const { return m_font; }
    const QFontMetrics &Metrics() const { return m_metrics; }
    const QRawFont &RawFont() const { return m_raw; }
    int Em() const { return m_em; }
    // Distance from the cell top to the baseline.
    int Baseline() const { return m_baseline; }
    // Underline and strike-out are drawn by Qt's own text drawing only.
    bool Decorated() const { return m_font.underline() || m_font.strikeOut(); }

    // The glyph of a double-byte character in the face's own font, when the face can place it
    // by table: present there, as wide as an ideograph (full-width forms are not kerned), with
    // a whole-pixel advance equal to Qt's own. Single bytes (Latin text, which fonts kern) and
    // proportional double-byte characters never are.
    const TGlyph *TableGlyph(std::uint16_t code);

    // Advance width of the text as Qt's text drawing advances it.
    int TextWidth(std::string_view gbk);

    // The glyphs of the text where Qt's text drawing puts them, and its advance width. A run of
    // table characters is placed from the table; any other run is shaped by Qt as a whole (the
    // script of digits and punctuation, and with it their shaping, depends on their neighbours)
    // and kept, as the viewer draws the same lines again when it scrolls. Null when Qt would draw
    // some of it from another font or off whole pixels.
    const std::vector<TQtPlacedGlyph> *Place(std::string_view gbk, int &advance);

    // Runs Qt shaped that are kept at most; past it they are dropped and shaped again as needed.
    static constexpr std::size_t kMaxShapedRuns = 4096;

private:
    // Table entries: unknown until first asked, then present (glyph usable) or absent.
    enum class TState : std::uint8_t { unknown, present, absent };
    struct TEntry {
        TState state = TState::unknown;
        TGlyph glyph;
    };
    using TPage = std::array<TEntry, 256>;

    TEntry Resolve(std::uint16_t code) const;
    // Adds up the table advances; false (and nothing added) when a character is not in the table.
    bool TableWidth(std::string_view gbk, int &width);

    // A run Qt measured and, once drawn, shaped.
    struct TShapedRun {
        int advance = 0;
        bool shaped = false;
        bool placeable = false;
        std::vector<TQtPlacedGlyph> glyphs;
    };
    TShapedRun &Measured(std::string_view gbk);
    void Shape(std::string_view gbk, TShapedRun &run) const;

    QFont m_font;
    QFontMetrics m_metrics;
    QRawFont m_raw;
    int m_em;
    int m_baseline;
    int m_fullWidth; // advance of an ideograph in the face's own font; 0 when it has none
    // Pages by lead byte, made when a character of the page is first asked for.
    std::array<std::unique_ptr<TPage>, 256> m_pages;
    std::vector<TQtPlacedGlyph> m_tablePlaced; // the last table run placed
    // Looked up by the run's bytes without copying them.
    struct TRunHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view run) const { return std::hash<std::string_view>{}(run); }
    };
    std::unordered_map<std::string, TShapedRun, TRunHash, std::equal_to<>> m_shaped;
};

} // namespace yx
