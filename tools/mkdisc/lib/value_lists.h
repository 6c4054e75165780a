#pragma once
// The value-list files (QIHAO.SI, ZQIHAO.SI, BANHAO.SI, ZUOZHE.SI) and LIST.CNT before
// compression.
#include "store/byte_array.h"
#include "tools/mkdisc/lib/glyph_set.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace yx::mkdisc {

// value → article numbers. std::map keeps the values in ascending signed order, which the
// search's range scan relies on.
class TValueIndex
{
public:
    void Add(std::int32_t value, std::int32_t article);
    // Records value, n, n article numbers (ascending, each once), values ascending.
    ByteArray Serialize() const;
    std::size_t ValueCount() const { return m_values.size(); }

private:
    std::map<std::int32_t, IntegerArray> m_values;
};

// Glyph counts and bitmaps, then the author names. Throws std::length_error when there are more
// than 65535 glyphs of one width.
ByteArray SerializeListFile(const TGlyphSet &glyphs, const std::vector<std::string> &authors);

} // namespace yx::mkdisc
