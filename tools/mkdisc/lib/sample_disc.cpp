/*
 * Turns the fortunes-zh Tang and Song poem files into source text and appends it to the showcase's
 * lines. SampleSourceLines reads both files and parses them with ParseFortunePoems. PoemSource
 * lays the poems out as @issue and @article units, and SplitSourceText splits that text so the
 * parser meets it like any other source file. EscapeSourceText guards every poem string placed in
 * the generated text.
 */
#include "tools/mkdisc/lib/sample_disc.h"

#include <fstream>
#include <iterator>
#include <map>

namespace yx::mkdisc {

namespace fs = std::filesystem;

namespace {

constexpr int kIssuesPerYear = 6;
constexpr int kPoemsPerPage = 3;

// A file that cannot be opened reads as empty, so SampleSourceLines treats a missing poem file and
// an empty one alike.
std::string ReadText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Page section letter by form: quatrains on A pages, regulated verse on B, the rest on C.
char PageLetter(const std::string &form)
{
    if (form.find("绝句") != std::string::npos)
        return 'A';
    if (form.find("律诗") != std::string::npos)
        return 'B';
    return 'C';
}

// One dynasty's share of the yearbook: its section name, its poems, and how many years of issues
// it fills from firstYear on.
struct TDynasty
{
    const char *name;
    const std::vector<TFortunePoem> *poems;
    int firstYear;
    int years;
};

} // namespace

// Puts a backslash before each backslash, brace, semicolon and vertical bar. It adds one more at
// the front when the text would start with '@' or "//", so a poem line is never read as a
// directive or dropped as a comment: "@x" becomes "\@x" and "a;b" becomes "a\;b".
std::string EscapeSourceText(const std::string &utf8)
{
    std::string out;
    for (const char c : utf8) {
        if (c == '\\' || c == '{' || c == '}' || c == ';' || c == '|')
            out += '\\';
        out += c;
    }
    if (!out.empty() && (out[0] == '@' || out.compare(0, 2, "//") == 0))
        out.insert(out.begin(), '\\');
    return out;
}

std::string PoemSource(const std::vector<TFortunePoem> &tang, const std::vector<TFortunePoem> &song, int firstRunning)
{
    // The header line starts with "//", so the line splitter drops it like any other source
    // comment.
    std::string src = "// Generated from the fortunes-zh package while the sample disc is built.\n";
    // Running numbers rise by one for each emitted issue, across both dynasties: with firstRunning
    // 1 and enough poems, Tang issues get 1 to 12 and Song issues 13 to 18.
    int running = firstRunning;
    const TDynasty dynasties[] = {{"唐诗", &tang, 2001, 2}, {"宋诗", &song, 2003, 1}};
    for (const TDynasty &d : dynasties) {
        const std::vector<TFortunePoem> &poems = *d.poems;
        const int issues = d.years * kIssuesPerYear;
        // Poems per issue, rounded up so that all of them fit: 320 Tang poems over 12 issues give
        // 27 per issue, and the last issue holds the remaining 23.
        const std::size_t perIssue = (poems.size() + static_cast<std::size_t>(issues) - 1) / static_cast<std::size_t>(issues);
        std::size_t next = 0;
        for (int i = 0; i < issues && next < poems.size(); ++i) {
            // Issue i falls in year firstYear + i/6 with number i%6+1; for Tang, i = 7 gives
            // 2002/2.
            const int year = d.firstYear + i / kIssuesPerYear;
            const int issue = i % kIssuesPerYear + 1;
            src += "\n@issue " + std::to_string(year) + "/" + std::to_string(issue) + "\n";
            src += "running: " + std::to_string(running++) + "\n";
            // Pages count up within each letter of the issue.
            std::map<char, int> poemsOnLetter;
            for (std::size_t k = 0; k < perIssue && next < poems.size(); ++k, ++next) {
                const TFortunePoem &poem = poems[next];
                const std::string form = PoeticForm(poem);
                const char letter = PageLetter(form);
                // Three poems share a page, counted per letter: the first three A poems of an
                // issue go on A01 and the fourth on A02, whatever B or C poems come between.
                const int page = poemsOnLetter[letter]++ / kPoemsPerPage + 1;
                char pageText[24];
                std::snprintf(pageText, sizeof pageText, "%c%02d", letter, page);
                src += "\n@article\n";
                src += "title: " + EscapeSourceText(poem.title) + "\n";
                if (!poem.author.empty())
                    src += "author: " + EscapeSourceText(poem.author) + "\n";
                src += "section: " + std::string(d.name) + "/" + form + "\n";
                src += "pages: " + std::string(pageText) + "\n";
                // file: is the poem's 1-based position in its own dynasty's list, so Song
                // numbering starts again at 1.
                src += "file: " + std::to_string(next + 1) + "\n\n";
                // Consecutive non-heading lines share one @center block; a heading line closes any
                // open block and becomes an @h3 line of its own.
                bool open = false;
                for (const auto &line : poem.lines) {
                    if (line.heading) {
                        if (open)
                            src += "@end\n";
                        open = false;
                        src += "@h3 " + EscapeSourceText(line.text) + "\n";
                        continue;
                    }
                    if (!open)
                        src += "@center\n";
                    open = true;
                    src += EscapeSourceText(line.text) + "\n";
                }
                if (open)
                    src += "@end\n";
                if (!poem.authorNote.empty()) {
                    src += "@epilogue\n";
                    src += EscapeSourceText("〔作者〕" + poem.author + poem.authorNote) + "\n";
                }
            }
        }
    }
    return src;
}

std::vector<TSourceLine> SampleSourceLines(const fs::path &sampleDir, TSampleReport &report, const fs::path &fortuneDir)
{
    std::vector<TSourceLine> lines = ReadSourceFile(sampleDir / "showcase.yxs");
    const std::string tangText = ReadText(fortuneDir / "tang300");
    const std::string songText = ReadText(fortuneDir / "song100");
    // Without either file, the showcase lines come back alone and report.poems keeps its previous
    // value.
    if (tangText.empty() || songText.empty()) {
        report.warning = "the classical poems of the fortunes-zh package (" + fortuneDir.string() +
                         "/tang300, song100) were not found; the sample disc holds the showcase only";
        return lines;
    }
    const std::vector<TFortunePoem> tang = ParseFortunePoems(tangText);
    const std::vector<TFortunePoem> song = ParseFortunePoems(songText);
    report.poems = tang.size() + song.size();
    const std::string source = PoemSource(tang, song, 1);
    // The generated text is named as a file in sampleDir, so its messages point there and any
    // relative reference in it resolves from that folder.
    std::vector<TSourceLine> poemLines = SplitSourceText(source, (sampleDir / "poems (generated)").string());
    lines.insert(lines.end(), poemLines.begin(), poemLines.end());
    return lines;
}

} // namespace yx::mkdisc
