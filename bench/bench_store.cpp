// Data-store benchmark: opening a large data set, reading articles against bare zlib inflate of
// their blocks, and the memory the open set holds.
//   bench_store --make DIR [N]   writes a generated disc of N articles (default 200000)
//   bench_store --data DIR [R]   measures on a disc (generated or built by yunxiu-mkdisc), R article
//                                reads (default 100000)
#include "search/search_list.h"
#include "store/article_reader.h"
#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "store/data_set.h"
#include "tests/support/disc_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace yx;
using Clock = std::chrono::steady_clock;

namespace {

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// GBK text of n characters drawn from the common-character rows.
std::string Chinese(std::mt19937 &random, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s.push_back(static_cast<char>(0xB0 + random() % 40));
        s.push_back(static_cast<char>(0xA1 + random() % 90));
    }
    return s;
}

int Make(const std::string &dir, int articles)
{
    using namespace yx::test;
    std::mt19937 random(2024);
    DiscContent disc;
    const int authorCount = 5000, sectionLeaves = 1200, years = 40, issuesPerYear = 24;
    for (int i = 0; i < authorCount; ++i)
        disc.authors.push_back(Chinese(random, 2 + i % 2));
    for (int i = 0; i < 200; ++i)
        disc.fullGlyphs.push_back(Bytes(32, static_cast<std::uint8_t>(i)));
    std::vector<Ints> leafArticles(sectionLeaves), issueArticles(static_cast<std::size_t>(years * issuesPerYear));
    std::vector<Ints> authorArticles(authorCount), pageArticles(64);
    for (int n = 0; n < articles; ++n) {
        ArticleContent a;
        const int issueIndex = n * years * issuesPerYear / articles;
        a.yearHigh = static_cast<std::int16_t>(1960 + issueIndex / issuesPerYear);
        a.year = static_cast<std::uint16_t>(1 + issueIndex % issuesPerYear);
        a.issue = static_cast<std::uint16_t>(issueIndex + 1);
        a.title = Chinese(random, 4 + static_cast<int>(random() % 6));
        const int author = static_cast<int>(random() % authorCount);
        a.authors = {author};
        const int page = static_cast<int>(random() % 64);
        a.pages = {page < 32 ? page + 1 : (1 << 24) + page};
        const int leaf = static_cast<int>(random() % sectionLeaves);
        a.sections = {leaf / 40, leaf % 40};
        // About 150 bytes of body, as in a short poem: four lines.
        for (int line = 0; line < 4; ++line)
            a.body += Chinese(random, 7 + static_cast<int>(random() % 12)) + "\n";
        disc.articles.push_back(std::move(a));
        leafArticles[static_cast<std::size_t>(leaf)].push_back(n);
        issueArticles[static_cast<std::size_t>(issueIndex)].push_back(n);
        authorArticles[static_cast<std::size_t>(author)].push_back(n);
        pageArticles[static_cast<std::size_t>(page)].push_back(n);
    }
    for (int inner = 0; inner < sectionLeaves / 40; ++inner) {
        TreeEntry e;
        e.kind = 2;
        e.level = 1;
        e.caption = Chinese(random, 3);
        disc.sectionTree.push_back(e);
        for (int k = 0; k < 40; ++k) {
            TreeEntry leaf;
            leaf.kind = 3;
            leaf.level = 2;
            leaf.list1 = leafArticles[static_cast<std::size_t>(inner * 40 + k)];
            leaf.caption = Chinese(random, 4) + "(" + std::to_string(leaf.list1.size()) + "\xC6\xAA)";
            disc.sectionTree.push_back(leaf);
        }
    }
    for (int y = 0; y < years; ++y) {
        TreeEntry e;
        e.kind = 2;
        e.level = 1;
        e.caption = std::to_string(1960 + y);
        disc.dateTree.push_back(e);
        for (int i = 0; i < issuesPerYear; ++i) {
            TreeEntry leaf;
            leaf.kind = 3;
            leaf.level = 2;
            leaf.list1 = issueArticles[static_cast<std::size_t>(y * issuesPerYear + i)];
            leaf.caption = std::to_string(i + 1) + "(" + std::to_string(leaf.list1.size()) + "\xC6\xAA)";
            disc.dateTree.push_back(leaf);
            disc.years.emplace_back((1960 + y) * 65536 + i + 1, leaf.list1);
            disc.issues.emplace_back(y * issuesPerYear + i + 1, leaf.list1);
        }
    }
    for (int p = 0; p < 64; ++p)
        disc.pages.emplace_back(p < 32 ? p + 1 : (1 << 24) + p, pageArticles[static_cast<std::size_t>(p)]);
    std::sort(disc.pages.begin(), disc.pages.end(), [](const auto &a, const auto &b) { return a.value < b.value; });
    for (int i = 0; i < authorCount; ++i)
        disc.authorIndex.emplace_back(i, authorArticles[static_cast<std::size_t>(i)]);
    WriteDisc(disc, dir.back() == '/' ? dir : dir + "/");
    std::printf("wrote %d articles to %s\n", articles, dir.c_str());
    return 0;
}

