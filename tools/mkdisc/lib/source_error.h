#pragma once
// The one error a disc source can produce: a message tied to a file and a line, so the author
// can go straight to the faulty place. Every check of the source throws it; the builder catches
// it at the top and leaves no disc behind.
#include <stdexcept>
#include <string>

namespace yx::mkdisc {

class TSourceError : public std::runtime_error
{
public:
    TSourceError(std::string file, int line, const std::string &message);

    const std::string &File() const { return m_file; }
    int Line() const { return m_line; }
    const std::string &Message() const { return m_message; }

private:
    std::string m_file;
    int m_line;
    std::string m_message;
};

// Where a piece of source text came from; passed down to every parser so errors can say it.
struct TSourcePlace
{
    std::string file;
    int line = 0;

    [[noreturn]] void Fail(const std::string &message) const { throw TSourceError(file, line, message); }
};

} // namespace yx::mkdisc
