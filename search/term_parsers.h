#pragma once
// Turning the text of one condition box into its list of terms. Every parser starts with
// ParseStrTerms, which splits the text at the operators "*", "+", "-" (and their full-width
// forms) into terms carrying llAnd, llOr and llAndNot.
#include "search/search_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace yx {

// The first term is always an llAnd term; no term is ever dropped here, so a text that begins
// with an operator has an empty first term and two operators in a row give an empty term.
TStrSearchList ParseStrTerms(std::string_view text);

// Number ranges for kinds 1 (issue, packed year × 65536 + issue), 2 (running issue) and 3 (page,
// letter × 2^24 + page). "~" separates the bounds; terms without any number are dropped.
TNumSearchList ParseNumTerms(std::string_view text, int kind);

// Author terms: the ascending indices of every value containing the term's text (byte-wise).
// Terms matching no value are dropped.
TListSearchList ParseListTerms(std::string_view text, const std::vector<std::string> &values);

// Section terms: the upper-cased term text against every node caption of the tree below root,
// in pre-order. Terms matching no node are dropped.
TTreeSearchList ParseTreeTerms(std::string_view text, const TDataTreeNode *root);

// ASCII letters upper-cased; the bytes of two-byte characters stay untouched.
std::string UpperCaseAscii(std::string_view text);

} // namespace yx
