/*
 * Turns source lines into TDiscSource records. Parse cuts the lines into units at each unit
 * directive and parses every glyph unit first, then the others in source order; at the end it
 * gives articles without running: the running number of their issue. Each unit reads its key block
 * with ReadKeys and hands the remaining lines to ParseContent, which writes paragraphs, line
 * blocks, tables and picture references through TContentWriter. m_year and m_issue hold the last
 * @issue seen, and articles without year: and issue: fall into that issue.
 */
#include "tools/mkdisc/lib/source_parser.h"

#include "tools/mkdisc/lib/content_writer.h"
#include "tools/mkdisc/lib/display_texts.h"
#include "tools/mkdisc/lib/table_compiler.h"
#include "tools/mkdisc/lib/table_parser.h"
#include "tools/mkdisc/lib/text_utils.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace yx::mkdisc {

// One unit: its directive name, the rest of that line, where it stands, and every following line
// up to the next unit directive.
struct TSourceParser::TUnit
{
    std::string name;
    std::string args;
    TSourcePlace place;
    std::vector<TSourceLine> lines; // after the unit's own line
};

// A unit's key block in source order; contentStart is the index in the unit's lines where content
// begins.
struct TSourceParser::TKeys
{
    std::vector<std::pair<std::string, TSourceLine>> values; // key, value with its place
    std::size_t contentStart = 0;

    // Returns the first value for the key, or null when the key is absent.
    const TSourceLine *Find(const std::string &key) const
    {
        for (const auto &[k, v] : values)
            if (k == key)
                return &v;
        return nullptr;
    }
    // Returns every value of a repeatable key, in source order.
    std::vector<const TSourceLine *> All(const std::string &key) const
    {
        std::vector<const TSourceLine *> out;
        for (const auto &[k, v] : values)
            if (k == key)
                out.push_back(&v);
        return out;
    }
};

// Content goes to three writers, and only articles may switch away from body.
struct TSourceParser::TContent
{
    TContentWriter preface;
    TContentWriter body;
    TContentWriter epilogue;
};

