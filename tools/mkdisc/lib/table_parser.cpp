/*
 * Reads the lines of a table block into a TTableSource plus its reference marker. Parse walks the
 * lines once: blank and separator lines are skipped, "@grid NAME" and "@end" switch which grid
 * receives rows and the columns: key, rows go to ParseRow and cells to ParseCell, and other lines
 * are read as keys. A cell naming a grid cannot be resolved yet, because grids may be defined
 * after the cell that uses them. So each such cell is given a temporary negative index, and a
 * second pass replaces it once every name is known. Cell text is encoded in table-text mode as it
 * is read.
 */
#include "tools/mkdisc/lib/table_parser.h"

#include "tools/mkdisc/lib/table_compiler.h"
#include "tools/mkdisc/lib/text_utils.h"

#include <map>

namespace yx::mkdisc {

namespace {

// Splits "| a | b |" at unescaped bars. The row must start and end with a bar.
std::vector<std::string> SplitRow(const std::string &line, const TSourcePlace &place)
{
    // Escapes are taken before bars, so "\|" stays inside the cell. "\\" and "\[" give the
    // character itself and "\n" gives a newline that ParseCell later splits on. Any other
    // backslash pair is an error, but a backslash as the very last character is kept as text.
    std::vector<std::string> cells;
    std::string current;
    bool started = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            const char n = line[i + 1];
            if (n == '|' || n == '\\' || n == '[') {
                current += n;
                ++i;
                continue;
            }
            if (n == 'n') {
                current += '\n';
                ++i;
                continue;
            }
            place.Fail("in a table row a backslash stands before | \\ [ or n");
        }
        // Text before the first bar is discarded; from then on each bar closes the cell gathered
        // since the previous one.
        if (c == '|') {
            if (started)
                cells.push_back(current);
            current.clear();
            started = true;
            continue;
        }
        current += c;
    }
    // Anything but blanks after the last bar fails. Cells keep their spaces: "| a | b |" gives " a
    // " and " b ", which ParseCell trims.
    if (!started || !Trim(current).empty())
        place.Fail("a table row starts and ends with '|'");
    return cells;
}

// True for lines such as "|---|:--:|" or "+---+" that hold at least one dash and otherwise only
// bars, colons, plus signs and spaces. A row whose cells hold nothing but dashes is therefore
// dropped as well.
bool IsSeparatorRow(const std::string &line)
{
    bool dash = false;
    for (const char c : line) {
        if (c == '-')
            dash = true;
        else if (c != '|' && c != ':' && c != '+' && c != ' ')
            return false;
    }
    return dash;
}

// Each space-separated word must be a number above 0 and at most 10000; "8 6 6" gives three
// widths, and an empty value fails.
std::vector<double> ParseColumns(const std::string &value, const TSourcePlace &place)
{
    std::vector<double> widths;
    for (const std::string &word : SplitWords(value)) {
        const auto w = ParseNumber(word);
        if (!w || *w <= 0 || *w > 10000)
            place.Fail("columns: is a list of positive widths in table units, like \"8 6 6\"");
        widths.push_back(*w);
    }
    if (widths.empty())
        place.Fail("columns: needs at least one width");
    return widths;
}

// Used once per table: the constructor stores the table's place and Parse moves the result out,
// leaving the parser empty.
class TTableParser
{
public:
    TTableParser(const TSourcePlace &place, TTextEncoder &encoder) : m_encoder(encoder) { m_result.table.place = place; }

    TParsedTable Parse(const std::vector<TSourceLine> &lines);

private:
    void ParseRow(std::string text, const TSourcePlace &place, TTableGrid &grid);
    TTableCell ParseCell(std::string text, const TSourcePlace &place);
    std::string Encode(const std::string &text, const TSourcePlace &place)
    {
        return m_encoder.Encode(text, TTextMode::TableText, place);
    }
    bool ParseKey(const std::string &key, const std::string &value, const TSourcePlace &place, TTableGrid &grid);

    TTextEncoder &m_encoder;
    TParsedTable m_result;
    // Grid name to its index in m_result.table.grids; the table itself at index 0 has no name and
    // is never entered here.
    std::map<std::string, int> m_gridNames;
    std::vector<std::pair<std::string, TSourcePlace>> m_pendingRefs; // per cell with a grid name, in order
};

