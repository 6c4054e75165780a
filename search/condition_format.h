#pragma once
// The condition text of a picker-driven box ("A+B~C") and the picked list it stands for: one
// operator per value (the first value's operator carries no meaning) and the values themselves,
// either as indices into a value table or, without a table, as strings.
#include "search/search_list.h"
#include "store/byte_array.h"

#include <string>
#include <string_view>
#include <vector>

namespace yx {

using TValueTable = std::vector<std::string>;

struct TPickedIndices {
    TLogicList logic;
    IntegerArray values; // indices into the value table
};

struct TPickedStrings {
    TLogicList logic;
    std::vector<std::string> values;
};

// The ASCII operator character of a logic value: "*", "+", "-", "~".
char LogicChar(TLogic logic);

// Values missing from the table are dropped together with the operator before them; an operator
// at the start, at the end or directly after another one is lost.
TPickedIndices ParseCondition(const TValueTable &table, std::string_view text);
TPickedStrings ParseCondition(std::string_view text);

// The first value, then each further value preceded by its operator character (or a blank when
// no logic list is given). A leading operator character left by an empty first value is removed.
std::string FormatCondition(const TValueTable &table, const IntegerArray &values, const TLogicList *logic);
std::string FormatCondition(const std::vector<std::string> &values, const TLogicList *logic);

} // namespace yx
