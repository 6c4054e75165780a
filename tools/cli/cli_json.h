#pragma once
// JSON pieces shared by the commands: GBK disc text becomes UTF-8 (in-line code bytes are kept
// and come out as \u00XX escapes); positions stay GBK byte positions.
#include "store/highlight.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace yx::cli {

using Json = nlohmann::ordered_json;

std::string Utf8(std::string_view gbk);
Json Utf8List(const std::vector<std::string> &gbk);
Json HitList(const TPointList &hits);            // [[start, length], ...]
Json HitLists(const std::vector<TPointList> &hits); // one list per line

// One line of compact JSON; invalid text never throws.
std::string Dump(const Json &value);

} // namespace yx::cli
