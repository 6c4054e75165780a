#pragma once
// The header of one article as read from its header block, and the two decoded blocks.
#include "store/byte_array.h"
#include "store/highlight.h"

#include <array>
#include <string>
#include <vector>

namespace yx {

// Header items, numbered as the copy and header code number them.
enum HeaderItem : int {
    hiYear = 1,       // 期号
    hiIssue = 2,      // 总期号
    hiPages = 3,      // 页号
    hiSection = 4,    // 栏目
    hiLeadTitles = 5, // 引题 (one string per line)
    hiTitle = 6,      // 标题
    hiSubtitles = 7,  // 副标题 (one string per line)
    hiAuthors = 8,    // 作者
};

struct TArticleHeader {
    // Index 1..8 (0 unused). Items 5 and 7 keep their text in lines/lineHits instead.
    std::array<std::string, 9> items;
    std::array<TPointList, 9> hits;
    // The hits of items 5 and 7: one list per line, or none at all while no line has a hit
    // (as TLineHits in section.h).
    std::vector<std::string> leadTitles; // item 5
    std::vector<TPointList> leadTitleHits;
    std::vector<std::string> subtitles; // item 7
    std::vector<TPointList> subtitleHits;
};

// GBK label of item 1..8 ("期　号：" ...); empty outside that range.
const std::string &HeaderLabel(int item);

// The decoded header block.
struct TZhaiYaoContent {
    std::string leadTitles; // lines separated by LF
    std::string title;
    std::string subtitles;  // lines separated by LF
    IntegerArray authors;    // indexes into the author list, in display order
    IntegerArray pages;      // page keys
    IntegerArray pageImages; // page-image numbers
    IntegerArray sections;   // child index at each level of the section tree, top down
};

// The decoded body block: three strings in the content markup.
struct TZhengWenContent {
    std::string preface;
    std::string body;
    std::string epilogue;
};

} // namespace yx
