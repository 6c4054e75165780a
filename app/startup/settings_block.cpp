/*
 * Fills and reads the fixed settings record: defaults for each named field, font-name access that
 * keeps NameLength and Name in step, the lookup from a body item kind and style set to its record,
 * and raw copies of the whole block to and from a stream. The body-group and summary tables follow
 * the order of the BodyStyles and SummaryStyles arrays.
 */
#include "app/startup/settings_block.h"

#include "platform/gbk_codec.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace yx {

namespace {

// Item kinds of the six body style groups, in stored order, with their default alignment.
struct BodyGroup {
    int itemKind;
    AlignmentByte alignment;
};
// The index in this table is the first index of BodyStyles, so reordering it changes which stored
// record an item kind uses.
constexpr std::array<BodyGroup, kBodyStyleGroupCount> kBodyGroups{{
    {ikSubLeadTitle, 2}, // left
    {ikSubSubtitle, 0},  // centred
    {ikHeading1, 0},
    {ikHeading2, 0},
    {ikHeading3, 0},
    {ikParagraph, 4}, // four leading spaces
}};

// Lead title left-aligned, the other three summary lines centred.
constexpr std::array<AlignmentByte, 4> kSummaryAlignments{2, 0, 0, 0};

void ApplyDefaultFont(FontRecord &font)
{
    // Converted once, on first use.
    static const std::string defaultName = Gbk("宋体");
    font.Color = 0;
    font.Size = 12;
    font.SetFontName(defaultName);
    font.Style = 0;
    font.Charset = 134; // GB2312
}

void ApplyDefaultStyle(StyleRecord &style, AlignmentByte last)
{
    ApplyDefaultFont(style.Font);
    style.Alignment = last;
}

bool RegularFileExists(const std::string &fileName)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(fileName, ec);
}

} // namespace

std::string FontRecord::FontName() const
{
    // A length byte of 200 reads as 60 bytes.
    const std::size_t length = std::min<std::size_t>(NameLength, kFontNameCapacity);
    return std::string(reinterpret_cast<const char *>(Name), length);
}

void FontRecord::SetFontName(std::string_view name)
{
    // Cut at a character boundary so the stored name never ends in half a character.
    std::size_t length = 0;
    while (length < name.size()) {
        // A byte above 128 counts as the start of a two-byte character.
        const std::size_t charLength = static_cast<std::uint8_t>(name[length]) > 128 ? 2 : 1;
        // After 59 single bytes, a two-byte character would need 61 bytes, so the name stops at
        // 59. A lone lead byte at the end of the input is dropped as well.
        if (length + charLength > kFontNameCapacity || length + charLength > name.size())
            break;
        length += charLength;
    }
    // Zeroing the whole field first means no bytes of a longer earlier name remain after the new
    // length.
    std::fill(std::begin(Name), std::end(Name), std::uint8_t{0});
    std::copy_n(name.data(), length, reinterpret_cast<char *>(Name));
    NameLength = static_cast<std::uint8_t>(length);
}

int BodyStyleGroup(int itemKind)
{
    for (std::size_t g = 0; g < kBodyGroups.size(); ++g) {
        if (kBodyGroups[g].itemKind == itemKind)
            return static_cast<int>(g);
    }
    return -1;
}

StyleRecord *SettingsBlock::BodyStyle(int itemKind, int styleSet)
{
    const int group = BodyStyleGroup(itemKind);
    // Style sets are counted from kFirstStyleSet, so the first set maps to index 0 and the third
    // to index 2.
    const int set = styleSet - kFirstStyleSet;
    if (group < 0 || set < 0 || set >= kStyleSetCount)
        return nullptr;
    return &BodyStyles[static_cast<std::size_t>(group)][static_cast<std::size_t>(set)];
}

const StyleRecord *SettingsBlock::BodyStyle(int itemKind, int styleSet) const
{
    // Reuses the non-const lookup; the result goes back to the caller as const.
    return const_cast<SettingsBlock *>(this)->BodyStyle(itemKind, styleSet);
}

void ApplyDefaultSettings(SettingsBlock &block, const std::string &programDir)
{
    block.ScrollSpeed = 5;
    block.MarkAllMatches = 1;
    block.PictureTransparent = 0;
    // A background picture in the program folder makes the picture, not the colour, the default
    // background.
    block.UseBackColor = RegularFileExists(programDir + "BACKPIC0.BMP") ? 0 : 1;
    block.MusicMode = 0;
    block.BackColor = 0xFFFFFFu;
    block.BackPicture = 0;
    block.MusicNumber = 0;
    block.DisplayScale = 1.0;
    block.ItemMargin = 3;
    block.FullTextIncludesTitles = 1;
    for (auto &style : block.HeaderLabelStyles)
        ApplyDefaultStyle(style, 1); // shown
    for (auto &style : block.HeaderValueStyles)
        ApplyDefaultStyle(style, 2);
    ApplyDefaultStyle(block.PageNumberStyle, 1);
    for (std::size_t i = 0; i < block.SummaryStyles.size(); ++i)
        ApplyDefaultStyle(block.SummaryStyles[i], kSummaryAlignments[i]);
    for (std::size_t g = 0; g < block.BodyStyles.size(); ++g) {
        for (auto &style : block.BodyStyles[g])
            ApplyDefaultStyle(style, kBodyGroups[g].alignment);
    }
    block.LineSpacing = 3;
    // Bits 0 to 8 switch on the body and all eight header fields; bit 9 is set as well.
    block.OutputItems = std::uint16_t{0x3FF};
    for (auto &margin : block.PageMargins)
        margin = 50;
    block.DetailedHeader = 0;
    ApplyDefaultFont(block.InTableFont);
    ApplyDefaultFont(block.OutTableFont);
    ApplyDefaultFont(block.UnruledTableFont);
    block.RuledTableZoom = 1.0;
    block.UnruledTableZoom = 1.0;
    // A negative zoom means fit to width.
    block.PictureZoom = -1.0;
    block.TableLineWidth = 1;
    block.TableLineColor = 0x0000FFu;
}

ByteArray SettingsBlockBytes(const SettingsBlock &block)
{
    // Raw bytes can be copied because the record is trivially copyable and has no padding, and its
    // multi-byte fields are already kept in file byte order.
    const auto *first = reinterpret_cast<const std::uint8_t *>(&block);
    return ByteArray(first, first + sizeof block);
}

bool ReadSettingsBlock(TStream &stream, SettingsBlock &block)
{
    // Read into a copy so a short read leaves the caller's block untouched.
    SettingsBlock read;
    if (!stream.ReadBuffer(&read, sizeof read))
        return false;
    block = read;
    return true;
}

bool WriteSettingsBlock(TStream &stream, const SettingsBlock &block)
{
    // All 3175 bytes are written raw, and the stream's own result is returned.
    return stream.WriteBuffer(&block, sizeof block);
}

} // namespace yx
