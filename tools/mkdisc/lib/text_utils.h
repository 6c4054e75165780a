#pragma once
// Small string helpers shared by the source parsers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yx::mkdisc {

// Without ASCII spaces and tabs at both ends.
std::string Trim(std::string_view s);
// Pieces between separators (kept empty pieces).
std::vector<std::string> SplitAt(std::string_view s, char separator);
// Words separated by ASCII spaces or tabs.
std::vector<std::string> SplitWords(std::string_view s);
// A list written with any of , ， 、 ; or spaces between the items (no empty items).
std::vector<std::string> SplitList(std::string_view s);
// A decimal number (digits, optional sign and fraction); nullopt for anything else.
std::optional<double> ParseNumber(std::string_view s);
// A whole decimal number within [low, high].
std::optional<long long> ParseWhole(std::string_view s, long long low, long long high);
// "key: value" where key is lower-case ASCII letters, digits and '-' and starts with a letter;
// an empty key when the line is not of that form.
std::pair<std::string, std::string> SplitKey(std::string_view line);
// Byte size with an optional K, M or G suffix (powers of 1024).
std::optional<long long> ParseByteSize(std::string_view s);

} // namespace yx::mkdisc
