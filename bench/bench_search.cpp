// Search benchmark: the search engine against what a user would use instead, side by side on
// one disc: `grep -c -F` over the articles as one GBK text file (one line per article) and
// SQLite FTS5 with the trigram tokenizer over the same articles (in process).
//
//   bench_search DISC_DIR WORK_DIR [--repeat N]
//
// WORK_DIR keeps the exported text file and the FTS5 database between runs. Prints a Markdown
// table: median time per query, hits, and the sizes of MAIN.DIC and of the FTS5 index.
#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"
#include "search/dictionary.h"
#include "search/query_model.h"
#include "search/search_sources.h"
#include "search/search_worker.h"
#include "store/article_reader.h"
#include "store/data_set.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <vector>

extern char **environ;

// Heap accounting, to report the memory a search takes beyond the mapped dictionary.
namespace {
// Bytes currently allocated through the replaced operator new, minus those returned through
// operator delete.
std::atomic<std::int64_t> g_heapNow{0};
// Highest value g_heapNow has reached. Before a search, main resets it to the current value, so
// peak minus start gives the heap that search added.
std::atomic<std::int64_t> g_heapPeak{0};
} // namespace

// Allocates 16 extra bytes in front of each block and stores the requested size there, so operator
// delete can subtract the same amount. The 16-byte offset keeps the returned pointer aligned to 16
// whenever malloc's pointer is.
void *operator new(std::size_t size)
{
    void *p = std::malloc(size + 16);
    if (!p)
        throw std::bad_alloc();
    *static_cast<std::size_t *>(p) = size;
    // fetch_add returns the value from before the add, so size is added again to get the new
    // total. For example, with 100 bytes held and a new block of 24, fetch_add returns 100 and now
    // becomes 124.
    const std::int64_t now = g_heapNow.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t peak = g_heapPeak.load();
    // Raises the peak to now unless another thread has already raised it as high or higher. A
    // failed compare_exchange reloads peak, so the loop ends as soon as peak >= now.
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char *>(p) + 16;
}
// Reads the size stored 16 bytes before the pointer, subtracts it and frees the real block. A null
// pointer is a no-op.
void operator delete(void *p) noexcept
{
    if (!p)
        return;
    void *base = static_cast<char *>(p) - 16;
    g_heapNow.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t *>(base)));
    std::free(base);
}
// Ignores the size argument and uses the stored size, so sized and unsized deletes are counted
// alike.
void operator delete(void *p, std::size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Takes the vector by value, so sorting leaves the caller's copy alone. With an even count it
// returns the upper middle value (four values give index 2), and it returns 0 when the vector is
// empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// CPU time of the calling thread only, in µs; time spent by other threads or child processes is
// not included.
double ThreadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Median wall time and median CPU time of the calling thread, in µs. On a machine shared with
// other work the CPU time is the fairer figure; both are reported.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Runs run() repeat times and times each run with both clocks. The two medians are taken
// separately, so they may come from different runs.
template <typename F>
Timing MedianMicros(int repeat, F run)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < repeat; ++i) {
        const double cpuStart = ThreadCpuMicros();
        const auto start = Clock::now();
        run();
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        cpu.push_back(ThreadCpuMicros() - cpuStart);
    }
    return {Median(wall), Median(cpu)};
}

