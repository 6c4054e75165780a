#pragma once
// What Qt canvases on the same thread keep between drawings: the resolved font faces and, for
// drawing onto images, each glyph as a small premultiplied picture. Qt's own anti-aliased glyph
// blending on images costs several microseconds a glyph; copying a ready-made glyph picture is
// many times faster. The pictures are cut from Qt's own rendering in black on white, so black
// text drawn with them has Qt's pixels (to a level of rounding where two glyphs' edges meet).
//
// Not thread-safe: one cache per thread that draws (the viewer's, a print job's).
#include "render/canvas.h"
#include "render/qt/qt_font_face.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace yx {

struct TQtGlyphSprite {
    QImage image;  // premultiplied; null for a glyph that leaves no ink (a space)
    QPoint offset; // of the image's top-left from the glyph origin on the baseline
    bool drawable = true; // false for a glyph whose outline box is absurdly large: Qt draws it
};

class TQtGlyphCache
{
public:
    // Fonts larger than this draw through Qt: their pictures would be large and rarely reused.
    static constexpr int kMaxSpriteEm = 128;
    // The pictures kept at most; past it they are dropped and made again as needed.
    static constexpr std::size_t kMaxSprites = 16384;

    TQtGlyphCache() = default;
    TQtGlyphCache(const TQtGlyphCache &) = delete;
    TQtGlyphCache &operator=(const TQtGlyphCache &) = delete;

    // The face of the font (its colour ignored) for text on the device. The reference stays
    // valid as long as the cache.
    TQtFontFace &Face(const TFont &font, const QPaintDevice *device);

    // Renders the glyphs of the face that are not cached yet, all together (one painter for all
    // of them), before they are drawn one by one. False when a glyph cannot be drawn as a
    // picture, and the text is to be drawn by Qt.
    bool Prepare(TQtFontFace &face, const std::vector<std::uint32_t> &glyphs);

    // The glyph of the face drawn in the colour with Qt's anti-aliasing.
    const TQtGlyphSprite &Sprite(TQtFontFace &face, std::uint32_t glyph, TColor colour);

    std::size_t FaceCount() const { return m_faces.size(); }
    std::size_t SpriteCount() const { return m_sprites.size(); }

private:
    using TFaceKey = std::tuple<std::string, int, bool, bool, bool, bool, std::uint8_t, int>;
    struct TSpriteKey {
        const TQtFontFace *face;
        std::uint32_t glyph;
        TColor colour;
        friend bool operator==(const TSpriteKey &, const TSpriteKey &) = default;
    };
    struct TSpriteKeyHash {
        std::size_t operator()(const TSpriteKey &key) const;
    };

    // Coverage of the glyph (an Alpha8 image): Qt's rendering in black on white.
    const TQtGlyphSprite &Coverage(TQtFontFace &face, std::uint32_t glyph);
    // Renders one glyph in a box fitted to its outline.
    TQtGlyphSprite RenderAlone(TQtFontFace &face, std::uint32_t glyph);
    TQtGlyphSprite &NewCoverage(const TSpriteKey &key);

    std::map<TFaceKey, std::unique_ptr<TQtFontFace>> m_faces;
    std::unordered_map<TSpriteKey, TQtGlyphSprite, TSpriteKeyHash> m_coverage; // colour unused
    std::unordered_map<TSpriteKey, TQtGlyphSprite, TSpriteKeyHash> m_sprites;
    QImage m_scratch; // where new glyphs are rendered, kept for the next batch
    std::vector<std::uint32_t> m_missing;
};

} // namespace yx