// Returns false for an unknown key, and inside a nested grid for every key except columns, so the
// caller reports one common error. Text-line, line-height, frame and ref keys apply only to the
// outer table.
bool TTableParser::ParseKey(const std::string &key, const std::string &value, const TSourcePlace &place, TTableGrid &grid)
{
    TTableSource &t = m_result.table;
    const bool nested = &grid != &t.grids[0];
    // The bool tells whether the line goes above the table (caption) or below it (note).
    static const std::map<std::string, std::pair<bool, TTableTextAlign>> kLines = {
        {"caption", {true, TTableTextAlign::Centre}},  {"caption-left", {true, TTableTextAlign::Left}},
        {"caption-right", {true, TTableTextAlign::Right}}, {"note", {false, TTableTextAlign::Left}},
        {"note-center", {false, TTableTextAlign::Centre}}, {"note-right", {false, TTableTextAlign::Right}},
    };
    if (key == "columns") {
        grid.columns = ParseColumns(value, place);
        return true;
    }
    if (nested)
        return false;
    if (const auto it = kLines.find(key); it != kLines.end()) {
        TTableTextLine line{Encode(value, place), it->second.second};
        (it->second.first ? t.above : t.below).push_back(std::move(line));
        return true;
    }
    if (key == "line-height") {
        const auto v = ParseNumber(value);
        if (!v || *v < kMinLineHeight || *v > kMaxLineHeight)
            place.Fail("line-height is a number of table units from 4 to 200");
        t.lineHeight = *v;
        return true;
    }
    if (key == "frame") {
        if (value != "none" && value != "lines")
            place.Fail("frame: is none or lines");
        t.frameless = value == "none";
        return true;
    }
    if (key == "ref") {
        static const std::map<std::string, char> kRefs = {{"tab", 9}, {"12", 12}, {"13", 13}, {"14", 14}};
        const auto it = kRefs.find(value);
        if (it == kRefs.end())
            place.Fail("ref: is tab, 12, 13 or 14");
        m_result.marker = it->second;
        return true;
    }
    return false;
}

// Leading bracket tags are consumed one by one until the text starts with something else. A
// repeated span tag keeps its last value, and a later kind tag replaces an earlier one.
TTableCell TTableParser::ParseCell(std::string text, const TSourcePlace &place)
{
    TTableCell cell;
    text = Trim(text);
    // Leading tags in brackets.
    while (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos)
            place.Fail("a cell tag '[' is not closed (write \\[ for the character itself)");
        const std::string tag = text.substr(1, close - 1);
        text = Trim(text.substr(close + 1));
        if (tag.rfind("span=", 0) == 0) {
            const auto n = ParseNumber(tag.substr(5));
            // The last test rejects fractions: "span=2.5" parses as 2.5, whose int value 2
            // differs, so it fails.
            if (!n || *n < 1 || *n > kMaxTableColumns || *n != static_cast<int>(*n))
                place.Fail("[span=N] takes a whole number of columns");
            cell.span = static_cast<int>(*n);
        } else if (tag == "v") {
            cell.kind = TCellKind::Vertical;
        } else if (tag == "slant" || tag == "slant-spread") {
            cell.kind = TCellKind::Slanted;
            cell.spread = tag == "slant-spread";
        } else if (tag.rfind("grid:", 0) == 0) {
            cell.kind = TCellKind::Grid;
            m_pendingRefs.emplace_back(Trim(tag.substr(5)), place);
        } else {
            place.Fail("unknown cell tag [" + tag + "] (known: span=N, v, slant, slant-spread, grid:NAME)");
        }
    }
    switch (cell.kind) {
    case TCellKind::Text:
        // An empty text cell keeps no lines at all rather than one empty line.
        if (!text.empty())
            for (const std::string &line : SplitAt(text, '\n'))
                cell.lines.push_back(Encode(Trim(line), place));
        break;
    case TCellKind::Vertical:
        if (text.find('\n') != std::string::npos)
            place.Fail("a vertical cell holds one line");
        cell.lines.push_back(Encode(text, place));
        break;
    case TCellKind::Slanted: {
        const std::size_t slash = text.find('/');
        if (slash == std::string::npos)
            place.Fail("a slanted cell is written [slant] lower-left label / upper-right label");
        // Lower-left label first, upper-right second, split at the first slash, so later slashes
        // stay in the upper label.
        cell.lines.push_back(Encode(Trim(text.substr(0, slash)), place));
        cell.lines.push_back(Encode(Trim(text.substr(slash + 1)), place));
        break;
    }
    case TCellKind::Grid:
        if (!text.empty())
            place.Fail("a [grid:NAME] cell holds nothing else");
        break;
    }
    return cell;
}

