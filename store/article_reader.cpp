#include "store/article_reader.h"

#include "app/common/display_texts.h"
#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"
#include "store/content_parser.h"
#include "store/data_set.h"
#include "store/illustration.h"
#include "store/integer_list.h"

#include <array>
#include <string_view>
#include <utility>

namespace yx {

namespace {

const std::string kLineEnd = "\r\n";

bool ReadRecord(TDataSet &set, std::int32_t articleNo, TArticleRecord &record)
{
    if (!set.mainIdx || !set.indexCnt)
        return false;
    const std::uint8_t *raw = set.mainIdx->Record(articleNo);
    if (!raw)
        return false;
    record = DecodeArticleRecord(raw);
    return true;
}

bool ReadHeaderBlock(TDataSet &set, const TArticleRecord &record, TZhaiYaoContent &content)
{
    TBufferStream block(1, LoadMappedBlock(*set.indexCnt, record.headOffset, record.headLength));
    return !block.Buffer().empty()
        && block.ReadString(content.leadTitles) && block.ReadString(content.title) && block.ReadString(content.subtitles)
        && ReadIntegerArray(block, content.authors) && ReadIntegerArray(block, content.pages)
        && ReadIntegerArray(block, content.pageImages) && ReadIntegerArray(block, content.sections);
}

void MarkLines(THitMarker &marker, int group, const std::vector<std::string> &lines, std::vector<TPointList> &hits)
{
    hits.assign(lines.size(), {});
    for (std::size_t i = 0; i < lines.size(); ++i)
        marker.MarkText(group, lines[i], hits[i]);
}

void BuildHeader(const TDataSet &set, std::int32_t articleNo, bool haveRecord, const TArticleRecord &record,
                 const TZhaiYaoContent &content, THitMarker &marker, TArticleHeader &header)
{
    auto &items = header.items;
    auto &hits = header.hits;

    if (haveRecord) {
        // The full key (both halves), so a packed year-and-issue key shows its issue too.
        const std::int32_t yearKey = YearKey(record);
        items[hiYear] = YearText(yearKey);
        if (const int group = marker.GroupForHeaderItem(hiYear); group >= 0)
            marker.MarkNumber(group, yearKey, items[hiYear], items[hiYear], hits[hiYear]);
        if (const int group = marker.GroupForHeaderItem(hiIssue); group >= 0)
            marker.MarkNumber(group, record.issue, IssueText(record.issue), items[hiYear], hits[hiYear]);
    }

    // Pages: the texts joined by "、"; each text's place is remembered for the page hits.
    static const std::string pageSeparator = Gbk("、");
    std::string &pages = items[hiPages];
    std::vector<std::pair<std::size_t, std::size_t>> pageAt; // start and length in pages
    pageAt.reserve(content.pages.size());
    for (const std::int32_t key : content.pages) {
        if (!pages.empty())
            pages += pageSeparator;
        const std::size_t start = pages.size();
        pages += PageText(key);
        pageAt.emplace_back(start, pages.size() - start);
    }
    if (const int group = marker.GroupForHeaderItem(hiPages); group >= 0) {
        for (std::size_t i = 0; i < content.pages.size(); ++i) {
            const std::string_view text = std::string_view(pages).substr(pageAt[i].first, pageAt[i].second);
            marker.MarkNumber(group, content.pages[i], text, pages, hits[hiPages]);
        }
    }

    items[hiTitle] = content.title;
    marker.MarkText(marker.GroupForHeaderItem(hiTitle), items[hiTitle], hits[hiTitle]);
    header.leadTitles = SplitHeaderLines(content.leadTitles);
    MarkLines(marker, marker.GroupForHeaderItem(hiLeadTitles), header.leadTitles, header.leadTitleHits);
    header.subtitles = SplitHeaderLines(content.subtitles);
    MarkLines(marker, marker.GroupForHeaderItem(hiSubtitles), header.subtitles, header.subtitleHits);

    // Authors: indexes outside the author list are left out.
    std::vector<std::int32_t> shown, nameAt;
    std::string authors;
    for (const std::int32_t a : content.authors) {
        if (a < 0 || static_cast<std::size_t>(a) >= set.authorList.size())
            continue;
        if (!authors.empty())
            authors += ' ';
        shown.push_back(a);
        nameAt.push_back(static_cast<std::int32_t>(authors.size()) + 1);
        authors += set.authorList[static_cast<std::size_t>(a)];
    }
    items[hiAuthors] = std::move(authors);
    marker.MarkAuthors(marker.GroupForHeaderItem(hiAuthors), shown, nameAt, set.authorList, hits[hiAuthors]);

    // Section path: child by child from the root of the section tree, as far as it reaches.
    std::string &path = items[hiSection];
    const TDataTreeNode *node = set.sectionTree.get();
    for (const std::int32_t child : content.sections) {
        node = node ? set.sectionChildren.Child(*node, child) : nullptr;
        if (!node)
            break;
        if (!path.empty())
            path += ' ';
        path += node->caption;
    }
    marker.MarkSections(marker.GroupForHeaderItem(hiSection), articleNo, items[hiSection], hits[hiSection]);
}

} // namespace

std::vector<std::string> SplitHeaderLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t end = text.find('\n', p);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(p, end - p));
        p = end + 1;
    }
    return lines;
}

