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

// Lines separated by LF up to the closing byte (or the end of the text); returns the position
// after the closing byte.
std::size_t TakeLines(std::string_view text, std::size_t from, char closing, std::vector<std::string_view> &lines)
{
    std::size_t p = from;
    while (true) {
        const std::size_t end = FindByte(text, p, kLineFeed, closing);
        lines.push_back(text.substr(p, end - p));
        if (end >= text.size())
            return text.size();
        if (text[end] == closing)
            return end + 1;
        p = end + 1;
    }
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

std::string TrimTableLine(std::string_view line)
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
        return line.empty() ? std::string() : std::string(" ");
    return std::string(line.substr(0, keep));
}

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
                TSection &item = used < sections.size() ? sections[used] : sections.emplace_back();
                ++used;
                item.size = {};
                item.kind = kind;
                item.styleSet = styleSet;
                item.highlights.resize(1);
                item.highlights.front().clear();
                if (group >= 0)
                    marker.MarkText(group, line, item.highlights.front());
                if (std::string *kept = std::get_if<std::string>(&item.data))
                    kept->assign(line);
                else
                    item.data.emplace<std::string>(line);
            }
            p = end + 1;
        } else if (IsLineBlockKind(kind)) {
            std::vector<std::string_view> raw;
            p = TakeLines(text, p + 1, static_cast<char>(kind), raw);
            const bool anyText = std::any_of(raw.begin(), raw.end(), [](std::string_view l) { return !l.empty(); });
            if (anyText) {
                TSection item = NewItem(kind, styleSet);
                TLineList lines;
                for (const std::string_view l : raw) {
                    lines.emplace_back(l);
                    item.highlights.emplace_back();
                    marker.MarkText(group, l, item.highlights.back());
                }
                item.data = std::move(lines);
                Place(sections, used, std::move(item));
            }
        } else if (kind == ikUnruledTable) {
            std::vector<std::string_view> raw;
            p = TakeLines(text, p + 1, kVerticalTab, raw);
            TWXBSection table;
            std::size_t longest = 0;
            bool anyText = false;
            for (const std::string_view l : raw) {
                std::string line = TrimTableLine(l);
                anyText = anyText || !line.empty();
                longest = std::max(longest, line.size());
                table.highlights.emplace_back();
                marker.MarkText(group, line, table.highlights.back());
                table.lines.push_back(std::move(line));
            }
            if (anyText) {
                table.lineCount = static_cast<std::int32_t>(table.lines.size());
                table.width = static_cast<std::int32_t>(longest) + 4;
                table.heights.assign(table.lines.size(), 1.0f);
                TSection item = NewItem(kind, styleSet);
                item.data = std::move(table);
                Place(sections, used, std::move(item));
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
