#pragma once
// The model behind the search form: seven condition boxes (text, drop-down history, logic), the
// building of the condition list from them when a search starts, and their histories.
#include "search/search_history.h"
#include "search/search_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yx {

// The boxes in the order a search start visits them, which is also their order in SEARCH.CFG.
enum TQueryBox : std::uint8_t {
    qbIssue = 0,        // cbQiHao
    qbRunningIssue = 1, // cbZQiHao
    qbPage = 2,         // cbBanHao
    qbTitle = 3,        // cbBiaoTi
    qbAuthor = 4,       // cbZuoZhe
    qbSection = 5,      // cbLanMu
    qbFullText = 6,     // cbZhengWen
};
inline constexpr int kQueryBoxCount = kHistoryListCount;

// The condition kind a box produces: 1, 2, 3, 6, 8, 4, 0.
int QueryBoxKind(TQueryBox box);

struct TConditionBox {
    std::string text;                 // GBK, as typed or composed by a picker
    std::vector<std::string> history; // top of the drop-down list first
    TLogic logic = llAnd;             // the box's logic towards the conditions before it
};

// What the parsers need from the open data set: the section catalogue and the author names.
struct TParseSources {
    const TDataTreeNode *sectionTree = nullptr;
    const std::vector<std::string> *authors = nullptr;
};

// Terms of kind parsed from text: 1–3 numbers, 4 sections, 8 authors, the rest plain texts.
TSearchTerms ParseTermsFor(int kind, const std::string &text, const TParseSources &sources);

// Moves text to the top of history (inserting it when absent); the history has no size limit.
void MoveToHistoryTop(std::vector<std::string> &history, const std::string &text);

// Appends a condition of kind with the box's parsed text. A condition whose term list comes out
// empty is removed again (false); otherwise the text moves to the top of the box's history.
bool AddCondition(int kind, TLogic logic, TConditionBox &box, TSearchList &list, const TParseSources &sources);

enum class TStartKind : std::uint8_t {
    AllArticles,   // every box was empty
    NothingUsable, // text was given but every condition was dropped: "没有符合检索条件的文章！"
    Search,        // run the worker over conditions
};

struct TSearchStart {
    TStartKind kind = TStartKind::AllArticles;
    TSearchList conditions;
};

class TQueryModel
{
public:
    TConditionBox &Box(TQueryBox box) { return m_boxes[box]; }
    const TConditionBox &Box(TQueryBox box) const { return m_boxes[box]; }

    // Visits the boxes in their fixed order; each non-empty box adds its condition and is
    // cleared.
    TSearchStart Start(const TParseSources &sources);

    // Appends the histories stored in fileName (SEARCH.CFG); a missing or damaged file leaves
    // them as they are, or filled up to the first failed read.
    void LoadHistories(const std::string &fileName);
    TSearchHistories Histories() const;
    // Written only when the settings file exists in programDir and is writable.
    bool SaveHistories(const std::string &programDir) const;

private:
    std::array<TConditionBox, kQueryBoxCount> m_boxes;
};

} // namespace yx
