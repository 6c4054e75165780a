#pragma once
// Marks where the conditions of a search result match inside an article's header items and
// text lines, so that the viewer can highlight them.
#include "search/search_list.h"
#include "store/byte_array.h"
#include "store/highlight.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yx {

struct TDataTreeNode;

// The two settings that change how hits are marked.
struct THitOptions {
    bool markAllMatches = false;        // every match, not just the first one per entry
    bool fullTextIncludesTitles = false; // full-text conditions also mark lead titles, title, subtitles
};

// One used mark per condition entry. The header and then the body of one article are marked
// with the same marks, so that (unless every match is wanted) an entry marks one place in all.
class THitMarks
{
public:
    // Sizes the marks to the conditions and clears them all.
    void Reset(const TSearchList &conditions);
    bool Used(std::size_t condition, std::size_t entry) const;
    void SetUsed(std::size_t condition, std::size_t entry);

private:
    std::vector<std::vector<bool>> m_used;
};

class THitMarker
{
public:
    THitMarker(const TSearchList &conditions, const THitOptions &options, THitMarks &marks);

    // The condition that marks header item 1..8, or -1: the first of the item's kind or, for
    // items 5 to 7 when titles count as full text, the first full-text one, whichever is first.
    int GroupForHeaderItem(int item) const;
    // The condition that marks body lines (the first full-text one), or -1.
    int GroupForBody() const;

    // Text entries (kinds 0, 5-7) over one line.
    void MarkText(int group, std::string_view line, TPointList &hits);
    // The same for line index of lineCount lines whose hits are kept one list per line in
    // perLine: the lists are made with the first hit, so perLine stays empty (and nothing is
    // allocated) while no line has one.
    void MarkLineOf(int group, std::string_view line, std::size_t index, std::size_t lineCount,
                    std::vector<TPointList> &perLine);
    // Number entries (kinds 1-3) for one value of the article: the value's display text is
    // looked up in itemText (position 0 when it does not occur there).
    void MarkNumber(int group, std::int32_t value, std::string_view displayText, std::string_view itemText,
                    TPointList &hits);
    // Author entries (kind 8): authorAt is the author index and nameAt the 1-based position of
    // its name in the authors item, for each name shown.
    void MarkAuthors(int group, const std::vector<std::int32_t> &authorAt, const std::vector<std::int32_t> &nameAt,
                     const std::vector<std::string> &authorList, TPointList &hits);
    // Section entries (kind 4) for the article articleNo, whose section path is sectionItem.
    void MarkSections(int group, std::int32_t articleNo, std::string_view sectionItem, TPointList &hits);

private:
    bool Usable(std::size_t condition, std::size_t entry) const;

    const TSearchList &m_conditions;
    THitOptions m_options;
    THitMarks &m_marks;
    TPointList m_found; // the hits of the line being marked by MarkLineOf
};

// The parts of a search text between runs of ASCII spaces and full-width spaces "　", each with
// its byte offset in the text.
struct TSearchSegment {
    std::size_t offset = 0;
    std::string_view text;
};
std::vector<TSearchSegment> SplitSearchText(std::string_view text);

} // namespace yx
