// Data-store benchmark: opening a large data set, reading articles against bare zlib inflate of
// their blocks, and the memory the open set holds. Each read and the decoding of the same two
// blocks by zlib alone are timed side by side, taking turns at going first, on stored bytes
// already in the cache; the medians and their ratio are printed.
//   bench_store --make DIR [N]   writes a generated disc of N articles (default 200000)
//   bench_store --data DIR [R]   measures on a disc (generated or built by yunxiu-mkdisc), R article
//                                reads (default 100000)
#include "search/search_list.h"
#include "store/article_reader.h"
#include "store/block_coding.h"
#include "store/data_set.h"
#include "store/mapped_stream.h"
#include "tests/support/disc_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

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

// The stored bytes of a block, where they lie in the mapped file.
struct TStoredBlock {
    const std::uint8_t *bytes = nullptr;
    std::size_t size = 0;
    bool compressed = false;
};

TStoredBlock StoredBlock(const TMappedStream &file, std::int64_t offset, std::int32_t storedLength)
{
    const std::int64_t size = storedLength >= 1 ? storedLength
                            : storedLength == 0 ? file.Length() - offset
                                                : -std::int64_t{storedLength};
    return {file.Range(offset, size), static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), storedLength >= 1};
}

// Brings the allocator to the same state before each timed part: a request of this size makes
// glibc merge the small chunks freed before it, work that would otherwise fall on whichever
// part allocates a large block next (the one-shot inflate state) though the other freed them.
void SettleHeap()
{
    void *volatile block = std::malloc(16 * 1024);
    std::free(block);
}

// Reads every byte once, so that the block is in the cache before anything is timed.
unsigned Touch(const TStoredBlock &block)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < block.size; ++i)
        sum += block.bytes[i];
    return sum;
}

// The baselines: zlib alone, with nothing of the reader's; a scrambled block is XORed.
//  - OneShot: what decoding a block takes on its own: zlib's one-shot use per block (a stream
//    set up, run and ended) into a new array sized as the reader used to size it (4 x input).
//  - Warm: the same into one output buffer allocated and touched up front.
//  - Kept: one stream reused with inflateReset, into that warm buffer: the inflate work alone.
class TBareZlib
{
public:
    TBareZlib()
        : m_out(std::size_t{16} << 20, 0)
    {
        inflateInit(&m_stream);
    }
    ~TBareZlib() { inflateEnd(&m_stream); }
    TBareZlib(const TBareZlib &) = delete;
    TBareZlib &operator=(const TBareZlib &) = delete;

    bool OneShot(const TStoredBlock &block)
    {
        if (!block.compressed) {
            ByteArray out(block.size);
            const bool ok = Unscramble(block, out);
            m_sink += out.back();
            return ok;
        }
        ByteArray out(std::max<std::size_t>(block.size * 4, 256));
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            return false;
        zs.next_in = const_cast<Bytef *>(block.bytes);
        zs.avail_in = static_cast<uInt>(block.size);
        int rc = Z_OK;
        while (rc == Z_OK) {
            if (zs.total_out == out.size())
                out.resize(out.size() * 2);
            zs.next_out = out.data() + zs.total_out;
            zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
            rc = inflate(&zs, Z_NO_FLUSH);
        }
        out.resize(zs.total_out);
        inflateEnd(&zs);
        m_sink += out.back();
        return rc == Z_STREAM_END;
    }

    bool Warm(const TStoredBlock &block)
    {
        if (!block.compressed)
            return Unscramble(block, m_out);
        uLongf outLength = static_cast<uLongf>(m_out.size());
        uLong inLength = static_cast<uLong>(block.size);
        return uncompress2(m_out.data(), &outLength, block.bytes, &inLength) == Z_OK;
    }

    bool Kept(const TStoredBlock &block)
    {
        if (!block.compressed)
            return Unscramble(block, m_out);
        inflateReset(&m_stream);
        m_stream.next_in = const_cast<Bytef *>(block.bytes);
        m_stream.avail_in = static_cast<uInt>(block.size);
        m_stream.next_out = m_out.data();
        m_stream.avail_out = static_cast<uInt>(m_out.size());
        return inflate(&m_stream, Z_NO_FLUSH) == Z_STREAM_END;
    }

    unsigned Sink() const { return m_sink; }

private:
    static bool Unscramble(const TStoredBlock &block, ByteArray &out)
    {
        if (block.size == 0 || block.size > out.size())
            return false;
        const std::uint8_t key = ScrambleKey(block.size);
        for (std::size_t i = 0; i < block.size; ++i)
            out[i] = static_cast<std::uint8_t>(block.bytes[i] ^ key);
        return true;
    }

