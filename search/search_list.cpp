/*
 * Gives condition kinds and logics their GBK names, maps each kind to its term-list type, and
 * appends or removes conditions. The names are converted once into function-local statics. An
 * out-of-range value gets a reference to a static empty string.
 */
#include "search/search_list.h"

#include "platform/gbk_codec.h"

#include <array>

namespace yx {

const std::string &ConditionKindName(int kind)
{
    static const std::array<std::string, kConditionKindCount> names = {
        Gbk("正文"), Gbk("期号"), Gbk("总期号"), Gbk("页号"), Gbk("栏目"),
        Gbk("引题"), Gbk("标题"), Gbk("副标题"), Gbk("作者"), Gbk("其它"),
    };
    static const std::string none;
    // Kind -1 or 10 yields the empty string, not an error.
    return kind >= 0 && kind < kConditionKindCount ? names[static_cast<std::size_t>(kind)] : none;
}

const std::string &LogicName(int logic)
{
    static const std::array<std::string, 4> names = {Gbk("并且"), Gbk("或者"), Gbk("与非"), Gbk("区间")};
    static const std::string none;
    return logic >= 0 && logic < 4 ? names[static_cast<std::size_t>(logic)] : none;
}

TSearchTerms EmptyTermsFor(int kind)
{
    switch (kind) {
    case ckIssue:
    case ckRunningIssue:
    // The variant alternatives' order matters: Append compares only their indices.
    case ckPage: return TNumSearchList{};
    case ckSection: return TTreeSearchList{};
    case ckAuthor: return TListSearchList{};
    default: return TStrSearchList{};
    }
}

void TSearchList::Append(TLogic logic, int kind, TSearchTerms terms)
{
    // A kind 4 condition given a TStrSearchList has index 0, not 2, so it gets an empty
    // TTreeSearchList instead.
    if (terms.index() != EmptyTermsFor(kind).index())
        terms = EmptyTermsFor(kind);
    m_conditions.push_back({logic, std::move(terms), static_cast<std::uint8_t>(kind)});
}

void TSearchList::RemoveLast()
{
    // Does nothing on an empty list.
    if (!m_conditions.empty())
        m_conditions.pop_back();
}

} // namespace yx
