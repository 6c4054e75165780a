/*
 * Holds the table of commands and the dispatch from a command name to its Run function. The table
 * is built once in a static, by passing the four entries written here through WithLayoutCommands.
 * The article command takes its two marking flags plus the search condition options. RunCommand
 * matches names by string, so a command must appear in both the table and the dispatch.
 */
#include "tools/cli/cli_commands.h"

#include "tools/cli/cmd_render_setup.h"
#include "tools/cli/cmd_search.h"

namespace yx::cli {

namespace {

// Takes the first list by value and returns it with the second appended.
std::vector<OptionInfo> WithOptions(std::vector<OptionInfo> options, const std::vector<OptionInfo> &more)
{
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

} // namespace

const std::vector<CommandInfo> &Commands()
{
    static const std::vector<CommandInfo> commands = WithLayoutCommands({
        {"info", "", 0, 0, {}, "counts, authors and the year, issue and page lists"},
        {"tree", "section|date", 1, 1, {}, "a catalogue tree, every node with its articles and pages"},
        {"article", "N", 1, 1,
         WithOptions({
             {"--mark-all", false, "mark every match, not just the first of each term"},
             {"--titles-as-full-text", false, "full-text terms mark lead titles, title and subtitles too"},
         }, SearchConditionOptions()),
         "article N (from 0): index record, header with hits, content items, plain text"},
        {"search", "", 0, 0, SearchCommandOptions(),
         "search with the conditions given (none: all articles): the query text and the hit articles"},
    });
    return commands;
}

void RunCommand(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err)
{
    if (command.name == "info")
        RunInfo(command, set, out);
    else if (command.name == "tree")
        RunTree(command, set, out, err);
    else if (command.name == "article")
        RunArticle(command, set, out, err);
    else if (command.name == "search")
        RunSearchCommand(command, set, out, err);
    else if (command.name == "render")
        RunRender(command, set, out, err);
    else if (command.name == "layout")
        RunLayout(command, set, out, err);
    else
        throw UsageError("unknown command " + command.name);
}

} // namespace yx::cli