bool ReadArticleHeader(TDataSet &set, std::int32_t articleNo, TArticleHeader &header, TArticleRecord &record,
                       TZhaiYaoContent &content, const TSearchList &conditions, const THitOptions &options,
                       THitMarks &marks)
{
    ClearHeader(header);
    record = {};
    content = {};
    const bool haveRecord = ReadRecord(set, articleNo, record);
    const bool ok = haveRecord && ReadHeaderBlock(set, record, content);
    marks.Reset(conditions);
    THitMarker marker(conditions, options, marks);
    BuildHeader(set, articleNo, haveRecord, record, content, marker, header);
    return ok;
}

bool ReadArticleBody(TDataSet &set, TSectionList &sections, std::uint32_t bodyOffset, std::int32_t bodyLength,
                     const TSearchList &conditions, const THitOptions &options, THitMarks &marks,
                     Messages &messages)
{
    ClearSections(sections);
    TZhengWenContent content;
    TBufferStream block(1, set.mainCnt ? LoadMappedBlock(*set.mainCnt, bodyOffset, bodyLength) : ByteArray());
    const bool ok = !block.Buffer().empty()
        && block.ReadString(content.preface) && block.ReadString(content.body) && block.ReadString(content.epilogue);
    if (!ok) {
        messages.push_back(MsgReadDataFailed());
        return false;
    }
    THitMarker marker(conditions, options, marks);
    sections.reserve(16);
    const TIllustrationReader illustrations = [&set](std::int32_t number, TIllustration &data) {
        return ReadIllustration(set, number, data);
    };
    ParseContent(content.preface, ssPreface, illustrations, marker, sections);
    ParseContent(content.body, ssBody, illustrations, marker, sections);
    ParseContent(content.epilogue, ssEpilogue, illustrations, marker, sections);
    return true;
}

bool ReadArticle(TDataSet &set, std::int32_t articleNo, const TSearchList &conditions, const THitOptions &options,
                 TArticle &article, Messages &messages)
{
    THitMarks marks;
    ClearSections(article.sections);
    if (!ReadArticleHeader(set, articleNo, article.header, article.record, article.content, conditions, options, marks))
        return false;
    return ReadArticleBody(set, article.sections, article.record.bodyOffset, article.record.bodyLength, conditions,
                           options, marks, messages);
}

void ClearHeader(TArticleHeader &header)
{
    header = {};
}

void ClearSections(TSectionList &sections)
{
    sections.clear();
}

const std::string &HeaderLabel(int item)
{
    static const std::array<std::string, 9> labels = {
        std::string(),       Gbk("期　号："), Gbk("总期号："), Gbk("页　号："), Gbk("栏　目："),
        Gbk("引　题："), Gbk("标　题："), Gbk("副标题："), Gbk("作　者："),
    };
    static const std::string none;
    return item >= 1 && item <= 8 ? labels[static_cast<std::size_t>(item)] : none;
}

std::string HeaderText(const TArticleHeader &header)
{
    std::string text;
    for (int item = hiYear; item <= hiAuthors; ++item) {
        if (item == hiLeadTitles || item == hiSubtitles) {
            const auto &lines = item == hiLeadTitles ? header.leadTitles : header.subtitles;
            if (lines.empty())
                continue;
            text += HeaderLabel(item);
            for (const std::string &line : lines)
                text += PlainText(line) + kLineEnd;
        } else if (!header.items[static_cast<std::size_t>(item)].empty()) {
            text += PlainText(header.items[static_cast<std::size_t>(item)]) + kLineEnd;
        }
    }
    return text;
}

std::string SectionsText(const TSectionList &sections)
{
    std::string text;
    for (const TSection &item : sections) {
        switch (item.kind) {
        case ikLeftLines:
        case ikCentredLines:
        case ikRightLines:
        case ikHeading1:
        case ikHeading2:
        case ikHeading3:
            if (const TLineList *lines = item.Lines())
                for (const std::string &line : *lines)
                    text += PlainText(line) + kLineEnd;
            break;
        case ikParagraph:
            if (const std::string *line = item.Text())
                text += PlainText(*line) + kLineEnd;
            break;
        case ikUnruledTable:
            if (const TWXBSection *table = item.Table())
                for (const std::string &line : table->lines)
                    text += PlainText(line) + kLineEnd;
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace yx
