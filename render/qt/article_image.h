#pragma once
// A whole article (header block and body) drawn into one image as the viewer lays it out at a
// given view width: 30-pixel margins, the view's background, matches in red.
#include "render/layout_context.h"
#include "store/article_header.h"
#include "store/section.h"

#include <QImage>

namespace yx {

// Space around the document in the viewer.
constexpr int kViewMargin = 30;
// Images are not made taller than this; longer articles are cut.
constexpr int kMaxArticleImageHeight = 60000;

struct TArticleImage {
    QImage image;
    TSize header;   // measured header block
    TSize article;  // measured body
    bool cut = false; // the article was taller than the image may be
};

// Measures (writing the items' sizes) and draws. ctx.measureCanvas must be a screen canvas.
TArticleImage RenderArticleImage(const TLayoutContext &ctx, const TArticleHeader &header, TSectionList &sections,
                                 int viewWidth);

// The layout width inside the view's margins (at least 1).
int LayoutWidth(int viewWidth);

} // namespace yx
