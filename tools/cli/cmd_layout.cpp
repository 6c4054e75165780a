// layout N: every item of the article with its measured size and the lines the line breaker cut
// it into, so line breaking can be checked over whole discs without pixels.
#include "render/article.h"
#include "render/header_block.h"
#include "render/layout_context.h"
#include "render/paragraph.h"
#include "render/qt/article_image.h"
#include "render/qt/measure_surface.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cmd_render_setup.h"

namespace yx::cli {

namespace {

TParagraphAlign AlignOfByte(AlignmentByte a)
{
    // 0 is centred and 1 is right. Every other value is left, including the values of 2 and up
    // that ItemLines also turns into an indent.
    return a == 0 ? TParagraphAlign::centred : (a == 1 ? TParagraphAlign::right : TParagraphAlign::left);
}

// The lines of one item as drawing cuts them.
std::vector<std::string> ItemLines(const TLayoutContext &ctx, const TSection &item, int W)
{
    std::vector<std::string> lines;
    const StyleRecord &style = ItemStyle(ctx.settings, item.kind, item.styleSet);
    // Each call cuts one text at width W with the item's style and appends the resulting lines.
    auto add = [&](TParagraphAlign align, int indent, const std::string &text) {
        const auto cut = ParagraphLines(ctx, ctx.measureCanvas, align, indent, text, style, W);
        lines.insert(lines.end(), cut.begin(), cut.end());
    };
    if (item.kind == ikParagraph) {
        if (const std::string *text = item.Text())
            add(TParagraphAlign::left, style.Alignment, *text);
    } else if (item.kind >= ikLeftLines && item.kind <= ikHeading3) {
        const TLineList *texts = item.Lines();
        for (std::size_t i = 0; texts != nullptr && i < texts->size(); ++i) {
            if (item.kind == ikLeftLines)
                add(TParagraphAlign::left, 0, (*texts)[i]);
            else if (item.kind == ikCentredLines)
                add(TParagraphAlign::centred, 0, (*texts)[i]);
            else if (item.kind == ikRightLines)
                add(TParagraphAlign::right, 0, (*texts)[i]);
            else
                add(AlignOfByte(style.Alignment), style.Alignment >= 2 ? style.Alignment - 2 : 0, (*texts)[i]);
        }
    } else if (const TWXBSection *table = item.Table()) {
        // Table lines are reported as stored, not cut again. Other kinds, such as pictures, give
        // no lines.
        lines = table->lines;
    }
    return lines;
}

} // namespace

void RunLayout(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &)
{
    const int viewWidth = ViewWidthOption(command);
    const SettingsBlock settings = LayoutSettings(command);
    TArticle article = ReadCommandArticle(command, set);

    const TFontSupport fonts;
    TQtMeasureSurface surface;
    TRenderState state;
    const TLayoutContext ctx{settings, state, surface.Canvas(), &set.glyphs};
    // The header and the items are cut at the same width derived from the view width. The reported
    // "width" is still the view width itself.
    const int W = LayoutWidth(viewWidth);
    const TSize headerSize = MeasureHeader(ctx, article.header, W);
    TSize articleSize;
    // This runs before the loop that reports each item's size.
    MeasureArticle(ctx, article.sections, W, articleSize);

    Json items = Json::array();
    for (const TSection &item : article.sections) {
        Json one;
        one["kind"] = item.kind;
        one["width"] = item.size.x;
        one["height"] = item.size.y;
        // The lines are cut again here with the same measuring canvas, so they follow the same
        // rules as the measured sizes.
        one["lines"] = Utf8List(ItemLines(ctx, item, W));
        items.push_back(std::move(one));
    }
    Json header;
    header["height"] = headerSize.cy;
    header["lines"] = Utf8List(HeaderLines(ctx, article.header, W));
    Json result;
    result["width"] = viewWidth;
    result["header"] = std::move(header);
    result["items"] = std::move(items);
    out << Dump(result) << '\n';
}

} // namespace yx::cli
