/*
 * THitMarker finds where the entries of a search list apply to an article's shown items and
 * appends 1-based byte ranges for them to a TPointList. Each kind of entry has its own Mark
 * method: text, number range, author list and section tree. A caller picks the condition with
 * GroupForHeaderItem or GroupForBody and passes its index as group, where -1 makes every Mark
 * method return at once. THitMarks is shared state that records which entries have already
 * produced a hit. Unless markAllMatches is set, an entry that has marked once is skipped later;
 * Reset clears the marks for the next article.
 */
#include "store/hit_marker.h"

#include "app/common/text_helpers.h"
#include "store/data_tree.h"

#include <algorithm>

namespace yx {

namespace {

// The full-width space is written as this byte twice.
constexpr unsigned char kFullSpaceByte = 0xA1; // "　" is A1 A1

// A byte above 128 starts a two-byte character; a lead byte at the very end of the text is treated
// as a single byte.
bool IsLead(unsigned char c) { return c > 128; }

std::size_t EntryCount(const TSearchCondition &condition)
{
    // The term list is a variant, so the entry count is read from whichever list the condition
    // holds.
    return std::visit([](const auto &terms) { return terms.size(); }, condition.terms);
}

// A range never reaches past the end of the text it marks.
HighlightRange Clamped(int start, std::size_t length, std::size_t textSize)
{
    std::size_t len = length;
    // Start 8 with length 6 in a 10-byte text gives 7 + 6 = 13 > 10, so the length becomes 3 and
    // covers bytes 8 to 10; a start of 0 is left as it is.
    if (start > 0 && static_cast<std::size_t>(start) - 1 + len > textSize)
        len = textSize - (static_cast<std::size_t>(start) - 1);
    return {start, static_cast<std::int32_t>(len)};
}

// Walks the subtree of start in pre-order and stops at the first node whose level is not greater
// than start's, which relies on descendants having larger levels than their ancestor.
bool TreeHoldsArticle(const TDataTreeNode &start, std::int32_t articleNo)
{
    const TDataTreeNode *node = &start;
    do {
        if (std::find(node->list1.begin(), node->list1.end(), articleNo) != node->list1.end())
            return true;
        node = NextNodeInOrder(node);
    } while (node && node->level > start.level);
    return false;
}

} // namespace

void THitMarks::Reset(const TSearchList &conditions)
{
    // One vector per condition and one flag per entry, all false.
    m_used.assign(conditions.size(), {});
    for (std::size_t i = 0; i < conditions.size(); ++i)
        m_used[i].assign(EntryCount(conditions[i]), false);
}

bool THitMarks::Used(std::size_t condition, std::size_t entry) const
{
    return condition < m_used.size() && entry < m_used[condition].size() && m_used[condition][entry];
}

void THitMarks::SetUsed(std::size_t condition, std::size_t entry)
{
    // Indices beyond what Reset sized grow the table instead of being dropped.
    if (condition >= m_used.size())
        m_used.resize(condition + 1);
    if (entry >= m_used[condition].size())
        m_used[condition].resize(entry + 1, false);
    m_used[condition][entry] = true;
}

std::vector<TSearchSegment> SplitSearchText(std::string_view text)
{
    std::vector<TSearchSegment> segments;
    std::size_t i = 0;
    std::size_t start = std::string_view::npos;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t width = IsLead(c) && i + 1 < text.size() ? 2 : 1;
        const bool space = c == ' '
            || (width == 2 && c == kFullSpaceByte && static_cast<unsigned char>(text[i + 1]) == kFullSpaceByte);
        if (space) {
            if (start != std::string_view::npos)
                segments.push_back({start, text.substr(start, i - start)});
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += width;
    }
    if (start != std::string_view::npos)
        segments.push_back({start, text.substr(start)});
    return segments;
}

THitMarker::THitMarker(const TSearchList &conditions, const THitOptions &options, THitMarks &marks)
    : m_conditions(conditions)
    , m_options(options)
    , m_marks(marks)
{
}

int THitMarker::GroupForHeaderItem(int item) const
{
    // Header items ckLeadTitle to ckSubtitle are the title items that full-text conditions may
    // also mark.
    const bool titleItem = item >= ckLeadTitle && item <= ckSubtitle;
    for (std::size_t i = 0; i < m_conditions.size(); ++i) {
        const int kind = m_conditions[i].kind;
        // The first condition in list order that fits wins.
        if (kind == item || (titleItem && m_options.fullTextIncludesTitles && kind == ckBody))
            return static_cast<int>(i);
    }
    return -1;
}

int THitMarker::GroupForBody() const
{
    for (std::size_t i = 0; i < m_conditions.size(); ++i) {
        if (m_conditions[i].kind == ckBody)
            return static_cast<int>(i);
    }
    return -1;
}

bool THitMarker::Usable(std::size_t condition, std::size_t entry) const
{
    return m_options.markAllMatches || !m_marks.Used(condition, entry);
}

void THitMarker::MarkText(int group, std::string_view line, TPointList &hits)
{
    if (group < 0 || line.empty())
        return;
    const auto g = static_cast<std::size_t>(group);
    const auto *entries = std::get_if<TStrSearchList>(&m_conditions[g].terms);
    if (!entries)
        return;
    for (std::size_t e = 0; e < entries->size(); ++e) {
        if (!Usable(g, e))
            continue;
        const std::string &searchText = (*entries)[e].text;
        const std::vector<TSearchSegment> segments = SplitSearchText(searchText);
        if (segments.empty())
            continue;
        const TSearchSegment &first = segments.front();
        // PosFrom, as used here, returns a 1-based position and 0 when the text is not found.
        int from = 1;
        while (true) {
            const int p = PosFrom(first.text, line, from);
            if (p == 0)
                break;
            // Every later segment must come next at its own distance from the first one; the
            // bytes under the spaces are not compared.
            bool placed = true;
            bool lineExhausted = false;
            // For segments {0, "ab"} and {4, "cd"} in the line "xxab  cd": p = 3, end = 5, "cd" is
            // found at 7, which equals 3 + 4, so the entry is placed.
            int end = p + static_cast<int>(first.text.size());
            for (std::size_t s = 1; s < segments.size(); ++s) {
                const int q = PosFrom(segments[s].text, line, end);
                if (q == 0) {
                    // If a later segment no longer occurs after end, no later start of the first
                    // segment can succeed, so this entry is done.
                    lineExhausted = true;
                    break;
                }
                if (q != p + static_cast<int>(segments[s].offset - first.offset)) {
                    placed = false;
                    break;
                }
                end = q + static_cast<int>(segments[s].text.size());
            }
            if (lineExhausted)
                break;
            if (!placed) {
                // The following segments are not at their offsets, so the search resumes after
                // this occurrence of the first segment.
                from = p + static_cast<int>(first.text.size());
                continue;
            }
            // The hit spans the whole search text, spaces included: in the example, {3, 6},
            // clamped to the line.
            hits.push_back(Clamped(p, searchText.size(), line.size()));
            m_marks.SetUsed(g, e);
            if (!m_options.markAllMatches)
                break;
            // When every match is marked, the next search starts after the whole hit, so hits do
            // not overlap.
            from = p + static_cast<int>(searchText.size());
        }
    }
}

void THitMarker::MarkLineOf(int group, std::string_view line, std::size_t index, std::size_t lineCount,
                            std::vector<TPointList> &perLine)
{
    if (group < 0 || index >= lineCount)
        return;
    // m_found is reused as scratch for each line, so lines without hits allocate nothing.
    m_found.clear();
    MarkText(group, line, m_found);
    if (m_found.empty())
        return;
    // perLine is sized only when the first hit turns up.
    if (perLine.size() != lineCount)
        perLine.resize(lineCount);
    perLine[index].insert(perLine[index].end(), m_found.begin(), m_found.end());
}

void THitMarker::MarkNumber(int group, std::int32_t value, std::string_view displayText, std::string_view itemText,
                            TPointList &hits)
{
    if (group < 0)
        return;
    const auto g = static_cast<std::size_t>(group);
    const auto *entries = std::get_if<TNumSearchList>(&m_conditions[g].terms);
    if (!entries)
        return;
    for (std::size_t e = 0; e < entries->size(); ++e) {
        const TNumSearch &entry = (*entries)[e];
        // The range is inclusive: low 1990 and high 1995 match 1995.
        if (!Usable(g, e) || value < entry.low || value > entry.high)
            continue;
        m_marks.SetUsed(g, e);
        // Only the first usable entry that matches marks the value; the position is 0 when
        // displayText does not occur in itemText.
        hits.push_back({PosFrom(displayText, itemText, 1), static_cast<std::int32_t>(displayText.size())});
        return;
    }
}

void THitMarker::MarkAuthors(int group, const std::vector<std::int32_t> &authorAt, const std::vector<std::int32_t> &nameAt,
                             const std::vector<std::string> &authorList, TPointList &hits)
{
    if (group < 0)
        return;
    const auto g = static_cast<std::size_t>(group);
    const auto *entries = std::get_if<TListSearchList>(&m_conditions[g].terms);
    if (!entries)
        return;
    // authorAt and nameAt are read in pairs; extra items in the longer vector are ignored, and an
    // author index outside authorList is skipped.
    for (std::size_t a = 0; a < authorAt.size() && a < nameAt.size(); ++a) {
        const std::int32_t author = authorAt[a];
        if (author < 0 || static_cast<std::size_t>(author) >= authorList.size())
            continue;
        for (std::size_t e = 0; e < entries->size(); ++e) {
            const TListSearch &entry = (*entries)[e];
            if (!Usable(g, e) || std::find(entry.indices.begin(), entry.indices.end(), author) == entry.indices.end())
                continue;
            m_marks.SetUsed(g, e);
            const std::string &name = authorList[static_cast<std::size_t>(author)];
            const int inName = PosFrom(entry.text, name, 1);
            // With nameAt[a] = 10 and the entry text at position 3 of the name, the hit starts at
            // 12; when the text does not occur in the name it starts at 0.
            const int start = inName > 0 ? nameAt[a] + inName - 1 : 0;
            hits.push_back({start, static_cast<std::int32_t>(entry.text.size())});
            // Each shown author is marked by at most one entry.
            break;
        }
    }
}

void THitMarker::MarkSections(int group, std::int32_t articleNo, std::string_view sectionItem, TPointList &hits)
{
    if (group < 0)
        return;
    const auto g = static_cast<std::size_t>(group);
    const auto *entries = std::get_if<TTreeSearchList>(&m_conditions[g].terms);
    if (!entries)
        return;
    for (std::size_t e = 0; e < entries->size(); ++e) {
        const TTreeSearch &entry = (*entries)[e];
        // Entries with llAndNot logic never mark anything.
        if (entry.logic == llAndNot || !Usable(g, e))
            continue;
        for (const TDataTreeNode *node : entry.nodes) {
            if (!node || !TreeHoldsArticle(*node, articleNo))
                continue;
            m_marks.SetUsed(g, e);
            // If the entry text occurs in the section path it is marked there; otherwise the whole
            // item is marked from position 1.
            const int at = PosFrom(entry.text, sectionItem, 1);
            if (at > 0)
                hits.push_back({at, static_cast<std::int32_t>(entry.text.size())});
            else
                hits.push_back({1, static_cast<std::int32_t>(sectionItem.size())});
            break;
        }
    }
}

} // namespace yx
