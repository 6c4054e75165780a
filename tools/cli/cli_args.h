#pragma once
// Command-line parsing for yunxiu-cli: global options, a command with its positional arguments
// and its own options. Each command declares its options in one table (cli_commands.cpp), so
// new options are one line there plus their use in the command.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace yx::cli {

// Bad usage: reported on one line, exit status 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A failure while running a command: reported on one line, exit status 1.
class CommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct OptionInfo {
    std::string name; // with the leading "--"
    bool takesValue = false;
    std::string help;
};

struct CommandInfo {
    std::string name;
    std::string arguments; // for the usage text, e.g. "section|date"
    int minArguments = 0;
    int maxArguments = 0;
    std::vector<OptionInfo> options;
    std::string help;
};

struct ParsedCommand {
    std::string name;
    std::vector<std::string> arguments;
    std::map<std::string, std::vector<std::string>> options; // every value of each option given

    bool Has(const std::string &option) const { return options.count(option) > 0; }
    // The values of an option in the order given (empty when absent).
    const std::vector<std::string> &Values(const std::string &option) const;
};

struct CommandLine {
    std::string dataDir = "./"; // always ends in '/'
    bool help = false;
    ParsedCommand command;
};

// Global options may stand anywhere; "--opt=value" and "--opt value" both work.
CommandLine ParseCommandLine(const std::vector<std::string> &args, const std::vector<CommandInfo> &commands);

std::string UsageText(const std::vector<CommandInfo> &commands);

} // namespace yx::cli
