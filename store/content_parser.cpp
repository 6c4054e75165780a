#include "store/content_parser.h"

#include <algorithm>
#include <utility>

namespace yx {

namespace {

constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kVerticalTab = 11;

std::size_t FindByte(std::string_view text, std::size_t from, char a, char b)
{
    if (a == b) {
        const std::size_t at = from < text.size() ? text.find(a, from) : std::string_view::npos;
        return at == std::string_view::npos ? text.size() : at;
    }
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == a || text[i] == b)
            return i;
    }
    return text.size();
}

// A decimal illustration number; anything else (or one too large) reads as 0, which no
// illustration has.
std::int32_t ParseNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9)
        return 0;
    std::int32_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The lines of a block: its LF bytes plus one (a block without text is one empty line).
std::size_t CountLines(std::string_view block)
{
    return static_cast<std::size_t>(std::count(block.begin(), block.end(), kLineFeed)) + 1;
}

// Whether a block has any line that is not empty.
bool HasText(std::string_view block) { return block.find_first_not_of(kLineFeed) != std::string_view::npos; }

// The line starting at from, up to the next LF or the end of the block.
std::string_view LineAt(std::string_view block, std::size_t from)
{
    const std::size_t end = FindByte(block, from, kLineFeed, kLineFeed);
    return block.substr(from, end - from);
}

// The item at index used, over the storage of the item there where there is one (the reader
// reads article after article into one list), reset to an empty item of kind; counts it.
TSection &NextItem(TSectionList &sections, std::size_t &used, std::uint8_t kind, std::uint8_t styleSet)
{
    TSection &item = used < sections.size() ? sections[used] : sections.emplace_back();
    ++used;
    item.size = {};
    item.kind = kind;
    item.styleSet = styleSet;
    item.highlights.clear();
    return item;
}

// The data of item as a T, kept if it is one already.
template <typename T>
T &DataAs(TSection &item)
{
    if (T *kept = std::get_if<T>(&item.data))
        return *kept;
    return item.data.emplace<T>();
}

// An unruled-table line cut after its last character that is not blank; a line of blanks
// only is one space.
std::string_view TrimmedTableLine(std::string_view line)
{
    std::size_t keep = 0; // bytes up to the end of the last non-blank character
    std::size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::size_t width = c > 128 && i + 1 < line.size() ? 2 : 1;
        const bool blank = c == ' ' || (width == 2 && c == 0xA1 && static_cast<unsigned char>(line[i + 1]) == 0xA1);
        i += width;
        if (!blank)
            keep = i;
    }
    if (keep == 0)
        return line.empty() ? std::string_view() : std::string_view(" ");
    return line.substr(0, keep);
}

TSection NewItem(std::uint8_t kind, std::uint8_t styleSet)
{
    TSection item;
    item.kind = kind;
    item.styleSet = styleSet;
    return item;
}

// Puts item at index used (over the item there, if any) and counts it.
void Place(TSectionList &sections, std::size_t &used, TSection &&item)
{
    if (used < sections.size())
        sections[used] = std::move(item);
    else
        sections.push_back(std::move(item));
    ++used;
}

} // namespace

std::string TrimTableLine(std::string_view line) { return std::string(TrimmedTableLine(line)); }

void ParseContent(std::string_view text, std::uint8_t styleSet, const TIllustrationReader &readIllustration,
                  THitMarker &marker, TSectionList &sections)
{
    ParseContentOver(text, styleSet, readIllustration, marker, sections, sections.size());
}

std::size_t ParseContentOver(std::string_view text, std::uint8_t styleSet, const TIllustrationReader &readIllustration,
                             THitMarker &marker, TSectionList &sections, std::size_t used)
{
    used = std::min(used, sections.size());
    const int group = marker.GroupForBody();
    std::size_t p = 0;
    while (p < text.size()) {
        const auto first = static_cast<std::uint8_t>(text[p]);
        const std::uint8_t kind = first <= 15 ? first : std::uint8_t{ikParagraph};

        if (kind == ikParagraph) {
            const std::size_t end = FindByte(text, p, kLineFeed, kLineFeed);
            if (end > p) {
                // Built in its place in the list, over the storage of an earlier item where
                // there is one: a paragraph is the commonest item.
                const std::string_view line = text.substr(p, end - p);
                TSection &item = NextItem(sections, used, kind, styleSet);
                DataAs<std::string>(item).assign(line);
                marker.MarkLineOf(group, line, 0, 1, item.highlights);
            }
            p = end + 1;
        } else if (IsLineBlockKind(kind) || kind == ikUnruledTable) {
            // Lines separated by LF up to the closing byte (the marker again, or VT for a
            // table) or the end of the text.
            const char closing = kind == ikUnruledTable ? kVerticalTab : static_cast<char>(kind);
            const std::size_t end = FindByte(text, p + 1, closing, closing);
            const std::string_view block = text.substr(p + 1, end - p - 1);
            p = end + 1;
            if (!HasText(block))
                continue;
            const std::size_t count = CountLines(block);
            TSection &item = NextItem(sections, used, kind, styleSet);
            if (kind != ikUnruledTable) {
                TLineList &lines = DataAs<TLineList>(item);
                lines.resize(count);
                std::size_t at = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::string_view line = LineAt(block, at);
                    at += line.size() + 1;
                    lines[i].assign(line);
                    marker.MarkLineOf(group, line, i, count, item.highlights);
                }
            } else {
                TWXBSection &table = DataAs<TWXBSection>(item);
                table.lines.resize(count);
                table.highlights.clear();
                std::size_t at = 0, longest = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::string_view raw = LineAt(block, at);
                    at += raw.size() + 1;
                    const std::string_view line = TrimmedTableLine(raw);
                    longest = std::max(longest, line.size());
                    table.lines[i].assign(line);
                    marker.MarkLineOf(group, line, i, count, table.highlights);
                }
                table.lineCount = static_cast<std::int32_t>(count);
                table.width = static_cast<std::int32_t>(longest) + 4;
                table.heights.assign(count, 1.0f);
            }
        } else if (kind == kTab || IsPictureKind(kind)) {
            const std::size_t end = FindByte(text, p + 1, static_cast<char>(kind), static_cast<char>(kind));
            const std::int32_t number = ParseNumber(text.substr(p + 1, end - p - 1));
            p = end + 1;
            TIllustration data;
            const int type = number > 0 && readIllustration ? readIllustration(number, data) : 0;
            if (type == 0)
                continue;
            TSection item = NewItem(kind, styleSet);
            if (type == itTable || type == itTableToo) {
                // Table bytes are always drawn as a ruled table, whichever marker refers to them.
                item.kind = ikRuledTable;
                item.data = std::move(data.bytes);
            } else if (data.picture) {
                item.kind = kind == kTab ? static_cast<std::uint8_t>(ikPicture) : kind;
                item.data = std::move(data.picture);
            } else {
                continue;
            }
            item.highlights.push_back({HighlightRange{0, static_cast<std::int32_t>(used)}});
            Place(sections, used, std::move(item));
        } else {
            // Byte 0 starts no block: pass over it rather than stall on it.
            ++p;
        }
    }
    return used;
}

} // namespace yx
