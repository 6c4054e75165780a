#pragma once
// Unicode to GBK, one code point at a time, as fast as a table lookup: the source is UTF-8 and
// the disc is GBK, and a large import converts tens of millions of characters. Characters without
// a GBK form are reported (code 0) so the caller can turn them into custom glyphs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yx::mkdisc {

class TGbkTable
{
public:
    // Built once from the platform's GBK codec; immutable afterwards, so shared by all threads.
    static const TGbkTable &Instance();

    // 0 when cp has no GBK form; below 0x100 a single byte; otherwise lead byte × 256 + trail byte.
    std::uint16_t Code(char32_t cp) const { return cp < m_codes.size() ? m_codes[cp] : 0; }
    // Appends the GBK bytes of cp to out; false (and nothing appended) when there are none.
    bool Append(char32_t cp, std::string &out) const;

private:
    TGbkTable();
    std::vector<std::uint16_t> m_codes;
};

// Decodes one UTF-8 sequence at text[pos], advancing pos. False for malformed input (overlong,
// surrogates, truncated, above U+10FFFF); pos then points at the offending byte.
bool NextCodePoint(std::string_view text, std::size_t &pos, char32_t &cp);

// "U+4E00" style name of a code point, for messages.
std::string CodePointName(char32_t cp);

// UTF-8 bytes of one code point.
std::string Utf8Of(char32_t cp);

} // namespace yx::mkdisc
