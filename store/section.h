#pragma once
// The parsed content of an article: one TSection per item, preface first, then body, epilogue.
#include "store/bitmap.h"
#include "store/byte_array.h"
#include "store/highlight.h"
#include "store/item_kind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace yx {

using TLineList = std::vector<std::string>;

// Hits kept one list per line exist only for an item (or header field) with at least one hit:
// an empty list of lists means no line has any, and a reader that has read many articles
// without a search allocates nothing for them. The hits of one line, or null when it has none.
using TLineHits = std::vector<TPointList>;
inline const TPointList *LineHits(const TLineHits &perLine, std::size_t line)
{
    return line < perLine.size() ? &perLine[line] : nullptr;
}

// An unruled table: pre-broken lines drawn as they are.
struct TWXBSection {
    std::int32_t lineCount = 0;
    std::int32_t width = 0;     // longest line in bytes, plus 4
    std::vector<float> heights; // line height factor per line; 1.0 until the layout fills it
    TLineList lines;
    TLineHits highlights; // one per line, or none when no line has a hit
};

struct TSize32 {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// By kind: 1-8 and 15 lines; 10 one string; 11 an unruled table; 9 the ruled table's raw
// bytes; 12-14 the decoded picture.
using TSectionData = std::variant<std::monostate, TLineList, std::string, TWXBSection, ByteArray, std::shared_ptr<TBitmap>>;

struct TSection {
    TSize32 size; // measured width and height, filled by the layout
    TSectionData data;
    std::uint8_t kind = 0;     // ItemKind
    std::uint8_t styleSet = 0; // StyleSet
    // Kinds 1-8 and 15: one list per line; 10: one list; 11: none (the table has its own);
    // 9 and 12-14: one list with the single point (0, index of the item in its list). Text items
    // have no lists at all when none of their lines has a hit (see TLineHits).
    TLineHits highlights;

    const TLineList *Lines() const { return std::get_if<TLineList>(&data); }
    const std::string *Text() const { return std::get_if<std::string>(&data); }
    const TWXBSection *Table() const { return std::get_if<TWXBSection>(&data); }
    const ByteArray *TableBytes() const { return std::get_if<ByteArray>(&data); }
    const TBitmap *Picture() const
    {
        const auto *p = std::get_if<std::shared_ptr<TBitmap>>(&data);
        return p ? p->get() : nullptr;
    }
};

using TSectionList = std::vector<TSection>;

} // namespace yx
