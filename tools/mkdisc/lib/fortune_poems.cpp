/*
 * Splits fortune text into entries at lines that hold only "%", parses each entry into a title, an
 * author and verse lines, and classifies poems by verse length. ParseFortunePoems strips carriage
 * returns and terminal colour codes from each line before ParseEntry sees it, and drops entries
 * that end with no title or no lines. PoeticForm on a poem splits it at heading lines into parts,
 * asks the line-list overload for each part's form and returns 古体诗 as soon as two parts disagree.
 */
#include "tools/mkdisc/lib/fortune_poems.h"

#include "tools/mkdisc/lib/gbk_table.h"
#include "tools/mkdisc/lib/text_utils.h"


namespace yx::mkdisc {

namespace {

// Removes terminal colour codes (ESC [ … letter).
std::string WithoutEscapes(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The code is skipped through its final ASCII letter: the while stops on the letter and
        // the loop's ++i passes it. "\x1b[1;31m静" gives "静". An unterminated code swallows the
        // rest of the line.
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            i += 2;
            while (i < s.size() && !((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z')))
                ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Trims ASCII and full-width spaces.
std::string TrimAll(std::string s)
{
    s = Trim(s);
    // The full-width space is 3 UTF-8 bytes. It is trimmed in turn with ASCII spaces, so mixed
    // runs of both go away.
    while (s.compare(0, 3, "　") == 0)
        s = Trim(s.substr(3));
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "　") == 0)
        s = Trim(s.substr(0, s.size() - 3));
    return s;
}

bool StartsWith(const std::string &s, const std::string &p) { return s.compare(0, p.size(), p) == 0; }

std::string AfterLabel(const std::string &line, const std::string &label)
{
    // Accepts an ASCII or a full-width colon. A missing label and an empty value both return an
    // empty string.
    for (const std::string colon : {":", "："})
        if (StartsWith(line, label + colon))
            return TrimAll(line.substr(label.size() + colon.size()));
    return {};
}

TFortunePoem ParseEntry(const std::vector<std::string> &lines)
{
    TFortunePoem poem;
    std::size_t i = 0;
    // An entry made only of blank lines returns an empty poem, which flush then drops.
    while (i < lines.size() && TrimAll(lines[i]).empty())
        ++i;
    if (i >= lines.size())
        return poem;
    std::string title = TrimAll(lines[i++]);
    if (const std::string t = AfterLabel(title, "题目"); !t.empty())
        title = t;
    // 《静夜思》 → 静夜思; 《春居杂兴》二首 keeps what follows the brackets.
    if (StartsWith(title, "《")) {
        const std::size_t close = title.find("》");
        if (close != std::string::npos) {
            const std::string rest = title.substr(close + 3);
            title = title.substr(3, close - 3) + rest;
        }
    }
    poem.title = title;
    if (i < lines.size()) {
        // Only the line right after the title is checked. If it is not an author line, i is not
        // advanced and the line becomes the poem's first line.
        const std::string author = AfterLabel(TrimAll(lines[i]), "作者");
        if (!author.empty()) {
            ++i;
            // The note keeps its opening full-width bracket. Other bracket kinds, such as 〔, are
            // not split off.
            const std::size_t open = author.find("（");
            if (open != std::string::npos) {
                poem.author = TrimAll(author.substr(0, open));
                poem.authorNote = author.substr(open);
            } else {
                poem.author = author;
            }
            // A bracketed alias such as 宋徽宗〔赵佶〕 stays part of the name.
        }
    }
    for (; i < lines.size(); ++i) {
        const std::string &raw = lines[i];
        const std::string text = TrimAll(raw);
        if (text.empty())
            continue;
        // Indentation is judged on the untrimmed line: two ASCII spaces or one full-width space
        // mark a heading.
        const bool indented = StartsWith(raw, "  ") || StartsWith(raw, "　");
        poem.lines.push_back(TFortunePoem::TLine{text, indented});
    }
    return poem;
}

} // namespace

std::vector<TFortunePoem> ParseFortunePoems(const std::string &utf8)
{
    std::vector<TFortunePoem> poems;
    std::vector<std::string> entry;
    // flush runs at each separator and once after the loop, so a last entry without a trailing %
    // is still kept. Empty entries between separators are dropped.
    const auto flush = [&] {
        TFortunePoem poem = ParseEntry(entry);
        entry.clear();
        if (!poem.title.empty() && !poem.lines.empty())
            poems.push_back(std::move(poem));
    };
    for (std::string line : SplitAt(utf8, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = WithoutEscapes(line);
        // The line must be exactly "%" once CR and colour codes are removed, so a coloured
        // separator still counts.
        if (line == "%") {
            flush();
            continue;
        }
        entry.push_back(line);
    }
    flush();
    return poems;
}

std::string PoeticForm(const TFortunePoem &poem)
{
    // A heading opens a new part only when the current part has lines. A leading heading or two
    // headings in a row therefore add no empty part.
    std::vector<std::vector<std::string>> parts(1);
    for (const auto &line : poem.lines) {
        if (line.heading) {
            if (!parts.back().empty())
                parts.emplace_back();
            continue;
        }
        parts.back().push_back(line.text);
    }
    std::string form;
    for (const auto &part : parts) {
        // Parts 五言绝句 and 五言绝句 give 五言绝句, while 五言绝句 and 七言绝句 give 古体诗. A poem with no lines has
        // one empty part, which gives 古体诗.
        const std::string partForm = PoeticForm(part);
        if (!form.empty() && form != partForm)
            return "古体诗";
        form = partForm;
    }
    return form;
}

std::string PoeticForm(const std::vector<std::string> &lines)
{
    // Verse lengths: Chinese characters between punctuation marks.
    std::vector<int> verses;
    for (const std::string &line : lines) {
        int count = 0;
        std::size_t pos = 0;
        char32_t cp = 0;
        // A malformed UTF-8 sequence stops reading the rest of that line.
        while (pos < line.size() && NextCodePoint(line, pos, cp)) {
            if (cp == U'，' || cp == U'。' || cp == U'？' || cp == U'！' || cp == U'；' || cp == U'：' || cp == U'、') {
                if (count > 0)
                    verses.push_back(count);
                count = 0;
            } else if (cp >= 0x3400) {
                ++count;
            }
        }
        // A line's last verse is counted even without closing punctuation. "床前明月光，疑是地上霜。" gives
        // verses 5 and 5.
        if (count > 0)
            verses.push_back(count);
    }
    bool five = !verses.empty();
    bool seven = !verses.empty();
    for (const int v : verses) {
        five = five && v == 5;
        seven = seven && v == 7;
    }
    // Four verses of 7 give 七言绝句, and eight of 5 give 五言律诗. Six verses, mixed lengths or no verses
    // give 古体诗.
    if ((five || seven) && (verses.size() == 4 || verses.size() == 8))
        return std::string(five ? "五言" : "七言") + (verses.size() == 4 ? "绝句" : "律诗");
    return "古体诗";
}

} // namespace yx::mkdisc
