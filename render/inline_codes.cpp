/*
 * Reads the in-line code sequences of paragraph text: ReadCodeSequence chooses how to read by the
 * code byte and finds group ends with ReadGroup or ReadOpenedGroup, and ElementEnd uses it to step
 * over one element of any kind. Groups are string_views into the caller's text, valid only while
 * that text is. A missing closing byte makes a sequence run to the text's end.
 */
#include "render/inline_codes.h"

namespace yx {

namespace {

// Group content from `from` up to the next byte 19 (consumed); missing: to the end.
std::string_view ReadGroup(std::string_view text, std::size_t from, std::size_t &end)
{
    if (from >= text.size()) {
        end = text.size();
        return {};
    }
    // The first byte 19 found closes the group; no nesting is counted.
    const std::size_t close = text.find(static_cast<char>(icGroup), from);
    if (close == std::string_view::npos) {
        end = text.size();
        return text.substr(from);
    }
    end = close + 1;
    return text.substr(from, close - from);
}

// A code that takes a group: skip its opening 19 when present, then read the group.
std::string_view ReadOpenedGroup(std::string_view text, std::size_t codeAt, std::size_t &end)
{
    std::size_t from = codeAt + 1;
    // For 20 19 'a;b' 19 at index 0 the opener is skipped, giving group "a;b" and end 6; without
    // the opener the group starts right after the code.
    if (from < text.size() && static_cast<std::uint8_t>(text[from]) == icGroup)
        ++from;
    return ReadGroup(text, from, end);
}

std::uint8_t ScriptPartner(std::uint8_t code)
{
    switch (code) {
    case icLeftSup: return icLeftSub;
    case icLeftSub: return icLeftSup;
    case icRightSup: return icRightSub;
    case icRightSub: return icRightSup;
    default: return 0;
    }
}

} // namespace

TCodeSequence ReadCodeSequence(std::string_view text, std::size_t at)
{
    TCodeSequence seq;
    if (at >= text.size()) {
        seq.end = text.size();
        return seq;
    }
    seq.code = static_cast<std::uint8_t>(text[at]);
    // Codes without a group (18, 23, 30 or any other byte) take only their own byte.
    seq.end = at + 1;
    switch (seq.code) {
    case icCustomGlyph: {
        const std::size_t close = text.find(static_cast<char>(icCustomGlyph), at + 1);
        const std::size_t digitsEnd = close == std::string_view::npos ? text.size() : close;
        seq.end = close == std::string_view::npos ? text.size() : close + 1;
        std::int64_t n = 0;
        int digits = 0;
        for (std::size_t i = at + 1; i < digitsEnd; ++i) {
            const char c = text[i];
            // Digits stop at the first other byte: 17 '4' '2' 17 gives 42, and 17 '1' 'x' 17 gives
            // 1; the bytes up to the closing 17 are skipped.
            if (c < '0' || c > '9')
                break;
            // Ten or more digits give -1.
            if (++digits > 9) { // more than any table can hold
                digits = 0;
                break;
            }
            n = n * 10 + (c - '0');
        }
        seq.glyph = digits > 0 ? n : -1;
        break;
    }
    case icGroup:
        seq.group = ReadGroup(text, at + 1, seq.end);
        break;
    case icFraction:
    case icStack:
    case icRadical:
        seq.group = ReadOpenedGroup(text, at, seq.end);
        break;
    case icLeftSup:
    case icLeftSub:
    case icRightSup:
    case icRightSub: {
        seq.group = ReadOpenedGroup(text, at, seq.end);
        const std::uint8_t partner = ScriptPartner(seq.code);
        // Only one partner is taken; seq.end goes in as codeAt by value and comes back past the
        // second group.
        if (seq.end < text.size() && static_cast<std::uint8_t>(text[seq.end]) == partner) {
            seq.secondCode = partner;
            seq.secondGroup = ReadOpenedGroup(text, seq.end, seq.end);
        }
        break;
    }
    case icMarkOver:
    case icMarkUnder:
        seq.group = ReadOpenedGroup(text, at, seq.end);
        if (seq.end < text.size() && IsMarkCode(static_cast<std::uint8_t>(text[seq.end]))) {
            seq.secondCode = static_cast<std::uint8_t>(text[seq.end]);
            seq.secondGroup = ReadOpenedGroup(text, seq.end, seq.end);
        }
        break;
    default:
        break;
    }
    return seq;
}

std::size_t ElementEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    const auto b = static_cast<std::uint8_t>(text[at]);
    // Byte 128, and a lead byte that ends the text, count as single bytes.
    if (b > 128 && at + 1 < text.size())
        return at + 2;
    if (b >= 32)
        return at + 1;
    return ReadCodeSequence(text, at).end;
}

TFractionParts SplitFraction(std::string_view group)
{
    const std::size_t semi = group.find(';');
    // Only the first ';' splits: "a;b;c" gives "a" and "b;c"; with no ';' the whole group is the
    // numerator.
    if (semi == std::string_view::npos)
        return {group, {}};
    return {group.substr(0, semi), group.substr(semi + 1)};
}

} // namespace yx
