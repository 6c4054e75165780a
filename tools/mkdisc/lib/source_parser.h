#pragma once
// Reads a disc source (see SOURCE-FORMAT.md) into a TDiscSource. The source is a sequence of
// units, each opened by a line "@unit arguments": @disc, @glyph, @year, @issue, @section,
// @page-image, @article. A unit's first lines may be "key: value" pairs; the rest is content.
// Glyph units are read before anything else, so text anywhere can use any glyph.
#include "tools/mkdisc/lib/disc_source.h"
#include "tools/mkdisc/lib/source_lines.h"
#include "tools/mkdisc/lib/text_encoder.h"

#include <filesystem>
#include <vector>

namespace yx::mkdisc {

class TSourceParser
{
public:
    // assetDirs: further folders searched for pictures and page images after the folder of the
    // source file that names them.
    TSourceParser(TDiscSource &disc, std::vector<std::filesystem::path> assetDirs = {});

    // Throws TSourceError for the first problem found.
    void Parse(const std::vector<TSourceLine> &lines);

    const TTextEncoder &Encoder() const { return m_encoder; }

private:
    struct TUnit;
    struct TKeys;
    struct TContent;

    void ParseDisc(const TUnit &unit);
    void ParseGlyph(const TUnit &unit);
    void ParseYear(const TUnit &unit);
    void ParseIssue(const TUnit &unit);
    void ParseSection(const TUnit &unit);
    void ParsePageImage(const TUnit &unit);
    void ParseArticle(const TUnit &unit);

    TKeys ReadKeys(const TUnit &unit, const std::vector<std::string> &known, const std::vector<std::string> &repeatable) const;
    TContent ParseContent(const std::vector<TSourceLine> &lines, std::size_t from, bool article);
    std::string Description(const TKeys &keys, const TUnit &unit, const std::string &defaultHeading);
    ByteArray LoadFile(const std::string &name, const TSourcePlace &place) const;
    std::string EncodeName(const std::string &text, const TSourcePlace &place);

    TDiscSource &m_disc;
    std::vector<std::filesystem::path> m_assetDirs;
    TTextEncoder m_encoder;
    // The issue that articles without their own year and issue belong to (the last @issue).
    int m_year = 0;
    int m_issue = 0;
};

} // namespace yx::mkdisc
