#pragma once
// MAIN.DIC, the full-text dictionary: one entry per character code (sorted by the unsigned 16-bit
// code), each pointing at its postings: per article (ascending) the article number, a count and
// the ascending position codes (field code in the top byte, byte offset within that field's text
// below). Offsets count bytes as the text is stored, so a phrase is a run of characters whose
// offsets step by their byte lengths; toggles of bold and underline (and run breaks) take no
// room, so a phrase is found across them. Spaces and in-line code bytes are counted but not
// entered, and the digits of glyph and illustration references are not text at all.
#include "store/byte_array.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yx::mkdisc {

// Field codes by condition kind 0..8: body, issue, running issue, page, section, lead title,
// title, subtitle, author.
inline constexpr std::array<std::uint8_t, 9> kFieldCodes = {'~', '|', '{', 'y', 'x', 'w', 'v', 'u', 't'};
inline constexpr std::uint32_t kMaxFieldOffset = (1u << 24) - 1;

enum TFieldKind : int {
    fkBody = 0,
    fkIssue = 1,
    fkRunning = 2,
    fkPage = 3,
    fkSection = 4,
    fkLeadTitle = 5,
    fkTitle = 6,
    fkSubtitle = 7,
    fkAuthor = 8,
};

// The texts of one article as the reader shows them (GBK). The body is the three content
// strings (preface, body, epilogue) in content markup.
struct TArticleTexts
{
    std::array<std::string, 9> fields;                 // fkBody unused here
    std::array<std::string, 3> content;                // preface, body, epilogue
};

// Room of a file's final size, to be filled in place: asked for once the size is known.
using TFileRoom = std::function<std::span<std::uint8_t>(std::size_t size)>;

// One character at one place: (code << 32) | position code, so sorting orders by code, then
// field, then offset.
using TOccurrence = std::uint64_t;

// The occurrences of every indexed character of an article, sorted.
std::vector<TOccurrence> ArticleOccurrences(const TArticleTexts &texts);

// The dictionary code of the character at text[pos] and its byte length (1 or 2).
std::uint16_t CharacterCode(std::string_view text, std::size_t pos, int &length);

class TDictionaryBuilder
{
public:
    explicit TDictionaryBuilder(std::size_t articleCount) : m_articles(articleCount) {}

    // Distinct articles may be set from different threads.
    void SetArticle(std::size_t article, std::vector<TOccurrence> occurrences)
    {
        m_articles[article] = std::move(occurrences);
    }

    // Lays the file out on `threads` threads (the bytes do not depend on it). Throws
    // std::length_error when the file would pass 2 GiB (offsets are 32-bit).
    ByteArray Build(int threads = 1) const;

    // The same, written into room of the file's size that `room` gives once the size is known
    // (a mapping of the output file, say, so that the file is not copied once more). Every byte
    // of the room is written.
    void BuildInto(int threads, const TFileRoom &room) const;

private:
    std::vector<std::vector<TOccurrence>> m_articles;
};

} // namespace yx::mkdisc
