#pragma once
// Classical poems from the fortune files of the fortunes-zh package (tang300, song100): entries
// separated by lines "%", a title line "《…》" (optionally after "题目:" and wrapped in terminal
// colour codes), an author line "作者：name" (optionally with a note in brackets), then the poem;
// indented lines such as "其一" head the parts of a group of poems.
#include <string>
#include <vector>

namespace yx::mkdisc {

struct TFortunePoem
{
    std::string title;      // UTF-8, without the book-title brackets when they wrap it whole
    std::string author;
    std::string authorNote; // what followed the name in brackets (dates, a source), may be empty
    struct TLine
    {
        std::string text;
        bool heading = false; // an indented part title such as 其一
    };
    std::vector<TLine> lines;
};

std::vector<TFortunePoem> ParseFortunePoems(const std::string &utf8);

// The poetic form of a poem from its verse lengths and count: 五言绝句, 七言律诗, … or 古体诗.
// A group of poems (parts headed 其一, 其二, …) has a form when all its parts share it.
std::string PoeticForm(const TFortunePoem &poem);
std::string PoeticForm(const std::vector<std::string> &lines);

} // namespace yx::mkdisc
