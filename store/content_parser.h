#pragma once
// Turns the content markup of an article's preface, body or epilogue into content items.
#include "store/hit_marker.h"
#include "store/illustration.h"
#include "store/section.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yx {

// Reads illustration number into data; returns its type, or 0 when it is unreadable.
using TIllustrationReader = std::function<int(std::int32_t number, TIllustration &data)>;

// Appends the items of text to sections with the given style set. Text lines get the hits of
// the marker's body group (hit lists only for items with a hit; see TLineHits). Empty
// paragraphs, blocks and tables and unreadable illustrations are left out.
void ParseContent(std::string_view text, std::uint8_t styleSet, const TIllustrationReader &readIllustration,
                  THitMarker &marker, TSectionList &sections);

// The same, but the items go to sections[used], sections[used + 1], ... writing over the items
// already there (and keeping their storage) before the list is extended. Returns the number of
// items now in use; the caller drops the rest. A reader that reads article after article into
// one list then allocates little for the next one.
std::size_t ParseContentOver(std::string_view text, std::uint8_t styleSet, const TIllustrationReader &readIllustration,
                             THitMarker &marker, TSectionList &sections, std::size_t used);

// An unruled-table line cut after its last character that is neither an ASCII space nor a
// full-width space; a line of blanks only becomes a single space.
std::string TrimTableLine(std::string_view line);

} // namespace yx
