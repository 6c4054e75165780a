/*
 * Formats the exception text once for the base class and keeps file, line and message apart for
 * callers.
 */
#include "tools/mkdisc/lib/source_error.h"

namespace yx::mkdisc {

namespace {

// ("a.yxs", 12, m) gives "a.yxs:12: m"; a line of 0 or less leaves the number out.
std::string Describe(const std::string &file, int line, const std::string &message)
{
    if (file.empty())
        return message;
    if (line <= 0)
        return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

} // namespace

TSourceError::TSourceError(std::string file, int line, const std::string &message)
    : std::runtime_error(Describe(file, line, message)), m_file(std::move(file)), m_line(line), m_message(message)
{
}

} // namespace yx::mkdisc
