#pragma once
// What the render and layout commands share: the article read with the article command's
// search options, the settings it is laid out with, and the Qt set-up fonts need.
#include "app/startup/settings_block.h"
#include "store/article_reader.h"
#include "store/data_set.h"
#include "tools/cli/cli_args.h"

#include <memory>
#include <vector>

class QGuiApplication;

namespace yx::cli {

// The command table with render and layout added; they take the article command's options too,
// so its search options mark hits in them as well.
std::vector<CommandInfo> WithLayoutCommands(std::vector<CommandInfo> commands);

// A GUI application (offscreen unless a platform is chosen) with the shipped font configuration,
// for as long as the object lives; fonts and painters must be gone before it ends.
class TFontSupport
{
public:
    TFontSupport();
    ~TFontSupport();
    TFontSupport(const TFontSupport &) = delete;
    TFontSupport &operator=(const TFontSupport &) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;
};

// Default settings with the zooms of --scale and --table-zoom and the header form of
// --detailed-header.
SettingsBlock LayoutSettings(const ParsedCommand &command);

// The --width value (a view width in pixels).
int ViewWidthOption(const ParsedCommand &command);

// Article N of the command, read with its search options.
TArticle ReadCommandArticle(const ParsedCommand &command, TDataSet &set);

} // namespace yx::cli
