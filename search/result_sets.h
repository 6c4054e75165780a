#pragma once
// Result sets: every finished search with hits, and every start with all boxes empty, becomes a
// numbered leaf under the result tree root, and an entry of the scope list (newest first) so that
// a later search can run inside it.
#include "search/article_vector.h"
#include "search/search_list.h"
#include "store/data_tree.h"

#include <string>
#include <vector>

namespace yx {

class TResultSets
{
public:
    // resultTree: the root "检索结果" made when the data set was opened; it must outlive this.
    explicit TResultSets(TDataTreeNode &resultTree) : m_root(resultTree) {}

    // The end of a search: null when no article is a hit (the caller then shows
    // NothingFoundMessage()); otherwise the new node, holding the hit articles in ascending
    // order and owning the conditions, with the description "w第k次检索w" + QueryText.
    TDataTreeNode *AddSearchResult(const TArticleVector &hits, TSearchList conditions);

    // Every article 0..articleCount-1, described as "所有文章", without conditions; its page list
    // holds every page record 0..pageRecordCount-1 (pass 0 when the page-image index is not open).
    TDataTreeNode *AddAllArticles(std::int32_t articleCount, std::int32_t pageRecordCount);

    // "第k次检索结果", newest first.
    const std::vector<std::string> &ScopeEntries() const { return m_scopeEntries; }
    // The result node of scope entry i (0 = newest), or null when i is out of range.
    const TDataTreeNode *ScopeNode(std::size_t i) const;

    // Sets the hit of every article of node's list1 (articles outside hits are ignored): the
    // starting set of a search inside that result.
    static void MarkScope(const TDataTreeNode &node, TArticleVector &hits);

private:
    TDataTreeNode *AddNode(IntegerArray articles, const std::string &description);

    TDataTreeNode &m_root;
    std::vector<std::string> m_scopeEntries;
};

} // namespace yx
