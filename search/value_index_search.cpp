/*
 * Evaluates issue, running-issue, page, author and section conditions into an article vector.
 * Number and author terms scan a decoded value index with TValueRecords, and section terms walk
 * the data tree. Each term's marks go through MarkArticle, so they stay inside the vector and the
 * scope. CombineTerms then folds the per-term vectors into V by each term's logic and reports
 * Stopped when the stop flag cut a term short.
 */
#include "search/value_index_search.h"

#include "search/dictionary.h"
#include "store/data_tree.h"

#include <algorithm>

namespace yx {

namespace {

// Sets w[a] for an article of the vector (and of the scope, when there is one).
inline void MarkArticle(TArticleVector &w, const TArticleVector *scope, std::int32_t a)
{
    const auto i = static_cast<std::size_t>(a);
    // Negative or too-large article numbers are ignored rather than written, as are articles
    // outside a given scope or past its end.
    if (a >= 0 && i < w.size() && (!scope || (i < scope->size() && (*scope)[i])))
        w[i] = 1;
}

// Reads the records of a decoded value list one at a time, never past its end.
class TValueRecords
{
public:
    explicit TValueRecords(const ByteArray &bytes) : m_bytes(bytes) {}

    // Each record is a 4-byte value, a 4-byte article count, and that many 4-byte article numbers.
    // Reading ends at a header that does not fit or at a count that runs past the bytes, so a
    // truncated last record is never served.
    bool Next()
    {
        const std::size_t left = m_bytes.size() - m_next;
        if (left < 8)
            return false;
        m_value = static_cast<std::int32_t>(LoadU32(m_bytes.data() + m_next));
        const auto n = static_cast<std::int32_t>(LoadU32(m_bytes.data() + m_next + 4));
        // A negative count is read as an empty record.
        m_count = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (m_count > (left - 8) / 4)
            return false;
        m_articles = m_bytes.data() + m_next + 8;
        m_next += 8 + 4 * m_count;
        return true;
    }

    std::int32_t Value() const { return m_value; }

    void MarkArticles(TArticleVector &w, const TArticleVector *scope) const
    {
        for (std::size_t i = 0; i < m_count; ++i)
            MarkArticle(w, scope, static_cast<std::int32_t>(LoadU32(m_articles + 4 * i)));
    }

private:
    // Held by reference, so the byte array must outlive the reader.
    const ByteArray &m_bytes;
    std::size_t m_next = 0;
    std::int32_t m_value = 0;
    std::size_t m_count = 0;
    const unsigned char *m_articles = nullptr;
};

// V starts as every article (of the scope); each term's W is taken by its logic. markTerm fills
// W for one term, only within the scope, and returns false when it stopped early.
template <typename Terms, typename MarkTerm>
TEvalStatus CombineTerms(const Terms &terms, std::int32_t articleCount, const TArticleVector *scope,
                         const TStopFlag &stop, TArticleVector &v, MarkTerm markTerm)
{
    const auto n = static_cast<std::size_t>(std::max(articleCount, 0));
    auto startWithEvery = [&] {
        if (scope) {
            v.assign(n, 0);
            // Scope entries past articleCount are cut off, and a short scope leaves the remaining
            // articles at zero.
            std::copy_n(scope->begin(), std::min(n, scope->size()), v.begin());
        } else {
            v.assign(n, 1);
        }
    };
    std::size_t next = 0;
    if (!terms.empty() && terms[0].logic != llAndNot && terms[0].logic != llOr && !StopRequested(stop)) {
        // Every article AND W is W: the first term is marked straight into V, which saves a
        // fill and a pass over the vectors in the usual one-term condition.
        v.assign(n, 0);
        if (!markTerm(terms[0], v))
            return TEvalStatus::Stopped;
        next = 1;
    } else {
        // A first llOr or llAndNot term is combined with the full starting set like every later
        // term. A stop seen before the first term leads to Stopped at the loop's first check.
        startWithEvery();
    }
    TArticleVector w;
    for (; next < terms.size(); ++next) {
        const auto &term = terms[next];
        if (StopRequested(stop))
            return TEvalStatus::Stopped;
        w.assign(n, 0);
        const bool complete = markTerm(term, w);
        // Any logic other than llAndNot or llOr is combined as llAnd. A partial W is still
        // combined before Stopped is returned.
        Combine(v, w, term.logic == llAndNot ? llAndNot : term.logic == llOr ? llOr : llAnd);
        if (!complete)
            return TEvalStatus::Stopped;
    }
    return TEvalStatus::Done;
}

} // namespace

std::string ValueIndexFileName(int kind)
{
    switch (kind) {
    case ckIssue: return "QIHAO.SI";
    case ckRunningIssue: return "ZQIHAO.SI";
    case ckPage: return "BANHAO.SI";
    case ckAuthor: return "ZUOZHE.SI";
    // Unknown kinds get an empty name.
    default: return {};
    }
}

TEvalStatus EvaluateNumbers(const ByteArray &index, const TNumSearchList &terms, std::int32_t articleCount,
                            const TStopFlag &stop, TArticleVector &v, const TArticleVector *scope)
{
    return CombineTerms(terms, articleCount, scope, stop, v, [&](const TNumSearch &term, TArticleVector &w) {
        TValueRecords records(index);
        bool reachedLow = false;
        while (records.Next()) {
            if (StopRequested(stop))
                return false;
            // The scan relies on records ascending by value: once one reaches term.low, every
            // later one is taken until the first above term.high ends the term. Example: low 5 and
            // high 7 over values 3, 5, 6, 9 mark the articles of 5 and 6.
            reachedLow = reachedLow || records.Value() >= term.low;
            if (!reachedLow)
                continue;
            if (records.Value() > term.high)
                break;
            records.MarkArticles(w, scope);
        }
        return true;
    });
}

TEvalStatus EvaluateAuthors(const ByteArray &index, const TListSearchList &terms, std::int32_t articleCount,
                            const TStopFlag &stop, TArticleVector &v, const TArticleVector *scope)
{
    return CombineTerms(terms, articleCount, scope, stop, v, [&](const TListSearch &term, TArticleVector &w) {
        // Each author index restarts the scan from the first record. The first value at or above
        // the index ends that search, and its articles are marked only on equality.
        for (const std::int32_t author : term.indices) {
            TValueRecords records(index);
            while (records.Next()) {
                if (StopRequested(stop))
                    return false;
                if (records.Value() < author)
                    continue;
                if (records.Value() == author)
                    records.MarkArticles(w, scope);
                break;
            }
        }
        return true;
    });
}

TEvalStatus EvaluateSections(const TTreeSearchList &terms, std::int32_t articleCount, const TStopFlag &stop,
                             TArticleVector &v, const TArticleVector *scope)
{
    return CombineTerms(terms, articleCount, scope, stop, v, [&](const TTreeSearch &term, TArticleVector &w) {
        for (const TDataTreeNode *start : term.nodes) {
            // A start node covers itself and the nodes after it in visiting order whose level is
            // deeper, up to the first node at its level or above. Overlapping starts just mark the
            // same articles again.
            for (const TDataTreeNode *node = start; node && (node == start || node->level > start->level);
                 node = NextNodeInOrder(node)) {
                if (StopRequested(stop))
                    return false;
                for (const std::int32_t a : node->list1)
                    MarkArticle(w, scope, a);
            }
        }
        return true;
    });
}

} // namespace yx
