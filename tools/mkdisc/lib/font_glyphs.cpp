/*
 * Renders single characters into 16 × 16 one-bit bitmaps through Qt raw fonts. TFontList gathers
 * the preferred family, three named CJK families and then every installed family, keeping each one
 * that loads under its own name. Covering returns the first of them that supports a code point,
 * and Draw centres and rasterises that glyph. DrawAutomaticGlyphs builds one list per call, draws
 * each automatic character of a glyph set in order and hands back exactly one bitmap per
 * character, so the set's numbering stays aligned.
 */
#include "tools/mkdisc/lib/font_glyphs.h"

#include "tools/mkdisc/lib/glyph_set.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <map>
#include <memory>

namespace yx::mkdisc {

namespace {

// The cell side in pixels. A bitmap row takes kSize / 8 = 2 bytes, so a glyph is 32 bytes.
constexpr int kSize = 16;

// The installed fonts, CJK families first, each loaded once.
class TFontList
{
public:
    explicit TFontList(const std::string &preferred)
    {
        QStringList families;
        if (!preferred.empty())
            families << QString::fromStdString(preferred);
        families << "Noto Sans CJK SC" << "Noto Serif CJK SC" << "WenQuanYi Zen Hei";
        // Families already in the list are skipped, so the preferred and named families keep their
        // early place and are loaded once.
        for (const QString &f : QFontDatabase::families())
            if (!families.contains(f))
                families << f;
        for (const QString &family : families) {
            QFont font(family);
            // The glyph is drawn at 15 pixels, one less than the cell.
            font.setPixelSize(kSize - 1);
            // Without font merging, Qt does not borrow glyphs from other fonts, so
            // supportsCharacter below reflects this family alone.
            font.setStyleStrategy(QFont::NoFontMerging);
            QRawFont raw = QRawFont::fromFont(font);
            // The name check drops fonts that Qt substituted for a family that is not installed.
            if (raw.isValid() && raw.familyName() == family)
                m_fonts.push_back(raw);
        }
    }

    // List order decides, so the preferred family wins whenever it has the character. The pointer
    // stays valid only while this list lives.
    const QRawFont *Covering(char32_t cp) const
    {
        for (const QRawFont &raw : m_fonts)
            if (raw.supportsCharacter(static_cast<uint>(cp)))
                return &raw;
        return nullptr;
    }

private:
    std::vector<QRawFont> m_fonts;
};

ByteArray Draw(const QRawFont &raw, char32_t cp)
{
    const QString text = QString::fromUcs4(&cp, 1);
    const QList<quint32> indexes = raw.glyphIndexesForString(text);
    QImage image(kSize, kSize, QImage::Format_Grayscale8);
    image.fill(255);
    if (!indexes.isEmpty()) {
        // Centre the ink box of the glyph in the cell.
        const QRectF box = raw.boundingRect(indexes.front());
        // The origin moves the ink box centre onto (8, 8). A box centred at (7, −5) above the
        // baseline gives an origin of (1, 13).
        const QPointF origin(kSize / 2.0 - box.center().x(), kSize / 2.0 - box.center().y());
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({indexes.front()});
        run.setPositions({QPointF(0, 0)});
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawGlyphRun(origin, run);
    }
    ByteArray rows(static_cast<std::size_t>(kSize * 2), 0);
    for (int y = 0; y < kSize; ++y) {
        // Pixels darker than 128 count as ink. Pixel x = 10 in row 3 sets byte 3 × 2 + 1 = 7, bit
        // 0x80 >> 2 = 0x20.
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < kSize; ++x)
            if (line[x] < 128)
                rows[static_cast<std::size_t>(y * 2 + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return rows;
}

} // namespace

std::optional<ByteArray> DrawCharacterGlyph(char32_t cp, const std::string &preferredFamily)
{
    // The font list is built afresh on each call.
    const TFontList fonts(preferredFamily);
    const QRawFont *raw = fonts.Covering(cp);
    if (!raw)
        return std::nullopt;
    return Draw(*raw, cp);
}

TFontGlyphReport DrawAutomaticGlyphs(TGlyphSet &glyphs, const std::string &preferredFamily)
{
    TFontGlyphReport report;
    const std::vector<char32_t> &characters = glyphs.AutomaticCharacters();
    if (characters.empty())
        return report;
    const TFontList fonts(preferredFamily);
    std::vector<ByteArray> bitmaps;
    bitmaps.reserve(characters.size());
    for (const char32_t cp : characters) {
        const QRawFont *raw = fonts.Covering(cp);
        if (!raw) {
            report.uncovered.push_back(cp);
            // An uncovered character still gets a blank 32-byte bitmap, so bitmap i stays the
            // bitmap of character i.
            bitmaps.emplace_back(static_cast<std::size_t>(kSize * 2), 0);
            continue;
        }
        bitmaps.push_back(Draw(*raw, cp));
        ++report.drawn;
    }
    // The bitmaps are handed over in the same order as AutomaticCharacters returned the
    // characters.
    glyphs.SetAutomaticBitmaps(std::move(bitmaps));
    return report;
}

} // namespace yx::mkdisc
