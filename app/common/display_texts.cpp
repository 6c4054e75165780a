#include "app/common/display_texts.h"

#include "app/common/number_format.h"
#include "platform/gbk_codec.h"

#include <array>

namespace yx {

namespace {

// Zero-filled to at least width digits; wider numbers are shown whole.
std::string ZeroFilled(std::int64_t value, int width)
{
    const std::string digits = FormatInteger(value, 0, '0', 10);
    if (digits.size() >= static_cast<std::size_t>(width))
        return digits;
    return FormatInteger(value, width, '0', 10);
}

} // namespace

const std::string &PageLetterWord(int letter)
{
    static const std::array<std::string, 27> words = [] {
        std::array<std::string, 27> w;
        for (int i = 1; i <= 26; ++i)
            w[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i - 1));
        w[10] = Gbk("纪念");
        w[20] = Gbk("特刊");
        w[26] = Gbk("中缝");
        return w;
    }();
    static const std::string none;
    return letter >= 1 && letter <= 26 ? words[static_cast<std::size_t>(letter)] : none;
}

std::string YearText(std::int32_t key)
{
    static const std::string yearWord = Gbk("年");
    static const std::string issueStart = Gbk("第");
    static const std::string issueEnd = Gbk("期");
    // The disc keeps the year in the high half and the issue of that year in the low half, so
    // the issue search (year * 65536 + issue) and the year list agree on one key.
    if (key >= 65536) {
        const std::int32_t year = key >> 16;
        const std::int32_t issue = key & 0xFFFF;
        std::string text = FormatInteger(year, 0, '0', 10) + yearWord;
        if (issue > 0)
            text += issueStart + FormatInteger(issue, 0, '0', 10) + issueEnd;
        return text;
    }
    return FormatInteger(key, 0, '0', 10) + yearWord;
}

std::string IssueText(std::int32_t issue)
{
    static const std::string start = Gbk("总第");
    static const std::string end = Gbk("期");
    return start + ZeroFilled(issue, 4) + end;
}

std::string PageText(std::int32_t key)
{
    static const std::string start = Gbk("第");
    static const std::string end = Gbk("页");
    const std::uint32_t letter = static_cast<std::uint32_t>(key) >> 24;
    if (letter == 0 || letter > 26)
        return start + ZeroFilled(key, 3) + end;
    const std::int32_t page = key & 0xFFFFFF;
    return start + PageLetterWord(static_cast<int>(letter)) + ZeroFilled(page, 2) + end;
}

} // namespace yx
