#pragma once
// Evaluators over the value-list files (QIHAO.SI, ZQIHAO.SI, BANHAO.SI for number ranges,
// ZUOZHE.SI for authors) and over the section catalogue. Each term sets its articles in W; the
// condition vector starts with every article and takes each term by its logic. With a scope
// (the hits a condition merged by AND or AND NOT can still change) the vector is exact for the
// articles with scope[a] == 1 and 0 for every other.
#include "search/article_vector.h"
#include "store/byte_array.h"

#include <string>

namespace yx {

// The value-list file a kind is evaluated against: QIHAO.SI, ZQIHAO.SI, BANHAO.SI, ZUOZHE.SI;
// empty for other kinds.
std::string ValueIndexFileName(int kind);

// Number ranges over decoded value-list bytes: records (value, n, n article numbers) ascending
// by value. A record that runs past the data ends the walk; article numbers outside
// [0, articleCount) are ignored.
TEvalStatus EvaluateNumbers(const ByteArray &index, const TNumSearchList &terms, std::int32_t articleCount,
                            const TStopFlag &stop, TArticleVector &v, const TArticleVector *scope = nullptr);

// Author terms over the decoded ZUOZHE.SI (values are indices into the author list).
TEvalStatus EvaluateAuthors(const ByteArray &index, const TListSearchList &terms, std::int32_t articleCount,
                            const TStopFlag &stop, TArticleVector &v, const TArticleVector *scope = nullptr);

// Section terms: every chosen node and the nodes below it (pre-order while deeper than the
// chosen node) give the articles of their list1.
TEvalStatus EvaluateSections(const TTreeSearchList &terms, std::int32_t articleCount, const TStopFlag &stop,
                             TArticleVector &v, const TArticleVector *scope = nullptr);

} // namespace yx
