#pragma once
// Everything a disc is built from, after parsing: articles with their header fields and content
// strings (GBK, content markup), illustrations, page images, catalogue descriptions and glyphs.
// The source parser fills it; importers may fill it directly.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/glyph_set.h"
#include "tools/mkdisc/lib/source_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yx::mkdisc {

enum class TCodingChoice : std::uint8_t { Auto, Compress, Scramble };

struct TSourceArticle
{
    TSourcePlace place;
    std::string id;                       // the source's name for it (optional)
    int year = 0;                         // high half of the year key
    int issue = 0;                        // issue within the year (low half of the year key)
    int running = 0;                      // running issue number; 0 = none
    int fileNumber = 0;
    std::vector<std::int32_t> pages;      // page keys
    std::vector<std::string> leadTitles;  // GBK, each one line
    std::string title;
    std::vector<std::string> subtitles;
    std::vector<std::string> authors;     // GBK names
    std::vector<std::string> sectionPath; // GBK section names from the top
    std::string preface;                  // content markup
    std::string body;
    std::string epilogue;
    TCodingChoice coding = TCodingChoice::Auto;
};

// Illustration types of the index.
enum TIllustrationType : std::uint8_t { itTable = 1, itTableUnderPicture = 2, itBmp = 3, itJpeg = 4 };
// Page-image types.
enum TPageImageType : std::uint8_t { ptBmp = 3, ptJpeg = 4, ptPdf = 5 };

struct TSourceIllustration
{
    std::uint8_t type = itTable;
    ByteArray data;
    TCodingChoice coding = TCodingChoice::Auto;
};

struct TSourcePageImage
{
    TSourcePlace place;
    int year = 0;
    int issue = 0;
    std::int32_t pageKey = 0;
    std::uint8_t type = ptPdf;
    ByteArray data;
};

struct TSourceSection
{
    TSourcePlace place;
    std::vector<std::string> path; // GBK names
    std::string description;       // GBK, "w" heading "w" + content markup, or empty
};

struct TSourceYear
{
    TSourcePlace place;
    int year = 0;
    std::string description;
};

struct TSourceIssue
{
    TSourcePlace place;
    int year = 0;
    int issue = 0;
    int running = 0;
    std::string description;
};

struct TDiscOptions
{
    TCodingChoice coding = TCodingChoice::Auto;
    long long pageFileLimit = 64LL * 1024 * 1024; // a new BANTUnn.CNT starts past this size
};

struct TDiscSource
{
    TDiscOptions options;
    TGlyphSet glyphs;
    std::vector<TSourceArticle> articles;          // article number = index
    std::vector<TSourceIllustration> illustrations; // illustration number = index + 1
    std::vector<TSourcePageImage> pageImages;
    std::vector<TSourceSection> sections;           // declared sections, in order
    std::vector<TSourceYear> years;
    std::vector<TSourceIssue> issues;
};

} // namespace yx::mkdisc
