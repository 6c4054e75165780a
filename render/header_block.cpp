/*
 * Measures, draws and lists as text the block above an article, in one of two forms chosen by
 * settings.DetailedHeader. The detailed form walks header fields 1 to 8 and places each label with
 * PlaceField. It starts the value on the label's last line when ValueFitsAfterLabel allows it, and
 * below the label otherwise. The summary form draws lead titles, title, subtitles and authors,
 * each in its SummaryStyles entry. The measuring, drawing and HeaderLines paths repeat the same
 * field choice and placement, so their results agree. Measuring and drawing both add four line
 * spacings after a header that showed anything.
 */
#include "render/header_block.h"

#include "render/draw_run.h"
#include "render/layout_math.h"
#include "render/layout_units.h"
#include "render/paragraph.h"
#include "render/text_measure.h"

#include <algorithm>

namespace yx {

namespace {

constexpr int kFieldCount = 8;

// Pointers into the header, valid only while it lives; hits is null when a list line has no hit
// list.
struct TValueLine {
    const std::string *text;
    const TPointList *hits;
};

// The non-empty value lines of header field i (1..8).
std::vector<TValueLine> FieldLines(const TArticleHeader &header, int i)
{
    std::vector<TValueLine> lines;
    // Lead titles and subtitles are lists with parallel hit lists, where a short hit list gives
    // null; other fields are the single string items[i] with hits[i]. Empty strings give no line.
    auto addList = [&](const std::vector<std::string> &texts, const std::vector<TPointList> &hits) {
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (!texts[j].empty())
                lines.push_back({&texts[j], j < hits.size() ? &hits[j] : nullptr});
    };
    if (i == hiLeadTitles)
        addList(header.leadTitles, header.leadTitleHits);
    else if (i == hiSubtitles)
        addList(header.subtitles, header.subtitleHits);
    else if (!header.items[static_cast<std::size_t>(i)].empty())
        lines.push_back({&header.items[static_cast<std::size_t>(i)], &header.hits[static_cast<std::size_t>(i)]});
    return lines;
}

// Style arrays are indexed from 0, fields from 1.
const StyleRecord &LabelStyle(const SettingsBlock &s, int i) { return s.HeaderLabelStyles[static_cast<std::size_t>(i - 1)]; }
const StyleRecord &ValueStyle(const SettingsBlock &s, int i) { return s.HeaderValueStyles[static_cast<std::size_t>(i - 1)]; }
// A label alignment of 0 hides the field in all three paths.
bool FieldShown(const SettingsBlock &s, int i) { return LabelStyle(s, i).Alignment != 0; }

// Where one field's label goes, from the label's and the value's single-line extents.
struct TFieldPlacement {
    std::string label;
    TSize labelExtent;
    TSize valueExtent; // maxima over the value's lines
    double valueUnits = 0; // units of the widest value line
    int x = 0;             // label left
};

TFieldPlacement PlaceField(const TLayoutContext &ctx, TCanvas &canvas, int i, const std::vector<TValueLine> &lines,
                           int left, int W)
{
    TFieldPlacement place;
    const AlignmentByte a = ValueStyle(ctx.settings, i).Alignment;
    // Value alignments above 2 indent the label by a - 2 spaces, e.g. 5 gives three.
    if (a > 2)
        place.label.assign(static_cast<std::size_t>(a - 2), ' ');
    place.label += HeaderLabel(i);
    place.labelExtent = MeasureExtent(ctx, canvas, &LabelStyle(ctx.settings, i), place.label, true);
    for (const TValueLine &line : lines) {
        const TSize extent = MeasureExtent(ctx, canvas, &ValueStyle(ctx.settings, i), *line.text, true);
        // valueUnits follows the widest line, so valueExtent.cx / valueUnits is that line's pixels
        // per unit.
        if (extent.cx > place.valueExtent.cx) {
            place.valueExtent.cx = extent.cx;
            place.valueUnits = TextUnits(*line.text, 1, ctx.HalfGlyphCount());
        }
        place.valueExtent.cy = std::max(place.valueExtent.cy, extent.cy);
    }
    place.x = left;
    const int pair = place.labelExtent.cx + place.valueExtent.cx;
    // The value's alignment byte places the pair: 0 centres it in W, 1 right-aligns it, others
    // stay left; W 400, label 80 and value 200 give left + 60 or left + 120. A pair wider than W
    // stays at left.
    if (W >= pair) {
        if (a == 0)
            place.x = left + (W - pair) / 2;
        else if (a == 1)
            place.x = left + W - pair;
    }
    return place;
}

// Whether the value's first character still fits after the label's end.
bool ValueFitsAfterLabel(const TFieldPlacement &place, int labelEnd, int left, int W)
{
    // firstChar is two units at the widest line's pixel rate, e.g. 300 pixels over 30 units gives
    // 20; with no units it is 0.
    const int firstChar = place.valueUnits > 0 ? Trunc(2.0 * place.valueExtent.cx / place.valueUnits) : 0;
    return labelEnd + firstChar <= left + W;
}

struct TSummaryLine {
    const std::string *text;
    const TPointList *hits;
    int style; // index into SummaryStyles
};

std::vector<TSummaryLine> SummaryLines(const TArticleHeader &header)
{
    std::vector<TSummaryLine> lines;
    // Summary styles 0 to 3 go with lead titles, title, subtitles and authors, in that order.
    auto add = [&](int item, int style) {
        for (const TValueLine &line : FieldLines(header, item))
            lines.push_back({line.text, line.hits, style});
    };
    add(hiLeadTitles, 0);
    add(hiTitle, 1);
    add(hiSubtitles, 2);
    add(hiAuthors, 3);
    return lines;
}

// Alignments from 2 up are left-aligned with an indent of a - 2; 0 and 1 have none.
int IndentOf(AlignmentByte a) { return a >= 2 ? a - 2 : 0; }

TParagraphAlign AlignOf(AlignmentByte a)
{
    return a == 0 ? TParagraphAlign::centred : (a == 1 ? TParagraphAlign::right : TParagraphAlign::left);
}

TSize MeasureDetailed(const TLayoutContext &ctx, const TArticleHeader &header, int W)
{
    TSize size;
    bool any = false;
    for (int i = 1; i <= kFieldCount; ++i) {
        const auto lines = FieldLines(header, i);
        if (!FieldShown(ctx.settings, i) || lines.empty())
            continue;
        any = true;
        const TFieldPlacement place = PlaceField(ctx, ctx.measureCanvas, i, lines, 0, W);
        // Label height comes first; when the value shares the label's last line, the shorter
        // single-line height is taken back so that line counts once.
        size.cy += MeasureParagraph(ctx, 0, place.label, W, 0, LabelStyle(ctx.settings, i)).cy;
        // Here the label end is place.x plus the label's single-line width.
        const int labelEnd = place.x + place.labelExtent.cx;
        int valueX = 0;
        if (ValueFitsAfterLabel(place, labelEnd, 0, W)) {
            valueX = labelEnd;
            size.cy -= std::min(place.labelExtent.cy, place.valueExtent.cy);
        }
        for (const TValueLine &line : lines) {
            const TSize value = MeasureParagraph(ctx, 0, *line.text, W - valueX, 0, ValueStyle(ctx.settings, i));
            size.cy += value.cy;
            // Width comes from the value lines and their starting x only.
            size.cx = std::max(size.cx, valueX + value.cx);
        }
    }
    if (any)
        size.cy += 4 * ctx.LineSpacing();
    return size;
}

TSize MeasureSummary(const TLayoutContext &ctx, const TArticleHeader &header, int W)
{
    TSize size;
    for (const TSummaryLine &line : SummaryLines(header)) {
        const StyleRecord &style = ctx.settings.SummaryStyles[static_cast<std::size_t>(line.style)];
        const TSize one = MeasureParagraph(ctx, IndentOf(style.Alignment), *line.text, W, 0, style);
        size.cx = std::max(size.cx, one.cx);
        // Author lines get one extra line spacing below each.
        size.cy += one.cy + (line.style == 3 ? ctx.LineSpacing() : 0);
    }
    if (size.cy > 0)
        size.cy += 4 * ctx.LineSpacing();
    return size;
}

void DrawDetailed(const TLayoutContext &ctx, const TArticleHeader &header, TCanvas &canvas, TPoint &point, int W)
{
    const int left = point.x;
    bool any = false;
    for (int i = 1; i <= kFieldCount; ++i) {
        const auto lines = FieldLines(header, i);
        if (!FieldShown(ctx.settings, i) || lines.empty())
            continue;
        any = true;
        const StyleRecord &labelStyle = LabelStyle(ctx.settings, i);
        const StyleRecord &valueStyle = ValueStyle(ctx.settings, i);
        const TFieldPlacement place = PlaceField(ctx, canvas, i, lines, left, W);

        // A label above the canvas is laid out on the measuring canvas, only for its end position.
        const bool labelAbove =
            point.y < 0 && point.y + MeasureParagraph(ctx, 0, place.label, W, 0, labelStyle).cy <= 0;
        // Drawing on the measuring canvas still moves its pen, so labelEnd is known without
        // painting above the visible area.
        TCanvas &labelCanvas = labelAbove ? ctx.measureCanvas : canvas;
        TPoint labelPoint{place.x, point.y};
        DrawParagraphLeft(ctx, labelPoint, 0, labelCanvas, 0, nullptr, labelStyle, W, place.label);
        const int labelEnd = labelCanvas.PenPos().x;
        point.y = labelPoint.y;

        int valueX = left;
        if (ValueFitsAfterLabel(place, labelEnd, left, W)) {
            valueX = labelEnd;
            // The value starts on the label's last line, so y goes back by the shorter single-line
            // height.
            point.y -= std::min(place.labelExtent.cy, place.valueExtent.cy);
        }
        // Values wrap in what is left of W after valueX.
        const int valueW = W - (valueX - left);
        for (const TValueLine &line : lines) {
            // A value line wholly above the canvas is only measured and stepped over.
            if (point.y < 0) {
                const int height = MeasureParagraph(ctx, 0, *line.text, valueW, 0, valueStyle).cy;
                if (point.y + height <= 0) {
                    point.y += height;
                    continue;
                }
            }
            TPoint valuePoint{valueX, point.y};
            DrawParagraphLeft(ctx, valuePoint, 0, canvas, 0, line.hits, valueStyle, valueW, *line.text);
            point.y = valuePoint.y;
        }
    }
    if (any)
        point.y += 4 * ctx.LineSpacing();
}

void DrawSummary(const TLayoutContext &ctx, const TArticleHeader &header, TCanvas &canvas, TPoint &point, int W)
{
    bool any = false;
    for (const TSummaryLine &line : SummaryLines(header)) {
        const StyleRecord &style = ctx.settings.SummaryStyles[static_cast<std::size_t>(line.style)];
        // Each line goes to the paragraph routine for its style's alignment; only left takes the
        // indent from IndentOf.
        switch (AlignOf(style.Alignment)) {
        case TParagraphAlign::centred:
            DrawParagraphCentred(ctx, point, canvas, *line.text, 0, line.hits, style, W);
            break;
        case TParagraphAlign::right:
            DrawParagraphRight(ctx, point, canvas, *line.text, 0, line.hits, style, W);
            break;
        case TParagraphAlign::left:
            DrawParagraphLeft(ctx, point, IndentOf(style.Alignment), canvas, 0, line.hits, style, W, *line.text);
            break;
        }
        any = true;
    }
    if (any)
        point.y += 4 * ctx.LineSpacing();
}

} // namespace

TSize MeasureHeader(const TLayoutContext &ctx, const TArticleHeader &header, int W)
{
    TSize size = ctx.settings.DetailedHeader != 0 ? MeasureDetailed(ctx, header, W) : MeasureSummary(ctx, header, W);
    // The measured height includes the render state's AutoScrollLeadIn.
    size.cy += ctx.state.AutoScrollLeadIn;
    return size;
}

void DrawHeader(const TLayoutContext &ctx, const TArticleHeader &header, TCanvas &canvas, TPoint &point,
                TBrushStyle brushStyle, int W)
{
    // The brush style is set once, before any paragraph of the header is drawn.
    canvas.SetBrushStyle(brushStyle);
    if (ctx.settings.DetailedHeader != 0)
        DrawDetailed(ctx, header, canvas, point, W);
    else
        DrawSummary(ctx, header, canvas, point, W);
}

std::vector<std::string> HeaderLines(const TLayoutContext &ctx, const TArticleHeader &header, int W)
{
    std::vector<std::string> out;
    // Everything is broken on the measuring canvas, so listing lines draws nothing.
    TCanvas &canvas = ctx.measureCanvas;
    auto append = [&](const std::vector<std::string> &lines) { out.insert(out.end(), lines.begin(), lines.end()); };
    if (ctx.settings.DetailedHeader == 0) {
        // Summary form: each line is broken with its style's alignment and indent, in SummaryLines
        // order.
        for (const TSummaryLine &line : SummaryLines(header)) {
            const StyleRecord &style = ctx.settings.SummaryStyles[static_cast<std::size_t>(line.style)];
            append(ParagraphLines(ctx, canvas, AlignOf(style.Alignment), IndentOf(style.Alignment), *line.text, style, W));
        }
        return out;
    }
    for (int i = 1; i <= kFieldCount; ++i) {
        const auto lines = FieldLines(header, i);
        if (!FieldShown(ctx.settings, i) || lines.empty())
            continue;
        const TFieldPlacement place = PlaceField(ctx, canvas, i, lines, 0, W);
        const auto labelLines =
            ParagraphLines(ctx, canvas, TParagraphAlign::left, 0, place.label, LabelStyle(ctx.settings, i), W);
        append(labelLines);
        // The label end is place.x plus the advance of the last label line, so a wrapped label is
        // measured on its final line.
        const int labelEnd = place.x + (labelLines.empty() ? 0 : RunAdvance(ctx, canvas, labelLines.back()));
        // Values share the label's line when the first character fits, and then wrap in W -
        // valueX.
        const int valueX = ValueFitsAfterLabel(place, labelEnd, 0, W) ? labelEnd : 0;
        for (const TValueLine &line : lines)
            append(ParagraphLines(ctx, canvas, TParagraphAlign::left, 0, *line.text, ValueStyle(ctx.settings, i),
                                  W - valueX));
    }
    return out;
}

} // namespace yx
