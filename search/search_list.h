#pragma once
// The in-memory form of one search: conditions on article fields, each with its list of terms.
// The data store marks hits with it, the search worker evaluates it, result nodes keep it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace yx {

struct TDataTreeNode;

enum TLogic : std::uint8_t { llAnd = 0, llOr = 1, llAndNot = 2, llArea = 3 };
using TLogicList = std::vector<TLogic>;

// Condition kinds; the order is the order of the header fields and of the dictionary's field codes.
enum ConditionKind : std::uint8_t {
    ckBody = 0,         // 正文
    ckIssue = 1,        // 期号
    ckRunningIssue = 2, // 总期号
    ckPage = 3,         // 页号
    ckSection = 4,      // 栏目
    ckLeadTitle = 5,    // 引题
    ckTitle = 6,        // 标题
    ckSubtitle = 7,     // 副标题
    ckAuthor = 8,       // 作者
    ckOther = 9,        // 其它 (a name only; never evaluated)
};
inline constexpr int kConditionKindCount = 10;

// GBK bytes of the kind's name as used in query texts and picker captions.
const std::string &ConditionKindName(int kind);
// GBK bytes of "并且", "或者", "与非", "区间"; empty for values outside 0..3.
const std::string &LogicName(int logic);

struct TStrSearch {
    TLogic logic = llAnd;
    std::string text;
};
struct TNumSearch {
    TLogic logic = llAnd;
    std::int32_t low = -1;  // packed bound, -1 = unset
    std::int32_t high = -1;
};
struct TTreeSearch {
    TLogic logic = llAnd;
    std::string text;
    std::vector<const TDataTreeNode *> nodes; // not owned: nodes of the section catalogue
};
struct TListSearch {
    TLogic logic = llAnd;
    std::string text;
    std::vector<std::int32_t> indices; // into the kind's value list (AuthorList for authors)
};

using TStrSearchList = std::vector<TStrSearch>;
using TNumSearchList = std::vector<TNumSearch>;
using TTreeSearchList = std::vector<TTreeSearch>;
using TListSearchList = std::vector<TListSearch>;

using TSearchTerms = std::variant<TStrSearchList, TNumSearchList, TTreeSearchList, TListSearchList>;

struct TSearchCondition {
    TLogic logic = llAnd;
    TSearchTerms terms;
    std::uint8_t kind = ckBody;
};

// The term list type a kind carries: 1-3 numbers, 4 tree nodes, 8 list indices, the rest texts.
TSearchTerms EmptyTermsFor(int kind);

// A condition list owns its terms; releasing it never touches the catalogue nodes it refers to.
class TSearchList
{
public:
    bool empty() const { return m_conditions.empty(); }
    std::size_t size() const { return m_conditions.size(); }
    const TSearchCondition &operator[](std::size_t i) const { return m_conditions[i]; }
    TSearchCondition &operator[](std::size_t i) { return m_conditions[i]; }
    auto begin() const { return m_conditions.begin(); }
    auto end() const { return m_conditions.end(); }

    // Appends a condition; terms of the wrong type for the kind are replaced by an empty list.
    void Append(TLogic logic, int kind, TSearchTerms terms);
    void RemoveLast();
    void Clear() { m_conditions.clear(); }

private:
    std::vector<TSearchCondition> m_conditions;
};

} // namespace yx
