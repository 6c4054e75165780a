// article N: one article as the reader sees it.
#include "store/article_reader.h"
#include "tools/cli/article_conditions.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_json.h"

#include <charconv>

namespace yx::cli {

namespace {

std::int32_t ArticleNumber(const std::string &text)
{
    std::int32_t n = 0;
    // from_chars must use up the whole text. Letters after the digits ("12a"), a leading '+' or
    // space, and overflow are all refused. A leading '-' parses, and RunArticle's range check then
    // refuses the result.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError("article takes a number, not " + text);
    return n;
}

Json RecordJson(const TArticleRecord &r)
{
    Json record;
    record["year"] = r.year;
    record["issue"] = r.issue;
    record["fileNumber"] = r.fileNumber;
    record["yearHigh"] = r.yearHigh;
    record["headOffset"] = r.headOffset;
    record["headLength"] = r.headLength;
    record["bodyOffset"] = r.bodyOffset;
    record["bodyLength"] = r.bodyLength;
    return record;
}

// One list per line even when the reader kept none (no line has a hit).
Json LineHitLists(const TLineHits &hits, std::size_t lineCount)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < lineCount; ++i) {
        const TPointList *line = LineHits(hits, i);
        list.push_back(line ? HitList(*line) : Json::array());
    }
    return list;
}

Json HeaderJson(const TArticleHeader &h)
{
    Json items = Json::array();
    Json hits = Json::array();
    // items and hits stay parallel by index. The lead titles and subtitles each take one list of
    // lines with per-line hit lists. Every other header item takes one string and one hit list.
    for (int item = hiYear; item <= hiAuthors; ++item) {
        if (item == hiLeadTitles) {
            items.push_back(Utf8List(h.leadTitles));
            hits.push_back(LineHitLists(h.leadTitleHits, h.leadTitles.size()));
        } else if (item == hiSubtitles) {
            items.push_back(Utf8List(h.subtitles));
            hits.push_back(LineHitLists(h.subtitleHits, h.subtitles.size()));
        } else {
            items.push_back(Utf8(h.items[static_cast<std::size_t>(item)]));
            hits.push_back(HitList(h.hits[static_cast<std::size_t>(item)]));
        }
    }
    Json header;
    header["items"] = std::move(items);
    header["hits"] = std::move(hits);
    return header;
}

// The first accessor that gives non-null decides what is written. A section with none of them
// keeps only kind and styleSet. For table bytes only the size is given, and plain text takes only
// the first hit list.
Json SectionJson(const TSection &s)
{
    Json item;
    item["kind"] = s.kind;
    item["styleSet"] = s.styleSet;
    if (const TLineList *lines = s.Lines()) {
        item["lines"] = Utf8List(*lines);
        item["highlights"] = LineHitLists(s.highlights, lines->size());
    } else if (const std::string *text = s.Text()) {
        item["text"] = Utf8(*text);
        item["highlights"] = s.highlights.empty() ? Json::array() : HitList(s.highlights.front());
    } else if (const TWXBSection *table = s.Table()) {
        item["lines"] = Utf8List(table->lines);
        item["width"] = table->width;
        item["highlights"] = LineHitLists(table->highlights, table->lines.size());
    } else if (const ByteArray *bytes = s.TableBytes()) {
        item["bytes"] = bytes->size();
    } else if (const TBitmap *picture = s.Picture()) {
        item["width"] = picture->width;
        item["height"] = picture->height;
    }
    return item;
}

} // namespace

void RunArticle(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &)
{
    const std::int32_t number = ArticleNumber(command.arguments.at(0));
    const TSearchList conditions = ConditionsFromOptions(command, set);
    const THitOptions options = HitOptionsFromOptions(command);
    // The number is checked here, after the conditions and hit options are built. A negative
    // number that parsed fails here as a CommandError, not a usage error.
    if (number < 0 || number >= set.ArticleCount())
        throw CommandError("article " + std::to_string(number) + " is out of range (the data set has "
                           + std::to_string(set.ArticleCount()) + " articles)");
    TArticle article;
    Messages messages;
    if (!ReadArticle(set, number, conditions, options, article, messages))
        throw CommandError(messages.empty() ? "cannot read the header of article " + std::to_string(number)
                                            : Utf8(messages.front()));
    Json sections = Json::array();
    for (const TSection &s : article.sections)
        sections.push_back(SectionJson(s));
    Json result;
    result["number"] = number;
    result["record"] = RecordJson(article.record);
    result["header"] = HeaderJson(article.header);
    result["sections"] = std::move(sections);
    // The header text and the section text are joined in GBK and then converted once.
    result["text"] = Utf8(HeaderText(article.header) + SectionsText(article.sections));
    out << Dump(result) << '\n';
}

} // namespace yx::cli
