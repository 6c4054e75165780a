/*
 * Matches each upper-cased section term against node captions, walked from root's first child with
 * NextNodeInOrder, and keeps the matching nodes in visiting order.
 */
#include "search/term_parsers.h"

#include "app/common/text_helpers.h"
#include "store/data_tree.h"

namespace yx {

TTreeSearchList ParseTreeTerms(std::string_view text, const TDataTreeNode *root)
{
    TTreeSearchList result;
    for (const TStrSearch &term : ParseStrTerms(text)) {
        TTreeSearch parsed{term.logic, UpperCaseAscii(term.text), {}};
        // A null root or an empty term matches nothing, so such a term is dropped.
        if (root && !parsed.text.empty()) {
            for (const TDataTreeNode *node = root->firstChild.get(); node; node = NextNodeInOrder(node)) {
                if (PosFrom(parsed.text, node->caption, 1) > 0)
                    parsed.nodes.push_back(node);
            }
        }
        if (!parsed.nodes.empty())
            result.push_back(std::move(parsed));
    }
    return result;
}

} // namespace yx
