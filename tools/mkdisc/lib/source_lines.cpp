/*
 * Reads source files into TSourceLine records. Split cuts text at newlines, checks each line as
 * UTF-8, drops comment lines, and replaces each @include line with the included file's lines by
 * calling itself. The open set carries, through every nested Split, the canonical paths of the
 * files currently being included, which stops include cycles.
 */
#include "tools/mkdisc/lib/source_lines.h"

#include "tools/mkdisc/lib/gbk_table.h"

#include <fstream>
#include <iterator>
#include <set>

namespace yx::mkdisc {

namespace {

constexpr int kMaxIncludeDepth = 16;

std::string ReadWholeFile(const std::filesystem::path &file, const TSourcePlace &from)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (from.file.empty())
            throw TSourceError(file.string(), 0, "cannot open the source file");
        from.Fail("cannot open \"" + file.string() + "\"");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Split(const std::string &text, const std::string &name, std::vector<TSourceLine> &out, std::set<std::string> &open, int depth)
{
    std::size_t pos = 0;
    // A byte-order mark is skipped only at the very start of the text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    int lineNo = 0;
    // <= lets a last line without a newline still be read. Text ending in a newline leaves an
    // empty last piece, which the break below drops, and empty text yields no lines at all.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Every physical line is counted, comments and @include lines too, so places match the
        // file as written.
        ++lineNo;
        const bool last = end >= text.size();
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (last && line.empty())
            break;
        const TSourcePlace place{name, lineNo};
        std::size_t check = 0;
        char32_t cp = 0;
        // Validation comes before the comment test, so comment lines must be valid UTF-8 as well.
        while (check < line.size()) {
            if (!NextCodePoint(line, check, cp))
                place.Fail("the line is not valid UTF-8 (byte " + std::to_string(check + 1) + ")");
        }
        if (line.compare(0, 2, "//") == 0)
            continue;
        if (line.compare(0, 9, "@include ") == 0 || line == "@include") {
            std::string target = line.size() > 9 ? line.substr(9) : std::string();
            while (!target.empty() && target.back() == ' ')
                target.pop_back();
            while (!target.empty() && target.front() == ' ')
                target.erase(target.begin());
            if (target.empty())
                place.Fail("@include needs a file name");
            if (depth >= kMaxIncludeDepth)
                place.Fail("@include nests too deep");
            const std::filesystem::path path = SourceFolder(place) / std::filesystem::path(target);
            std::error_code ec;
            const std::string key = std::filesystem::weakly_canonical(path, ec).string();
            // A key stays in open only while its file is being split. A file may therefore be
            // included twice in a row, but a.yxs including b.yxs including a.yxs fails.
            if (open.count(key))
                place.Fail("\"" + target + "\" includes itself");
            const std::string content = ReadWholeFile(path, place);
            open.insert(key);
            Split(content, path.string(), out, open, depth + 1);
            open.erase(key);
            continue;
        }
        out.push_back(TSourceLine{std::move(line), place});
        if (last)
            break;
    }
}

} // namespace

std::vector<TSourceLine> ReadSourceFile(const std::filesystem::path &file)
{
    const std::string text = ReadWholeFile(file, TSourcePlace{});
    std::vector<TSourceLine> out;
    std::set<std::string> open;
    std::error_code ec;
    // The top file is marked open, so it cannot include itself.
    open.insert(std::filesystem::weakly_canonical(file, ec).string());
    Split(text, file.string(), out, open, 0);
    return out;
}

std::vector<TSourceLine> SplitSourceText(const std::string &text, const std::string &name)
{
    std::vector<TSourceLine> out;
    std::set<std::string> open;
    Split(text, name, out, open, 0);
    return out;
}

std::filesystem::path SourceFolder(const TSourcePlace &place)
{
    const std::filesystem::path parent = std::filesystem::path(place.file).parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

} // namespace yx::mkdisc
