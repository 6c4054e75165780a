/*
 * Starts the metrics canvas with this canvas's font.
 */
#include "render/widgets/text_only_canvas.h"

namespace yx {

TTextOnlyCanvas::TTextOnlyCanvas(TCanvas &metrics) : m_metrics(metrics)
{
    m_metrics.SetFont(Font());
}

} // namespace yx