// Turns CR and LF into spaces so that each article fills one line of the export. A GBK trailing
// byte is never 0x0A or 0x0D, so no character is split.
std::string OneLine(std::string text)
{
    for (char &c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

struct ArticleText {
    std::string title, author, body; // GBK, one line each
};

// Every article's title, authors and body as plain text.
std::vector<ArticleText> ExportArticles(yx::TDataSet &set)
{
    std::vector<ArticleText> out;
    const yx::TSearchList none;
    for (std::int32_t a = 0; a < set.ArticleCount(); ++a) {
        yx::TArticle article;
        yx::Messages messages;
        yx::ReadArticle(set, a, none, {}, article, messages);
        out.push_back({OneLine(yx::PlainText(article.header.items[yx::hiTitle])),
                       OneLine(yx::PlainText(article.header.items[yx::hiAuthors])),
                       OneLine(yx::SectionsText(article.sections))});
    }
    return out;
}

struct GrepRun {
    // Stays -1 when grep could not be started.
    long count = -1;
    Timing time; // the child's user + system time as its CPU time
};

// grep -c -F over the text file.
GrepRun RunGrep(const std::string &pattern, const std::string &file)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {"grep", "-c", "-F", "--", pattern, file};
    std::vector<char *> argv;
    for (auto &s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
    std::vector<char *> envp;
    for (auto &s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp.data());
    ::close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // Only a child that was spawned is waited for. When the spawn failed, usage stays zero and
    // count becomes -1.
    if (rc == 0)
        ::wait4(pid, &status, 0, &usage);
    GrepRun run;
    run.time.wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    auto micros = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    run.time.cpu = micros(usage.ru_utime) + micros(usage.ru_stime);
    posix_spawn_file_actions_destroy(&actions);
    run.count = rc == 0 ? std::atol(output.c_str()) : -1;
    return run;
}

// One SQLite connection to the FTS5 database file, opened on construction and closed on
// destruction.
class Fts5
{
public:
    explicit Fts5(const std::string &file) { sqlite3_open(file.c_str(), &m_db); }
    ~Fts5() { sqlite3_close(m_db); }

    bool Exec(const std::string &sql)
    {
        char *error = nullptr;
        const bool ok = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (!ok)
            std::cerr << "sqlite: " << (error ? error : "?") << "\n";
        sqlite3_free(error);
        return ok;
    }

    // True when sqlite_master already lists the poems table, so main can reuse an index built by
    // an earlier run.
    bool HasIndex()
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master WHERE name='poems'", -1, &s, nullptr);
        const bool has = s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) > 0;
        sqlite3_finalize(s);
        return has;
    }

    // Creates a contentless trigram table (content=''), which stores the index but no article
    // text, so the file size measures the index alone. All rows go in one transaction; 'optimize'
    // then merges the index and VACUUM compacts the file before its size is reported.
    void Build(const std::vector<ArticleText> &articles)
    {
        Exec("CREATE VIRTUAL TABLE poems USING fts5(title, author, body, content='', tokenize='trigram')");
        Exec("BEGIN");
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO poems(rowid, title, author, body) VALUES(?,?,?,?)", -1, &s, nullptr);
        for (std::size_t a = 0; a < articles.size(); ++a) {
            // Text is stored as UTF-8, the same encoding as the MATCH expressions, so the trigrams
            // of stored text and query agree.
            const std::string fields[3] = {yx::Utf8FromGbk(articles[a].title), yx::Utf8FromGbk(articles[a].author),
                                           yx::Utf8FromGbk(articles[a].body)};
            // The rowid is the article's position in the export.
            sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(a));
            for (int f = 0; f < 3; ++f)
                sqlite3_bind_text(s, f + 2, fields[f].c_str(), static_cast<int>(fields[f].size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            // Resetting lets the one prepared statement run again for the next row; the next pass
            // overwrites the bindings.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        Exec("COMMIT");
        Exec("INSERT INTO poems(poems) VALUES('optimize')");
        Exec("VACUUM");
    }

    // count(*) of a MATCH expression (UTF-8); nullopt when FTS5 cannot answer it.
    std::optional<long> Count(const std::string &match)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM poems WHERE poems MATCH ?", -1, &s, nullptr) != SQLITE_OK)
            return std::nullopt;
        // The expression is bound as a parameter, so its quotes need no SQL escaping.
        sqlite3_bind_text(s, 1, match.c_str(), static_cast<int>(match.size()), SQLITE_TRANSIENT);
        std::optional<long> n;
        // When the step does not return a row, for example because FTS5 rejects the expression, n
        // stays empty.
        if (sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }

private:
    sqlite3 *m_db = nullptr;
};

// One benchmark query in three forms: the engine's query boxes, the single phrase grep looks for,
// and an FTS5 MATCH expression. The grep phrase carries no field restriction.
struct Query {
    std::string label;                                       // UTF-8
    std::vector<std::pair<yx::TQueryBox, std::string>> boxes; // UTF-8 texts
    std::string grepPattern;                                 // UTF-8; the phrase grep looks for
    std::string ftsMatch;                                    // UTF-8 FTS5 expression
    int ftsPhraseChars;                                      // shortest phrase in characters
};

// Fixed-point text with the given number of decimals, e.g. Format(3.14159, 2) gives "3.14".
std::string Format(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

} // namespace

int main(int argc, char **argv)
{
    // Fewer than two positional arguments prints the usage and exits with 2.
    if (argc < 3) {
        std::cerr << "usage: bench_search DISC_DIR WORK_DIR [--repeat N]\n";
        return 2;
    }
    std::string discDir = argv[1];
    // Disc paths are built by appending file names, so the folder needs a trailing slash.
    if (discDir.back() != '/')
        discDir += '/';
    const std::filesystem::path work = argv[2];
    int repeat = 21;
    // --repeat may appear anywhere after the two folders; a trailing --repeat with no value is
    // ignored, and values below 1 become 1.
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--repeat")
            repeat = std::max(1, std::atoi(argv[i + 1]));
    std::filesystem::create_directories(work);

    yx::ProcessValues folders;
    folders.dataDir = discDir;
    folders.tempDir = work.string() + "/";
    yx::TDataSet set;
    yx::Messages messages;
    if (!yx::OpenDataSet(set, folders, messages)) {
        std::cerr << "cannot open the disc in " << discDir << "\n";
        return 1;
    }
    const std::int32_t articleCount = set.ArticleCount();

    const std::string textFile = (work / "articles.gbk").string();
    const std::string ftsFile = (work / "fts5-trigram.db").string();
    std::vector<ArticleText> articles;
    // The text file and the index come from the same export. If either is missing, every article
    // is read again and the text file is rewritten.
    if (!std::filesystem::exists(textFile) || !std::filesystem::exists(ftsFile)) {
        std::cerr << "exporting " << articleCount << " articles...\n";
        articles = ExportArticles(set);
        std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
        for (const ArticleText &a : articles)
            out << a.title << ' ' << a.author << ' ' << a.body << '\n';
    }
    Fts5 fts(ftsFile);
    if (!fts.HasIndex()) {
        std::cerr << "building the FTS5 trigram index...\n";
        fts.Build(articles);
    }
    // Frees the exported text before the measurements, so it is not held in memory while the
    // searches run.
    articles.clear();
    articles.shrink_to_fit();

    const std::vector<Query> queries = {
        {"明月", {{yx::qbFullText, "明月"}}, "明月", "\"明月\"", 2},
        {"山", {{yx::qbFullText, "山"}}, "山", "\"山\"", 1},
        {"桃花潭", {{yx::qbFullText, "桃花潭"}}, "桃花潭", "\"桃花潭\"", 3},
        {"黃河遠上", {{yx::qbFullText, "黃河遠上"}}, "黃河遠上", "\"黃河遠上\"", 4},
        {"不可見", {{yx::qbFullText, "不可見"}}, "不可見", "\"不可見\"", 3},
        {"title: 春夜", {{yx::qbTitle, "春夜"}}, "春夜", "title: \"春夜\"", 2},
        {"title: 黃鶴樓", {{yx::qbTitle, "黃鶴樓"}}, "黃鶴樓", "title: \"黃鶴樓\"", 3},
        {"author 李白 + 明月", {{yx::qbAuthor, "李白"}, {yx::qbFullText, "明月"}}, "明月",
         "author: \"李白\" AND \"明月\"", 2},
        {"author 杜甫 + 秋風", {{yx::qbAuthor, "杜甫"}, {yx::qbFullText, "秋風"}}, "秋風",
         "author: \"杜甫\" AND \"秋風\"", 2},
    };

    std::cout << "Disc: " << articleCount << " articles; MAIN.DIC "
              << Format(static_cast<double>(std::filesystem::file_size(discDir + yx::kDictionaryFileName)) / 1048576.0, 1)
              << " MiB; FTS5 trigram index (contentless) "
              << Format(static_cast<double>(std::filesystem::file_size(ftsFile)) / 1048576.0, 1) << " MiB; text file "
              << Format(static_cast<double>(std::filesystem::file_size(textFile)) / 1048576.0, 1) << " MiB (GBK)\n\n";
    // grep runs max(3, repeat / 4) times: the default of 21 gives 5 runs, and a repeat of 8 gives
    // 3.
    std::cout << "Median of " << repeat << " runs (grep: " << std::max(3, repeat / 4)
              << "), µs, as CPU time / wall time. Ratios use CPU time.\n\n";
    std::cout << "| query | hits | engine | engine, first run | extra heap B/article | grep -c -F | grep lines | "
                 "engine vs grep | FTS5 trigram | FTS5 hits | engine / FTS5 |\n";
    std::cout << "|---|---|---|---|---|---|---|---|---|---|---|\n";

    // One setup and one file cache serve every query, so the cache's size after the loop reflects
    // all nine searches.
    const yx::TSearchSetup setup = yx::SearchSetupOf(set, true, std::make_shared<yx::TSearchFileCache>());
    for (const Query &q : queries) {
        yx::TQueryModel model;
        for (const auto &[box, text] : q.boxes)
            model.Box(box).text = yx::Gbk(text);
        const yx::TSearchStart start = model.Start(yx::ParseSourcesOf(set));
        long hits = 0;
        // Stays false here, so each search runs to the end.
        yx::TStopFlag stop{false};
        // Two warm-up runs: the first fills the file cache, the second counts the hits and the
        // peak heap one search takes beyond its starting set.
        std::int64_t extraHeap = 0;
        Timing first;
        {
            // Every article starts marked 1 as a candidate; after the search the articles still
            // marked 1 are counted as hits.
            yx::TArticleVector v(static_cast<std::size_t>(articleCount), 1);
            // A single timed run: the first search of this query, while the file cache is still
            // being filled.
            first = MedianMicros(1, [&] { yx::RunSearch(setup, start.conditions, v, stop, {}); });
        }
        {
            yx::TArticleVector v(static_cast<std::size_t>(articleCount), 1);
            // Resetting the peak to the current heap makes peak minus before the most heap this
            // one search added; for example, 50 MB before and a 53 MB peak give 3 MB.
            const std::int64_t before = g_heapNow.load();
            g_heapPeak.store(before);
            yx::RunSearch(setup, start.conditions, v, stop, {});
            extraHeap = g_heapPeak.load() - before;
            hits = std::count(v.begin(), v.end(), 1);
        }
        const Timing ours = MedianMicros(repeat, [&] {
            // The candidate vector is built inside the timed lambda, so allocating and filling it
            // count in the engine's time.
            yx::TArticleVector v(static_cast<std::size_t>(articleCount), 1);
            yx::RunSearch(setup, start.conditions, v, stop, {});
        });

        std::vector<double> grepWall, grepCpu;
        long grepLines = 0;
        for (int i = 0; i < std::max(3, repeat / 4); ++i) {
            const GrepRun run = RunGrep(yx::Gbk(q.grepPattern), textFile);
            // Each run counts the same lines, so the count of the last run is the one kept.
            grepLines = run.count;
            grepWall.push_back(run.time.wall);
            grepCpu.push_back(run.time.cpu);
        }
        const Timing grep{Median(grepWall), Median(grepCpu)};

        // CPU time / wall time, each rounded to whole µs.
        auto cell = [](const Timing &t) { return Format(t.cpu, 0) + " / " + Format(t.wall, 0); };
        std::string ftsCell = "n/a", ftsHits = "—", vsFts = "—";
        if (q.ftsPhraseChars >= 3) {
            const std::optional<long> n = fts.Count(q.ftsMatch);
            if (n) {
                // The count is discarded here; only the timing is used.
                const Timing f = MedianMicros(repeat, [&] { fts.Count(q.ftsMatch); });
                ftsCell = cell(f);
                ftsHits = std::to_string(*n);
                // Dividing by max(f.cpu, 1) avoids a zero divisor; the engine at 500 µs and FTS5
                // at 250 µs give "2.0 ×".
                vsFts = Format(ours.cpu / std::max(f.cpu, 1.0), 1) + " ×";
            }
        }
        // The extra heap is given per article: 3,000,000 bytes over 60,000 articles prints 50.00.
        // The grep ratio is grep CPU over engine CPU, e.g. 20,000 µs against 400 µs prints "50 ×
        // faster".
        std::cout << "| " << q.label << " | " << hits << " | " << cell(ours) << " | " << cell(first) << " | "
                  << Format(static_cast<double>(extraHeap) / std::max(articleCount, 1), 2) << " | " << cell(grep)
                  << " | " << grepLines << " | " << Format(grep.cpu / std::max(ours.cpu, 1.0), 0) << " × faster | "
                  << ftsCell << " | " << ftsHits << " | " << vsFts << " |\n";
    }
    std::shared_ptr<const yx::TDictionary> dictionary;
    // Fetches the dictionary through the file cache after the loop; when none is returned, the
    // skip-table figure stays 0.
    setup.files->Dictionary(discDir + yx::kDictionaryFileName, dictionary);
    const double skipBytes = dictionary ? static_cast<double>(dictionary->SummaryBytes()) : 0.0;
    std::cout << "\nHeap held by the file cache after all queries (decoded value lists): "
              << Format(static_cast<double>(setup.files->HeldBytes()) / 1048576.0, 1)
              << " MiB; skip tables kept for the dictionary: " << Format(skipBytes / 1024.0, 1) << " KiB ("
              << Format(skipBytes / std::max(articleCount, 1), 2) << " B/article).\n";
    std::cout << "(\"first run\": the first search with the query's characters, which also checks their postings "
                 "once and keeps their skip tables; the page cache is warm.)\n";
    std::cout << "\n(FTS5's trigram tokenizer cannot match phrases of fewer than three characters: n/a. "
                 "grep counts lines holding the phrase anywhere, byte-wise, so it may count false hits that "
                 "straddle two GBK characters and ignores the field a search is restricted to.)\n";
    return 0;
}
