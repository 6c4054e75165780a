#pragma once
// Painting the viewer's render band: its background (a colour or a tiled picture), the wallpaper
// of the auto-scroll lead-in band, and the document (header block and body) at the band's origin.
// Also collects the text of a selected block over the whole document, independent of the band.
#include "render/layout_context.h"
#include "store/article_header.h"
#include "store/section.h"

#include <QImage>

#include <string>

class QPainter;

namespace yx {

struct TBandBackground {
    TColor color = clWhite;
    bool useColor = true;
    QImage picture; // tiled from the band's top-left corner unless the colour is used

    bool Tiled() const { return !useColor && !picture.isNull(); }
};

void FillBandBackground(QPainter &painter, const QRect &band, const TBandBackground &background);

// The wallpaper file is drawn when the band [origin.y, origin.y + bandHeight) reaches into the
// lead-in band [0, leadIn) of the document: stretched to the view width at its own height,
// vertically centred in the lead-in band, white pixels left out. A missing or unreadable file
// is skipped silently.
void DrawLeadInWallpaper(TCanvas &canvas, const std::string &fileName, TPoint origin, int bandHeight, int viewWidth,
                         int leadIn);

// Draws the header block and the body with the document's top-left margin at -origin (brush
// clear), stopping at heightLimit. The shared hotspot lists describe this drawing afterwards.
void DrawDocument(const TLayoutContext &ctx, const TArticleHeader &header, const TSectionList &sections,
                  TCanvas &canvas, TPoint origin, int leadIn, int heightLimit, int W);

// The lines of a block selected in document coordinates, each followed by "\r\n", as drawing
// them would collect them. metrics must measure like the band's canvas. Lines are placed as in a
// band whose top is at bandTop (or at the block's top when that is higher), so the text matches
// what the band shows inverted. The shared selection, copy buffer and hotspots are left as they were.
std::string CollectSelectedText(const TLayoutContext &ctx, const TArticleHeader &header,
                                const TSectionList &sections, TCanvas &metrics, const TSelectionBand &selection,
                                int bandTop, int leadIn, int W);

} // namespace yx
