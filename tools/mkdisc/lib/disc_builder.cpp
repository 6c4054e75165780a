#include "tools/mkdisc/lib/disc_builder.h"

#include "platform/gbk_codec.h"
#include "store/buffer_stream.h"
#include "tools/mkdisc/lib/block_encoder.h"
#include "tools/mkdisc/lib/catalogue_tree.h"
#include "tools/mkdisc/lib/date_catalogue.h"
#include "tools/mkdisc/lib/dictionary_builder.h"
#include "tools/mkdisc/lib/display_texts.h"
#include "tools/mkdisc/lib/section_catalogue.h"
#include "tools/mkdisc/lib/value_lists.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace yx::mkdisc {

namespace {

constexpr int kMaxPageImageFiles = 100; // BANTU00.CNT … BANTU99.CNT
constexpr std::uint64_t kMaxFileOffset = 0x7FFFFFFF;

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
    explicit TBlockWriter(std::size_t size) { m_bytes.reserve(size); }
    void Int(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    void String(const std::string &s)
    {
        Int(static_cast<std::int32_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    void Integers(const IntegerArray &list)
    {
        Int(static_cast<std::int32_t>(list.size()));
        for (const std::int32_t v : list)
            Int(v);
    }
    ByteArray Take() { return std::move(m_bytes); }

private:
    ByteArray m_bytes;
};

struct TArticleLinks
{
    IntegerArray authors;
    IntegerArray pageImages;
};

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
    out.Integers(IntegerArray(a.pages.begin(), a.pages.end()));
    out.Integers(links.pageImages);
    out.Integers(sectionPath);
    return out.Take();
}

ByteArray BodyBlock(const TSourceArticle &a)
{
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
    TArticleTexts t;
    t.fields[fkIssue] = IssueDisplayText(a.year, a.issue);
    if (a.running > 0)
        t.fields[fkRunning] = RunningIssueDisplayText(a.running);
    std::vector<std::string> pages;
    for (const std::int32_t key : a.pages)
        pages.push_back(PageDisplayText(key));
    t.fields[fkPage] = Joined(pages, Gbk("、"));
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
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work);
    work();
    for (auto &t : pool)
        t.join();
}

void Report(const TBuildSettings &settings, const std::string &stage, std::size_t done = 0, std::size_t total = 0)
{
    if (settings.progress)
        settings.progress(stage, done, total);
}

// Blocks laid one after another in a content file, with the offset of each.
struct TContentFile
{
    ByteArray bytes;

    void Reserve(const std::vector<TStoredBlock> &blocks, std::size_t first, std::size_t count)
    {
        std::size_t total = 0;
        for (std::size_t i = first; i < first + count; ++i)
            total += blocks[i].bytes.size();
        bytes.reserve(total);
    }

    std::int32_t Append(const ByteArray &block, const std::string &name)
    {
        const std::uint64_t offset = bytes.size();
        if (offset + block.size() > kMaxFileOffset)
            throw TSourceError(name, 0, "the file would pass 2 GiB, beyond what its 32-bit offsets address");
        bytes.insert(bytes.end(), block.begin(), block.end());
        return static_cast<std::int32_t>(offset);
    }
};

void PutRecordValue(TBufferStream &out, std::uint8_t v) { out.WriteValue<std::uint8_t>(v); }

} // namespace

