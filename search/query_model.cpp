/*
 * Turns the search form's boxes into a condition list and keeps each box's drop-down history.
 * Start visits the boxes in enum order and maps each to its condition kind. It parses each
 * non-empty text by that kind, appends the result through AddCondition and clears the box.
 * LoadHistories and SaveHistories carry the histories to and from the settings file through the
 * history functions.
 */
#include "search/query_model.h"

#include "search/term_parsers.h"

#include <algorithm>

namespace yx {

int QueryBoxKind(TQueryBox box)
{
    static constexpr int kinds[kQueryBoxCount] = {ckIssue, ckRunningIssue, ckPage, ckTitle, ckAuthor, ckSection, ckBody};
    // A box value past the table falls back to the body kind.
    return box < kQueryBoxCount ? kinds[box] : ckBody;
}

TSearchTerms ParseTermsFor(int kind, const std::string &text, const TParseSources &sources)
{
    switch (kind) {
    case ckIssue:
    case ckRunningIssue:
    case ckPage: return ParseNumTerms(text, kind);
    case ckSection: return ParseTreeTerms(text, sources.sectionTree);
    case ckAuthor: {
        // Without an author list the text is still parsed, against an empty list.
        static const std::vector<std::string> none;
        return ParseListTerms(text, sources.authors ? *sources.authors : none);
    }
    default: return ParseStrTerms(text);
    }
}

void MoveToHistoryTop(std::vector<std::string> &history, const std::string &text)
{
    const auto it = std::find(history.begin(), history.end(), text);
    // Nothing changes when text is already first. For example, history {"a","b"} with text "b"
    // becomes {"b","a"}, and a new "c" then gives {"c","b","a"}.
    if (it == history.begin() && it != history.end())
        return;
    if (it != history.end())
        history.erase(it);
    history.insert(history.begin(), text);
}

bool AddCondition(int kind, TLogic logic, TConditionBox &box, TSearchList &list, const TParseSources &sources)
{
    list.Append(logic, kind, ParseTermsFor(kind, box.text, sources));
    // The condition just appended is the last one, whichever term-list type it holds.
    const bool empty = std::visit([](const auto &terms) { return terms.empty(); }, list[list.size() - 1].terms);
    if (empty) {
        list.RemoveLast();
        return false;
    }
    MoveToHistoryTop(box.history, box.text);
    return true;
}

TSearchStart TQueryModel::Start(const TParseSources &sources)
{
    TSearchStart start;
    bool anyText = false;
    for (int b = 0; b < kQueryBoxCount; ++b) {
        const auto box = static_cast<TQueryBox>(b);
        TConditionBox &condition = m_boxes[box];
        if (condition.text.empty())
            continue;
        anyText = true;
        // The result is ignored: a dropped condition still sets anyText, which is how
        // NothingUsable arises, and its box is cleared either way.
        AddCondition(QueryBoxKind(box), condition.logic, condition, start.conditions, sources);
        condition.text.clear();
    }
    if (!start.conditions.empty())
        start.kind = TStartKind::Search;
    else
        start.kind = anyText ? TStartKind::NothingUsable : TStartKind::AllArticles;
    return start;
}

void TQueryModel::LoadHistories(const std::string &fileName)
{
    TSearchHistories loaded;
    LoadSearchHistories(fileName, loaded);
    for (int b = 0; b < kQueryBoxCount; ++b) {
        auto &history = m_boxes[static_cast<std::size_t>(b)].history;
        // Loaded entries go after those already in memory, so entries typed this session stay
        // above the stored ones.
        history.insert(history.end(), loaded[static_cast<std::size_t>(b)].begin(), loaded[static_cast<std::size_t>(b)].end());
    }
}

TSearchHistories TQueryModel::Histories() const
{
    TSearchHistories histories;
    for (int b = 0; b < kQueryBoxCount; ++b)
        histories[static_cast<std::size_t>(b)] = m_boxes[static_cast<std::size_t>(b)].history;
    return histories;
}

bool TQueryModel::SaveHistories(const std::string &programDir) const
{
    return SaveSearchHistories(programDir, Histories());
}

} // namespace yx
