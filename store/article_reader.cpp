#include "store/article_reader.h"

#include "app/common/display_texts.h"
#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"
#include "store/block_decoder.h"
#include "store/byte_array.h"
#include "store/content_parser.h"
#include "store/data_set.h"
#include "store/illustration.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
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

// The stored fields of a decoded block, read where they lie: a string is a signed 32-bit length
// and its bytes, an integer array a signed 32-bit count and its integers. The rules are those of
// TBufferStream::ReadString and ReadIntegerArray; reading in place spares a copy of every field.
class TBlockFields
{
public:
    explicit TBlockFields(std::span<const std::uint8_t> bytes)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {
    }

    // A negative length reads nothing more and leaves text as it was; a short block fails and
    // gives "".
    bool ReadText(std::string_view &text)
    {
        std::int32_t length = 0;
        if (!ReadCount(length)) {
            text = {};
            return false;
        }
        if (length < 0)
            return true;
        if (m_end - m_at < length) {
            m_at = m_end;
            text = {};
            return false;
        }
        text = std::string_view(reinterpret_cast<const char *>(m_at), static_cast<std::size_t>(length));
        m_at += length;
        return true;
    }

    bool ReadString(std::string &s)
    {
        std::string_view text = s;
        const bool ok = ReadText(text);
        if (text.data() != s.data() || text.size() != s.size())
            s.assign(text.data(), text.size());
        return ok;
    }

    // count <= 0 gives an empty list; fewer integers than the count fails with an empty list.
    bool ReadIntegers(IntegerArray &list)
    {
        list.clear();
        std::int32_t count = 0;
        if (!ReadCount(count))
            return false;
        if (count <= 0)
            return true;
        if ((m_end - m_at) / 4 < count)
            return false;
        list.resize(static_cast<std::size_t>(count));
        for (std::int32_t &value : list) {
            value = TStream::FromLittleEndian<std::int32_t>(m_at);
            m_at += 4;
        }
        return true;
    }

private:
    bool ReadCount(std::int32_t &count)
    {
        if (m_end - m_at < 4)
            return false;
        count = TStream::FromLittleEndian<std::int32_t>(m_at);
        m_at += 4;
        return true;
    }

    const std::uint8_t *m_at;
    const std::uint8_t *m_end;
};

// Lines of a text: its LF bytes, and one more when the last line has none. The bytes are
// compared eight at a time; a byte-wise loop showed up in profiles of short articles.
std::size_t LineCount(std::string_view text)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kFeeds = 0x0A0A0A0A0A0A0A0Aull;
    std::size_t feeds = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t x = word ^ kFeeds; // zero bytes where the LFs were
        // High bit set exactly in the zero bytes of x (no carry crosses a byte); the multiply
        // adds those bits up in the top byte.
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        feeds += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; i < text.size(); ++i)
        feeds += text[i] == '\n' ? 1 : 0;
    return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The calling thread's decoder for header and body blocks. Each thread that reads articles (the
// GUI, a batch worker) keeps one inflater and its buffers for the whole run instead of setting
// up zlib and allocating twice per article. Only the two readers below use it, and each is done
// with the decoded block before it returns (illustrations met while parsing the body are
// decoded elsewhere, so the body's texts stay valid).
TBlockDecoder &BlockDecoder()
{
    thread_local TBlockDecoder decoder;
    return decoder;
}

bool ReadHeaderBlock(TDataSet &set, const TArticleRecord &record, TZhaiYaoContent &content)
{
    const std::span<const std::uint8_t> bytes = BlockDecoder().Decode(*set.indexCnt, record.headOffset, record.headLength);
    TBlockFields block(bytes);
    return !bytes.empty() && block.ReadString(content.leadTitles) && block.ReadString(content.title)
        && block.ReadString(content.subtitles) && block.ReadIntegers(content.authors)
        && block.ReadIntegers(content.pages) && block.ReadIntegers(content.pageImages)
        && block.ReadIntegers(content.sections);
}

void ClearContent(TZhaiYaoContent &content)
{
    content.leadTitles.clear();
    content.title.clear();
    content.subtitles.clear();
    content.authors.clear();
    content.pages.clear();
    content.pageImages.clear();
    content.sections.clear();
}

