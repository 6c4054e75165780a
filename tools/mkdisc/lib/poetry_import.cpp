/*
 * Turns the chinese-poetry package into disc articles. It locates the dist folder, lists each
 * collection's files sorted by their number, and then parses and encodes every file on a pool of
 * threads. Each worker fills only its own file's TFileArticles. Only the final sequential pass
 * touches the shared TDiscSource: it resolves glyph placeholders into source.glyphs, numbers the
 * articles and appends them, always in file order. Because of this, glyph numbers and file numbers
 * do not depend on how threads were scheduled.
 */
#include "tools/mkdisc/lib/poetry_import.h"

#include "tools/mkdisc/lib/content_writer.h"
#include "tools/mkdisc/lib/fortune_poems.h"
#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/poem_json.h"
#include "tools/mkdisc/lib/text_encoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace yx::mkdisc {

namespace fs = std::filesystem;

namespace {

// A file's index sets its year and issue. Index 0 is 2001 issue 1, and index 25 is 2003 issue 2.
constexpr int kFirstYear = 2001;
constexpr int kIssuesPerYear = 12;
// Ten poems per page for each page letter within one file.
constexpr int kPoemsPerPage = 10;

// One subset of the package. The section name is UTF-8 and is encoded once per file. ci selects
// tune titles and form by length.
struct TCollection
{
    const char *folder;
    const char *prefix; // file names: prefix + number + ".json"
    const char *section;
    bool ci;
};

// This order fixes the file order: Tang shi first, then Song shi, then Song ci. The first two
// share a folder and are told apart by their prefix.
const TCollection kCollections[] = {
    {"quantangshi", "poet.tang.", "唐诗", false},
    {"quantangshi", "poet.song.", "宋诗", false},
    {"songci", "ci.song.", "宋词", true},
};

struct TPoemFile
{
    fs::path path;
    const TCollection *collection;
    // The leading digits of the name, used only for sorting.
    long number;
};

// Tries the candidates in order and returns the first that holds a quantangshi folder. The error
// code makes an unreadable candidate count as absent.
fs::path FindDist(const fs::path &package)
{
    for (const fs::path &candidate : {package / "dist", package, package / "node_modules" / "chinese-poetry" / "dist"}) {
        std::error_code ec;
        if (fs::is_directory(candidate / "quantangshi", ec))
            return candidate;
    }
    throw TSourceError(package.string(), 0,
                       "no chinese-poetry package here (looked for dist/quantangshi and dist/songci)");
}

std::vector<TPoemFile> ListFiles(const fs::path &dist)
{
    std::vector<TPoemFile> files;
    for (const TCollection &c : kCollections) {
        std::vector<TPoemFile> mine;
        std::error_code ec;
        // With an error code, a missing collection folder yields no entries instead of throwing.
        for (const auto &entry : fs::directory_iterator(dist / c.folder, ec)) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = c.prefix;
            // The name must be longer than prefix plus ".json", so the stem is never empty.
            if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
                name.compare(name.size() - 5, 5, ".json") != 0)
                continue;
            // poet.song.1000.json, and the odd ci.song.2019y.json: by the number, then by name.
            const std::string stem = name.substr(prefix.size(), name.size() - prefix.size() - 5);
            // At most nine digits, so stol always fits a 32-bit long. "2019y" gives 2019, and a
            // stem with no leading digit is skipped.
            std::size_t digits = 0;
            while (digits < stem.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(stem[digits])))
                ++digits;
            if (digits == 0)
                continue;
            mine.push_back(TPoemFile{entry.path(), &c, std::stol(stem.substr(0, digits))});
        }
        // Sorting by number puts 2 before 10. A tie falls back to the file name, so
        // "ci.song.2019.json" comes before "ci.song.2019y.json" because '.' sorts below 'y'.
        std::sort(mine.begin(), mine.end(), [](const TPoemFile &a, const TPoemFile &b) {
            return a.number != b.number ? a.number < b.number : a.path.filename() < b.path.filename();
        });
        files.insert(files.end(), mine.begin(), mine.end());
    }
    // Throws only when all three collections came up empty.
    if (files.empty())
        throw TSourceError(dist.string(), 0, "no poem files (poet.tang.N.json, poet.song.N.json, ci.song.N.json)");
    return files;
}

