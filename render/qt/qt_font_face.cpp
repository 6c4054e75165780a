/*
 * Resolves one canvas font to Qt and keeps two caches on it. The per-character table has 256
 * lazily made pages, one per lead byte. Each double-byte GBK code in it is either a glyph with a
 * whole-pixel full-width advance or absent, and a run made only of present characters is measured
 * and placed by adding up advances. Any other run is measured once with QFontMetrics and, when
 * first drawn, shaped by QTextLayout into whole-pixel glyph positions. These runs are kept in a
 * map that is emptied once it reaches kMaxShapedRuns. TextWidth and Place both try the table
 * first.
 */
#include "render/qt/qt_font_face.h"

#include "platform/gbk_codec.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yx {

namespace {

constexpr double kBaseline = 0.88; // of the em, from the cell top

} // namespace

QFont QtFontOf(const TFont &font)
{
    QFont q(FromGbk(font.name));
    // The pixel size is the magnitude of the height, at least 1, which is the same value the face
    // keeps as its em.
    q.setPixelSize(std::max(1, std::abs(font.height)));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    // Advances rounded to whole pixels, as the layout counts them.
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

std::uint16_t GbkCharCode(std::string_view gbk, std::size_t at, std::size_t &next)
{
    const auto lead = static_cast<std::uint8_t>(gbk[at]);
    // A lead byte above 128 with a byte after it forms one two-byte code: bytes B0 A1 give 0xB0A1.
    // A high byte at the end of the text is taken alone.
    if (lead > 128 && at + 1 < gbk.size()) {
        next = at + 2;
        return static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(gbk[at + 1]));
    }
    next = at + 1;
    return lead;
}

TQtFontFace::TQtFontFace(const TFont &font, const QPaintDevice *device)
    : m_font(QtFontOf(font)),
      m_metrics(m_font, device),
      m_raw(QRawFont::fromFont(m_font)),
      m_em(std::max(1, std::abs(font.height))),
      m_baseline(static_cast<int>(std::lround(m_em * kBaseline))),
      m_fullWidth(0)
{
    if (m_raw.isValid()) {
        // This is the reference ideograph. If the font lacks it or its advance is fractional,
        // m_fullWidth stays 0, and then every character is absent from the table.
        const QList<quint32> wide = m_raw.glyphIndexesForString(QString(QChar(0x5BBD))); // 宽
        if (wide.size() == 1 && wide[0] != 0) {
            const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(wide);
            if (advances.size() == 1 && advances[0].x() == std::floor(advances[0].x()))
                m_fullWidth = static_cast<int>(advances[0].x());
        }
    }
}

TQtFontFace::TEntry TQtFontFace::Resolve(std::uint16_t code) const
{
    TEntry entry;
    entry.state = TState::absent;
    // Codes below 0x8100, which include every single byte, never enter the table.
    if (code < 0x8100 || !m_raw.isValid())
        return entry;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const QString text = FromGbk(std::string_view(bytes, 2));
    // The code must decode to one printable character that is not a combining mark.
    if (text.size() != 1 || !text[0].isPrint() || text[0].isMark())
        return entry;
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
    // Glyph index 0 is the font's missing glyph and counts as absent.
    if (glyphs.size() != 1 || glyphs[0] == 0)
        return entry;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    if (advances.size() != 1)
        return entry;
    // Only whole-pixel advances that agree with Qt's own measuring: then a run placed from the
    // table lands where Qt's text drawing would put it.
    const double advance = advances[0].x();
    const int measured = m_metrics.horizontalAdvance(text);
    // The raw advance must be a whole number and equal Qt's measure: 16.0 against 16 passes, while
    // 15.5 fails.
    if (advance != std::floor(advance) || static_cast<int>(advance) != measured || measured <= 0)
        return entry;
    // Proportional glyphs among them (dashes, dots, Greek and Cyrillic in most CJK fonts) are
    // kerned like Latin text; the ideographic full-width set is not.
    if (measured != m_fullWidth)
        return entry;
    entry.state = TState::present;
    entry.glyph = {glyphs[0], measured};
    return entry;
}

