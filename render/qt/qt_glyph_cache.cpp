/*
 * Caches font faces and glyph images for the canvas. Faces are keyed by the font's fields and the
 * device's logical DPI. For each face and glyph, a coverage sprite is kept under colour 0: an
 * 8-bit alpha cut of a black-on-white antialiased rendering, with its offset from the glyph
 * origin. Prepare renders all missing glyphs of a run in batches on a scratch strip. Sprite turns
 * a coverage into a premultiplied image of one colour and keeps it per colour. Both sprite maps
 * are emptied whole at kMaxSprites entries.
 */
#include "render/qt/qt_glyph_cache.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace yx {

namespace {

// Room around the glyph's outline box for hinting and anti-aliasing spill.
constexpr int kPad = 2;
// Width of the strip new glyphs are rendered in, in pixels (at least one cell).
constexpr int kStripWidth = 1024;

// Alpha of a black-on-white rendering: 255 - grey. With sub-pixel rendering the channels differ
// and their mean is used.
uchar CoverageOf(QRgb pixel)
{
    // Coverage is 255 minus the mean of the three channels, with rounding: white gives 0, black
    // gives 255, and grey (100,100,100) gives 155.
    return static_cast<uchar>(255 - (qRed(pixel) + qGreen(pixel) + qBlue(pixel) + 1) / 3);
}

// The inked part of a rendering as coverage, with its position in the rendering; null when there
// is no ink.
TQtGlyphSprite CutInk(const QImage &rendered, const QRect &area)
{
    // The bounds start inverted so that the first inked pixel sets them; if no pixel is inked,
    // they stay inverted.
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rendered.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((row[x] & 0x00FFFFFF) != 0x00FFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    TQtGlyphSprite cut;
    if (right < left)
        return cut;
    QImage alpha(right - left + 1, bottom - top + 1, QImage::Format_Alpha8);
    for (int y = top; y <= bottom; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rendered.constScanLine(y));
        uchar *to = alpha.scanLine(y - top);
        for (int x = left; x <= right; ++x)
            to[x - left] = CoverageOf(from[x]);
    }
    cut.image = std::move(alpha);
    // The offset is in rendering coordinates; the callers shift it to be relative to the glyph
    // origin.
    cut.offset = QPoint(left, top);
    return cut;
}

void DrawGlyphs(QPainter &painter, const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &origins)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(origins);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

} // namespace

std::size_t TQtGlyphCache::TSpriteKeyHash::operator()(const TSpriteKey &key) const
{
    const std::size_t face = std::hash<const void *>{}(key.face);
    const std::uint64_t value = (std::uint64_t{key.glyph} << 32) ^ key.colour;
    // The face pointer's hash is mixed with the hash of glyph << 32 ^ colour, so the same glyph in
    // different colours or faces gets different keys.
    return face ^ (std::hash<std::uint64_t>{}(value) + 0x9E3779B97F4A7C15ull + (face << 6) + (face >> 2));
}

TQtFontFace &TQtGlyphCache::Face(const TFont &font, const QPaintDevice *device)
{
    // Without a device the DPI is 0, and faces for different DPIs are kept apart.
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    const TFaceKey key{font.name, font.height, font.bold, font.italic, font.underline, font.strikeOut, font.charset, dpi};
    // operator[] inserts an empty slot on a miss, and the slot is filled here.
    std::unique_ptr<TQtFontFace> &face = m_faces[key];
    if (!face)
        face = std::make_unique<TQtFontFace>(font, device);
    return *face;
}

TQtGlyphSprite &TQtGlyphCache::NewCoverage(const TSpriteKey &key)
{
    // At the limit the whole coverage map is dropped, and the returned reference is to a fresh
    // entry.
    if (m_coverage.size() >= kMaxSprites)
        m_coverage.clear();
    return m_coverage[key];
}

TQtGlyphSprite TQtGlyphCache::RenderAlone(TQtFontFace &face, std::uint32_t glyph)
{
    // A glyph with an empty outline box gets a default sprite with no image.
    const QRectF box = face.RawFont().boundingRect(glyph);
    if (box.isEmpty())
        return {};
    TQtGlyphSprite unusable;
    unusable.drawable = false;
    // Boxes reaching beyond 8 × kMaxSpriteEm on any side are marked undrawable, which sends the
    // run through Qt.
    constexpr double kFar = 8.0 * kMaxSpriteEm;
    if (!(std::abs(box.left()) < kFar && std::abs(box.top()) < kFar && std::abs(box.right()) < kFar &&
          std::abs(box.bottom()) < kFar))
        return unusable;
    // The box is snapped outward to pixels and padded: left -0.3 and right 14.6 give left -3 and
    // width 15 + 2 + 3 = 20.
    const int left = static_cast<int>(std::floor(box.left())) - kPad;
    const int top = static_cast<int>(std::floor(box.top())) - kPad;
    const int width = static_cast<int>(std::ceil(box.right())) + kPad - left;
    const int height = static_cast<int>(std::ceil(box.bottom())) + kPad - top;
    // Renderings more than 4 × kMaxSpriteEm in either direction are also marked undrawable.
    if (width <= 0 || height <= 0 || width > 4 * kMaxSpriteEm || height > 4 * kMaxSpriteEm)
        return unusable;
    QImage rendered(width, height, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        // The origin is shifted so that the padded box starts at the image's top-left.
        DrawGlyphs(painter, face.RawFont(), {glyph}, {QPointF(-left, -top)});
    }
    TQtGlyphSprite cut = CutInk(rendered, rendered.rect());
    // Adding the box corner back makes the offset relative to the glyph origin.
    cut.offset += QPoint(left, top);
    return cut;
}

