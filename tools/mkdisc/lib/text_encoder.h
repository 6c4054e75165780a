#pragma once
// Turns one piece of UTF-8 source text into the GBK bytes the disc stores, with the in-line codes
// of the layout engine written out from a readable brace form:
//   {b}…{/b} bold, {u}…{/u} underline, {g:name} custom glyph, {frac:num;den} fraction,
//   {stack:a;b;c} lines stacked (titles only), {sqrt:x} radical, {grp:x} plain group, {brk} run
//   break, {^x} {_x} scripts after, {lsup:x} {lsub:x} scripts before the text run they follow,
//   {over:x} {under:x} marks
//   on the preceding character. \{ \} \\ \; \| stand for the character itself.
// Characters GBK cannot encode become custom glyphs (named or drawn from a font at build time).
#include "tools/mkdisc/lib/glyph_set.h"
#include "tools/mkdisc/lib/source_error.h"

#include <string>
#include <string_view>
#include <vector>

namespace yx::mkdisc {

// In-line code bytes of the content strings.
enum TInlineCode : char {
    icGlyph = 17,
    icBold = 18,
    icGroupEnd = 19,
    icFraction = 20,
    icStack = 21,
    icRadical = 22,
    icRunBreak = 23,
    icLeftSuperscript = 24,
    icLeftSubscript = 25,
    icMarkOver = 26,
    icMarkUnder = 27,
    icSuperscript = 28,
    icSubscript = 29,
    icUnderline = 30,
};

enum class TTextMode {
    Markup,      // every in-line code (a stack only where stackAllowed)
    Plain,       // names, captions, imported text: no braces, but glyphs for characters outside GBK
    TableText,   // ruled-table cells: plain GBK only (the table program draws bytes as they are)
};

class TTextEncoder
{
public:
    explicit TTextEncoder(TGlyphSet &glyphs) : m_glyphs(&glyphs) {}
    // An encoder for a worker thread: characters outside GBK are written as placeholders that
    // ResolveGlyphPlaceholders later turns into glyph numbers, in an order that does not depend
    // on how the work was split. Named glyphs ({g:…}) are not available to it.
    static TTextEncoder Deferred() { return TTextEncoder(); }

    std::string Encode(std::string_view utf8, TTextMode mode, const TSourcePlace &place, bool stackAllowed = false);

    // Characters turned into automatic glyphs so far (each counted at every occurrence).
    long long AutomaticGlyphUses() const { return m_automaticUses; }

private:
    struct TState;
    void AppendCharacter(char32_t cp, TState &state);
    void AppendGlyph(int number, std::string &out);
    // {b} {/b} {u} {/u} {brk} {g:name}; false when name is none of them.
    bool AppendSimpleCode(std::string_view name, std::string_view argument, bool hasArgument, TState &state);
    void AppendGroup(std::string_view name, std::string_view argument, TState &state);
    // Plain text with escapes and simple codes; inGroup rejects formulas, ';' is handled by the caller.
    void AppendRun(std::string_view text, TState &state, bool inGroup);

    TTextEncoder() = default;

    TGlyphSet *m_glyphs = nullptr;
    long long m_automaticUses = 0;
};

// Replaces the placeholders a deferred encoder wrote in text by glyph numbers of glyphs.
void ResolveGlyphPlaceholders(std::string &text, TGlyphSet &glyphs);

} // namespace yx::mkdisc
