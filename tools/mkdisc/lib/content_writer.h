#pragma once
// Builds one content string (preface, body, epilogue or a catalogue description) block by block
// in the disc's content markup. Text handed in is already GBK with in-line codes.
#include <cstdint>
#include <string>
#include <vector>

namespace yx::mkdisc {

// First byte of a block of lines; the same byte closes it.
enum TLineBlockKind : std::uint8_t {
    lbLeft = 1,
    lbCentred = 2,
    lbRight = 3,
    lbSubLeadTitle = 4,
    lbSubSubtitle = 5,
    lbHeading1 = 6,
    lbHeading2 = 7,
    lbHeading3 = 8,
    lbHidden = 15,
};

// Markers of the reference blocks.
inline constexpr char kIllustrationMarker = 9; // TAB number TAB
inline constexpr char kUnruledTableMarker = 11;
inline constexpr char kParagraphEnd = 10;

class TContentWriter
{
public:
    // An empty paragraph is left out (the reader would drop it anyway).
    void AddParagraph(const std::string &text);
    void AddLines(TLineBlockKind kind, const std::vector<std::string> &lines);
    // Lines are stored as given; a blank line is kept as one space so it survives trimming.
    void AddUnruledTable(const std::vector<std::string> &lines);
    // marker: 9 (illustration reference) or 12, 13, 14 (picture reference).
    void AddReference(char marker, int illustrationNumber);

    bool Empty() const { return m_text.empty(); }
    const std::string &Text() const { return m_text; }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace yx::mkdisc
