#pragma once
// The user's display and output settings as one fixed 3175-byte record, stored unchanged in
// MLINFO.INI. Every field sits at a fixed byte offset; multi-byte fields are little-endian and may
// be unaligned, so they are kept as LittleEndian<T> and read like plain members.
#include "app/startup/settings_field.h"
#include "store/byte_array.h"
#include "store/item_kind.h"
#include "store/stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace yx {

// Bits of FontRecord::Style.
enum FontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// 0 centred, 1 right-aligned, n >= 2 left-aligned after n - 2 spaces; for paragraphs the number of
// leading spaces of the first line.
using AlignmentByte = std::uint8_t;

inline constexpr std::size_t kFontNameCapacity = 60;

// A font as the settings keep it (73 bytes).
struct FontRecord {
    LittleEndian<std::uint32_t> Color; // 0x00BBGGRR
    LittleEndian<std::int32_t> Size;   // points
    std::uint8_t NameLength = 0;
    std::uint8_t Name[kFontNameCapacity] = {}; // GBK bytes
    std::uint8_t Style = 0;                    // FontStyleBit set
    std::uint8_t Charset = 0;
    // The colour used when printing: an ink row and a percentage of it (see PrintColour).
    std::uint8_t PrintInk = 0;
    std::uint8_t PrintPercent = 0;

    // The stored name; a length byte above the capacity reads as the full capacity.
    std::string FontName() const;
    // Stores at most 60 bytes without splitting a double-byte character; the rest is zeroed.
    void SetFontName(std::string_view name);
};

// A font plus one byte: an AlignmentByte, or a field's own flag where the block says so (74 bytes).
struct StyleRecord {
    FontRecord Font;
    AlignmentByte Alignment = 0;
};

// Style sets of body items: which part of the article an item came from.
inline constexpr int kFirstStyleSet = ssEpilogue; // then ssBody, ssPreface
inline constexpr int kStyleSetCount = 3;
inline constexpr int kBodyStyleGroupCount = 6;

struct SettingsBlock {
    std::uint8_t ScrollSpeed = 0;
    std::uint8_t MarkAllMatches = 0;
    std::uint8_t PictureTransparent = 0;
    std::uint8_t UseBackColor = 0;
    std::uint8_t MusicMode = 0; // 0 none, 1 one piece, 2 in order, 3 random
    LittleEndian<std::uint32_t> BackColor;
    std::uint8_t BackPicture = 0; // BACKPICn.BMP
    std::uint8_t MusicNumber = 0; // BACKMICn.WAV
    LittleEndian<double> DisplayScale;
    std::uint8_t ItemMargin = 0;
    std::uint8_t FullTextIncludesTitles = 0;
    // [i - 1] belongs to header field i. The label records' last byte is the field's show flag.
    std::array<StyleRecord, 8> HeaderLabelStyles;
    std::array<StyleRecord, 8> HeaderValueStyles;
    StyleRecord PageNumberStyle; // last byte: page-number style 0-4
    std::array<StyleRecord, 4> SummaryStyles; // lead title, title, subtitle, author
    // [group][style set - 125]; see BodyStyle for the item kind of each group.
    std::array<std::array<StyleRecord, kStyleSetCount>, kBodyStyleGroupCount> BodyStyles;
    std::uint8_t LineSpacing = 0;
    LittleEndian<std::uint16_t> OutputItems; // bit 0 body, bits 1-8 header fields 1-8
    // Left, top, right, bottom in tenths of a percent of the paper width or height.
    std::array<LittleEndian<std::int32_t>, 4> PageMargins;
    std::uint8_t DetailedHeader = 0;
    FontRecord InTableFont;
    FontRecord OutTableFont;
    FontRecord UnruledTableFont;
    LittleEndian<double> RuledTableZoom; // negative: fit to width
    LittleEndian<double> UnruledTableZoom;
    LittleEndian<double> PictureZoom; // negative: fit to width
    std::uint8_t TableLineWidth = 0;
    LittleEndian<std::uint32_t> TableLineColor;

    // The record of a body item kind (ikSubLeadTitle..ikHeading3, ikParagraph) in a style set
    // (ssEpilogue..ssPreface), or null for any other kind or set.
    StyleRecord *BodyStyle(int itemKind, int styleSet);
    const StyleRecord *BodyStyle(int itemKind, int styleSet) const;
};

inline constexpr std::size_t kFontRecordSize = 73;
inline constexpr std::size_t kStyleRecordSize = 74;
inline constexpr std::size_t kSettingsBlockSize = 3175;

static_assert(sizeof(FontRecord) == kFontRecordSize && alignof(FontRecord) == 1);
static_assert(sizeof(StyleRecord) == kStyleRecordSize && alignof(StyleRecord) == 1);
static_assert(sizeof(SettingsBlock) == kSettingsBlockSize && alignof(SettingsBlock) == 1);
static_assert(std::is_trivially_copyable_v<SettingsBlock> && std::is_standard_layout_v<SettingsBlock>);
static_assert(offsetof(SettingsBlock, HeaderValueStyles) == 613 && offsetof(SettingsBlock, BodyStyles) == 1575);
static_assert(offsetof(SettingsBlock, TableLineColor) == 3171);

// The group of BodyStyles for an item kind, or -1.
int BodyStyleGroup(int itemKind);

// Built-in defaults for every named field. The printing-colour bytes of the records are left as
// they were. The background is a colour unless programDir + "BACKPIC0.BMP" exists.
void ApplyDefaultSettings(SettingsBlock &block, const std::string &programDir);

// The record's bytes exactly as stored.
ByteArray SettingsBlockBytes(const SettingsBlock &block);
// Exactly 3175 bytes or false; on false the block is unchanged.
bool ReadSettingsBlock(TStream &stream, SettingsBlock &block);
bool WriteSettingsBlock(TStream &stream, const SettingsBlock &block);

// Records compare by their bytes (they have no padding).
inline bool operator==(const FontRecord &a, const FontRecord &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const StyleRecord &a, const StyleRecord &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const SettingsBlock &a, const SettingsBlock &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace yx
