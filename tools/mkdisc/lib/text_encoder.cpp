/*
 * Encodes UTF-8 source text into GBK bytes mixed with in-line code bytes. Encode starts a TState
 * and calls AppendRun, which reads escapes and brace codes in markup mode only. Simple codes go to
 * AppendSimpleCode and group codes to AppendGroup, which calls AppendRun again on each part with
 * nesting forbidden. Each character goes to AppendCharacter: GBK first, then a glyph number from
 * the glyph set or, for a deferred encoder, a placeholder that ResolveGlyphPlaceholders later
 * replaces. Bold and underline are toggles tracked in the state and must balance by the end of a
 * group and of the whole text.
 */
#include "tools/mkdisc/lib/text_encoder.h"

#include "tools/mkdisc/lib/gbk_table.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace yx::mkdisc {

// Per-call state of one Encode. place refers to the caller's object, so the state lives only
// inside that call.
struct TTextEncoder::TState
{
    TTextMode mode;
    const TSourcePlace &place;
    bool stackAllowed;
    std::string out;
    bool bold = false;
    bool underline = false;
};

namespace {

// A brace code with a group: its code byte, and how ';' inside it is read.
struct TGroupCode
{
    char code;
    bool fraction; // numerator ; denominator
    bool lines;    // stack: each ';' starts a new line
};

// std::less<> lets find and count take the string_view name directly without building a
// std::string.
const std::map<std::string, TGroupCode, std::less<>> &GroupCodes()
{
    static const std::map<std::string, TGroupCode, std::less<>> codes = {
        {"frac", {icFraction, true, false}},          {"stack", {icStack, false, true}},
        {"sqrt", {icRadical, false, false}},          {"grp", {icGroupEnd, false, false}},
        {"sup", {icSuperscript, false, false}},       {"sub", {icSubscript, false, false}},
        {"^", {icSuperscript, false, false}},         {"_", {icSubscript, false, false}},
        {"lsup", {icLeftSuperscript, false, false}},  {"lsub", {icLeftSubscript, false, false}},
        {"over", {icMarkOver, false, false}},         {"under", {icMarkUnder, false, false}},
    };
    return codes;
}

// The only characters a backslash may precede in markup; any other pair is an error in AppendRun.
bool IsEscapable(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == ';' || c == '|';
}

// Position of the '}' that closes the '{' at open, skipping escapes and nested braces; npos if none.
std::size_t MatchingBrace(std::string_view text, std::size_t open)
{
    // Depth starts at 0 and the '{' at open raises it to 1; a backslash skips the next character.
    // In "{a{b}c}" with open 0 the result is 6.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (--depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

// Writes the number in decimal between two icGlyph bytes: glyph 305 becomes icGlyph, "305",
// icGlyph.
void TTextEncoder::AppendGlyph(int number, std::string &out)
{
    out += static_cast<char>(icGlyph);
    out += std::to_string(number);
    out += static_cast<char>(icGlyph);
}

// Control characters are rejected first, then GBK is tried. Only characters without a GBK form
// reach the table-text check and the glyph paths.
void TTextEncoder::AppendCharacter(char32_t cp, TState &state)
{
    if (cp < 0x20 || cp == 0x7F)
        state.place.Fail("control character " + CodePointName(cp) + " in text (use spaces instead of tabs)");
    if (TGbkTable::Instance().Append(cp, state.out))
        return;
    if (state.mode == TTextMode::TableText)
        state.place.Fail("character " + Utf8Of(cp) + " (" + CodePointName(cp) +
                         ") has no GBK form; ruled-table cells are drawn as plain GBK text and cannot hold custom glyphs");
    // A deferred encoder has no glyph set, so it writes icGlyph, 'U', the code point in upper-case
    // hex, icGlyph: U+1F600 gives "U1F600" between two code bytes. The longest case needs 12 bytes
    // including the terminator, within the 16-byte buffer.
    if (!m_glyphs) {
        ++m_automaticUses;
        char placeholder[16];
        std::snprintf(placeholder, sizeof placeholder, "%cU%X%c", icGlyph, static_cast<unsigned>(cp), icGlyph);
        state.out += placeholder;
        return;
    }
    // A character that already has a glyph named by itself is not counted as an automatic use.
    if (!m_glyphs->NamedNumber(Utf8Of(cp)))
        ++m_automaticUses;
    AppendGlyph(m_glyphs->CharacterNumber(cp), state.out);
}

// Copies the text piece by piece, turning each "U<hex>" placeholder between icGlyph bytes into a
// decimal glyph number. Text with no icGlyph byte is left untouched.
void ResolveGlyphPlaceholders(std::string &text, TGlyphSet &glyphs)
{
    std::size_t at = text.find(static_cast<char>(icGlyph));
    if (at == std::string::npos)
        return;
    std::string out;
    std::size_t from = 0;
    while (at != std::string::npos && at + 1 < text.size()) {
        const std::size_t close = text.find(static_cast<char>(icGlyph), at + 1);
        if (close == std::string::npos)
            break;
        // A pair whose body does not start with 'U' is a glyph number written by AppendGlyph. It
        // is copied later as part of the unchanged span, and the search resumes after its closing
        // byte.
        if (text[at + 1] != 'U') {
            at = text.find(static_cast<char>(icGlyph), close + 1); // a real glyph number
            continue;
        }
        // The hex digits between 'U' and the closing byte are read in base 16, so "U4E00" becomes
        // 0x4E00 before its number is looked up.
        const auto cp = static_cast<char32_t>(std::strtoul(text.substr(at + 2, close - at - 2).c_str(), nullptr, 16));
        out.append(text, from, at - from);
        out += static_cast<char>(icGlyph);
        out += std::to_string(glyphs.CharacterNumber(cp));
        out += static_cast<char>(icGlyph);
        from = close + 1;
        at = text.find(static_cast<char>(icGlyph), from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

// With an argument only {g:name} is handled here; false sends {^x}, {frac:…} and the like on to
// the group codes.
bool TTextEncoder::AppendSimpleCode(std::string_view name, std::string_view argument, bool hasArgument, TState &state)
{
    const TSourcePlace &place = state.place;
    if (hasArgument) {
        if (name != "g")
            return false;
        const auto number = m_glyphs ? m_glyphs->NamedNumber(std::string(argument)) : std::nullopt;
        if (!number)
            place.Fail("no glyph is named \"" + std::string(argument) + "\"");
        AppendGlyph(*number, state.out);
        return true;
    }
    if (name == "b" || name == "/b") {
        // Fails on {b} while already bold or {/b} while not bold. Opening and closing both write
        // the same icBold byte, which acts as a switch.
        if ((name == "b") == state.bold)
            place.Fail(state.bold ? "{b} inside bold text (close it with {/b} first)" : "{/b} without {b}");
        state.bold = !state.bold;
        state.out += static_cast<char>(icBold);
        return true;
    }
    if (name == "u" || name == "/u") {
        if ((name == "u") == state.underline)
            place.Fail(state.underline ? "{u} inside underlined text (close it with {/u} first)" : "{/u} without {u}");
        state.underline = !state.underline;
        state.out += static_cast<char>(icUnderline);
        return true;
    }
    if (name == "brk") {
        state.out += static_cast<char>(icRunBreak);
        return true;
    }
    return false;
}

void TTextEncoder::AppendRun(std::string_view text, TState &state, bool inGroup)
{
    // Plain and table-text modes take braces and backslashes as ordinary characters; only markup
    // reads codes.
    const bool markup = state.mode == TTextMode::Markup;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (markup && c == '\\') {
            if (pos + 1 >= text.size() || !IsEscapable(text[pos + 1]))
                state.place.Fail("a backslash stands before one of { } \\ ; | (write \\\\ for a backslash)");
            state.out += text[pos + 1];
            pos += 2;
            continue;
        }
        if (markup && c == '}')
            state.place.Fail("a '}' without its '{' (write \\} for the character itself)");
        if (markup && c == '{') {
            const std::size_t close = MatchingBrace(text, pos);
            if (close == std::string_view::npos)
                state.place.Fail("a '{' without its closing '}' (write \\{ for the character itself)");
            const std::string_view inner = text.substr(pos + 1, close - pos - 1);
            std::string_view name = inner;
            std::string_view argument;
            bool hasArgument = false;
            // "^" and "_" take their argument directly ("{^2}"); other codes split at the first
            // colon. "{b:x}" thus has name "b" with an argument, which no code accepts.
            if (!inner.empty() && (inner[0] == '^' || inner[0] == '_')) {
                name = inner.substr(0, 1);
                argument = inner.substr(1);
                hasArgument = true;
            } else if (const std::size_t colon = inner.find(':'); colon != std::string_view::npos) {
                name = inner.substr(0, colon);
                argument = inner.substr(colon + 1);
                hasArgument = true;
            }
            // Simple codes are tried first and may appear inside groups; group codes need an
            // argument and are refused inside another group.
            if (!AppendSimpleCode(name, argument, hasArgument, state)) {
                if (!hasArgument || !GroupCodes().count(name))
                    state.place.Fail("unknown in-line code {" + std::string(inner) + "}");
                if (inGroup)
                    state.place.Fail("a formula cannot hold another formula ({" + std::string(name) + ":…} inside a group)");
                AppendGroup(name, argument, state);
            }
            pos = close + 1;
            continue;
        }
        char32_t cp = 0;
        if (!NextCodePoint(text, pos, cp))
            state.place.Fail("text is not valid UTF-8");
        AppendCharacter(cp, state);
    }
}

// Output is the code byte, an icGroupEnd opener, the parts, then a closing icGroupEnd. {frac:1;2}
// gives icFraction, icGroupEnd, "1;2", icGroupEnd.
void TTextEncoder::AppendGroup(std::string_view name, std::string_view argument, TState &state)
{
    const TGroupCode &code = GroupCodes().find(name)->second;
    const TSourcePlace &place = state.place;
    if (code.lines && !state.stackAllowed)
        place.Fail("{stack:…} can only be used in a title: everywhere else a line feed ends the paragraph");
    if (argument.empty())
        place.Fail("{" + std::string(name) + ":…} needs some text");
    // Code byte, the opener 19 (the plain group's code is 19 itself), the parts, the closing 19.
    state.out += code.code;
    // For {grp:…} the code byte is icGroupEnd itself, so no second opener is written.
    if (code.code != icGroupEnd)
        state.out += static_cast<char>(icGroupEnd);
    const bool outerBold = state.bold;
    const bool outerUnderline = state.underline;
    // Split at unescaped ';' for fractions and stacks; elsewhere ';' is an ordinary character.
    std::vector<std::string_view> parts;
    // A backslash skips the next character, so "\;" stays inside its part; AppendRun later writes
    // it as a bare ';'.
    if (code.fraction || code.lines) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] == '\\') {
                ++i;
            } else if (argument[i] == ';') {
                parts.push_back(argument.substr(start, i - start));
                start = i + 1;
            }
        }
        parts.push_back(argument.substr(start));
    } else {
        parts.push_back(argument);
    }
    if (code.fraction && parts.size() != 2)
        place.Fail("a fraction is written {frac:numerator;denominator} with one ';'");
    // Parts are joined with a bare ';', so an escaped ';' in the numerator would put a second ';'
    // ahead of the one that separates numerator from denominator.
    if (code.fraction && parts[0].find("\\;") != std::string_view::npos)
        place.Fail("a fraction's numerator cannot hold ';'");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            state.out += code.fraction ? ';' : '\n';
        AppendRun(parts[i], state, true);
    }
    // Bold or underline switched inside a group must be switched back before the group closes.
    if (state.bold != outerBold || state.underline != outerUnderline)
        place.Fail("{b} or {u} opened inside a formula must be closed inside it");
    state.out += static_cast<char>(icGroupEnd);
}

// Reserves the input size, since most characters produce no more bytes than their UTF-8 form. Bold
// or underline left open at the end fails.
std::string TTextEncoder::Encode(std::string_view text, TTextMode mode, const TSourcePlace &place, bool stackAllowed)
{
    TState state{mode, place, stackAllowed, {}};
    state.out.reserve(text.size());
    AppendRun(text, state, false);
    if (state.bold)
        place.Fail("{b} is not closed with {/b}");
    if (state.underline)
        place.Fail("{u} is not closed with {/u}");
    return std::move(state.out);
}

} // namespace yx::mkdisc
