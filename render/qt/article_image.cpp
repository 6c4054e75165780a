/*
 * Draws a whole article into one QImage. It measures the header and body at the layout width,
 * sizes the image to the widest of the view and the content plus margins, and caps the height at
 * kMaxArticleImageHeight, flagging the cut. It then fills the background and draws the header and
 * then the body with a clear brush, starting at the top-left margin.
 */
#include "render/qt/article_image.h"

#include "render/article.h"
#include "render/header_block.h"
#include "render/qt/qt_canvas.h"

#include <QPainter>

#include <algorithm>

namespace yx {

int LayoutWidth(int viewWidth)
{
    // A view narrower than both margins still yields width 1: a view of 40 gives 1 rather than
    // -20.
    return std::max(1, viewWidth - 2 * kViewMargin);
}

TArticleImage RenderArticleImage(const TLayoutContext &ctx, const TArticleHeader &header, TSectionList &sections,
                                 int viewWidth)
{
    TArticleImage result;
    const int W = LayoutWidth(viewWidth);
    result.header = MeasureHeader(ctx, header, W);
    MeasureArticle(ctx, sections, W, result.article);

    const int width = std::max({viewWidth, result.header.cx + 2 * kViewMargin, result.article.cx + 2 * kViewMargin});
    // The sum is taken in 64 bits because two measured heights plus margins can overflow int.
    const std::int64_t height = std::int64_t{result.header.cy} + result.article.cy + 2 * kViewMargin;
    result.cut = height > kMaxArticleImageHeight;
    // The height is held to 1 through 60000: a 75000-pixel article gives a 60000-row image with
    // cut set.
    const int imageHeight = static_cast<int>(std::clamp<std::int64_t>(height, 1, kMaxArticleImageHeight));

    result.image = QImage(width, imageHeight, QImage::Format_RGB32);
    const TColor background = ctx.settings.BackColor;
    result.image.fill(TQtCanvas::ToQColor(background));
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TQtCanvas canvas(painter, ctx.measureCanvas.PixelsPerInch());
    canvas.SetBrush({background, bsClear});
    // The first line starts AutoScrollLeadIn pixels below the top margin.
    TPoint point{kViewMargin, kViewMargin + ctx.state.AutoScrollLeadIn};
    DrawHeader(ctx, header, canvas, point, bsClear, W);
    // The image height is passed so the body drawing knows where the image ends.
    DrawArticle(ctx, sections, canvas, point, bsClear, imageHeight, W);
    return result;
}

} // namespace yx