const TQtFontFace::TGlyph *TQtFontFace::TableGlyph(std::uint16_t code)
{
    // The page is made on the first lookup of any code with that lead byte, and all 256 of its
    // entries start unknown.
    std::unique_ptr<TPage> &page = m_pages[code >> 8];
    if (!page)
        page = std::make_unique<TPage>();
    TEntry &entry = (*page)[code & 0xFF];
    // Each code is resolved once; absent results are stored too, so a failed code is not tried
    // again.
    if (entry.state == TState::unknown)
        entry = Resolve(code);
    return entry.state == TState::present ? &entry.glyph : nullptr;
}

bool TQtFontFace::TableWidth(std::string_view gbk, int &width)
{
    int sum = 0;
    // The sum stops at the first character not in the table, and width is left unchanged.
    for (std::size_t at = 0, next = 0; at < gbk.size(); at = next) {
        const TGlyph *glyph = TableGlyph(GbkCharCode(gbk, at, next));
        if (glyph == nullptr)
            return false;
        sum += glyph->advance;
    }
    width = sum;
    return true;
}

TQtFontFace::TShapedRun &TQtFontFace::Measured(std::string_view gbk)
{
    if (const auto found = m_shaped.find(gbk); found != m_shaped.end())
        return found->second;
    // At the limit the whole map is emptied rather than one run being evicted.
    if (m_shaped.size() >= kMaxShapedRuns)
        m_shaped.clear();
    // The key is stored as a copied string, while lookups above pass the string_view through the
    // transparent hash.
    TShapedRun &run = m_shaped[std::string(gbk)];
    run.advance = m_metrics.horizontalAdvance(FromGbk(gbk));
    return run;
}

int TQtFontFace::TextWidth(std::string_view gbk)
{
    int width = 0;
    if (TableWidth(gbk, width))
        return width;
    return Measured(gbk).advance;
}

void TQtFontFace::Shape(std::string_view gbk, TShapedRun &run) const
{
    run.shaped = true;
    const QString text = FromGbk(gbk);
    QTextLayout layout(text, m_font);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(static_cast<int>(text.size()) + 1);
    // If Qt still breaks the run onto a second line, it stays unplaceable.
    const bool oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine)
        return;
    const qreal baseline = line.ascent();
    std::vector<TQtPlacedGlyph> glyphs;
    for (const QGlyphRun &glyphRun : layout.glyphRuns()) {
        // Every glyph must come from the face's own raw font and carry no decoration; a fallback
        // font makes the run unplaceable.
        if (glyphRun.rawFont() != m_raw || glyphRun.overline() || glyphRun.underline() || glyphRun.strikeOut())
            return;
        const QList<quint32> indexes = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        if (indexes.size() != positions.size())
            return;
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QPointF at = positions[i];
            // Every glyph must sit at a whole-pixel x and exactly on the line's baseline.
            if (at.x() != std::floor(at.x()) || at.y() != baseline)
                return;
            glyphs.push_back({indexes[i], static_cast<int>(at.x())});
        }
    }
    run.glyphs = std::move(glyphs);
    // shaped was set before any early return, so a run that failed is not shaped again; placeable
    // is set only here.
    run.placeable = true;
}

const std::vector<TQtPlacedGlyph> *TQtFontFace::Place(std::string_view gbk, int &advance)
{
    advance = 0;
    if (TableWidth(gbk, advance)) {
        // Table runs share one vector, which the next table Place overwrites, so the returned
        // pointer holds only until then.
        m_tablePlaced.clear();
        int x = 0;
        for (std::size_t at = 0, next = 0; at < gbk.size(); at = next) {
            const TGlyph *glyph = TableGlyph(GbkCharCode(gbk, at, next));
            // The glyph cannot be null here, because TableWidth just found every code of this run
            // in the table.
            m_tablePlaced.push_back({glyph->index, x});
            x += glyph->advance;
        }
        return &m_tablePlaced;
    }
    TShapedRun &run = Measured(gbk);
    advance = run.advance;
    if (!run.shaped)
        Shape(gbk, run);
    return run.placeable ? &run.glyphs : nullptr;
}

} // namespace yx
