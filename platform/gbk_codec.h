#pragma once
// Conversion between the disc's GBK bytes and Unicode. Lossless for every GBK double-byte code,
// the user-defined areas included (they map to the Private Use Area), so a round trip through
// the GUI or the command line never changes a byte.
#include <QString>

#include <string>
#include <string_view>

namespace yx {

QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString &text);

std::string Utf8FromGbk(std::string_view gbk);
std::string GbkFromUtf8(std::string_view utf8);

// GBK bytes of a UTF-8 literal, for the program's own captions and messages: Gbk("检索结果").
inline std::string Gbk(std::string_view utf8) { return GbkFromUtf8(utf8); }

} // namespace yx
