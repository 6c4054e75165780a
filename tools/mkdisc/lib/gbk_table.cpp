/*
 * Builds a Unicode-to-GBK lookup table once, by running every double-byte code through the
 * platform's GBK decoder, and supplies small UTF-8 helpers. The constructor maps ASCII to itself,
 * joins the candidate codes with line feeds into one string and decodes it in a single call. It
 * then walks the result line by line in step with the list of codes, keeping the first code seen
 * for each code point. Code and Append afterwards only read the table, which Instance builds on
 * first use.
 */
#include "tools/mkdisc/lib/gbk_table.h"

#include "platform/gbk_codec.h"

#include <cstdio>

namespace yx::mkdisc {

const TGbkTable &TGbkTable::Instance()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const TGbkTable table;
    return table;
}

// The 0x10000 entries cover the Basic Multilingual Plane. Code's bounds check returns 0 for
// anything above it.
TGbkTable::TGbkTable() : m_codes(0x10000, 0)
{
    // U+0000 keeps 0, so Code reports it as having no GBK form.
    for (char32_t c = 1; c < 0x80; ++c)
        m_codes[c] = static_cast<std::uint16_t>(c);

    // Decode every double-byte code in one call, each followed by a line feed so that the
    // results can be told apart without trusting the decoder to keep one unit per code.
    std::string all;
    std::vector<std::uint16_t> order;
    // 126 lead bytes × 190 trail bytes = 23,940 codes, each 3 bytes with its line feed, plus the
    // single-byte entry.
    all.reserve(24000 * 3 + 4);
    all += "\x80\n";
    // The lone byte 0x80 is tried as well. Its code is below 0x100, so Append writes it as one
    // byte.
    order.push_back(0x80);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
            all += '\n';
            // The code packs lead and trail bytes: lead 0xB0 with trail 0xA1 gives 0xB0A1.
            order.push_back(static_cast<std::uint16_t>(lead * 256 + trail));
        }
    }
    const QString text = FromGbk(all);
    std::size_t index = 0;
    qsizetype i = 0;
    while (i < text.size() && index < order.size()) {
        const qsizetype end = text.indexOf(QChar('\n'), i);
        if (end < 0)
            break;
        const QString one = text.mid(i, end - i);
        i = end + 1;
        // index advances for every line, skipped ones included, so codes stay paired with their
        // decoded lines.
        const std::uint16_t code = order[index++];
        if (one.size() != 1)
            continue; // not a single BMP character: leave it out rather than guess
        const char32_t cp = one.at(0).unicode();
        // Replacement characters mark undecodable codes. Results below 0x80 would overwrite the
        // ASCII identity entries.
        if (cp == 0xFFFD || cp < 0x80)
            continue;
        // Codes are tried in ascending order, so when two codes decode to the same character the
        // lower one is kept.
        if (m_codes[cp] == 0)
            m_codes[cp] = code;
    }
}

bool TGbkTable::Append(char32_t cp, std::string &out) const
{
    const std::uint16_t code = Code(cp);
    if (code == 0)
        return false;
    if (code < 0x100) {
        out += static_cast<char>(code);
    } else {
        // Lead byte first: 0xB0A1 is written as 0xB0 then 0xA1.
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return true;
}

bool NextCodePoint(std::string_view text, std::size_t &pos, char32_t &cp)
{
    if (pos >= text.size())
        return false;
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    }
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the sequence length and its low bits start the value. For 中
    // (E4 B8 AD), extra = 2 and value = 4; then (4 << 6) | 0x38 = 0x138 and (0x138 << 6) | 0x2D =
    // 0x4E2D.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation bytes and bytes from 0xF8 up cannot start a sequence; pos is left
        // unchanged.
        return false;
    }
    // The last byte of the sequence is at pos + extra, so it must be inside the text.
    if (pos + static_cast<std::size_t>(extra) >= text.size())
        return false; // truncated sequence
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    cp = value;
    pos += static_cast<std::size_t>(extra) + 1;
    return true;
}

std::string CodePointName(char32_t cp)
{
    char buf[16];
    // At least four hex digits: U+0041, and five for U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string Utf8Of(char32_t cp)
{
    std::string out;
    // The byte count follows the value range: U+4E2D is below 0x10000 and gives E4 B8 AD.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace yx::mkdisc
