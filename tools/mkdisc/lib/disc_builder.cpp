/*
 * Turns a parsed source into the bytes of every disc file, in stages. First it numbers authors (by
 * GBK byte order) and page images (by issue, then page), and links each article to its authors and
 * page images. Then it builds the catalogues and value lists, and encodes all blocks on several
 * threads. TEncodingCrew's helpers start on the bodies at once, and get the header and extra
 * batches through Release once the catalogues exist. Finished blocks are laid into content files
 * with fixed-size index records. Summary tables are compressed on async threads, and the
 * dictionary is built last. TFileOutput passes every finished file either to the settings' sink or
 * into the returned image, and counts its bytes into the summary.
 */
#include "tools/mkdisc/lib/disc_builder.h"

#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"
#include "tools/mkdisc/lib/block_deflater.h"
#include "tools/mkdisc/lib/block_encoder.h"
#include "tools/mkdisc/lib/catalogue_tree.h"
#include "tools/mkdisc/lib/date_catalogue.h"
#include "tools/mkdisc/lib/dictionary_builder.h"
#include "tools/mkdisc/lib/display_texts.h"
#include "tools/mkdisc/lib/section_catalogue.h"
#include "tools/mkdisc/lib/value_lists.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace yx::mkdisc {

namespace {

constexpr int kMaxPageImageFiles = 100; // BANTU00.CNT … BANTU99.CNT
// The largest value of the signed 32-bit offsets the index records hold; TContentFile::Append
// refuses any block whose end would pass it.
constexpr std::uint64_t kMaxFileOffset = 0x7FFFFFFF;

// Puts the separator only between elements: {"a","b"} with "\n" gives "a\nb", one element comes
// back unchanged, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string> &lines, const std::string &separator)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += separator;
        out += lines[i];
    }
    return out;
}

