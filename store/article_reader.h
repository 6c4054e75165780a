#pragma once
// Reading one article: its index record, header block and body block, with the hits of the
// current search marked.
#include "search/search_list.h"
#include "store/article_header.h"
#include "store/hit_marker.h"
#include "store/index_records.h"
#include "store/messages.h"
#include "store/section.h"

#include <cstdint>
#include <string>

namespace yx {

struct TDataSet;

// Reads record articleNo and its header block and builds header, with the hits of conditions
// (which may be empty). marks is reset here and then used by ReadArticleBody for the same
// article. The header is built from whatever could be read, even when the result is false (the
// article number is out of range or the record or header block cannot be read).
bool ReadArticleHeader(TDataSet &set, std::int32_t articleNo, TArticleHeader &header, TArticleRecord &record,
                       TZhaiYaoContent &content, const TSearchList &conditions, const THitOptions &options,
                       THitMarks &marks);

// Reads the body block and parses preface, body and epilogue into sections (replacing them).
// When the block cannot be read, sections is empty, "读数据文件错误！" is added to messages and
// the result is false.
bool ReadArticleBody(TDataSet &set, TSectionList &sections, std::uint32_t bodyOffset, std::int32_t bodyLength,
                     const TSearchList &conditions, const THitOptions &options, THitMarks &marks,
                     Messages &messages);

// Both, in order, with marks of their own.
struct TArticle {
    TArticleRecord record;
    TZhaiYaoContent content;
    TArticleHeader header;
    TSectionList sections;
};
bool ReadArticle(TDataSet &set, std::int32_t articleNo, const TSearchList &conditions, const THitOptions &options,
                 TArticle &article, Messages &messages);

void ClearHeader(TArticleHeader &header);
void ClearSections(TSectionList &sections);

// Plain-text forms for copying, lines ending in CR LF.
std::string HeaderText(const TArticleHeader &header);
std::string SectionsText(const TSectionList &sections);

// Splits a header block string at LF; an empty string gives no line and a final LF no empty line.
std::vector<std::string> SplitHeaderLines(const std::string &text);

} // namespace yx