// The text a value list of the set already holds for key (the lists are the display texts of
// their keys, made when the set was opened), or null. A plain binary search, defined on any
// order of keys: unsorted keys only make a miss, and the caller formats the text itself.
// The halving step is a select rather than a branch: the keys of random articles defeat the
// branch predictor, and every header looks up its year and pages.
const std::string *ListedText(const IntegerArray &keys, const std::vector<std::string> &texts, std::int32_t key)
{
    if (keys.empty() || keys.size() != texts.size())
        return nullptr;
    std::size_t base = 0, count = keys.size();
    while (count > 1) {
        const std::size_t half = count / 2;
        base = keys[base + half] < key ? base + half : base;
        count -= half;
    }
    const std::size_t at = base + (keys[base] < key ? 1 : 0); // the first key not below key
    return at < keys.size() && keys[at] == key ? &texts[at] : nullptr;
}

// Splits text at LF into lines (replacing them, in their storage where it is kept).
void SplitLinesInto(std::string_view text, std::vector<std::string> &lines)
{
    lines.clear();
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t end = text.find('\n', p);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(p, end - p));
        p = end + 1;
    }
}

// The hits of group per line; no lists at all while no line has a hit.
void MarkLines(THitMarker *marker, int item, const std::vector<std::string> &lines, std::vector<TPointList> &hits)
{
    hits.clear();
    if (!marker)
        return;
    const int group = marker->GroupForHeaderItem(item);
    for (std::size_t i = 0; i < lines.size(); ++i)
        marker->MarkLineOf(group, lines[i], i, lines.size(), hits);
}

// marker is null when there are no conditions: then no hit is looked for and nothing kept for it.
void BuildHeader(const TDataSet &set, std::int32_t articleNo, bool haveRecord, const TArticleRecord &record,
                 const TZhaiYaoContent &content, THitMarker *marker, TArticleHeader &header)
{
    auto &items = header.items;
    auto &hits = header.hits;

    // The author names lie at random places of a long list and are usually not in the cache:
    // their loads are started here and complete while the other items are built (the authors
    // item comes last; each item is marked by conditions of its own kind, so order is free).
    for (const std::int32_t a : content.authors) {
        if (a >= 0 && static_cast<std::size_t>(a) < set.authorList.size())
            __builtin_prefetch(&set.authorList[static_cast<std::size_t>(a)]);
    }

    if (haveRecord) {
        // The full key (both halves), so a packed year-and-issue key shows its issue too.
        const std::int32_t yearKey = YearKey(record);
        if (const std::string *listed = ListedText(set.yearKeys, set.yearList, yearKey))
            items[hiYear] = *listed;
        else
            items[hiYear] = YearText(yearKey);
        if (marker) {
            if (const int group = marker->GroupForHeaderItem(hiYear); group >= 0)
                marker->MarkNumber(group, yearKey, items[hiYear], items[hiYear], hits[hiYear]);
            if (const int group = marker->GroupForHeaderItem(hiIssue); group >= 0)
                marker->MarkNumber(group, record.issue, IssueText(record.issue), items[hiYear], hits[hiYear]);
        }
    }

    // Pages: the texts joined by "、"; each text's place is remembered for the page hits.
    static const std::string pageSeparator = Gbk("、");
    std::string &pages = items[hiPages];
    const int pageGroup = marker ? marker->GroupForHeaderItem(hiPages) : -1;
    std::vector<std::pair<std::size_t, std::size_t>> pageAt; // start and length in pages
    if (pageGroup >= 0)
        pageAt.reserve(content.pages.size());
    for (const std::int32_t key : content.pages) {
        if (!pages.empty())
            pages += pageSeparator;
        const std::size_t start = pages.size();
        if (const std::string *listed = ListedText(set.pageKeys, set.pageList, key))
            pages += *listed;
        else
            pages += PageText(key);
        if (pageGroup >= 0)
            pageAt.emplace_back(start, pages.size() - start);
    }
    if (pageGroup >= 0) {
        for (std::size_t i = 0; i < content.pages.size(); ++i) {
            const std::string_view text = std::string_view(pages).substr(pageAt[i].first, pageAt[i].second);
            marker->MarkNumber(pageGroup, content.pages[i], text, pages, hits[hiPages]);
        }
    }

    items[hiTitle] = content.title;
    if (marker)
        marker->MarkText(marker->GroupForHeaderItem(hiTitle), items[hiTitle], hits[hiTitle]);
    SplitLinesInto(content.leadTitles, header.leadTitles);
    MarkLines(marker, hiLeadTitles, header.leadTitles, header.leadTitleHits);
    SplitLinesInto(content.subtitles, header.subtitles);
    MarkLines(marker, hiSubtitles, header.subtitles, header.subtitleHits);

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
    if (marker)
        marker->MarkSections(marker->GroupForHeaderItem(hiSection), articleNo, items[hiSection], hits[hiSection]);

    // Authors, last: their names were asked for at the start. Indexes outside the author list
    // are left out.
    const int authorGroup = marker ? marker->GroupForHeaderItem(hiAuthors) : -1;
    std::vector<std::int32_t> shown, nameAt;
    std::string &authors = items[hiAuthors];
    for (const std::int32_t a : content.authors) {
        if (a < 0 || static_cast<std::size_t>(a) >= set.authorList.size())
            continue;
        if (!authors.empty())
            authors += ' ';
        if (authorGroup >= 0) {
            shown.push_back(a);
            nameAt.push_back(static_cast<std::int32_t>(authors.size()) + 1);
        }
        authors += set.authorList[static_cast<std::size_t>(a)];
    }
    if (authorGroup >= 0)
        marker->MarkAuthors(authorGroup, shown, nameAt, set.authorList, hits[hiAuthors]);
}

} // namespace