std::vector<TJsonPoem> ReadPoemFile(const fs::path &path)
{
    // Opening at the end lets tellg give the file size for the single read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw TSourceError(path.string(), 0, "cannot read the file");
    // One read of the whole file: a character-by-character copy costs as much as parsing it.
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw TSourceError(path.string(), 0, "cannot read the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        throw TSourceError(path.string(), 0, "cannot read the file");
    try {
        return ParsePoemJson(text);
    } catch (const TJsonError &e) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(e.Offset(), text.size())), '\n');
        throw TSourceError(path.string(), static_cast<int>(line), e.what());
    }
}

// The package's text has the odd tab or line break inside a line; they become spaces.
std::string Clean(std::string s)
{
    // Only control bytes and DEL become spaces. Bytes of 0x80 and up are left alone, so multibyte
    // UTF-8 stays intact. Then spaces are trimmed from both ends.
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && s[start] == ' ')
        ++start;
    s.erase(0, start); // in place: a copy per line adds up over a third of a million poems
    return s;
}

// Counts decoded code points at or above U+3400, and stops a line early if NextCodePoint returns
// false.
std::size_t HanCount(const std::vector<std::string> &lines)
{
    std::size_t n = 0;
    for (const std::string &line : lines) {
        std::size_t pos = 0;
        char32_t cp = 0;
        while (pos < line.size() && NextCodePoint(line, pos, cp))
            n += cp >= 0x3400 ? 1 : 0;
    }
    return n;
}

// Ci by length: short (小令), middle (中调) and long (长调) tunes.
std::string CiForm(const std::vector<std::string> &lines)
{
    const std::size_t n = HanCount(lines);
    // Up to 58 counted characters is 小令, 59 to 90 is 中调, and more is 长调.
    return n <= 58 ? "小令" : n <= 90 ? "中调" : "长调";
}

// Short forms go on A pages, middle forms on B, and everything else on C.
char PageLetter(const std::string &form)
{
    if (form.find("绝句") != std::string::npos || form == "小令")
        return 'A';
    if (form.find("律诗") != std::string::npos || form == "中调")
        return 'B';
    return 'C';
}

} // namespace

std::string TPoetryImportReport::Describe() const
{
    char buf[256];
    // The fixed buffer cuts off a longer report, as snprintf always does.
    std::snprintf(buf, sizeof buf,
                  "yunxiu-mkdisc: read %zu poems from %zu files (%zu empty ones left out), %.1f MB of GBK text, "
                  "%lld characters outside GBK (%zu distinct) as custom glyphs",
                  poems, files, skipped, static_cast<double>(gbkBytes) / (1024.0 * 1024.0), glyphOccurrences,
                  glyphCharacters);
    return buf;
}

