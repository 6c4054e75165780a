#pragma once
// Runs a built program of ours with arguments and collects its exit status and output.
#include <string>
#include <vector>

namespace yx::test {

struct ProgramRun {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args);

} // namespace yx::test
