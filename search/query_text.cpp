/*
 * Builds the readable description of a condition list from GBK words encoded once. Each condition
 * becomes a line that starts with a logic word and the emphasised kind name. Its terms follow,
 * each later one preceded by its own logic word. Numeric terms read as "等于…" or "在…到…之间", and text
 * terms read as "包含…".
 */
#include "search/query_text.h"

#include "app/common/display_texts.h"
#include "platform/gbk_codec.h"

#include <type_traits>

namespace yx {

namespace {

struct Words {
    std::string andWord = Gbk("并且");
    std::string orWord = Gbk("或者");
    std::string notWord = Gbk("不");
    std::string equals = Gbk("等于“");
    std::string from = Gbk("在“");
    std::string to = Gbk("到“");
    std::string between = Gbk("”之间");
    std::string contains = Gbk("包含“");
    std::string close = Gbk("”");
};

// The words are encoded on first use and shared by every later call.
const Words &W()
{
    static const Words words;
    return words;
}

std::string LogicWord(TLogic logic)
{
    // llAndNot yields "并且不"; every logic other than llOr starts with the and-word.
    std::string word = logic == llOr ? W().orWord : W().andWord;
    if (logic == llAndNot)
        word += W().notWord;
    return word;
}

std::string BoundText(int kind, std::int32_t value)
{
    switch (kind) {
    case ckIssue: return YearText(value);
    case ckRunningIssue: return IssueText(value);
    default: return PageText(value);
    }
}

std::string RangeText(int kind, const TNumSearch &term)
{
    // Equal bounds read as a single value, e.g. a page range 5..5 gives 等于“…” instead of a from-to
    // range.
    if (term.low == term.high)
        return W().equals + BoundText(kind, term.low) + W().close;
    return W().from + BoundText(kind, term.low) + W().close + W().to + BoundText(kind, term.high) + W().between;
}

template <typename Terms, typename TermText>
void AppendTerms(std::string &out, const Terms &terms, TermText termText)
{
    for (std::size_t i = 0; i < terms.size(); ++i) {
        // The first term's logic is not written; each later term is prefixed by its own logic
        // word.
        if (i > 0)
            out += LogicWord(terms[i].logic);
        out += termText(terms[i]);
    }
}

} // namespace

std::string QueryText(const TSearchList &list)
{
    std::string out;
    for (const TSearchCondition &condition : list) {
        out += '\n';
        out += condition.logic == llOr ? W().orWord : W().andWord;
        out += kEmphasisMark;
        out += ConditionKindName(condition.kind);
        out += kEmphasisMark;
        if (condition.logic == llAndNot)
            out += W().notWord;
        std::visit(
            [&](const auto &terms) {
                using List = std::decay_t<decltype(terms)>;
                if constexpr (std::is_same_v<List, TNumSearchList>) {
                    AppendTerms(out, terms, [&](const TNumSearch &t) { return RangeText(condition.kind, t); });
                } else {
                    AppendTerms(out, terms, [](const auto &t) { return W().contains + t.text + W().close; });
                }
            },
            condition.terms);
    }
    // Cuts the leading line break and the first condition's logic word. "并且" and "或者" are both two
    // GBK characters, so the and-word's size cuts either one. For an empty list out is empty and
    // nothing is removed.
    out.erase(0, 1 + W().andWord.size());
    return out;
}

} // namespace yx
