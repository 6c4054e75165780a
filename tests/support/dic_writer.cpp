/*
 * Collects character-code postings in memory and serialises them into a little-endian index: a
 * 16-bit entry count, a table of 10-byte entries, then one data block per code. AddText splits GBK
 * text into one- or two-byte codes and files each occurrence through AddPosition. Bytes walks the
 * ordered map, so entries come out by ascending code and articles by ascending number, and each
 * position list is sorted on the way. The table is reserved first and each entry is patched in
 * after its block has been appended.
 */
#include "tests/support/dic_writer.h"

#include <algorithm>

namespace yx::test {

namespace {

// Little-endian, low byte first: 0x1234 is written as 34 12.
void Put16(std::vector<std::uint8_t> &out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes that are already reserved, so at + 3 must lie inside out.
void Set32(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

void DicWriter::AddText(std::int32_t article, char field, const std::string &gbkText)
{
    std::size_t i = 0;
    while (i < gbkText.size()) {
        const auto lead = static_cast<unsigned char>(gbkText[i]);
        // A lead byte of 129 or more starts a two-byte character, unless it is the last byte; then
        // it is indexed alone as a one-byte code.
        const bool twoBytes = lead >= 129 && i + 1 < gbkText.size();
        // The lead byte goes in the low half and the trail byte in the high half, so bytes B0 A1
        // give code 0xA1B0.
        const std::uint16_t code = twoBytes
            ? static_cast<std::uint16_t>(lead + 256u * static_cast<unsigned char>(gbkText[i + 1]))
            : lead;
        // Position code: the field character in the top 8 bits and the byte offset in the low 24,
        // so field 'v' at offset 4 gives 0x76000004.
        AddPosition(code, article, (std::uint32_t{static_cast<unsigned char>(field)} << 24) | static_cast<std::uint32_t>(i));
        i += twoBytes ? 2 : 1;
    }
}

void DicWriter::AddPosition(std::uint16_t code, std::int32_t article, std::uint32_t position)
{
    // Repeated positions are all kept.
    m_postings[code][article].push_back(position);
}

std::vector<std::uint8_t> DicWriter::Bytes() const
{
    std::vector<std::uint8_t> out;
    Put16(out, static_cast<std::uint16_t>(m_postings.size()));
    // Reserves the entry table of 2 header bytes plus 10 per code; with 3 codes the first block
    // starts at offset 32.
    out.resize(2 + 10 * m_postings.size());
    std::size_t entry = 2;
    for (const auto &[code, articles] : m_postings) {
        // start is an absolute offset into the whole output, not an offset relative to the table.
        const std::size_t start = out.size();
        for (const auto &[article, unsortedPositions] : articles) {
            // The positions are copied so that Bytes can stay const and the stored order is left
            // as it is.
            std::vector<std::uint32_t> positions = unsortedPositions;
            std::sort(positions.begin(), positions.end());
            Put32(out, static_cast<std::uint32_t>(article));
            Put32(out, static_cast<std::uint32_t>(positions.size()));
            for (const std::uint32_t p : positions)
                Put32(out, p);
        }
        // Each entry holds the code (16 bits), the block offset (32 bits) and the block length (32
        // bits).
        out[entry] = static_cast<std::uint8_t>(code);
        out[entry + 1] = static_cast<std::uint8_t>(code >> 8);
        Set32(out, entry + 2, static_cast<std::uint32_t>(start));
        Set32(out, entry + 6, static_cast<std::uint32_t>(out.size() - start));
        entry += 10;
    }
    return out;
}

} // namespace yx::test
