#pragma once
// Catalogue descriptions may open with a title between two "w" characters; the title is kept
// with the view but not drawn.
#include <string>
#include <string_view>

namespace yx {

struct TTitledText {
    std::string title; // GBK, without the enclosing "w"s
    std::string body;  // what is drawn
};

// Splits a GBK text. Only a single-byte "w" counts (the same byte inside a double-byte character
// does not). A text that opens with "w" but never closes it loses only that first "w".
TTitledText SplitTitledText(std::string_view text);

} // namespace yx
