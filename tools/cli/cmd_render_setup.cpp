/*
 * Turns the render and layout commands' options into the values they need: the view width, the
 * layout settings and the article to draw. Each is checked, and bad input ends in a UsageError or
 * CommandError. WithLayoutCommands adds both commands to the command table and copies the article
 * command's options into each. TFontSupport starts a Qt GUI application only when none exists yet.
 * It points font configuration at the program's folder and picks the offscreen platform unless one
 * is already set; the render command makes it before its measure surface.
 */
#include "tools/cli/cmd_render_setup.h"

#include "platform/font_config.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "tools/cli/article_conditions.h"

#include <QGuiApplication>

#include <charconv>
#include <memory>

namespace yx::cli {

namespace {

// The largest --width accepted, in pixels.
constexpr int kMaxViewWidth = 20000;

const std::vector<OptionInfo> kLayoutOptions = {
    {"--width", true, "view width in pixels (required)"},
    {"--scale", true, "text zoom factor, 1 = 100 % (default 1)"},
    {"--table-zoom", true, "ruled-table zoom in percent, negative = fit to the width (default: the settings' default)"},
};

// Parses all of text as a signed 64-bit integer, so "12a", "", " 12" and values beyond the int64
// range all throw a UsageError naming `what`.
std::int64_t WholeNumber(const std::string &text, const std::string &what)
{
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(what + " takes a whole number, not " + text);
    return n;
}

} // namespace

std::vector<CommandInfo> WithLayoutCommands(std::vector<CommandInfo> commands)
{
    std::vector<OptionInfo> articleOptions;
    // With no command named article in the table, both new commands get only their own options; if
    // several are named article, the last one's options are used.
    for (const CommandInfo &commandInfo : commands)
        if (commandInfo.name == "article")
            articleOptions = commandInfo.options;
    CommandInfo render{"render", "N", 1, 1, kLayoutOptions, "article N drawn as the reader shows it, as one PNG"};
    render.options.push_back({"--out", true, "the PNG file to write (required)"});
    render.options.push_back({"--detailed-header", false, "the labelled header instead of the short summary"});
    render.options.insert(render.options.end(), articleOptions.begin(), articleOptions.end());
    CommandInfo layout{"layout", "N", 1, 1, kLayoutOptions,
                       "article N laid out: each item's size and lines as the line breaker cut them"};
    layout.options.push_back({"--detailed-header", false, "the labelled header instead of the short summary"});
    layout.options.insert(layout.options.end(), articleOptions.begin(), articleOptions.end());
    commands.push_back(std::move(render));
    commands.push_back(std::move(layout));
    return commands;
}

TFontSupport::TFontSupport()
{
    // When an application already exists, nothing is set up and m_application stays empty, so
    // destroying this object leaves the existing application running.
    if (QGuiApplication::instance() != nullptr)
        return;
    UseShippedFontConfig(FolderOf(RunningProgramFile()));
    // A platform chosen in the environment is honoured; otherwise offscreen, so no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication needs argc and argv to stay valid for its whole life, and
    // locals would end with this constructor.
    static int argc = 1;
    static char name[] = "yunxiu-cli";
    static char *argv[] = {name, nullptr};
    m_application = std::make_unique<QGuiApplication>(argc, argv);
}

TFontSupport::~TFontSupport() = default;

SettingsBlock LayoutSettings(const ParsedCommand &command)
{
    SettingsBlock settings{};
    // Options given on the command line override these defaults; the rest keep their default
    // values.
    ApplyDefaultSettings(settings, "");
    if (command.Has("--scale")) {
        const std::string &text = command.Values("--scale").back();
        double scale = 0;
        // The negated range test also rejects the NaN and infinity that from_chars accepts; for
        // example "0" is rejected and "1.5" is kept.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
        if (error != std::errc() || end != text.data() + text.size() || !(scale >= 1e-8 && scale <= 10))
            throw UsageError("--scale takes a number above 0 and at most 10, not " + text);
        settings.DisplayScale = scale;
    }
    if (command.Has("--table-zoom")) {
        const std::string &text = command.Values("--table-zoom").back();
        double percent = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
        if (error != std::errc() || end != text.data() + text.size() || !(percent >= -10000 && percent <= 10000))
            throw UsageError("--table-zoom takes a percentage between -10000 and 10000, not " + text);
        // Example: --table-zoom 100 stores 7.0, and -50 stores -3.5; the sign survives, so a
        // negative value still means fit to the width.
        settings.RuledTableZoom = percent * 0.07; // stored as pixels per table unit
    }
    settings.DetailedHeader = command.Has("--detailed-header") ? 1 : 0;
    return settings;
}

int ViewWidthOption(const ParsedCommand &command)
{
    if (!command.Has("--width"))
        throw UsageError(command.name + " needs --width");
    const std::int64_t width = WholeNumber(command.Values("--width").back(), "--width");
    // Example: 0 and 20001 are rejected, 1 and 20000 accepted.
    if (width < 1 || width > kMaxViewWidth)
        throw UsageError("--width must be between 1 and " + std::to_string(kMaxViewWidth));
    return static_cast<int>(width);
}

TArticle ReadCommandArticle(const ParsedCommand &command, TDataSet &set)
{
    // Parsed as 64-bit so a number too large for int32 reaches the range check below instead of
    // wrapping; the error names the command.
    const std::int64_t number = WholeNumber(command.arguments.at(0), command.name);
    // Checking the range first makes the int32 cast below lossless.
    if (number < 0 || number >= set.ArticleCount())
        throw CommandError("article " + std::to_string(number) + " is out of range (the data set has " +
                           std::to_string(set.ArticleCount()) + " articles)");
    TArticle article;
    Messages messages;
    if (!ReadArticle(set, static_cast<std::int32_t>(number), ConditionsFromOptions(command, set),
                     HitOptionsFromOptions(command), article, messages))
        throw CommandError(messages.empty() ? "cannot read article " + std::to_string(number)
                                            : Utf8FromGbk(messages.front()));
    return article;
}

} // namespace yx::cli
