/*
 * Records each finished search, or a start with all boxes empty, as a numbered leaf under the
 * result root. Each leaf also gets a "第k次检索结果" entry at the front of the scope list.
 * AddSearchResult and AddAllArticles build the article list and pass it to AddNode, which numbers,
 * captions and appends the leaf. ScopeNode maps a scope entry back to its leaf, and MarkScope
 * turns a leaf into the starting hit vector of a search inside it.
 */
#include "search/result_sets.h"

#include "platform/gbk_codec.h"
#include "search/query_text.h"

namespace yx {

namespace {

std::string Numbered(const char *utf8Before, std::size_t k, const char *utf8After)
{
    return Gbk(utf8Before) + std::to_string(k) + Gbk(utf8After);
}

std::size_t ChildCount(const TDataTreeNode &node)
{
    std::size_t n = 0;
    for (const TDataTreeNode *child = node.firstChild.get(); child; child = child->nextSibling.get())
        ++n;
    return n;
}

} // namespace

TDataTreeNode *TResultSets::AddNode(IntegerArray articles, const std::string &description)
{
    // k is one past the root's current child count: with two leaves already present, the new one
    // is 第3次.
    const std::size_t k = ChildCount(m_root) + 1;
    m_scopeEntries.insert(m_scopeEntries.begin(), Numbered("第", k, "次检索结果"));
    TDataTree node = NewTreeNode();
    node->kind = tkLeaf;
    node->level = static_cast<std::uint8_t>(m_root.level + 1);
    node->caption = Numbered("第", k, "次");
    // The caption is numbered by the child count, the text by the scope list's size after the
    // insert above.
    node->text = "w" + Numbered("第", m_scopeEntries.size(), "次检索") + "w" + description;
    node->list1 = std::move(articles);
    node->count1 = static_cast<std::int32_t>(node->list1.size());
    return AppendChild(m_root, std::move(node));
}

TDataTreeNode *TResultSets::AddSearchResult(const TArticleVector &hits, TSearchList conditions)
{
    std::size_t n = 0;
    // Only bytes equal to 1 count as hits; n sizes the list exactly.
    for (const std::uint8_t hit : hits)
        n += hit == 1;
    if (n == 0)
        return nullptr;
    // Filled from the last article down, from the end of the list backwards: ascending.
    IntegerArray articles(n);
    std::size_t next = n;
    // Example: hits {0,1,0,1} gives n = 2, filled as articles[1] = 3 then articles[0] = 1, so
    // [1,3].
    for (std::size_t a = hits.size(); a-- > 0;) {
        if (hits[a] == 1)
            articles[--next] = static_cast<std::int32_t>(a);
    }
    const std::string description = QueryText(conditions);
    TDataTreeNode *node = AddNode(std::move(articles), description);
    node->searchList = std::move(conditions);
    return node;
}

TDataTreeNode *TResultSets::AddAllArticles(std::int32_t articleCount, std::int32_t pageRecordCount)
{
    // A negative count is clamped to an empty list, and likewise for the page records below.
    IntegerArray articles(static_cast<std::size_t>(std::max(articleCount, 0)));
    for (std::size_t a = 0; a < articles.size(); ++a)
        articles[a] = static_cast<std::int32_t>(a);
    TDataTreeNode *node = AddNode(std::move(articles), Gbk("所有文章"));
    node->list2.resize(static_cast<std::size_t>(std::max(pageRecordCount, 0)));
    for (std::size_t p = 0; p < node->list2.size(); ++p)
        node->list2[p] = static_cast<std::int32_t>(p);
    node->count2 = static_cast<std::int32_t>(node->list2.size());
    return node;
}

const TDataTreeNode *TResultSets::ScopeNode(std::size_t i) const
{
    const std::size_t c = m_scopeEntries.size();
    if (i >= c)
        return nullptr;
    const TDataTreeNode *node = m_root.firstChild.get();
    // Entry 0 is the newest, and the children are walked from the oldest. With c entries, entry i
    // is reached by c - i - 1 steps, so entry c - 1 is the first child.
    for (std::size_t step = 0; node && step < c - i - 1; ++step)
        node = node->nextSibling.get();
    return node;
}

void TResultSets::MarkScope(const TDataTreeNode &node, TArticleVector &hits)
{
    for (const std::int32_t a : node.list1) {
        // Negative or out-of-range article numbers are skipped rather than written.
        if (a >= 0 && static_cast<std::size_t>(a) < hits.size())
            hits[static_cast<std::size_t>(a)] = 1;
    }
}

} // namespace yx
