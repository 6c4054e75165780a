/*
 * Groups article numbers by year, issue and first page in ordered maps, then turns that grouping
 * into catalogue nodes carrying the source's year and issue descriptions.
 */
#include "tools/mkdisc/lib/date_catalogue.h"

#include "platform/gbk_codec.h"
#include "tools/mkdisc/lib/display_texts.h"

#include <map>

namespace yx::mkdisc {

namespace {

// Articles of one issue by their first page; articles without pages under kNoPage.
constexpr std::int64_t kNoPage = std::int64_t{1} << 40;
using TIssuePages = std::map<std::int64_t, IntegerArray>;

} // namespace

std::vector<TCatalogueNode> BuildDateCatalogue(const TDiscSource &source)
{
    // The maps keep years, issues and pages in ascending order. Articles are visited in order, so
    // each page's list is ascending too.
    std::map<int, std::map<int, TIssuePages>> years;
    for (std::size_t a = 0; a < source.articles.size(); ++a) {
        const TSourceArticle &article = source.articles[a];
        // kNoPage is 2^40, above any 32-bit page number, so articles without pages sort after
        // every page and form the last leaf.
        const std::int64_t page = article.pages.empty() ? kNoPage : article.pages.front();
        years[article.year][article.issue][page].push_back(static_cast<std::int32_t>(a));
    }
    std::map<int, std::string> yearTexts;
    // A year listed twice keeps its last description; the same holds for issues below.
    for (const TSourceYear &y : source.years)
        yearTexts[y.year] = y.description;
    std::map<std::pair<int, int>, std::string> issueTexts;
    for (const TSourceIssue &i : source.issues)
        issueTexts[{i.year, i.issue}] = i.description;

    std::vector<TCatalogueNode> top;
    for (const auto &[year, issues] : years) {
        TCatalogueNode yearNode;
        yearNode.caption = Gbk(std::to_string(year) + "年");
        // operator[] gives an empty description to a year the source does not describe.
        yearNode.text = yearTexts[year];
        for (const auto &[issue, pages] : issues) {
            TCatalogueNode issueNode;
            issueNode.caption = Gbk("第" + std::to_string(issue) + "期");
            issueNode.text = issueTexts[{year, issue}];
            // Only when every article of the issue lacks pages does the issue become a leaf; e.g.
            // first pages {3, none} give two leaves, page 3 and "其他".
            if (pages.size() == 1 && pages.begin()->first == kNoPage) {
                issueNode.articles = pages.begin()->second;
            } else {
                for (const auto &[page, articles] : pages) {
                    TCatalogueNode pageNode;
                    pageNode.caption = page == kNoPage ? Gbk("其他") : PageDisplayText(static_cast<std::int32_t>(page));
                    pageNode.articles = articles;
                    issueNode.children.push_back(std::move(pageNode));
                }
            }
            yearNode.children.push_back(std::move(issueNode));
        }
        top.push_back(std::move(yearNode));
    }
    return top;
}

} // namespace yx::mkdisc