namespace {

// Marks an article whose running number must come from its issue; an explicit running: is 0 or
// more, so it never equals this value.
constexpr int kRunningFromIssue = -1;

// Directives that open a new unit; every other line belongs to the unit above it.
const std::set<std::string> kUnitNames = {"disc", "glyph", "year", "issue", "section", "page-image", "article"};

// Lines-block directives and the block kind each writes.
const std::map<std::string, TLineBlockKind> &LineBlocks()
{
    static const std::map<std::string, TLineBlockKind> blocks = {
        {"left", lbLeft},       {"center", lbCentred},   {"right", lbRight},     {"sublead", lbSubLeadTitle},
        {"subsub", lbSubSubtitle}, {"h1", lbHeading1},   {"h2", lbHeading2},     {"h3", lbHeading3},
        {"hidden", lbHidden},
    };
    return blocks;
}

// "@name rest" → name, rest; an empty name when the line is no directive.
std::pair<std::string, std::string> SplitDirective(const std::string &line)
{
    // "@issue 2003/5" gives {"issue", "2003/5"}, "@end" gives {"end", ""}, and a line without a
    // leading '@' gives two empty strings.
    if (line.empty() || line[0] != '@')
        return {};
    std::size_t i = 1;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
    return {line.substr(1, i - 1), Trim(line.substr(i))};
}

// A content line's own text: one leading backslash before '@' or '/' lets a line start with them.
std::string Unescaped(const std::string &text)
{
    // Only the first backslash is removed: "\@end" becomes the text "@end", the counterpart of
    // what EscapeSourceText writes.
    if (text.size() >= 2 && text[0] == '\\' && (text[1] == '@' || text[1] == '/'))
        return text.substr(1);
    return text;
}

// Fails at the key's line, stating the allowed range, when the value is not a whole number from
// low to high.
int ParseIntKey(const TSourceLine &line, const std::string &key, long long low, long long high)
{
    const auto v = ParseWhole(line.text, low, high);
    if (!v)
        line.place.Fail(key + ": is a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(*v);
}

// "2003/5" → year, issue.
std::pair<int, int> ParseIssueName(const std::string &text, const TSourcePlace &place)
{
    const std::size_t slash = text.find('/');
    // Without a slash both parts stay empty and the name fails; a year must be 1 to 32767 and an
    // issue 1 to 65535.
    const auto year = slash == std::string::npos ? std::nullopt : ParseWhole(text.substr(0, slash), 1, 32767);
    const auto issue = slash == std::string::npos ? std::nullopt : ParseWhole(text.substr(slash + 1), 1, 65535);
    if (!year || !issue)
        place.Fail("an issue is written YEAR/NUMBER, like 2003/5");
    return {static_cast<int>(*year), static_cast<int>(*issue)};
}

TCodingChoice ParseCoding(const TSourceLine &line)
{
    if (line.text == "auto")
        return TCodingChoice::Auto;
    if (line.text == "compress")
        return TCodingChoice::Compress;
    if (line.text == "scramble")
        return TCodingChoice::Scramble;
    // Only these exact words are accepted; anything else fails at the key's line.
    line.place.Fail("coding: is auto, compress or scramble");
}

// Data shorter than the magic bytes never matches.
bool StartsWith(const ByteArray &data, std::initializer_list<std::uint8_t> magic)
{
    if (data.size() < magic.size())
        return false;
    return std::equal(magic.begin(), magic.end(), data.begin());
}

} // namespace

// assetDirs are the extra folders LoadFile searches after the folder of the source line's file.
TSourceParser::TSourceParser(TDiscSource &disc, std::vector<std::filesystem::path> assetDirs)
    : m_disc(disc), m_assetDirs(std::move(assetDirs)), m_encoder(disc.glyphs)
{
}

void TSourceParser::Parse(const std::vector<TSourceLine> &lines)
{
    // Lines before the first unit may only be blank; comment lines never get this far.
    std::vector<TUnit> units;
    for (const TSourceLine &line : lines) {
        const auto [name, args] = SplitDirective(line.text);
        if (kUnitNames.count(name)) {
            units.push_back(TUnit{name, args, line.place, {}});
            continue;
        }
        if (units.empty()) {
            if (!Trim(line.text).empty())
                line.place.Fail("text before the first unit (@article, @section, @issue, @year, @glyph, @page-image, @disc)");
            continue;
        }
        units.back().lines.push_back(line);
    }
    // Glyph units come first so that every glyph is added to m_disc.glyphs before any other unit's
    // text is encoded, wherever the glyph is declared.
    for (const TUnit &unit : units)
        if (unit.name == "glyph")
            ParseGlyph(unit);
    // The other units run in source order, and the order matters: each @issue changes the issue
    // that later @article units default to.
    for (const TUnit &unit : units) {
        if (unit.name == "disc")
            ParseDisc(unit);
        else if (unit.name == "year")
            ParseYear(unit);
        else if (unit.name == "issue")
            ParseIssue(unit);
        else if (unit.name == "section")
            ParseSection(unit);
        else if (unit.name == "page-image")
            ParsePageImage(unit);
        else if (unit.name == "article")
            ParseArticle(unit);
    }
    // Articles without running: take their issue's, wherever the issue was declared.
    std::map<std::pair<int, int>, int> running;
    for (const TSourceIssue &i : m_disc.issues)
        running[{i.year, i.issue}] = i.running;
    // An issue that was never declared, or was declared without running:, gives 0 here.
    for (TSourceArticle &a : m_disc.articles)
        if (a.running == kRunningFromIssue)
            a.running = running[{a.year, a.issue}];
}

// The key block ends at the first blank line, which is skipped, or at the first line in which
// SplitKey finds no key, which becomes the first content line. For "title: X", "", "text",
// contentStart is 2.
TSourceParser::TKeys TSourceParser::ReadKeys(const TUnit &unit, const std::vector<std::string> &known,
                                             const std::vector<std::string> &repeatable) const
{
    TKeys keys;
    std::size_t i = 0;
    for (; i < unit.lines.size(); ++i) {
        const TSourceLine &line = unit.lines[i];
        if (Trim(line.text).empty()) {
            ++i;
            break;
        }
        const auto [key, value] = SplitKey(line.text);
        if (key.empty())
            break;
        const bool isKnown = std::find(known.begin(), known.end(), key) != known.end();
        const bool isRepeatable = std::find(repeatable.begin(), repeatable.end(), key) != repeatable.end();
        if (!isKnown && !isRepeatable)
            line.place.Fail("unknown key \"" + key + "\" for @" + unit.name +
                            " (text that merely looks like a key goes after a blank line)");
        // Repeatable keys are collected in order, so two author: lines give two entries.
        if (!isRepeatable && keys.Find(key))
            line.place.Fail("key \"" + key + "\" is given twice");
        keys.values.emplace_back(key, TSourceLine{value, line.place});
    }
    keys.contentStart = i;
    return keys;
}

// Names, default headings and section path parts use Plain mode; titles and content use Markup.
std::string TSourceParser::EncodeName(const std::string &text, const TSourcePlace &place)
{
    return m_encoder.Encode(text, TTextMode::Plain, place);
}

// An absolute name is tried on its own. A relative name is tried first beside the source line's
// file and then in each asset folder in order, and the first regular file found wins. An empty
// file fails instead of giving an empty picture or page.
ByteArray TSourceParser::LoadFile(const std::string &name, const TSourcePlace &place) const
{
    if (name.empty())
        place.Fail("a file name is missing");
    std::vector<std::filesystem::path> candidates;
    const std::filesystem::path given(name);
    if (given.is_absolute()) {
        candidates.push_back(given);
    } else {
        candidates.push_back(SourceFolder(place) / given);
        for (const auto &dir : m_assetDirs)
            candidates.push_back(dir / given);
    }
    for (const auto &path : candidates) {
        std::error_code ec;
        // An error while checking a candidate only skips that candidate.
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            place.Fail("cannot read \"" + path.string() + "\"");
        ByteArray bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            place.Fail("\"" + path.string() + "\" is empty");
        return bytes;
    }
    place.Fail("file \"" + name + "\" not found");
}

void TSourceParser::ParseDisc(const TUnit &unit)
{
    const TKeys keys = ReadKeys(unit, {"coding", "page-file-limit"}, {});
    // Any non-blank line after the keys fails, because @disc carries no content.
    if (keys.contentStart < unit.lines.size())
        for (std::size_t i = keys.contentStart; i < unit.lines.size(); ++i)
            if (!Trim(unit.lines[i].text).empty())
                unit.lines[i].place.Fail("@disc holds only keys (coding:, page-file-limit:)");
    if (const TSourceLine *coding = keys.Find("coding"))
        m_disc.options.coding = ParseCoding(*coding);
    if (const TSourceLine *limit = keys.Find("page-file-limit")) {
        const auto v = ParseByteSize(limit->text);
        // ParseByteSize reads sizes like 64M; any result below 1024 bytes fails.
        if (!v || *v < 1024)
            limit->place.Fail("page-file-limit: is a size like 64M (at least 1K)");
        m_disc.options.pageFileLimit = *v;
    }
}

void TSourceParser::ParseGlyph(const TUnit &unit)
{
    // Every non-blank line of the unit is a glyph row, and its place is kept alongside for errors;
    // glyph units read no keys.
    const std::vector<std::string> words = SplitWords(unit.args);
    if (words.size() != 2 || (words[1] != "half" && words[1] != "full"))
        unit.place.Fail("a glyph is declared \"@glyph NAME half\" or \"@glyph NAME full\"");
    std::vector<std::string> rows;
    std::vector<TSourcePlace> places;
    for (const TSourceLine &line : unit.lines) {
        if (Trim(line.text).empty())
            continue;
        rows.push_back(line.text);
        places.push_back(line.place);
    }
    m_disc.glyphs.AddNamed(words[0], ParseGlyphRows(rows, words[1] == "half", places, unit.place), unit.place);
}

// Gives "w" + heading + "w" + body, or an empty string when there is neither a title: nor body
// text. The heading is the encoded title: or, failing that, the caller's default. ParseContent
// runs first in every case, so content errors appear even when the result is empty.
std::string TSourceParser::Description(const TKeys &keys, const TUnit &unit, const std::string &defaultHeading)
{
    TContent content = ParseContent(unit.lines, keys.contentStart, false);
    const TSourceLine *title = keys.Find("title");
    if (!title && content.body.Empty())
        return {};
    std::string heading = title ? EncodeName(title->text, title->place) : defaultHeading;
    if (heading.find('w') != std::string::npos)
        (title ? title->place : unit.place)
            .Fail("a description's heading cannot contain the letter w (it marks where the heading ends)");
    return "w" + heading + "w" + content.body.Take();
}

void TSourceParser::ParseYear(const TUnit &unit)
{
    const auto year = ParseWhole(unit.args, 1, 32767);
    if (!year)
        unit.place.Fail("a year is declared \"@year 2003\"");
    for (const TSourceYear &y : m_disc.years)
        if (y.year == *year)
            unit.place.Fail("@year " + std::to_string(*year) + " is declared twice (first at line " +
                            std::to_string(y.place.line) + ")");
    const TKeys keys = ReadKeys(unit, {"title"}, {});
    TSourceYear y;
    y.place = unit.place;
    y.year = static_cast<int>(*year);
    // Without title: the heading is the year followed by 年, encoded as a name.
    y.description = Description(keys, unit, EncodeName(std::to_string(*year) + "年", unit.place));
    m_disc.years.push_back(std::move(y));
}

void TSourceParser::ParseIssue(const TUnit &unit)
{
    const auto [year, issue] = ParseIssueName(unit.args, unit.place);
    const TKeys keys = ReadKeys(unit, {"title", "running"}, {});
    // 0 stands for "no running: given", since a given value must be at least 1.
    int running = 0;
    if (const TSourceLine *v = keys.Find("running"))
        running = ParseIntKey(*v, "running", 1, 65535);
    std::string description = Description(keys, unit, IssueDisplayText(year, issue));
    // The issue becomes current even when it repeats an earlier declaration.
    m_year = year;
    m_issue = issue;
    // An issue may be named again to make it the current one; what it says about itself is
    // said once.
    for (TSourceIssue &i : m_disc.issues) {
        if (i.year != year || i.issue != issue)
            continue;
        // Two declarations may both give running: only when the numbers agree, and only one of
        // them may give a description.
        if (running != 0 && i.running != 0 && running != i.running)
            unit.place.Fail("@issue " + unit.args + " had running: " + std::to_string(i.running) + " at " + i.place.file +
                            ":" + std::to_string(i.place.line));
        if (!description.empty() && !i.description.empty())
            unit.place.Fail("@issue " + unit.args + " already has a description (" + i.place.file + ":" +
                            std::to_string(i.place.line) + ")");
        if (running != 0)
            i.running = running;
        if (!description.empty())
            i.description = std::move(description);
        return;
    }
    TSourceIssue i;
    i.place = unit.place;
    i.year = year;
    i.issue = issue;
    i.running = running;
    i.description = std::move(description);
    m_disc.issues.push_back(std::move(i));
}

void TSourceParser::ParseSection(const TUnit &unit)
{
    TSourceSection section;
    section.place = unit.place;
    // Each '/'-separated part is trimmed and encoded; an empty part, as in "A//B", fails.
    for (const std::string &name : SplitAt(unit.args, '/')) {
        const std::string t = Trim(name);
        if (t.empty())
            unit.place.Fail("a section is declared \"@section 诗歌/唐诗\" with no empty names");
        section.path.push_back(EncodeName(t, unit.place));
    }
    // Duplicates are compared after encoding, and the default heading is the last encoded part.
    for (const TSourceSection &s : m_disc.sections)
        if (s.path == section.path)
            unit.place.Fail("@section " + unit.args + " is declared twice");
    const TKeys keys = ReadKeys(unit, {"title"}, {});
    section.description = Description(keys, unit, section.path.back());
    m_disc.sections.push_back(std::move(section));
}

void TSourceParser::ParsePageImage(const TUnit &unit)
{
    const std::vector<std::string> words = SplitWords(unit.args);
    if (words.size() < 3)
        unit.place.Fail("a page image is declared \"@page-image 2003/5 A05 FILE\"");
    TSourcePageImage page;
    page.place = unit.place;
    std::tie(page.year, page.issue) = ParseIssueName(words[0], unit.place);
    std::string error;
    const auto key = ParsePageText(words[1], error);
    if (!key)
        unit.place.Fail(error);
    page.pageKey = *key;
    // Words after the third are joined back with single spaces, so a file name may contain spaces.
    std::string file = words[2];
    for (std::size_t i = 3; i < words.size(); ++i)
        file += " " + words[i];
    page.data = LoadFile(file, unit.place);
    // The type comes from the file's first bytes, not from its name: %PDF, BM, or FF D8.
    if (StartsWith(page.data, {'%', 'P', 'D', 'F'}))
        page.type = ptPdf;
    else if (StartsWith(page.data, {'B', 'M'}))
        page.type = ptBmp;
    else if (StartsWith(page.data, {0xFF, 0xD8}))
        page.type = ptJpeg;
    else
        unit.place.Fail("a page image is a PDF, BMP or JPEG file");
    // Only one image is allowed per year, issue and page key; the file is loaded before this
    // check.
    for (const TSourcePageImage &p : m_disc.pageImages)
        if (p.year == page.year && p.issue == page.issue && p.pageKey == page.pageKey)
            unit.place.Fail("this page already has an image (" + p.place.file + ":" + std::to_string(p.place.line) + ")");
    for (std::size_t i = 0; i < unit.lines.size(); ++i)
        if (!Trim(unit.lines[i].text).empty())
            unit.lines[i].place.Fail("@page-image is one line");
    m_disc.pageImages.push_back(std::move(page));
}

void TSourceParser::ParseArticle(const TUnit &unit)
{
    if (!Trim(unit.args).empty())
        unit.place.Fail("@article takes no arguments; its fields follow as \"key: value\" lines");
    const TKeys keys = ReadKeys(unit, {"id", "year", "issue", "running", "file", "pages", "title", "section", "coding"},
                                {"lead", "subtitle", "author"});
    TSourceArticle a;
    a.place = unit.place;
    // year and issue default to the last @issue seen; running gets the marker that Parse resolves
    // at the end.
    a.year = m_year;
    a.issue = m_issue;
    if (const TSourceLine *v = keys.Find("id"))
        a.id = v->text;
    const TSourceLine *year = keys.Find("year");
    const TSourceLine *issue = keys.Find("issue");
    // Giving only one of the two fails. With both, they override the current issue for this
    // article alone and leave m_year and m_issue as they were.
    if ((year != nullptr) != (issue != nullptr))
        unit.place.Fail("give both year: and issue: (or neither, to use the last @issue)");
    if (year) {
        a.year = ParseIntKey(*year, "year", 1, 32767);
        a.issue = ParseIntKey(*issue, "issue", 1, 65535);
    }
    a.running = kRunningFromIssue;
    if (const TSourceLine *v = keys.Find("running"))
        a.running = ParseIntKey(*v, "running", 0, 65535);
    // Given keys are at least 1, so this fails only when neither the keys nor an earlier @issue
    // set the issue.
    if (a.year == 0 || a.issue == 0)
        unit.place.Fail("the article has no issue: give year: and issue:, or put it after an @issue");
    if (const TSourceLine *v = keys.Find("file"))
        a.fileNumber = ParseIntKey(*v, "file", 0, 65535);
    if (const TSourceLine *v = keys.Find("pages")) {
        // ParsePageText parses each listed page, and a bad entry fails with the entry quoted.
        for (const std::string &page : SplitList(v->text)) {
            std::string error;
            const auto key = ParsePageText(page, error);
            if (!key)
                v->place.Fail(error + " (\"" + page + "\")");
            a.pages.push_back(*key);
        }
    }
    const TSourceLine *title = keys.Find("title");
    if (!title || title->text.empty())
        unit.place.Fail("an article needs a title: line");
    a.title = m_encoder.Encode(title->text, TTextMode::Markup, title->place, true);
    for (const TSourceLine *v : keys.All("lead"))
        a.leadTitles.push_back(m_encoder.Encode(v->text, TTextMode::Markup, v->place));
    for (const TSourceLine *v : keys.All("subtitle"))
        a.subtitles.push_back(m_encoder.Encode(v->text, TTextMode::Markup, v->place));
    // Each author: line may list several names, and each name is encoded separately.
    for (const TSourceLine *v : keys.All("author"))
        for (const std::string &name : SplitList(v->text))
            a.authors.push_back(EncodeName(name, v->place));
    if (const TSourceLine *v = keys.Find("section")) {
        // Parts are trimmed and encoded the same way as @section paths, so the section catalogue
        // can match the two.
        for (const std::string &name : SplitAt(v->text, '/')) {
            const std::string t = Trim(name);
            if (t.empty())
                v->place.Fail("section: is a path of names like 诗歌/唐诗/五言绝句");
            a.sectionPath.push_back(EncodeName(t, v->place));
        }
    }
    if (const TSourceLine *v = keys.Find("coding"))
        a.coding = ParseCoding(*v);
    TContent content = ParseContent(unit.lines, keys.contentStart, true);
    a.preface = content.preface.Take();
    a.body = content.body.Take();
    a.epilogue = content.epilogue.Take();
    m_disc.articles.push_back(std::move(a));
}

// Each non-blank line outside a block is trimmed and becomes its own paragraph, and directives
// switch the writer or add line blocks, tables or picture references. article is false for year,
// issue and section descriptions, where @preface, @body and @epilogue fail.
TSourceParser::TContent TSourceParser::ParseContent(const std::vector<TSourceLine> &lines, std::size_t from, bool article)
{
    TContent content;
    TContentWriter *writer = &content.body;
    // Lines up to the matching @end; nested @grid … @end pairs inside a table are kept whole.
    const auto blockLines = [&](std::size_t &i, const TSourcePlace &open, bool grids) {
        std::vector<TSourceLine> block;
        int depth = 0;
        // Starts after the opening line and leaves i on the closing @end, so the outer loop's ++i
        // steps past it. Directives inside the block other than @end and counted @grid lines are
        // kept as block lines.
        for (++i; i < lines.size(); ++i) {
            const auto [name, args] = SplitDirective(Trim(lines[i].text));
            if (name == "end") {
                if (depth == 0)
                    return block;
                --depth;
            } else if (grids && name == "grid") {
                ++depth;
            }
            block.push_back(lines[i]);
        }
        // Reaching the end of the unit without the closing @end fails at the opening line.
        open.Fail("this block has no @end");
    };
    for (std::size_t i = from; i < lines.size(); ++i) {
        const TSourceLine &line = lines[i];
        const std::string text = Trim(line.text);
        if (text.empty())
            continue;
        const auto [name, args] = SplitDirective(text);
        if (name.empty()) {
            writer->AddParagraph(m_encoder.Encode(Unescaped(text), TTextMode::Markup, line.place));
            continue;
        }
        if (name == "preface" || name == "body" || name == "epilogue") {
            if (!article)
                line.place.Fail("@" + name + " belongs in an article");
            // The switch holds for all following content until another such directive, so @body
            // can return after @preface.
            writer = name == "preface" ? &content.preface : name == "body" ? &content.body : &content.epilogue;
            continue;
        }
        if (const auto it = LineBlocks().find(name); it != LineBlocks().end()) {
            std::vector<std::string> blockText;
            // Text after the name makes a one-line block, as in "@h3 Notes". Otherwise the block's
            // lines run to @end, each trimmed, with blank ones dropped.
            if (!args.empty()) {
                blockText.push_back(m_encoder.Encode(Unescaped(args), TTextMode::Markup, line.place));
            } else {
                for (const TSourceLine &l : blockLines(i, line.place, false))
                    if (!Trim(l.text).empty())
                        blockText.push_back(m_encoder.Encode(Unescaped(Trim(l.text)), TTextMode::Markup, l.place));
                if (blockText.empty())
                    line.place.Fail("@" + name + " block without any line");
            }
            writer->AddLines(it->second, blockText);
            continue;
        }
        // @plain keeps each line's leading spaces and its blank lines and trims only line ends;
        // afterwards, trailing lines that encode to empty are dropped.
        if (name == "plain") {
            std::vector<std::string> tableLines;
            for (const TSourceLine &l : blockLines(i, line.place, false)) {
                std::string t = l.text;
                while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
                    t.pop_back();
                tableLines.push_back(m_encoder.Encode(Unescaped(t), TTextMode::Markup, l.place));
            }
            while (!tableLines.empty() && tableLines.back().empty())
                tableLines.pop_back();
            if (tableLines.empty())
                line.place.Fail("@plain block without any line");
            writer->AddUnruledTable(tableLines);
            continue;
        }
        if (name == "table") {
            if (!args.empty())
                line.place.Fail("@table takes no arguments; write its options as keys inside it");
            const TParsedTable parsed = ParseTableBlock(blockLines(i, line.place, true), line.place, m_encoder);
            TSourceIllustration illustration;
            // The marker that ParseTableBlock reports picks the type: kIllustrationMarker gives
            // itTable, and any other marker gives itTableUnderPicture.
            illustration.type = parsed.marker == kIllustrationMarker ? itTable : itTableUnderPicture;
            illustration.data = CompileRuledTable(parsed.table);
            m_disc.illustrations.push_back(std::move(illustration));
            // Illustrations are numbered from 1 across the whole disc: the reference is the
            // position just pushed, so the disc's third illustration is referenced as 3.
            writer->AddReference(parsed.marker, static_cast<int>(m_disc.illustrations.size()));
            continue;
        }
        if (name == "picture") {
            // Marker used for a picture without ref=; ref=tab uses kIllustrationMarker instead.
            char marker = 12;
            std::string file;
            // Words other than ref= options, wherever they stand, are joined with single spaces
            // into the file name.
            for (const std::string &word : SplitWords(args)) {
                if (word.rfind("ref=", 0) == 0) {
                    const std::string v = word.substr(4);
                    if (v == "tab")
                        marker = kIllustrationMarker;
                    else if (v == "12" || v == "13" || v == "14")
                        marker = static_cast<char>(std::stoi(v));
                    else
                        line.place.Fail("ref= is tab, 12, 13 or 14");
                } else {
                    file += (file.empty() ? "" : " ") + word;
                }
            }
            TSourceIllustration illustration;
            illustration.data = LoadFile(file, line.place);
            // Pictures accept only BMP and JPEG, told apart by their first bytes.
            if (StartsWith(illustration.data, {'B', 'M'}))
                illustration.type = itBmp;
            else if (StartsWith(illustration.data, {0xFF, 0xD8}))
                illustration.type = itJpeg;
            else
                line.place.Fail("a picture is a BMP or JPEG file");
            m_disc.illustrations.push_back(std::move(illustration));
            writer->AddReference(marker, static_cast<int>(m_disc.illustrations.size()));
            continue;
        }
        // A stray @end or @grid gets its own message before the general unknown-directive message.
        if (name == "end")
            line.place.Fail("@end without an open block");
        if (name == "grid")
            line.place.Fail("@grid belongs inside a @table");
        line.place.Fail("unknown directive @" + name + " (a line can start with \\@ to mean the character)");
    }
    return content;
}

} // namespace yx::mkdisc