// Little-endian writes into a block of known size: one allocation a block.
class TBlockWriter
{
public:
    // The size only reserves memory; Take returns whatever was written, whether shorter or longer.
    explicit TBlockWriter(std::size_t size) { m_bytes.reserve(size); }
    // Low byte first, through an unsigned cast: 0x01020304 becomes 04 03 02 01, and -1 becomes
    // four 0xFF bytes.
    void Int(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // A four-byte length, then the raw bytes with no terminator.
    void String(const std::string &s)
    {
        Int(static_cast<std::int32_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    // The count, then each value, so an empty list is four zero bytes.
    void Integers(const IntegerArray &list)
    {
        Int(static_cast<std::int32_t>(list.size()));
        for (const std::int32_t v : list)
            Int(v);
    }
    // Moves the buffer out, so call it once, after the last write.
    ByteArray Take() { return std::move(m_bytes); }

private:
    ByteArray m_bytes;
};

// Per article, positions in the sorted author list and in the page-image reading order, each
// listed once.
struct TArticleLinks
{
    IntegerArray authors;
    IntegerArray pageImages;
};

// Three length-prefixed strings, then four counted lists, hence 7 * 4 prefix bytes in the size.
// With only a 10-byte title, 1 author, 2 pages, 1 image and a 2-step section path, that is 28 + 10
// + 4 * 6 = 62 bytes.
ByteArray HeaderBlock(const TSourceArticle &a, const TArticleLinks &links, const IntegerArray &sectionPath)
{
    const std::string lead = Joined(a.leadTitles, "\n");
    const std::string subtitles = Joined(a.subtitles, "\n");
    TBlockWriter out(7 * 4 + lead.size() + a.title.size() + subtitles.size() +
                     4 * (links.authors.size() + a.pages.size() + links.pageImages.size() + sectionPath.size()));
    out.String(lead);
    out.String(a.title);
    out.String(subtitles);
    out.Integers(links.authors);
    // Copied into an IntegerArray so the pages go out like the other counted lists.
    out.Integers(IntegerArray(a.pages.begin(), a.pages.end()));
    out.Integers(links.pageImages);
    out.Integers(sectionPath);
    return out.Take();
}

ByteArray BodyBlock(const TSourceArticle &a)
{
    // 12 is the three length prefixes.
    TBlockWriter out(12 + a.preface.size() + a.body.size() + a.epilogue.size());
    out.String(a.preface);
    out.String(a.body);
    out.String(a.epilogue);
    return out.Take();
}

// The header texts the reader builds, for the dictionary.
TArticleTexts ArticleTexts(const TSourceArticle &a, const std::vector<std::string> &authorNames, const TArticleLinks &links,
                           const std::string &sectionCaptions)
{
    // The indices in links.authors must be positions in this same authorNames, since they index it
    // directly below.
    TArticleTexts t;
    t.fields[fkIssue] = IssueDisplayText(a.year, a.issue);
    // A running number of 0 or less leaves the field empty.
    if (a.running > 0)
        t.fields[fkRunning] = RunningIssueDisplayText(a.running);
    std::vector<std::string> pages;
    for (const std::int32_t key : a.pages)
        pages.push_back(PageDisplayText(key));
    // The static is initialized once even though ParallelFor calls this from several threads at
    // the same time.
    static const std::string pageSeparator = Gbk("、"); // converted once, not per article
    t.fields[fkPage] = Joined(pages, pageSeparator);
    t.fields[fkSection] = sectionCaptions;
    t.fields[fkLeadTitle] = Joined(a.leadTitles, "\n");
    t.fields[fkTitle] = a.title;
    t.fields[fkSubtitle] = Joined(a.subtitles, "\n");
    std::vector<std::string> names;
    for (const std::int32_t i : links.authors)
        names.push_back(authorNames[static_cast<std::size_t>(i)]);
    t.fields[fkAuthor] = Joined(names, " ");
    t.content = {a.preface, a.body, a.epilogue};
    return t;
}

// Runs job(i) for i in [0, count) on `threads` threads.
template <typename Job>
void ParallelFor(std::size_t count, int threads, const Job &job)
{
    // Threads claim 512 indices at a time from the shared counter. With count 1200, the claims are
    // 0, 512 and 1024, the last runs 1024 to 1199, and any later claim overshoots and stops. Calls
    // to job for different indices may run at the same time.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        constexpr std::size_t kChunk = 512;
        while (true) {
            const std::size_t start = next.fetch_add(kChunk);
            if (start >= count)
                return;
            for (std::size_t i = start; i < std::min(count, start + kChunk); ++i)
                job(i);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is one of the workers; a thread count below 1 means
    // the calling thread alone.
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work);
    work();
    for (auto &t : pool)
        t.join();
}

// Only forwards when a progress callback is set; done and total of 0 mean a stage with no count.
void Report(const TBuildSettings &settings, const std::string &stage, std::size_t done = 0, std::size_t total = 0)
{
    if (settings.progress)
        settings.progress(stage, done, total);
}

// Blocks laid one after another in a content file, with the offset of each.
struct TContentFile
{
    ByteArray bytes;

    // Sums the block sizes so that the Append calls never reallocate.
    void Reserve(const std::vector<TStoredBlock> &blocks)
    {
        std::size_t total = 0;
        for (const TStoredBlock &b : blocks)
            total += b.bytes.size();
        bytes.reserve(total);
    }

    // Returns the offset at which the block starts. The check is done in 64 bits, so the sum
    // itself cannot overflow. For example, at 0x7FFFFF00 bytes, a block of 0x200 throws, naming
    // the file.
    std::int32_t Append(const ByteArray &block, const std::string &name)
    {
        const std::uint64_t offset = bytes.size();
        if (offset + block.size() > kMaxFileOffset)
            throw TSourceError(name, 0, "the file would pass 2 GiB, beyond what its 32-bit offsets address");
        bytes.insert(bytes.end(), block.begin(), block.end());
        return static_cast<std::int32_t>(offset);
    }
};

// Writes one byte.
void PutRecordValue(TBufferStream &out, std::uint8_t v) { out.WriteValue<std::uint8_t>(v); }

// The threads beside the calling one that encode blocks: they start on the bodies, which need
// nothing from the catalogues, while the calling thread builds those; once Release hands them
// the later batches they go on with those. On the way out of an error everything is cancelled.
class TEncodingCrew
{
public:
    // helpers may be 0; then no thread starts, and the calling thread's own Work calls do
    // everything.
    TEncodingCrew(int helpers, TBlockBatch &first) : m_first(first)
    {
        for (int t = 0; t < helpers; ++t)
            m_threads.emplace_back([this] { Run(); });
    }
    // An unjoined crew means an error is unwinding. Cancelling every batch lets Work return early.
    // Release with an empty list wakes helpers still waiting, and does nothing if Release already
    // ran. Only then can Join return.
    ~TEncodingCrew()
    {
        if (!m_joined) {
            m_first.Cancel();
            for (TBlockBatch *b : m_later)
                b->Cancel();
            Release({});
            Join();
        }
    }
    TEncodingCrew(const TEncodingCrew &) = delete;
    TEncodingCrew &operator=(const TEncodingCrew &) = delete;

    // Only the first call takes effect; later calls leave m_later as it was.
    void Release(std::vector<TBlockBatch *> later)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_released)
                return;
            m_later = std::move(later);
            m_released = true;
        }
        m_wake.notify_all();
    }

