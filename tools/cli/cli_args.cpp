/*
 * Turns the argument vector into a CommandLine. The first plain word names the command and later
 * words become its positional arguments. Each "--" word is looked up first among the global
 * options, then, once a command has been named, among that command's options. A command option
 * written before the command word is therefore reported as unknown. Command options are gathered
 * in order and copied into ParsedCommand only after the argument count passes. --help returns
 * early, skipping those checks. UsageText builds the help from the same tables.
 */
#include "tools/cli/cli_args.h"

#include <algorithm>

namespace yx::cli {

namespace {

const OptionInfo *FindOption(const std::vector<OptionInfo> &options, const std::string &name)
{
    const auto it = std::find_if(options.begin(), options.end(), [&](const OptionInfo &o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

const std::vector<OptionInfo> &GlobalOptions()
{
    static const std::vector<OptionInfo> options = {
        {"--data", true, "folder of the data set (default: the current folder)"},
        {"--help", false, "this text"},
    };
    return options;
}

} // namespace

const std::vector<std::string> &ParsedCommand::Values(const std::string &option) const
{
    // A static empty vector lets an absent option return a reference like a present one.
    static const std::vector<std::string> none;
    const auto it = options.find(option);
    return it == options.end() ? none : it->second;
}

CommandLine ParseCommandLine(const std::vector<std::string> &args, const std::vector<CommandInfo> &commands)
{
    CommandLine line;
    const CommandInfo *command = nullptr;
    std::vector<std::pair<std::string, std::string>> commandOptions;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Requiring more than two characters makes a bare "--" an ordinary word, so it is read as
        // a command name or a positional argument.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            // The name stops at the first '=', so "--data=a=b" gives the name "--data" and the
            // value "a=b".
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const OptionInfo *optionInfo = FindOption(GlobalOptions(), name);
            if (!optionInfo && command)
                optionInfo = FindOption(command->options, name);
            if (!optionInfo)
                throw UsageError("unknown option " + name + (command ? " for " + command->name : std::string()));
            std::string value;
            if (optionInfo->takesValue) {
                if (equals != std::string::npos)
                    value = arg.substr(equals + 1);
                else if (i + 1 < args.size())
                    value = args[++i];
                else
                    throw UsageError("option " + name + " needs a value");
            } else if (equals != std::string::npos) {
                throw UsageError("option " + name + " takes no value");
            }
            if (name == "--data") {
                if (value.empty())
                    throw UsageError("option --data needs a folder");
                // Adds the trailing slash, so "d" and "d/" both become "d/".
                line.dataDir = value.back() == '/' ? value : value + "/";
            } else if (name == "--help") {
                line.help = true;
            } else {
                // Flags are stored with an empty value, so Has sees them.
                commandOptions.emplace_back(name, value);
            }
            continue;
        }
        if (!command) {
            const auto it = std::find_if(commands.begin(), commands.end(), [&](const CommandInfo &c) { return c.name == arg; });
            if (it == commands.end())
                throw UsageError("unknown command " + arg);
            command = &*it;
            line.command.name = arg;
            continue;
        }
        line.command.arguments.push_back(arg);
    }
    // With --help no command is required, and any command options are dropped.
    if (line.help)
        return line;
    if (!command)
        throw UsageError("no command given");
    const int count = static_cast<int>(line.command.arguments.size());
    if (count < command->minArguments || count > command->maxArguments)
        throw UsageError("usage: yunxiu-cli [--data DIR] " + command->name
                         + (command->arguments.empty() ? std::string() : " " + command->arguments));
    for (auto &[name, value] : commandOptions)
        line.command.options[name].push_back(value);
    return line;
}

std::string UsageText(const std::vector<CommandInfo> &commands)
{
    std::string text = "usage: yunxiu-cli [--data DIR] COMMAND [ARGUMENTS] [OPTIONS]\n\ncommands:\n";
    for (const CommandInfo &c : commands) {
        text += "  " + c.name + (c.arguments.empty() ? std::string() : " " + c.arguments) + "\n      " + c.help + "\n";
        for (const OptionInfo &o : c.options)
            text += "      " + o.name + (o.takesValue ? " VALUE" : "") + "  " + o.help + "\n";
    }
    text += "\nglobal options:\n";
    for (const OptionInfo &o : GlobalOptions())
        text += "  " + o.name + (o.takesValue ? " VALUE" : "") + "  " + o.help + "\n";
    text += "\nOutput is JSON (UTF-8) on stdout. Errors: one line on stderr, exit status 1; bad usage 2.\n";
    return text;
}

} // namespace yx::cli