void TTableParser::ParseRow(std::string text, const TSourcePlace &place, TTableGrid &grid)
{
    TTableRow row;
    row.place = place;
    text = Trim(text);
    // An optional "[h=N]" before the first bar sets a fixed row height. A missing ']' makes h
    // empty, so the code fails before close is used.
    if (text.rfind("[h=", 0) == 0) {
        const std::size_t close = text.find(']');
        const auto h = close == std::string::npos ? std::nullopt : ParseNumber(text.substr(3, close - 3));
        if (!h || *h <= 0 || *h > 1000)
            place.Fail("a row height is written [h=N] with N in table units");
        row.height = *h;
        text = Trim(text.substr(close + 1));
    }
    // ParseCell appends one pending reference per grid tag in cell order, so the cells' references
    // start at this count. Index k is stored as -2 - k: k = 0 gives -2 and k = 3 gives -5. This
    // stays clear of -1, the default for a cell without a grid.
    const std::size_t refsBefore = m_pendingRefs.size();
    for (const std::string &cellText : SplitRow(text, place))
        row.cells.push_back(ParseCell(cellText, place));
    // Remember which cells name grids, resolved when every grid is known.
    std::size_t ref = refsBefore;
    for (TTableCell &cell : row.cells)
        if (cell.kind == TCellKind::Grid)
            cell.grid = -2 - static_cast<int>(ref++);
    grid.rows.push_back(std::move(row));
}

TParsedTable TTableParser::Parse(const std::vector<TSourceLine> &lines)
{
    TTableSource &t = m_result.table;
    // grids[0] must exist before the first line, because rows and keys are added to
    // t.grids[current] and current starts at 0.
    t.grids.push_back(TTableGrid{});
    t.grids[0].place = t.place;
    std::size_t current = 0;
    for (const TSourceLine &line : lines) {
        const std::string text = Trim(line.text);
        if (text.empty() || IsSeparatorRow(text))
            continue;
        if (text.rfind("@grid", 0) == 0) {
            // Nested grids are defined at the top level only; current then points at the new grid
            // until @end sets it back to 0.
            if (current != 0)
                line.place.Fail("@grid inside @grid: define nested grids one after another and refer to them by name");
            const std::string name = Trim(text.substr(5));
            if (name.empty())
                line.place.Fail("@grid needs a name");
            if (m_gridNames.count(name))
                line.place.Fail("grid \"" + name + "\" is defined twice");
            // The index is taken before the push, so it equals the new grid's position.
            m_gridNames[name] = static_cast<int>(t.grids.size());
            t.grids.push_back(TTableGrid{name, {}, {}, line.place});
            current = t.grids.size() - 1;
            continue;
        }
        if (text == "@end") {
            if (current == 0)
                line.place.Fail("@end without @grid");
            current = 0;
            continue;
        }
        if (text[0] == '|' || text[0] == '[') {
            ParseRow(text, line.place, t.grids[current]);
            continue;
        }
        const auto [key, value] = SplitKey(text);
        if (key.empty() || !ParseKey(key, value, line.place, t.grids[current]))
            line.place.Fail("in a table: a row \"| … |\", @grid, or one of the keys caption:, note:, columns:, "
                            "line-height:, frame:, ref:");
    }
    if (current != 0)
        t.grids[current].place.Fail("@grid without @end");
    if (t.grids[0].rows.empty())
        t.place.Fail("a table needs at least one row");
    // The resolution pass runs only after all lines are read, so a grid may be named before it is
    // defined. Every grid except the table must have rows.
    for (std::size_t g = 0; g < t.grids.size(); ++g) {
        if (g > 0 && t.grids[g].rows.empty())
            t.grids[g].place.Fail("grid \"" + t.grids[g].name + "\" has no rows");
        for (TTableRow &row : t.grids[g].rows) {
            for (TTableCell &cell : row.cells) {
                if (cell.kind != TCellKind::Grid)
                    continue;
                // Undoes the encoding from ParseRow: cell.grid -5 gives pending index 3, whose
                // name is then looked up.
                const auto &[name, place] = m_pendingRefs[static_cast<std::size_t>(-2 - cell.grid)];
                const auto it = m_gridNames.find(name);
                if (it == m_gridNames.end())
                    place.Fail("no grid is named \"" + name + "\"");
                cell.grid = it->second;
            }
        }
    }
    return std::move(m_result);
}

} // namespace

TParsedTable ParseTableBlock(const std::vector<TSourceLine> &lines, const TSourcePlace &place, TTextEncoder &encoder)
{
    return TTableParser(place, encoder).Parse(lines);
}

} // namespace yx::mkdisc