    // Call this only after Release, since until then the helpers wait on m_wake and would never
    // finish.
    void Join()
    {
        for (auto &t : m_threads)
            t.join();
        m_joined = true;
    }

private:
    // Each helper keeps its own deflater and reads the later batches under the lock, after Release
    // has stored them.
    void Run()
    {
        TBlockDeflater deflater;
        m_first.Work(deflater);
        std::vector<TBlockBatch *> later;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_released; });
            later = m_later;
        }
        for (TBlockBatch *b : later)
            b->Work(deflater);
    }

    TBlockBatch &m_first;
    std::vector<TBlockBatch *> m_later;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_joined = false;
    std::vector<std::thread> m_threads;
};

// Finished files go to the settings' sink, or into the image when there is none.
class TFileOutput
{
public:
    // Keeps references to all three, so they must outlive this object.
    TFileOutput(const TBuildSettings &settings, TDiscImage &image, TBuildSummary &summary)
        : m_settings(settings), m_image(image), m_summary(summary)
    {
    }

    void Add(const std::string &name, ByteArray bytes)
    {
        // Counted before the bytes are moved away.
        Count(name, bytes.size());
        if (m_settings.fileReady)
            m_settings.fileReady(name, std::move(bytes));
        else
            m_image.files.emplace_back(name, std::move(bytes));
    }

    // Room for a file to be filled in place where the caller offers it; otherwise the bytes
    // go through Add like every other file's.
    void Fill(const std::string &name, const std::function<void(const TFileRoom &)> &build)
    {
        // With fileRoom set, the build callback asks the sink for room of the final size and
        // writes there, so the file never passes through Add or fileReady. Otherwise it fills a
        // local buffer, which then goes through Add.
        if (m_settings.fileRoom) {
            build([&](std::size_t size) {
                Count(name, size);
                return m_settings.fileRoom(name, size);
            });
            return;
        }
        ByteArray bytes;
        build([&](std::size_t size) {
            bytes.resize(size);
            return std::span<std::uint8_t>(bytes);
        });
        Add(name, std::move(bytes));
    }

private:
    // Every file adds to discBytes; only MAIN.DIC also sets dictionaryBytes.
    void Count(const std::string &name, std::size_t size)
    {
        m_summary.discBytes += size;
        if (name == "MAIN.DIC")
            m_summary.dictionaryBytes = size;
    }

    const TBuildSettings &m_settings;
    TDiscImage &m_image;
    TBuildSummary &m_summary;
};

} // namespace

