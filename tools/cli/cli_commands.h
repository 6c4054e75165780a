#pragma once
// The commands of yunxiu-cli. Each writes one JSON document to out; failures throw CommandError.
#include "store/data_set.h"
#include "tools/cli/cli_args.h"

#include <ostream>
#include <vector>

namespace yx::cli {

const std::vector<CommandInfo> &Commands();

// Runs the parsed command on an opened data set.
void RunCommand(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);

void RunInfo(const ParsedCommand &command, TDataSet &set, std::ostream &out);
void RunTree(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);
void RunArticle(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);
void RunRender(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);
void RunLayout(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err);

} // namespace yx::cli