namespace {

// One file's poems as articles, made on a worker thread.
struct TFileArticles
{
    std::vector<TSourceArticle> articles;
    std::size_t skipped = 0;
    std::uint64_t gbkBytes = 0;
    long long glyphUses = 0;
};

// Runs on a worker thread and touches only its own encoder and result. fileIndex alone fixes year,
// issue and running number.
TFileArticles MakeArticles(const TPoemFile &file, std::size_t fileIndex)
{
    TFileArticles result;
    std::vector<TJsonPoem> poems = ReadPoemFile(file.path);
    // The text encoded here still goes through ResolveGlyphPlaceholders against source.glyphs in
    // the sequential pass.
    TTextEncoder encoder = TTextEncoder::Deferred();
    const TSourcePlace place{file.path.string(), 0};
    // One issue per file, twelve issues a year; pages by form within each issue.
    const int year = kFirstYear + static_cast<int>(fileIndex) / kIssuesPerYear;
    const int issue = static_cast<int>(fileIndex) % kIssuesPerYear + 1;
    const std::string section = encoder.Encode(file.collection->section, TTextMode::Plain, place);
    // Each distinct form is encoded to GBK only once per file.
    std::map<std::string, std::string> forms; // UTF-8 form -> GBK
    // Counts poems per page letter in this file. Counts 0 to 9 go on page 1 and count 10 starts
    // page 2.
    std::map<char, int> onLetter;
    result.articles.reserve(poems.size());
    for (TJsonPoem &poem : poems) {
        std::vector<std::string> lines;
        for (std::string &p : poem.paragraphs) {
            std::string line = Clean(std::move(p));
            if (!line.empty())
                lines.push_back(std::move(line));
        }
        // For ci the tune name comes first, with the title as a fallback.
        std::string title = Clean(file.collection->ci ? (poem.rhythmic.empty() ? poem.title : poem.rhythmic) : poem.title);
        // An entry is dropped only when it has neither lines nor a title. Lines without a title
        // get 无题, and a title without lines gives an empty body.
        if (lines.empty() && title.empty()) {
            ++result.skipped;
            continue;
        }
        if (title.empty())
            title = "无题";
        const std::string form = file.collection->ci ? CiForm(lines) : PoeticForm(lines);
        auto formIt = forms.find(form);
        if (formIt == forms.end())
            formIt = forms.emplace(form, encoder.Encode(form, TTextMode::Plain, place)).first;

        TSourceArticle a;
        a.place = place;
        a.year = year;
        a.issue = issue;
        a.running = static_cast<int>(fileIndex) + 1;
        const char letter = PageLetter(form);
        const int page = onLetter[letter]++ / kPoemsPerPage + 1;
        // The letter goes in the top byte and the page number below it, so B page 3 is (2 << 24) +
        // 3 = 0x02000003.
        a.pages.push_back(((letter - 'A' + 1) << 24) + page);
        a.title = encoder.Encode(title, TTextMode::Plain, place);
        const std::string author = Clean(poem.author);
        if (!author.empty())
            a.authors.push_back(encoder.Encode(author, TTextMode::Plain, place));
        a.sectionPath = {section, formIt->second};
        // One block of centred lines, written straight into the body.
        if (!lines.empty()) {
            // The UTF-8 size plus one separator per line and the two markers is an upper bound for
            // the GBK body.
            std::size_t utf8Bytes = 2;
            for (const std::string &line : lines)
                utf8Bytes += line.size() + 1;
            a.body.reserve(utf8Bytes); // GBK is shorter than UTF-8 for Chinese text
            // The centring marker opens and closes the block, and kParagraphEnd goes only between
            // lines.
            a.body += static_cast<char>(lbCentred);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    a.body += kParagraphEnd;
                const std::string gbk = encoder.Encode(lines[i], TTextMode::Plain, place);
                result.gbkBytes += gbk.size();
                a.body += gbk;
            }
            a.body += static_cast<char>(lbCentred);
        }
        // The report's GBK size covers body lines, the title and the first author, not the section
        // or form names.
        result.gbkBytes += a.title.size() + (a.authors.empty() ? 0 : a.authors[0].size());
        result.articles.push_back(std::move(a));
    }
    result.glyphUses = encoder.AutomaticGlyphUses();
    return result;
}

} // namespace

void ImportChinesePoetry(const fs::path &packageDir, TDiscSource &source, TPoetryImportReport &report,
                         const std::function<void(std::size_t, std::size_t)> &progress)
{
    // Resets the report, so totals never carry over from an earlier import.
    report = TPoetryImportReport{};
    const std::vector<TPoemFile> files = ListFiles(FindDist(packageDir));
    report.files = files.size();

    // Read, parse and encode the files on every core.
    std::vector<TFileArticles> made(files.size());
    std::vector<std::exception_ptr> errors(files.size());
    // Each thread takes next++ until it passes the end. Every index goes to exactly one thread, so
    // made[i] and errors[i] each have a single writer.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                made[i] = MakeArticles(files[i], i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0, hence the max. The calling thread works as well, so the
    // pool has one thread fewer.
    for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        pool.emplace_back(work);
    work();
    for (auto &t : pool)
        t.join();
    // Rethrows the first failure in file order, after every thread has joined and before source
    // has been touched.
    for (const auto &e : errors)
        if (e)
            std::rethrow_exception(e);

    // In file order: glyph numbers for the characters outside GBK, file numbers, the articles.
    for (std::size_t f = 0; f < made.size(); ++f) {
        TFileArticles &file = made[f];
        report.skipped += file.skipped;
        report.gbkBytes += file.gbkBytes;
        report.glyphOccurrences += file.glyphUses;
        for (TSourceArticle &a : file.articles) {
            ResolveGlyphPlaceholders(a.title, source.glyphs);
            for (std::string &name : a.authors)
                ResolveGlyphPlaceholders(name, source.glyphs);
            ResolveGlyphPlaceholders(a.body, source.glyphs);
            // A one-based running count across all files, capped at 65535. Later poems all get
            // 65535.
            a.fileNumber = static_cast<int>(std::min<std::size_t>(report.poems + 1, 65535));
            source.articles.push_back(std::move(a));
            ++report.poems;
        }
        // Frees the file's articles and strings once they have been moved out, so memory does not
        // hold every file at once.
        file = TFileArticles{};
        if (progress)
            progress(f + 1, files.size());
    }
    // Counts every automatic character in the glyph set, including any already there before this
    // import.
    report.glyphCharacters = source.glyphs.AutomaticCharacters().size();
}

} // namespace yx::mkdisc
