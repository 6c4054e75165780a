/*
 * Builds a shell command from the program and its arguments, runs it through popen and reads all
 * of its standard output from the pipe. Standard error is redirected to a file in a temporary
 * folder that lasts for one call, and is read back after pclose.
 */
#include "tests/support/run_program.h"

#include "tests/support/temp_dir.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace yx::test {

namespace {

std::string ShellQuoted(const std::string &s)
{
    // Wraps the text in single quotes; each embedded quote becomes '\'' so the quoting closes,
    // adds an escaped quote and reopens.
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args)
{
    TempDir scratch;
    std::string command = ShellQuoted(program);
    for (const std::string &a : args)
        command += " " + ShellQuoted(a);
    command += " 2>" + ShellQuoted(scratch.file("err"));
    ProgramRun run;
    FILE *pipe = ::popen(command.c_str(), "r");
    // If popen fails, run keeps status -1 and empty outputs.
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto err = scratch.read("err");
    run.err.assign(err.begin(), err.end());
    return run;
}

} // namespace yx::test
