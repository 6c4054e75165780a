#pragma once
// Builds MAIN.DIC bytes for tests from the field texts of articles: entries sorted by character
// code, one block per article in ascending article order, positions ascending.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace yx::test {

// Field codes of the position codes.
inline constexpr char kDicBody = '~';
inline constexpr char kDicLeadTitle = 'w';
inline constexpr char kDicTitle = 'v';
inline constexpr char kDicSubtitle = 'u';
inline constexpr char kDicAuthor = 't';
inline constexpr char kDicSection = 'x';

class DicWriter
{
public:
    // Indexes every character of the GBK text of one field of an article; the byte offsets
    // count from the start of text.
    void AddText(std::int32_t article, char field, const std::string &gbkText);
    // A raw position code for a character code, for hand-made cases.
    void AddPosition(std::uint16_t code, std::int32_t article, std::uint32_t position);

    std::vector<std::uint8_t> Bytes() const;
    std::size_t EntryCount() const { return m_postings.size(); }

private:
    // code -> article -> position codes
    std::map<std::uint16_t, std::map<std::int32_t, std::vector<std::uint32_t>>> m_postings;
};

} // namespace yx::test