bool TQtGlyphCache::Prepare(TQtFontFace &face, const std::vector<std::uint32_t> &glyphs)
{
    bool drawable = true;
    m_missing.clear();
    for (const std::uint32_t glyph : glyphs) {
        // Glyphs already cached add their drawable flag, and each missing glyph is listed once
        // even if the run repeats it.
        const auto found = m_coverage.find({&face, glyph, 0});
        if (found != m_coverage.end())
            drawable = drawable && found->second.drawable;
        else if (std::find(m_missing.begin(), m_missing.end(), glyph) == m_missing.end())
            m_missing.push_back(glyph);
    }
    // Each glyph in a cell of three ems, its origin one em from the left and two from the top,
    // which holds any ordinary glyph; one that reaches the cell's edge is rendered alone. The
    // cells fill a strip of at most kStripWidth square, the strip is drawn as often as needed.
    const int em = face.Em();
    // With em 16, a cell is 52 pixels, a row holds 19 cells, and a strip holds 361 glyphs.
    const int cell = 3 * em + 2 * kPad;
    const int columns = std::max(1, kStripWidth / cell);
    const int perStrip = columns * std::max(1, kStripWidth / cell);
    const int total = static_cast<int>(m_missing.size());
    for (int first = 0; first < total; first += perStrip) {
        const int count = std::min(perStrip, total - first);
        const int width = std::min(count, columns) * cell;
        // Rows are rounded up: 25 glyphs at 19 per row and a 52-pixel cell need an area 988 wide
        // and 104 high.
        const int height = (count + columns - 1) / columns * cell;
        // The scratch image only grows, and it is filled white before each batch.
        if (m_scratch.width() < width || m_scratch.height() < height)
            m_scratch = QImage(std::max(width, m_scratch.width()), std::max(height, m_scratch.height()),
                               QImage::Format_RGB32);
        m_scratch.fill(Qt::white);
        QList<quint32> indexes;
        QList<QPointF> origins;
        for (int i = 0; i < count; ++i) {
            indexes.push_back(m_missing[static_cast<std::size_t>(first + i)]);
            // Glyph i is drawn one em plus the pad right of its cell's left edge, and two ems plus
            // the pad below its top edge.
            origins.push_back(QPointF((i % columns) * cell + kPad + em, (i / columns) * cell + kPad + 2 * em));
        }
        {
            QPainter painter(&m_scratch);
            DrawGlyphs(painter, face.RawFont(), indexes, origins);
        }
        for (int i = 0; i < count; ++i) {
            const QRect area((i % columns) * cell, (i / columns) * cell, cell, cell);
            // For an untouched glyph, the cut is later shifted by the origin's place in its cell:
            // em 16 in the cell at (52, 0) subtracts (70, 34).
            TQtGlyphSprite cut = CutInk(m_scratch, area);
            // Ink that reaches any edge of its cell may have been clipped, so such a glyph is
            // rendered again on its own.
            const bool touchesEdge = !cut.image.isNull() &&
                                     (cut.offset.x() == area.left() || cut.offset.y() == area.top() ||
                                      cut.offset.x() + cut.image.width() == area.right() + 1 ||
                                      cut.offset.y() + cut.image.height() == area.bottom() + 1);
            if (touchesEdge) {
                cut = RenderAlone(face, indexes[i]);
                cut.drawable = cut.drawable && !cut.image.isNull(); // ink, yet no outline box
            }
            else if (!cut.image.isNull())
                cut.offset -= QPoint(area.left() + kPad + em, area.top() + kPad + 2 * em);
            // One undrawable glyph makes the whole batch report false, yet every glyph is still
            // cached.
            drawable = drawable && cut.drawable;
            // The sprite is stored under colour 0, the key that Prepare and Coverage look up.
            NewCoverage({&face, indexes[i], 0}) = std::move(cut);
        }
    }
    return drawable;
}

const TQtGlyphSprite &TQtGlyphCache::Coverage(TQtFontFace &face, std::uint32_t glyph)
{
    const TSpriteKey key{&face, glyph, 0};
    if (const auto found = m_coverage.find(key); found != m_coverage.end())
        return found->second;
    TQtGlyphSprite cut = RenderAlone(face, glyph);
    TQtGlyphSprite &coverage = NewCoverage(key);
    coverage = std::move(cut);
    return coverage;
}

const TQtGlyphSprite &TQtGlyphCache::Sprite(TQtFontFace &face, std::uint32_t glyph, TColor colour)
{
    const TSpriteKey key{&face, glyph, colour};
    if (const auto found = m_sprites.find(key); found != m_sprites.end())
        return found->second;
    const TQtGlyphSprite coverage = Coverage(face, glyph); // a copy: the maps may be cleared below
    if (m_sprites.size() >= kMaxSprites)
        m_sprites.clear();
    TQtGlyphSprite &sprite = m_sprites[key];
    // A glyph with no ink leaves an empty sprite cached for this colour, and drawing skips it.
    if (coverage.image.isNull())
        return sprite;
    const int red = ColorRed(colour);
    const int green = ColorGreen(colour);
    const int blue = ColorBlue(colour);
    QImage image(coverage.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const uchar *from = coverage.image.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Premultiplied channels are scaled by coverage with rounding: red 200 at coverage 128
            // gives (25600 + 127) / 255 = 100.
            const int a = from[x];
            to[x] = qRgba((red * a + 127) / 255, (green * a + 127) / 255, (blue * a + 127) / 255, a);
        }
    }
    sprite.image = std::move(image);
    sprite.offset = coverage.offset;
    return sprite;
}

} // namespace yx