    ByteArray m_out;
    z_stream m_stream{};
    unsigned m_sink = 0;
};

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
    // article after article into the same header and item list. The baselines and the reader
    // take turns at going first, and the stored bytes are touched beforehand, so both find the
    // same blocks in the cache.
    std::vector<double> readTimes, headerTimes, reusedReadTimes;
    std::vector<double> oneShotTimes, warmTimes, keptTimes, reusedOneShotTimes;
    TArticle kept;
    const TSearchList none;
    TBareZlib bare;
    unsigned touched = 0;
    for (int i = 0; i < reads; ++i) {
        const std::int32_t n = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count));
        const TArticleRecord record = DecodeArticleRecord(set.mainIdx->Record(n));
        const TStoredBlock head = StoredBlock(*set.indexCnt, record.headOffset, record.headLength);
        const TStoredBlock body = StoredBlock(*set.mainCnt, record.bodyOffset, record.bodyLength);
        if (!head.bytes || !body.bytes) {
            std::fprintf(stderr, "article %d: a block lies outside its file\n", n);
            return 1;
        }
        touched += Touch(head) + Touch(body);

        const bool reuse = i % 2 == 1;
        const bool bareFirst = (i / 2) % 2 == 0;
        double oneShot = 0, warm = 0, keptStream = 0;
        bool bareOk = true;
        const auto runBare = [&] {
            SettleHeap();
            const auto t0 = Clock::now();
            bareOk = bare.OneShot(head) && bare.OneShot(body);
            const auto t1 = Clock::now();
            bareOk = bare.Warm(head) && bare.Warm(body) && bareOk;
            const auto t2 = Clock::now();
            bareOk = bare.Kept(head) && bare.Kept(body) && bareOk;
            const auto t3 = Clock::now();
            oneShot = Micros(t1 - t0);
            warm = Micros(t2 - t1);
            keptStream = Micros(t3 - t2);
        };
        if (bareFirst)
            runBare();
        TArticle fresh;
        TArticle &article = reuse ? kept : fresh;
        THitMarks marks;
        SettleHeap();
        const auto t0 = Clock::now();
        ReadArticleHeader(set, n, article.header, article.record, article.content, none, THitOptions{}, marks);
        const auto tHeader = Clock::now();
        ReadArticleBody(set, article.sections, article.record.bodyOffset, article.record.bodyLength, none, THitOptions{},
                        marks, messages);
        const auto t1 = Clock::now();
        if (!bareFirst)
            runBare();
        if (!bareOk || article.header.items[hiTitle].empty())
            std::fprintf(stderr, "article %d did not read\n", n);
        if (reuse) {
            reusedOneShotTimes.push_back(oneShot);
            reusedReadTimes.push_back(Micros(t1 - t0));
        } else {
            headerTimes.push_back(Micros(tHeader - t0));
            oneShotTimes.push_back(oneShot);
            warmTimes.push_back(warm);
            keptTimes.push_back(keptStream);
            readTimes.push_back(Micros(t1 - t0));
        }
    }
    const double read = Median(readTimes), inflate = Median(oneShotTimes);
    const double warm = Median(warmTimes), keptStream = Median(keptTimes);
    const double reusedRead = Median(reusedReadTimes), reusedInflate = Median(reusedOneShotTimes);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("articles                 %d (%d reads; check %u)\n", count, reads, (touched + bare.Sink()) & 1);
    std::printf("OpenDataSet              median %.1f ms (min %.1f, max %.1f) of 7\n", Median(openTimes),
                *std::min_element(openTimes.begin(), openTimes.end()), *std::max_element(openTimes.begin(), openTimes.end()));
    std::printf("read article (h+b)       median %.2f us\n", read);
    std::printf("  of which the header    median %.2f us\n", Median(headerTimes));
    std::printf("bare inflate of blocks   median %.2f us (zlib one-shot per block into a new array)\n", inflate);
    std::printf("ratio                    %.2f (limit 2)\n", ratio(read, inflate));
    std::printf("read into kept objects   median %.2f us against inflate %.2f us: ratio %.2f\n", reusedRead,
                reusedInflate, ratio(reusedRead, reusedInflate));
    std::printf("stricter baselines       one-shot into a warm buffer %.2f us: ratio %.2f; one kept stream %.2f us: ratio %.2f\n",
                warm, ratio(read, warm), keptStream, ratio(read, keptStream));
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
