/*
 * Builds the six-poem disc for the search tests. For each poem it fills an article record, adds
 * the poem's number to value-to-articles maps for packed issue, running issue, page, author and
 * section, and gives its title, body and author name to a dictionary writer. The maps become value
 * records in ascending order, and the sections a small tree. WriteDisc then writes the disc files,
 * and MAIN.DIC is written into the same directory from the dictionary bytes.
 */
#include "tests/search/poem_disc.h"

#include "platform/gbk_codec.h"
#include "tests/support/dic_writer.h"
#include "tests/support/disc_writer.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>

namespace yx::test {

namespace {

struct Poem {
    int year, issue, running, page;
    const char *title, *body;
    // The section number also indexes the sections array and picks the article's section pair.
    int author, section; // section: 0 唐诗, 1 宋诗, 2 散文
};

const Poem kPoems[] = {
    {2003, 1, 1, 3, "静夜思", "床前明月光，疑是地上霜。", 0, 0},
    {2003, 1, 1, 4, "春望", "国破山河在，城春草木深。", 1, 0},
    {2003, 5, 2, 3, "明月", "海上生明月，天涯共此时。", 2, 1},
    {2004, 2, 3, 7, "山居秋暝", "空山新雨后，天气晚来秋。", 3, 1},
    {2004, 2, 3, 8, "月夜", "今夜鄜州月，闺中只独看。", 1, 2},
    {2004, 9, 4, 9, "江雪", "千山鸟飞绝，万径人踪灭。", 3, 2},
};
const char *kAuthors[] = {"李白", "杜甫", "张九龄", "王维"};

// std::map iterates by key, so records come out in ascending value order with their article lists
// in poem order.
std::vector<ValueRecord> Records(const std::map<int, Ints> &m)
{
    std::vector<ValueRecord> out;
    for (const auto &[value, articles] : m)
        out.push_back({value, articles, std::nullopt});
    return out;
}

TreeEntry Entry(std::uint8_t kind, std::uint8_t level, const char *caption, Ints list1)
{
    TreeEntry e;
    e.kind = kind;
    e.level = level;
    e.caption = Gbk(caption);
    e.list1 = std::move(list1);
    return e;
}

} // namespace

void WritePoemDisc(const std::string &dir)
{
    DiscContent discContent;
    DicWriter dic;
    std::map<int, Ints> years, runnings, pages, authors;
    std::array<Ints, 3> sections;
    for (std::size_t a = 0; a < std::size(kPoems); ++a) {
        const Poem &p = kPoems[a];
        const auto n = static_cast<std::int32_t>(a);
        ArticleContent article;
        article.yearHigh = static_cast<std::int16_t>(p.year); // the year key is the packed issue
        article.year = static_cast<std::uint16_t>(p.issue);
        article.issue = static_cast<std::uint16_t>(p.running);
        article.title = Gbk(p.title);
        article.body = Gbk(p.body);
        article.authors = {p.author};
        article.pages = {p.page};
        // 唐诗 gets {0,0}, 宋诗 {0,1} and 散文 {1,0}, matching the tree, where 唐诗 and 宋诗 sit under 诗歌
        // and 散文 is the second top-level entry.
        article.sections = {p.section < 2 ? 0 : 1, p.section < 2 ? p.section : 0};
        discContent.articles.push_back(article);
        // The key packs year and issue: 2003 issue 5 becomes 2003*65536+5, so keys sort by year,
        // then issue.
        years[p.year * 65536 + p.issue].push_back(n);
        runnings[p.running].push_back(n);
        pages[p.page].push_back(n);
        authors[p.author].push_back(n);
        sections[static_cast<std::size_t>(p.section)].push_back(n);
        dic.AddText(n, kDicTitle, article.title);
        dic.AddText(n, kDicBody, article.body);
        dic.AddText(n, kDicAuthor, Gbk(kAuthors[p.author]));
    }
    discContent.years = Records(years);
    discContent.issues = Records(runnings);
    discContent.pages = Records(pages);
    discContent.authorIndex = Records(authors);
    for (const char *name : kAuthors)
        discContent.authors.push_back(Gbk(name));
    // 诗歌 has an empty list and level 1. Each leaf carries its section's article list, and each
    // caption's count of 2 matches two poems per section.
    discContent.sectionTree = {Entry(2, 1, "诗歌", {}), Entry(3, 2, "唐诗(2篇)", sections[0]),
                        Entry(3, 2, "宋诗(2篇)", sections[1]), Entry(3, 1, "散文(2篇)", sections[2])};
    WriteDisc(discContent, dir);
    const std::vector<std::uint8_t> bytes = dic.Bytes();
    // dir must end in '/', since the file name is appended directly. trunc replaces any earlier
    // MAIN.DIC.
    std::ofstream out(dir + "MAIN.DIC", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace yx::test