// Each article takes a 24-byte MAIN.IDX record (four 16-bit fields and four 32-bit ones). The
// limit below keeps that index under 0x7FFFFFFF bytes, which is 89478485 articles.
TDiscImage BuildDisc(const TDiscSource &source, const TBuildSettings &settings, TBuildSummary &summary)
{
    const std::size_t articleCount = source.articles.size();
    if (articleCount == 0)
        throw TSourceError("", 0, "the source has no articles");
    if (articleCount > 0x7FFFFFFF / 24)
        throw TSourceError("", 0, "too many articles for one disc");
    // Reset, so a summary reused from an earlier build starts from zero.
    summary = TBuildSummary{};
    summary.articles = articleCount;
    // An item's own coding wins unless it is Auto, in which case the source's default applies.
    const auto choose = [&](TCodingChoice own) { return own != TCodingChoice::Auto ? own : source.options.coding; };

    // Bodies need nothing from the catalogues: the other threads encode them meanwhile.
    TBlockBatch bodies(
        articleCount, [&](std::size_t a) { return BodyBlock(source.articles[a]); },
        [&](std::size_t a) { return choose(source.articles[a].coding); });
    // Made once the catalogues are known; declared before the crew, which works on them.
    std::optional<TBlockBatch> headers;
    std::optional<TBlockBatch> extras;
    // One thread fewer than the setting, because the calling thread works too.
    TEncodingCrew crew(std::max(1, settings.threads) - 1, bodies);

    // Authors: each name once, in GBK byte order (which puts common characters in pinyin order).
    Report(settings, "catalogues");
    // Collected in order of first appearance, then sorted below, so each name's index is its
    // position in byte order.
    std::vector<std::string> authorNames;
    {
        // Distinct names first: a large disc has twenty times more bylines than authors.
        std::unordered_set<std::string_view> seen;
        // The views point into source's strings, which outlive the set.
        for (const TSourceArticle &a : source.articles)
            for (const std::string &name : a.authors)
                if (seen.insert(name).second)
                    authorNames.push_back(name);
    }
    // std::string compares char by char as unsigned values, so this is byte order.
    std::sort(authorNames.begin(), authorNames.end());
    std::unordered_map<std::string, std::int32_t> authorIndex;
    for (std::size_t i = 0; i < authorNames.size(); ++i)
        authorIndex[authorNames[i]] = static_cast<std::int32_t>(i);
    summary.authors = authorNames.size();

    // Page images in reading order: by issue, then page.
    std::vector<std::size_t> pageOrder(source.pageImages.size());
    for (std::size_t i = 0; i < pageOrder.size(); ++i)
        pageOrder[i] = i;
    // Stable, so page images with the same year, issue and page key keep their source order.
    std::stable_sort(pageOrder.begin(), pageOrder.end(), [&](std::size_t x, std::size_t y) {
        const TSourcePageImage &a = source.pageImages[x];
        const TSourcePageImage &b = source.pageImages[y];
        return std::tie(a.year, a.issue, a.pageKey) < std::tie(b.year, b.issue, b.pageKey);
    });
    // For duplicate keys, the later image in reading order overwrites the earlier, so articles
    // link only to that one.
    std::map<std::tuple<int, int, std::int32_t>, std::int32_t> pageNumber;
    for (std::size_t n = 0; n < pageOrder.size(); ++n) {
        const TSourcePageImage &p = source.pageImages[pageOrder[n]];
        pageNumber[{p.year, p.issue, p.pageKey}] = static_cast<std::int32_t>(n);
    }
    // Indexed by reading-order number, and filled with the article numbers on each page image.
    std::vector<IntegerArray> pageArticles(pageOrder.size());

    std::vector<TArticleLinks> links(articleCount);
    std::vector<IntegerArray> articlePageImages(articleCount);
    // Duplicate author names and duplicate page keys in an article are linked once. A page with no
    // image is skipped, without error.
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        for (const std::string &name : article.authors) {
            // at cannot fail here, since every name was collected into authorIndex above.
            const std::int32_t index = authorIndex.at(name);
            if (std::find(links[a].authors.begin(), links[a].authors.end(), index) == links[a].authors.end())
                links[a].authors.push_back(index);
        }
        for (const std::int32_t key : article.pages) {
            const auto it = pageNumber.find({article.year, article.issue, key});
            if (it == pageNumber.end())
                continue;
            if (std::find(links[a].pageImages.begin(), links[a].pageImages.end(), it->second) != links[a].pageImages.end())
                continue;
            links[a].pageImages.push_back(it->second);
            pageArticles[static_cast<std::size_t>(it->second)].push_back(static_cast<std::int32_t>(a));
        }
        // A copy, because links keeps its own lists for the headers and the dictionary.
        articlePageImages[a] = links[a].pageImages;
    }

    TSectionCatalogue sections = BuildSectionCatalogue(source);
    FillLeafPageImages(sections.topLevel, articlePageImages);
    std::vector<TCatalogueNode> dates = BuildDateCatalogue(source);
    FillLeafPageImages(dates, articlePageImages);

    // Value lists.
    TValueIndex issues;
    TValueIndex runningIssues;
    TValueIndex pages;
    TValueIndex authors;
    // Keys per list: the issue key, the running number (only when above 0), each raw page key (not
    // the image number), and each author's index. Every key maps to the article number.
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        const auto n = static_cast<std::int32_t>(a);
        issues.Add(IssueKey(article.year, article.issue), n);
        if (article.running > 0)
            runningIssues.Add(article.running, n);
        for (const std::int32_t key : article.pages)
            pages.Add(key, n);
        for (const std::int32_t author : links[a].authors)
            authors.Add(author, n);
    }

    // Headers, illustrations and page images join the bodies; this thread helps from here on.
    for (const TSourceArticle &article : source.articles)
        summary.textBytes += article.title.size() + Joined(article.leadTitles, "\n").size() +
                             Joined(article.subtitles, "\n").size() + article.preface.size() + article.body.size() +
                             article.epilogue.size();
    // Built only now, since each header needs the article's links and its section path.
    headers.emplace(
        articleCount, [&](std::size_t a) { return HeaderBlock(source.articles[a], links[a], sections.articlePaths[a]); },
        [&](std::size_t a) { return choose(source.articles[a].coding); });
    const std::size_t illustrationCount = source.illustrations.size();
    // The first illustrationCount items are illustrations, the rest page images in reading order.
    // With 3 illustrations, item 5 is page image 2. Each page-image block is followed by the
    // little-endian numbers of the articles on that page.
    extras.emplace(
        illustrationCount + pageOrder.size(),
        [&](std::size_t i) {
            if (i < illustrationCount)
                return source.illustrations[i].data;
            const std::size_t n = i - illustrationCount;
            ByteArray block = source.pageImages[pageOrder[n]].data;
            for (const std::int32_t a : pageArticles[n])
                for (int k = 0; k < 4; ++k)
                    block.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * k)));
            return block;
        },
        [&](std::size_t i) { return i < illustrationCount ? choose(source.illustrations[i].coding) : source.options.coding; });
    // Both optionals are engaged here, so the pointers are valid for the crew's lifetime.
    crew.Release({&*headers, &*extras});
    {
        const std::size_t blockCount = bodies.Count() + headers->Count() + extras->Count();
        Report(settings, "compressing blocks", bodies.Done(), blockCount);
        auto lastReport = std::chrono::steady_clock::now();
        // Called only from this thread's Work calls, so lastReport needs no lock; it reports at
        // most once every 250 ms.
        const auto report = [&](std::size_t) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport < std::chrono::milliseconds(250))
                return;
            lastReport = now;
            Report(settings, "compressing blocks", bodies.Done() + headers->Done() + extras->Done(), blockCount);
        };
        TBlockDeflater deflater;
        // The same order as the helpers follow, so all threads finish the bodies before starting
        // the headers.
        bodies.Work(deflater, report);
        headers->Work(deflater, report);
        extras->Work(deflater, report);
        // By now every batch is drained, so the helpers finish their last blocks and exit.
        crew.Join();
        Report(settings, "compressing blocks", blockCount, blockCount);
    }
    std::vector<TStoredBlock> bodyBlocks = bodies.Take();
    std::vector<TStoredBlock> headerBlocks = headers->Take();
    std::vector<TStoredBlock> extraBlocks = extras->Take();
    // Every block is counted either as compressed or as scrambled.
    for (const auto *list : {&bodyBlocks, &headerBlocks, &extraBlocks})
        for (const TStoredBlock &b : *list)
            (b.compressed ? summary.compressedBlocks : summary.scrambledBlocks)++;

    TDiscImage image;
    TFileOutput output(settings, image, summary);

    // Article index and content files.
    TContentFile headerFile;
    TContentFile bodyFile;
    headerFile.Reserve(headerBlocks);
    bodyFile.Reserve(bodyBlocks);
    // One 24-byte record per article, in article order: issue, running number and file number as
    // 16 bits, the year as signed 16 bits, then the offset and stored length in INDEX.CNT and in
    // MAIN.CNT.
    TBufferStream index;
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        const TStoredBlock &head = headerBlocks[a];
        const TStoredBlock &body = bodyBlocks[a];
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.issue));
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.running));
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.fileNumber));
        index.WriteValue<std::int16_t>(static_cast<std::int16_t>(article.year));
        index.WriteValue<std::int32_t>(headerFile.Append(head.bytes, "INDEX.CNT"));
        index.WriteValue<std::int32_t>(head.StoredLength());
        index.WriteValue<std::int32_t>(bodyFile.Append(body.bytes, "MAIN.CNT"));
        index.WriteValue<std::int32_t>(body.StoredLength());
    }
    // With fileReady set, each file leaves here at once and is not kept in the image.
    output.Add("MAIN.IDX", index.TakeBuffer());
    output.Add("INDEX.CNT", std::move(headerFile.bytes));
    output.Add("MAIN.CNT", std::move(bodyFile.bytes));
    // Their bytes are in the content files now; the dictionary needs the memory more.
    std::vector<TStoredBlock>().swap(headerBlocks);
    std::vector<TStoredBlock>().swap(bodyBlocks);

    // Illustrations, numbered from 1.
    TContentFile illustrationFile;
    TBufferStream illustrationIndex;
    // Nine bytes per illustration: its type byte, offset and stored length; record i is
    // illustration i + 1.
    for (std::size_t i = 0; i < source.illustrations.size(); ++i) {
        const TStoredBlock &b = extraBlocks[i];
        PutRecordValue(illustrationIndex, source.illustrations[i].type);
        illustrationIndex.WriteValue<std::int32_t>(illustrationFile.Append(b.bytes, "TUBIAO.CNT"));
        illustrationIndex.WriteValue<std::int32_t>(b.StoredLength());
    }
    summary.illustrations = source.illustrations.size();
    // Both files are written even when there are no illustrations, and are then empty.
    output.Add("TUBIAO.IDX", illustrationIndex.TakeBuffer());
    output.Add("TUBIAO.CNT", std::move(illustrationFile.bytes));

    // Page images, spread over content files of limited size.
    if (!pageOrder.empty()) {
        std::vector<TContentFile> contentFiles(1);
        TBufferStream pageIndex;
        for (std::size_t n = 0; n < pageOrder.size(); ++n) {
            const TSourcePageImage &p = source.pageImages[pageOrder[n]];
            const TStoredBlock &b = extraBlocks[illustrationCount + n];
            // A new file starts when this block would push the current one past pageFileLimit, but
            // never when the current one is empty. So a block larger than the limit still gets a
            // file of its own. With a limit of 100, 80 bytes used and a 30-byte block, a new file
            // starts.
            if (!contentFiles.back().bytes.empty() &&
                contentFiles.back().bytes.size() + b.bytes.size() > static_cast<std::uint64_t>(source.options.pageFileLimit))
                contentFiles.emplace_back();
            // Checked just after a file is opened, so the 101st file triggers it before anything
            // lands in it.
            if (contentFiles.size() > static_cast<std::size_t>(kMaxPageImageFiles))
                p.place.Fail("the page images need more than 100 content files; raise page-file-limit");
            char name[16];
            // The name is that of the file the block goes into, for Append's error message.
            std::snprintf(name, sizeof name, "BANTU%02d.CNT", static_cast<int>(contentFiles.size() - 1));
            const std::int32_t offset = contentFiles.back().Append(b.bytes, name);
            // 24 bytes per page image: file number, type, year, four zero bytes, the count of
            // articles, the page key, the offset and the stored length.
            PutRecordValue(pageIndex, static_cast<std::uint8_t>(contentFiles.size() - 1));
            PutRecordValue(pageIndex, p.type);
            pageIndex.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(p.year));
            pageIndex.WriteValue<std::uint32_t>(0);
            pageIndex.WriteValue<std::int32_t>(static_cast<std::int32_t>(pageArticles[n].size()));
            pageIndex.WriteValue<std::int32_t>(p.pageKey);
            pageIndex.WriteValue<std::int32_t>(offset);
            pageIndex.WriteValue<std::int32_t>(b.StoredLength());
        }
        output.Add("BANTU.IDX", pageIndex.TakeBuffer());
        // The file numbers written in the records match these names, BANTU00.CNT upwards.
        for (std::size_t f = 0; f < contentFiles.size(); ++f) {
            char name[16];
            std::snprintf(name, sizeof name, "BANTU%02d.CNT", static_cast<int>(f));
            output.Add(name, std::move(contentFiles[f].bytes));
        }
        summary.pageImageFiles = contentFiles.size();
    }
    summary.pageImages = pageOrder.size();
    std::vector<TStoredBlock>().swap(extraBlocks);

    // Whole-file compressed tables, each on a thread of its own beside the dictionary's.
    using TTableMaker = std::function<ByteArray()>;
    // The makers read locals by reference. tables is declared after all of them, and futures from
    // std::async wait for their task when destroyed. So on an exception the tasks end before the
    // data they read is destroyed.
    const std::vector<std::pair<std::string, TTableMaker>> tableMakers = {
        {"LIST.CNT", [&] { return SerializeListFile(source.glyphs, authorNames); }},
        {"LANMU.IDX", [&] { return SerializeCatalogue(sections.topLevel); }},
        {"RIQI.IDX", [&] { return SerializeCatalogue(dates); }},
        {"QIHAO.SI", [&] { return issues.Serialize(); }},
        {"ZQIHAO.SI", [&] { return runningIssues.Serialize(); }},
        {"BANHAO.SI", [&] { return pages.Serialize(); }},
        {"ZUOZHE.SI", [&] { return authors.Serialize(); }},
    };
    std::vector<std::future<ByteArray>> tables;
    for (const auto &[name, make] : tableMakers)
        tables.push_back(std::async(std::launch::async, [&make = make] { return CompressBytes(make()); }));
    // Emitted in tableMakers order. get rethrows whatever a task threw, and length errors become
    // TSourceError.
    const auto emitTables = [&] {
        for (std::size_t t = 0; t < tables.size(); ++t) {
            try {
                output.Add(tableMakers[t].first, tables[t].get());
            } catch (const std::length_error &e) {
                throw TSourceError("", 0, e.what());
            }
        }
    };
    summary.halfGlyphs = source.glyphs.HalfCount();
    summary.fullGlyphs = source.glyphs.FullCount();
    // A std::function so the lambda can call itself. Only leaves count, and only those holding at
    // least one article.
    std::function<void(const std::vector<TCatalogueNode> &)> countLeaves = [&](const std::vector<TCatalogueNode> &nodes) {
        for (const TCatalogueNode &n : nodes) {
            if (n.children.empty())
                summary.sections += n.articles.empty() ? 0 : 1;
            else
                countLeaves(n.children);
        }
    };
    countLeaves(sections.topLevel);

    // The dictionary: every article's characters found on all threads, then laid out in one pass.
    Report(settings, "dictionary");
    TDictionaryBuilder dictionary(articleCount);
    // Each index is set by exactly one thread, so SetArticle calls for different articles run
    // concurrently.
    ParallelFor(articleCount, settings.threads, [&](std::size_t a) {
        dictionary.SetArticle(a, ArticleOccurrences(ArticleTexts(source.articles[a], authorNames, links[a],
                                                                   sections.articleCaptions[a])));
    });
    // Placed after the occurrence pass so the table threads overlap with it, and so the tables
    // reach the sink before MAIN.DIC.
    emitTables();
    try {
        output.Fill("MAIN.DIC", [&](const auto &room) { dictionary.BuildInto(settings.threads, room); });
    } catch (const std::length_error &e) {
        throw TSourceError("", 0, e.what());
    }
    // Holds only the files that went to no sink; with fileRoom set, MAIN.DIC is not in it.
    return image;
}

} // namespace yx::mkdisc
