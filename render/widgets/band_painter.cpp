/*
 * Helpers the viewer calls while painting its band: a background fill, the lead-in wallpaper, and
 * DrawDocument, which lays out the header and then the body at a point shifted by the origin.
 * CollectSelectedText runs DrawDocument again on a canvas that draws nothing. Around that run it
 * rebases the shared selection to the block's top and saves, then restores, the copy buffer and
 * the picture and table hotspots. The walk itself fills the copy buffer with the selected lines.
 */
#include "render/widgets/band_painter.h"

#include "render/article.h"
#include "render/header_block.h"
#include "render/qt/article_image.h"
#include "render/qt/qt_canvas.h"
#include "render/widgets/text_only_canvas.h"
#include "store/block_coding.h"
#include "store/bmp_decoder.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace yx {

void FillBandBackground(QPainter &painter, const QRect &band, const TBandBackground &background)
{
    if (background.Tiled()) {
        // A brush origin of 0,0 keeps the tiles aligned to the painter's origin.
        painter.setBrushOrigin(0, 0);
        painter.fillRect(band, QBrush(background.picture));
    } else {
        painter.fillRect(band, TQtCanvas::ToQColor(background.color));
    }
}

void DrawLeadInWallpaper(TCanvas &canvas, const std::string &fileName, TPoint origin, int bandHeight, int viewWidth,
                         int leadIn)
{
    // Skipped when there is no lead-in, when the band starts below it, or when the band ends at or
    // above 0. The 64-bit sum keeps the last test from overflowing.
    if (leadIn <= 0 || origin.y >= leadIn || std::int64_t{origin.y} + bandHeight <= 0)
        return;
    TBitmap picture;
    if (!DecodeBmp(LoadFileBytes(fileName, bcNone), picture) || picture.empty())
        return;
    // For example, a lead-in of 200, a picture height of 100 and origin.y 50 give top = 50 - 50 =
    // 0.
    const int top = (leadIn - picture.height) / 2 - origin.y;
    const TRect dest{-origin.x, top, -origin.x + std::max(1, viewWidth), top + picture.height};
    canvas.StretchDraw(dest, picture, true);
}

void DrawDocument(const TLayoutContext &ctx, const TArticleHeader &header, const TSectionList &sections,
                  TCanvas &canvas, TPoint origin, int leadIn, int heightLimit, int W)
{
    // The lead-in band comes before the top margin, so the header starts below it.
    TPoint point{kViewMargin - origin.x, kViewMargin + leadIn - origin.y};
    DrawHeader(ctx, header, canvas, point, bsClear, W);
    DrawArticle(ctx, sections, canvas, point, bsClear, heightLimit, W);
}

std::string CollectSelectedText(const TLayoutContext &ctx, const TArticleHeader &header,
                                const TSectionList &sections, TCanvas &metrics, const TSelectionBand &selection,
                                int bandTop, int leadIn, int W)
{
    if (selection.Empty())
        return {};
    TRenderState &state = ctx.state;
    // bandTop is included so that lines fall where the band places them.
    const int top = std::min({selection.anchor.y, selection.current.y, bandTop});
    const int bottom = std::max(selection.anchor.y, selection.current.y);

    TSelectionBand savedBand = state.SelectionBand;
    // Saved so that the hotspots recorded during the collecting run do not replace the band's own.
    std::string savedCopy = std::move(state.CopyBuffer);
    std::vector<THotspot> savedPictures = std::move(state.PictureHotspots);
    std::vector<THotspot> savedTables = std::move(state.TableHotspots);

    state.SelectionBand.anchor = {selection.anchor.x, selection.anchor.y - top};
    state.SelectionBand.current = {selection.current.x, selection.current.y - top};
    state.CopyBuffer.clear();
    TTextOnlyCanvas canvas(metrics);
    canvas.SetBrush({clWhite, bsClear});
    // The height limit covers the selection from top to bottom inclusive, and is at least 1.
    DrawDocument(ctx, header, sections, canvas, {0, top}, leadIn, std::max(1, bottom - top + 1), W);
    std::string text = std::move(state.CopyBuffer);

    state.SelectionBand = savedBand;
    state.CopyBuffer = std::move(savedCopy);
    state.PictureHotspots = std::move(savedPictures);
    state.TableHotspots = std::move(savedTables);
    return text;
}

} // namespace yx
