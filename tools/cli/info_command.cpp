// info: what the data set holds, at a glance.
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_json.h"

namespace yx::cli {

// Prints the data set's counts and catalogue lists as one JSON line; the command's arguments are
// not read.
void RunInfo(const ParsedCommand &, TDataSet &set, std::ostream &out)
{
    Json info;
    info["articles"] = set.ArticleCount();
    info["authors"] = Utf8List(set.authorList);
    info["years"] = Utf8List(set.yearList);
    info["issues"] = Utf8List(set.issueList);
    info["pages"] = Utf8List(set.pageList);
    info["halfGlyphs"] = set.glyphs.halfGlyphCount;
    info["fullGlyphs"] = set.glyphs.fullGlyphCount;
    info["illustrations"] = set.IllustrationCount();
    out << Dump(info) << '\n';
}

} // namespace yx::cli
