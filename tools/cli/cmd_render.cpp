// render N: the article drawn as the reader lays it out at a view width, written as one PNG.
#include "render/layout_context.h"
#include "render/qt/article_image.h"
#include "render/qt/measure_surface.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cmd_render_setup.h"

#include <QString>

namespace yx::cli {

// Every option is parsed and checked before TFontSupport is made, so bad input fails before a GUI
// application starts.
void RunRender(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err)
{
    const int viewWidth = ViewWidthOption(command);
    if (!command.Has("--out"))
        throw UsageError("render needs --out FILE.png");
    // When --out is given more than once, the last value is used.
    const std::string file = command.Values("--out").back();
    const SettingsBlock settings = LayoutSettings(command);
    TArticle article = ReadCommandArticle(command, set);

    // Declared before the surface and state so that it is destroyed after them, since locals end
    // in reverse order and fonts and painters must be gone before the application ends.
    const TFontSupport fonts;
    TQtMeasureSurface surface;
    TRenderState state;
    const TLayoutContext ctx{settings, state, surface.Canvas(), &set.glyphs};
    const TArticleImage result = RenderArticleImage(ctx, article.header, article.sections, viewWidth);
    // A cut image is still saved and the command still succeeds; only a warning is written.
    if (result.cut)
        err << "yunxiu-cli: warning: the article is taller than " << kMaxArticleImageHeight
            << " pixels; the image ends there\n";
    if (!result.image.save(QString::fromStdString(file), "PNG"))
        throw CommandError("cannot write " + file);
    Json summary;
    summary["file"] = file;
    summary["width"] = result.image.width();
    summary["height"] = result.image.height();
    out << Dump(summary) << '\n';
}

} // namespace yx::cli
