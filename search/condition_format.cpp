#include "search/condition_format.h"

#include "search/gbk_chars.h"

#include <algorithm>
#include <optional>

namespace yx {

namespace {

constexpr char kLogicChars[] = {'*', '+', '-', '~'};

std::optional<TLogic> LogicOfChar(char c)
{
    for (int i = 0; i < 4; ++i) {
        if (kLogicChars[i] == c)
            return static_cast<TLogic>(i);
    }
    return std::nullopt;
}

// Full-width operators become their one-byte ASCII form; everything else is kept.
std::string NormaliseOperators(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (char c : kLogicChars) {
            if (IsFullWidthOf(text, i, c)) {
                out += c;
                i += 2;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            const std::size_t n = GbkCharLength(text, i);
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Splits a normalised condition text into tokens and the operators between them. Each found
// operator that follows a non-empty token and is not the last character opens a new slot; the
// callbacks decide what a token does to the current slot.
template <typename Slot, typename FillSlot>
std::vector<Slot> SplitSlots(std::string_view text, FillSlot fill)
{
    std::vector<Slot> slots(1);
    slots.back().logic = llOr;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        std::optional<TLogic> op;
        while (end < text.size()) {
            op = LogicOfChar(text[end]);
            if (op)
                break;
            end += GbkCharLength(text, end);
        }
        const std::string_view token = text.substr(i, end - i);
        if (!token.empty())
            fill(slots, token);
        if (op && !token.empty() && end + 1 < text.size()) {
            slots.emplace_back();
            slots.back().logic = *op;
        }
        i = op ? end + 1 : end;
    }
    return slots;
}

struct IndexSlot {
    TLogic logic = llOr;
    std::int32_t value = -1;
};

struct StringSlot {
    TLogic logic = llOr;
    std::string value;
};

} // namespace

char LogicChar(TLogic logic)
{
    return logic <= llArea ? kLogicChars[logic] : ' ';
}

TPickedIndices ParseCondition(const TValueTable &table, std::string_view text)
{
    const std::string normalised = NormaliseOperators(text);
    auto slots = SplitSlots<IndexSlot>(normalised, [&table](std::vector<IndexSlot> &s, std::string_view token) {
        if (s.empty())
            return;
        const auto it = std::find(table.begin(), table.end(), token);
        if (it == table.end())
            s.pop_back(); // the value and the operator that opened its slot are both lost
        else
            s.back().value = static_cast<std::int32_t>(it - table.begin());
    });
    if (!slots.empty() && slots.back().value < 0)
        slots.pop_back();
    TPickedIndices picked;
    for (const IndexSlot &slot : slots) {
        picked.logic.push_back(slot.logic);
        picked.values.push_back(slot.value);
    }
    return picked;
}

TPickedStrings ParseCondition(std::string_view text)
{
    const std::string normalised = NormaliseOperators(text);
    auto slots = SplitSlots<StringSlot>(normalised, [](std::vector<StringSlot> &s, std::string_view token) {
        if (!s.empty())
            s.back().value = std::string(token);
    });
    if (!slots.empty() && slots.back().value.empty())
        slots.pop_back();
    TPickedStrings picked;
    for (StringSlot &slot : slots) {
        picked.logic.push_back(slot.logic);
        picked.values.push_back(std::move(slot.value));
    }
    return picked;
}

namespace {

template <typename TextOf>
std::string FormatValues(std::size_t count, const TLogicList *logic, TextOf textOf)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // A logic list shorter than the values joins the rest with 或者, the picker's default.
            out += !logic ? ' ' : LogicChar(i < logic->size() ? (*logic)[i] : llOr);
        }
        out += textOf(i);
    }
    // An empty first value leaves the text starting with the separator written after it.
    if (!out.empty() && (LogicOfChar(out[0]) || (!logic && out[0] == ' ')))
        out.erase(0, 1);
    return out;
}

} // namespace

std::string FormatCondition(const TValueTable &table, const IntegerArray &values, const TLogicList *logic)
{
    return FormatValues(values.size(), logic, [&](std::size_t i) -> std::string {
        const std::int32_t v = values[i];
        return v >= 0 && static_cast<std::size_t>(v) < table.size() ? table[static_cast<std::size_t>(v)] : std::string();
    });
}

std::string FormatCondition(const std::vector<std::string> &values, const TLogicList *logic)
{
    return FormatValues(values.size(), logic, [&](std::size_t i) { return values[i]; });
}

} // namespace yx