TDiscImage BuildDisc(const TDiscSource &source, const TBuildSettings &settings, TBuildSummary &summary)
{
    const std::size_t articleCount = source.articles.size();
    if (articleCount == 0)
        throw TSourceError("", 0, "the source has no articles");
    if (articleCount > 0x7FFFFFFF / 24)
        throw TSourceError("", 0, "too many articles for one disc");
    summary = TBuildSummary{};
    summary.articles = articleCount;

    // Authors: each name once, in GBK byte order (which puts common characters in pinyin order).
    Report(settings, "catalogues");
    std::vector<std::string> authorNames;
    for (const TSourceArticle &a : source.articles)
        authorNames.insert(authorNames.end(), a.authors.begin(), a.authors.end());
    std::sort(authorNames.begin(), authorNames.end());
    authorNames.erase(std::unique(authorNames.begin(), authorNames.end()), authorNames.end());
    std::unordered_map<std::string, std::int32_t> authorIndex;
    for (std::size_t i = 0; i < authorNames.size(); ++i)
        authorIndex[authorNames[i]] = static_cast<std::int32_t>(i);
    summary.authors = authorNames.size();

    // Page images in reading order: by issue, then page.
    std::vector<std::size_t> pageOrder(source.pageImages.size());
    for (std::size_t i = 0; i < pageOrder.size(); ++i)
        pageOrder[i] = i;
    std::stable_sort(pageOrder.begin(), pageOrder.end(), [&](std::size_t x, std::size_t y) {
        const TSourcePageImage &a = source.pageImages[x];
        const TSourcePageImage &b = source.pageImages[y];
        return std::tie(a.year, a.issue, a.pageKey) < std::tie(b.year, b.issue, b.pageKey);
    });
    std::map<std::tuple<int, int, std::int32_t>, std::int32_t> pageNumber;
    for (std::size_t n = 0; n < pageOrder.size(); ++n) {
        const TSourcePageImage &p = source.pageImages[pageOrder[n]];
        pageNumber[{p.year, p.issue, p.pageKey}] = static_cast<std::int32_t>(n);
    }
    std::vector<IntegerArray> pageArticles(pageOrder.size());

    std::vector<TArticleLinks> links(articleCount);
    std::vector<IntegerArray> articlePageImages(articleCount);
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        for (const std::string &name : article.authors) {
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

    // Every block, then encoded on all threads: headers, bodies, illustrations, page images.
    Report(settings, "blocks");
    std::vector<ByteArray> raws;
    std::vector<TCodingChoice> choices;
    raws.reserve(2 * articleCount + source.illustrations.size() + pageOrder.size());
    const auto choose = [&](TCodingChoice own) { return own != TCodingChoice::Auto ? own : source.options.coding; };
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        raws.push_back(HeaderBlock(article, links[a], sections.articlePaths[a]));
        choices.push_back(choose(article.coding));
        summary.textBytes += article.title.size() + Joined(article.leadTitles, "\n").size() +
                             Joined(article.subtitles, "\n").size() + article.preface.size() + article.body.size() +
                             article.epilogue.size();
    }
    for (std::size_t a = 0; a < articleCount; ++a) {
        raws.push_back(BodyBlock(source.articles[a]));
        choices.push_back(choose(source.articles[a].coding));
    }
    for (const TSourceIllustration &ill : source.illustrations) {
        raws.push_back(ill.data);
        choices.push_back(choose(ill.coding));
    }
    for (std::size_t n = 0; n < pageOrder.size(); ++n) {
        ByteArray block = source.pageImages[pageOrder[n]].data;
        for (const std::int32_t a : pageArticles[n])
            for (int k = 0; k < 4; ++k)
                block.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * k)));
        raws.push_back(std::move(block));
        choices.push_back(source.options.coding);
    }
    const std::size_t blockCount = raws.size();
    std::vector<TStoredBlock> blocks = EncodeBlocks(raws, choices, settings.threads, [&](std::size_t done) {
        Report(settings, "compressing blocks", done, blockCount);
    });
    raws.clear();
    raws.shrink_to_fit();
    for (const TStoredBlock &b : blocks)
        (b.compressed ? summary.compressedBlocks : summary.scrambledBlocks)++;

    TDiscImage image;

    // Article index and content files.
    TContentFile headerFile;
    TContentFile bodyFile;
    headerFile.Reserve(blocks, 0, articleCount);
    bodyFile.Reserve(blocks, articleCount, articleCount);
    TBufferStream index;
    for (std::size_t a = 0; a < articleCount; ++a) {
        const TSourceArticle &article = source.articles[a];
        const TStoredBlock &head = blocks[a];
        const TStoredBlock &body = blocks[articleCount + a];
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.issue));
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.running));
        index.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(article.fileNumber));
        index.WriteValue<std::int16_t>(static_cast<std::int16_t>(article.year));
        index.WriteValue<std::int32_t>(headerFile.Append(head.bytes, "INDEX.CNT"));
        index.WriteValue<std::int32_t>(head.StoredLength());
        index.WriteValue<std::int32_t>(bodyFile.Append(body.bytes, "MAIN.CNT"));
        index.WriteValue<std::int32_t>(body.StoredLength());
    }
    image.files.emplace_back("MAIN.IDX", index.TakeBuffer());
    image.files.emplace_back("INDEX.CNT", std::move(headerFile.bytes));
    image.files.emplace_back("MAIN.CNT", std::move(bodyFile.bytes));

    // Illustrations, numbered from 1.
    TContentFile illustrationFile;
    TBufferStream illustrationIndex;
    for (std::size_t i = 0; i < source.illustrations.size(); ++i) {
        const TStoredBlock &b = blocks[2 * articleCount + i];
        PutRecordValue(illustrationIndex, source.illustrations[i].type);
        illustrationIndex.WriteValue<std::int32_t>(illustrationFile.Append(b.bytes, "TUBIAO.CNT"));
        illustrationIndex.WriteValue<std::int32_t>(b.StoredLength());
    }
    summary.illustrations = source.illustrations.size();
    image.files.emplace_back("TUBIAO.IDX", illustrationIndex.TakeBuffer());
    image.files.emplace_back("TUBIAO.CNT", std::move(illustrationFile.bytes));

    // Page images, spread over content files of limited size.
    if (!pageOrder.empty()) {
        std::vector<TContentFile> contentFiles(1);
        TBufferStream pageIndex;
        for (std::size_t n = 0; n < pageOrder.size(); ++n) {
            const TSourcePageImage &p = source.pageImages[pageOrder[n]];
            const TStoredBlock &b = blocks[2 * articleCount + source.illustrations.size() + n];
            if (!contentFiles.back().bytes.empty() &&
                contentFiles.back().bytes.size() + b.bytes.size() > static_cast<std::uint64_t>(source.options.pageFileLimit))
                contentFiles.emplace_back();
            if (contentFiles.size() > static_cast<std::size_t>(kMaxPageImageFiles))
                p.place.Fail("the page images need more than 100 content files; raise page-file-limit");
            char name[16];
            std::snprintf(name, sizeof name, "BANTU%02d.CNT", static_cast<int>(contentFiles.size() - 1));
            const std::int32_t offset = contentFiles.back().Append(b.bytes, name);
            PutRecordValue(pageIndex, static_cast<std::uint8_t>(contentFiles.size() - 1));
            PutRecordValue(pageIndex, p.type);
            pageIndex.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(p.year));
            pageIndex.WriteValue<std::uint32_t>(0);
            pageIndex.WriteValue<std::int32_t>(static_cast<std::int32_t>(pageArticles[n].size()));
            pageIndex.WriteValue<std::int32_t>(p.pageKey);
            pageIndex.WriteValue<std::int32_t>(offset);
            pageIndex.WriteValue<std::int32_t>(b.StoredLength());
        }
        image.files.emplace_back("BANTU.IDX", pageIndex.TakeBuffer());
        for (std::size_t f = 0; f < contentFiles.size(); ++f) {
            char name[16];
            std::snprintf(name, sizeof name, "BANTU%02d.CNT", static_cast<int>(f));
            image.files.emplace_back(name, std::move(contentFiles[f].bytes));
        }
        summary.pageImageFiles = contentFiles.size();
    }
    summary.pageImages = pageOrder.size();
    blocks.clear();
    blocks.shrink_to_fit();

    // Whole-file compressed tables.
    try {
        image.files.emplace_back("LIST.CNT", CompressBytes(SerializeListFile(source.glyphs, authorNames)));
        image.files.emplace_back("LANMU.IDX", CompressBytes(SerializeCatalogue(sections.topLevel)));
        image.files.emplace_back("RIQI.IDX", CompressBytes(SerializeCatalogue(dates)));
    } catch (const std::length_error &e) {
        throw TSourceError("", 0, e.what());
    }
    image.files.emplace_back("QIHAO.SI", CompressBytes(issues.Serialize()));
    image.files.emplace_back("ZQIHAO.SI", CompressBytes(runningIssues.Serialize()));
    image.files.emplace_back("BANHAO.SI", CompressBytes(pages.Serialize()));
    image.files.emplace_back("ZUOZHE.SI", CompressBytes(authors.Serialize()));
    summary.halfGlyphs = source.glyphs.HalfCount();
    summary.fullGlyphs = source.glyphs.FullCount();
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
    ParallelFor(articleCount, settings.threads, [&](std::size_t a) {
        dictionary.SetArticle(a, ArticleOccurrences(ArticleTexts(source.articles[a], authorNames, links[a],
                                                                   sections.articleCaptions[a])));
    });
    try {
        image.files.emplace_back("MAIN.DIC", dictionary.Build(settings.threads));
    } catch (const std::length_error &e) {
        throw TSourceError("", 0, e.what());
    }
    summary.dictionaryBytes = image.Find("MAIN.DIC")->size();
    for (const auto &[name, bytes] : image.files)
        summary.discBytes += bytes.size();
    return image;
}

} // namespace yx::mkdisc