std::size_t DecodedSize(const std::string &path)
{
    return LoadFileBytes(path, bcDecompress).size();
}

int Measure(std::string dir, int reads)
{
    if (dir.back() != '/')
        dir += '/';
    ProcessValues folders;
    folders.dataDir = dir;
    folders.tempDir = "/tmp/";

    // Memory first, in a clean heap: what the opened set holds.
    const long before = ResidentBytes();
    TDataSet set;
    Messages messages;
    if (!OpenDataSet(set, folders, messages)) {
        std::fprintf(stderr, "no data set in %s\n", dir.c_str());
        return 1;
    }
    const long held = ResidentBytes() - before;
    std::size_t decoded = 0;
    for (const char *name : {files::kListCnt, files::kYearList, files::kIssueList, files::kPageList,
                             files::kSectionTree, files::kDateTree})
        decoded += DecodedSize(dir + name);

    std::vector<double> openTimes;
    for (int i = 0; i < 7; ++i) {
        TDataSet again;
        const auto t0 = Clock::now();
        OpenDataSet(again, folders, messages);
        openTimes.push_back(Micros(Clock::now() - t0) / 1000.0);
    }

    const std::int32_t count = set.ArticleCount();
    std::mt19937 random(7);
    // Even reads go into fresh objects; odd ones into one kept article, as the viewer reads
    // article after article into the same header and item list.
    std::vector<double> readTimes, inflateTimes, headerTimes, reusedReadTimes, reusedInflateTimes;
    TArticle kept;
    const TSearchList none;
    for (int i = 0; i < reads; ++i) {
        const std::int32_t n = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count));
        // Bare inflate of the same two blocks, their stored bytes already in memory.
        unsigned char raw[kArticleRecordSize];
        set.mainIdx->SeekRecord(n);
        set.mainIdx->ReadRecords(raw, 1);
        const TArticleRecord record = DecodeArticleRecord(raw);
        TBufferStream head, body;
        head.LoadFromStream(*set.indexCnt, record.headOffset, bcNone, std::abs(record.headLength));
        body.LoadFromStream(*set.mainCnt, record.bodyOffset, bcNone, std::abs(record.bodyLength));
        const auto t0 = Clock::now();
        const ByteArray h = record.headLength > 0 ? DecompressBytes(head.Buffer()) : ScrambleBytes(head.Buffer());
        const ByteArray b = record.bodyLength > 0 ? DecompressBytes(body.Buffer()) : ScrambleBytes(body.Buffer());
        const auto t1 = Clock::now();
        const bool reuse = i % 2 == 1;
        TArticle fresh;
        TArticle &article = reuse ? kept : fresh;
        THitMarks marks;
        ReadArticleHeader(set, n, article.header, article.record, article.content, none, THitOptions{}, marks);
        const auto tHeader = Clock::now();
        ReadArticleBody(set, article.sections, article.record.bodyOffset, article.record.bodyLength, none, THitOptions{},
                        marks, messages);
        const auto t2 = Clock::now();
        if (h.empty() || b.empty() || article.header.items[hiTitle].empty())
            std::fprintf(stderr, "article %d did not read\n", n);
        if (reuse) {
            reusedInflateTimes.push_back(Micros(t1 - t0));
            reusedReadTimes.push_back(Micros(t2 - t1));
        } else {
            headerTimes.push_back(Micros(tHeader - t1));
            inflateTimes.push_back(Micros(t1 - t0));
            readTimes.push_back(Micros(t2 - t1));
        }
    }
    const double read = Median(readTimes), inflate = Median(inflateTimes);
    const double reusedRead = Median(reusedReadTimes), reusedInflate = Median(reusedInflateTimes);
    std::printf("articles                 %d\n", count);
    std::printf("OpenDataSet              median %.1f ms (min %.1f, max %.1f) of 7\n", Median(openTimes),
                *std::min_element(openTimes.begin(), openTimes.end()), *std::max_element(openTimes.begin(), openTimes.end()));
    std::printf("read article (h+b)       median %.2f us\n", read);
    std::printf("  of which the header    median %.2f us\n", Median(headerTimes));
    std::printf("bare inflate of blocks   median %.2f us\n", inflate);
    std::printf("ratio                    %.2f (limit 2)\n", inflate > 0 ? read / inflate : 0.0);
    std::printf("read into kept objects   median %.2f us against inflate %.2f us: ratio %.2f\n", reusedRead,
                reusedInflate, reusedInflate > 0 ? reusedRead / reusedInflate : 0.0);
    std::printf("memory after opening     %.1f MB resident growth; tree and list files decode to %.1f MB: %.2f x (limit 3)\n",
                held / 1048576.0, decoded / 1048576.0, decoded ? static_cast<double>(held) / decoded : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--make")
        return Make(args[1], args.size() >= 3 ? std::stoi(args[2]) : 200000);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "--data")
        return Measure(args[1], args.size() == 3 ? std::max(1, std::stoi(args[2])) : 100000);
    std::fprintf(stderr, "usage: bench_store --make DIR [N] | --data DIR [READS]\n");
    return 2;
}
