// yunxiu-cli: the data set from the command line.
#include "platform/gbk_codec.h"
#include "store/data_set.h"
#include "tools/cli/cli_args.h"
#include "tools/cli/cli_commands.h"

#include <exception>
#include <iostream>

namespace {

// Exit status 1 for failures and 2 for bad usage; success returns 0.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

int Fail(int status, const std::string &message)
{
    std::cerr << "yunxiu-cli: " << message << '\n';
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace yx;
    using namespace yx::cli;
    try {
        // argv[0], the program name, is left out of the parsed arguments.
        const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), Commands());
        if (line.help) {
            std::cout << UsageText(Commands());
            return 0;
        }
        ProcessValues folders;
        folders.dataDir = line.dataDir;
        // The temporary folder is the data folder too.
        folders.tempDir = line.dataDir;
        TDataSet set;
        Messages messages;
        const bool opened = OpenDataSet(set, folders, messages);
        if (!opened) {
            // Without a message from OpenDataSet, the error names the three index files a data set
            // needs.
            return Fail(kFailed, messages.empty() ? "no data set in " + line.dataDir + " (MAIN.IDX, INDEX.CNT and MAIN.CNT are needed)"
                                                  : Utf8FromGbk(messages.front()));
        }
        // Once the set is open, any messages are only warnings, and the command still runs.
        for (const std::string &message : messages)
            std::cerr << "yunxiu-cli: warning: " << Utf8FromGbk(message) << '\n';
        RunCommand(line.command, set, std::cout, std::cerr);
        std::cout.flush();
        // The stream state is checked after the flush, so output that could not be written gives
        // status 1 even if the command succeeded.
        return std::cout ? 0 : Fail(kFailed, "cannot write the output");
    } catch (const UsageError &e) {
        // Usage errors get status 2 and a hint to --help; other standard exceptions get status 1.
        return Fail(kBadUsage, std::string(e.what()) + " (see yunxiu-cli --help)");
    } catch (const std::exception &e) {
        return Fail(kFailed, e.what());
    }
}