std::vector<std::string> SplitHeaderLines(const std::string &text)
{
    std::vector<std::string> lines;
    SplitLinesInto(text, lines);
    return lines;
}

bool ReadArticleHeader(TDataSet &set, std::int32_t articleNo, TArticleHeader &header, TArticleRecord &record,
                       TZhaiYaoContent &content, const TSearchList &conditions, const THitOptions &options,
                       THitMarks &marks)
{
    ClearHeader(header);
    record = {};
    ClearContent(content);
    const bool haveRecord = ReadRecord(set, articleNo, record);
    const bool ok = haveRecord && ReadHeaderBlock(set, record, content);
    marks.Reset(conditions);
    THitMarker marker(conditions, options, marks);
    BuildHeader(set, articleNo, haveRecord, record, content, conditions.empty() ? nullptr : &marker, header);
    return ok;
}

bool ReadArticleBody(TDataSet &set, TSectionList &sections, std::uint32_t bodyOffset, std::int32_t bodyLength,
                     const TSearchList &conditions, const THitOptions &options, THitMarks &marks,
                     Messages &messages)
{
    // The three texts are parsed where they lie in the decoded block.
    const std::span<const std::uint8_t> bytes =
        set.mainCnt ? BlockDecoder().Decode(*set.mainCnt, bodyOffset, bodyLength) : std::span<const std::uint8_t>();
    TBlockFields block(bytes);
    std::string_view preface, body, epilogue;
    const bool ok = !bytes.empty() && block.ReadText(preface) && block.ReadText(body) && block.ReadText(epilogue);
    if (!ok) {
        ClearSections(sections);
        messages.push_back(MsgReadDataFailed());
        return false;
    }
    THitMarker marker(conditions, options, marks);
    // One item per line is the usual shape (a poem, plain paragraphs): room for that many
    // spares the list's regrowth. Bounded, because empty lines make no item and a block of
    // nothing but line feeds must not reserve memory by the gigabyte.
    constexpr std::size_t kMaxReserved = 64;
    sections.reserve(std::min(LineCount(preface) + LineCount(body) + LineCount(epilogue), kMaxReserved));
    const TIllustrationReader illustrations = [&set](std::int32_t number, TIllustration &data) {
        return ReadIllustration(set, number, data);
    };
    // The items of the article read before into the same list are written over, not freed
    // first: the viewer reads article after article into one list.
    std::size_t used = ParseContentOver(preface, ssPreface, illustrations, marker, sections, 0);
    used = ParseContentOver(body, ssBody, illustrations, marker, sections, used);
    used = ParseContentOver(epilogue, ssEpilogue, illustrations, marker, sections, used);
    sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(used), sections.end());
    return true;
}

bool ReadArticle(TDataSet &set, std::int32_t articleNo, const TSearchList &conditions, const THitOptions &options,
                 TArticle &article, Messages &messages)
{
    THitMarks marks;
    if (!ReadArticleHeader(set, articleNo, article.header, article.record, article.content, conditions, options, marks)) {
        ClearSections(article.sections);
        return false;
    }
    return ReadArticleBody(set, article.sections, article.record.bodyOffset, article.record.bodyLength, conditions,
                           options, marks, messages);
}

void ClearHeader(TArticleHeader &header)
{
    // Emptied in place: a reader that reads article after article keeps the storage.
    for (std::string &item : header.items)
        item.clear();
    for (TPointList &hits : header.hits)
        hits.clear();
    header.leadTitles.clear();
    header.leadTitleHits.clear();
    header.subtitles.clear();
    header.subtitleHits.clear();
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
