#pragma once
// Reads the poem files of the chinese-poetry package: a JSON array of objects with "author",
// "title" (or "rhythmic" for ci) and "paragraphs" (an array of lines). Other members are skipped.
// A small reader of its own: the package is 140 MB of JSON and a general document model would
// take longer to build than the whole disc.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yx::mkdisc {

struct TJsonPoem
{
    std::string author; // UTF-8
    std::string title;
    std::string rhythmic;
    std::vector<std::string> paragraphs;
};

class TJsonError : public std::runtime_error
{
public:
    TJsonError(std::size_t offset, const std::string &message)
        : std::runtime_error(message), m_offset(offset) {}
    std::size_t Offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

// Throws TJsonError for anything that is not well-formed JSON of that shape.
std::vector<TJsonPoem> ParsePoemJson(std::string_view text);

} // namespace yx::mkdisc
