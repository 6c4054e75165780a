// search [conditions]: a search over the data set (or inside a set of articles) as the search
// form runs it, printing the query text and the hit articles.
#include "tools/cli/cmd_search.h"

#include "platform/gbk_codec.h"
#include "search/query_text.h"
#include "search/search_messages.h"
#include "search/search_sources.h"
#include "search/search_worker.h"
#include "tools/cli/cli_json.h"

#include <algorithm>
#include <chrono>
#include <charconv>

namespace yx::cli {

namespace {

// Pairs an option's name with the query box its text fills.
struct BoxOption {
    const char *name;
    TQueryBox box;
};

// SearchStartFromOptions fills the boxes in this order.
constexpr BoxOption kBoxOptions[] = {
    {"--issue", qbIssue},   {"--running-issue", qbRunningIssue}, {"--page", qbPage},     {"--title", qbTitle},
    {"--author", qbAuthor}, {"--section", qbSection},            {"--fulltext", qbFullText},
};

// Parses all of text as int32. Empty text, text that is only partly numeric, or an out-of-range
// value throws a UsageError naming the option.
std::int32_t Number(const std::string &text, const char *option)
{
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(std::string(option) + " takes numbers, not " + text);
    return n;
}

// The starting set: every article, or only those listed by --within (N,N,...).
TArticleVector StartingHits(const ParsedCommand &command, std::int32_t articleCount)
{
    // A negative article count is treated as zero articles.
    const auto n = static_cast<std::size_t>(std::max(articleCount, 0));
    if (!command.Has("--within"))
        return TArticleVector(n, 1);
    TArticleVector hits(n, 0);
    // Repeated --within options add to the same set.
    for (const std::string &list : command.Values("--within")) {
        std::size_t from = 0;
        // `<=` lets the piece after the last comma be parsed too. Example "3,7": from 0 finds the
        // comma at 1 and parses "3", then from 2 parses "7" up to the end, and from 4 stops. "3,"
        // and "" each leave an empty piece, and Number throws.
        while (from <= list.size()) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            const std::int32_t a = Number(list.substr(from, comma - from), "--within");
            // Numbers outside 0..count-1 are skipped without an error.
            if (a >= 0 && static_cast<std::size_t>(a) < n)
                hits[static_cast<std::size_t>(a)] = 1;
            from = comma + 1;
        }
    }
    return hits;
}

// Walking the vector in order yields the article numbers in ascending order.
Json HitNumbers(const TArticleVector &hits)
{
    Json list = Json::array();
    for (std::size_t a = 0; a < hits.size(); ++a)
        if (hits[a] == 1)
            list.push_back(a);
    return list;
}

} // namespace

const std::vector<OptionInfo> &SearchConditionOptions()
{
    static const std::vector<OptionInfo> options = {
        {"--issue", true, "issue condition (期号), e.g. 2003~2004 or 2003.5"},
        {"--running-issue", true, "running issue condition (总期号), e.g. 12+14"},
        {"--page", true, "page condition (页号), e.g. A5~A9 or 纪念3"},
        {"--title", true, "title condition (标题)"},
        {"--author", true, "author condition (作者)"},
        {"--section", true, "section condition (栏目)"},
        {"--fulltext", true, "full-text condition (全文)"},
        {"--no-titles", false, "full-text conditions leave titles out (检索全文时包含标题 unticked)"},
        {"--mark-first", false, "mark only the first match of each term"},
    };
    return options;
}

const std::vector<OptionInfo> &SearchCommandOptions()
{
    // Built once on first call by copying the condition options and then adding the two options
    // only the search command takes.
    static const std::vector<OptionInfo> options = [] {
        std::vector<OptionInfo> all = SearchConditionOptions();
        all.push_back({"--within", true, "search inside these articles: N,N,..."});
        all.push_back({"--repeat", true, "run the search N times and add its median time (µs)"});
        return all;
    }();
    return options;
}

TSearchStart SearchStartFromOptions(const ParsedCommand &command, const TDataSet &set)
{
    TQueryModel model;
    for (const BoxOption &option : kBoxOptions) {
        // Only the last value of each option is used, converted from UTF-8 to GBK; an option not
        // given leaves its box empty.
        const std::vector<std::string> &values = command.Values(option.name);
        if (!values.empty())
            model.Box(option.box).text = GbkFromUtf8(values.back());
    }
    return model.Start(ParseSourcesOf(set));
}

THitOptions SearchHitOptions(const ParsedCommand &command)
{
    THitOptions options;
    // Both flags default to true and are cleared only by their options.
    options.markAllMatches = !command.Has("--mark-first");
    options.fullTextIncludesTitles = !command.Has("--no-titles");
    return options;
}

void RunSearchCommand(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err)
{
    // 0 means --repeat was not given: the search runs once and no median is reported.
    int repeat = 0;
    if (command.Has("--repeat")) {
        repeat = Number(command.Values("--repeat").back(), "--repeat");
        if (repeat < 1)
            throw UsageError("--repeat takes a count of at least 1");
    }
    const TSearchStart start = SearchStartFromOptions(command, set);
    const TArticleVector startingHits = StartingHits(command, set.ArticleCount());
    // One search process, one data set: the files stay loaded between repetitions.
    const TSearchSetup setup = SearchSetupOf(set, !command.Has("--no-titles"), std::make_shared<TSearchFileCache>());

    TArticleVector hits;
    std::vector<double> micros;
    bool reported = false;
    // Each run resets hits to the starting set, so every repetition searches the same input and
    // the last run's hits are printed.
    const auto run = [&] {
        hits = startingHits;
        TStopFlag stop{false};
        const auto begin = std::chrono::steady_clock::now();
        RunSearch(setup, start.conditions, hits, stop, [&](const std::string &message) {
            // Messages are written only during the first run, so repetitions do not print them
            // again.
            if (!reported)
                err << "yunxiu-cli: " << Utf8FromGbk(message) << '\n';
        });
        // The timing starts after the starting set is copied, so only RunSearch is measured.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        reported = true;
    };

    switch (start.kind) {
    case TStartKind::AllArticles: // every box empty: the all-articles set, whatever the scope
        hits.assign(static_cast<std::size_t>(std::max(set.ArticleCount(), 0)), 1);
        break;
    // The empty result makes the nothing-found message below appear.
    case TStartKind::NothingUsable: hits.clear(); break;
    case TStartKind::Search:
        for (int i = 0; i < std::max(repeat, 1); ++i)
            run();
        break;
    }
    // The message goes to err; the JSON result is still printed.
    if (std::find(hits.begin(), hits.end(), 1) == hits.end())
        err << "yunxiu-cli: " << Utf8FromGbk(NothingFoundMessage()) << '\n';

    Json result;
    result["query"] = Utf8(QueryText(start.conditions));
    result["hits"] = HitNumbers(hits);
    if (repeat > 0) {
        std::sort(micros.begin(), micros.end());
        // The upper middle of the sorted times: with 4 runs it is the third. When no search ran,
        // micros is empty and 0 is reported.
        result["medianMicros"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    }
    out << Dump(result) << '\n';
}

} // namespace yx::cli
