// Writes the seed corpus of every fuzz entry point: inputs built here with the test writers and,
// when a sample disc folder is given, blocks taken from it.
//   fuzz_make_corpus <corpus folder> [<sample disc folder>]
#include "app/startup/settings_file.h"
#include "fuzz/fuzz_disc.h"
#include "store/article_reader.h"
#include "store/buffer_stream.h"
#include "store/illustration.h"
#include "store/index_records.h"
#include "store/page_image.h"
#include "tests/support/dic_writer.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace yx;
using test::ByteWriter;
using test::Bytes;

// Each seed goes to <root>/<target>/seed-<name>, so the first argument picks the fuzz entry
// point's folder; Count reports how many Add calls were made.
class TCorpus
{
public:
    explicit TCorpus(std::filesystem::path root) : m_root(std::move(root)) {}

    // The target folder is created on demand. A second seed with the same target and name
    // overwrites the earlier file.
    void Add(const std::string &target, const std::string &name, const Bytes &bytes)
    {
        const std::filesystem::path dir = m_root / target;
        std::filesystem::create_directories(dir);
        fuzz::WriteBytes((dir / ("seed-" + name)).string(), bytes);
        ++m_count;
    }
    // mode, then the bytes.
    void Add(const std::string &target, const std::string &name, std::uint8_t mode, const Bytes &bytes)
    {
        // The mode byte leads the input, so mode 1 with bytes {0xAA, 0xBB} gives {1, 0xAA, 0xBB}.
        Bytes input{mode};
        input.insert(input.end(), bytes.begin(), bytes.end());
        Add(target, name, input);
    }
    int Count() const { return m_count; }

private:
    std::filesystem::path m_root;
    int m_count = 0;
};

// Joins the parts in the order given. An empty list gives empty bytes.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes U16(std::uint16_t v) { return ByteWriter().U16(v).bytes(); }

void SettingsSeeds(TCorpus &corpus)
{
    // Defaults are applied with a folder that does not exist. The scale and the bookmark then make
    // the content differ from the defaults.
    SettingsState state;
    ApplyDefaultSettings(state.defaultSettings, "/nonexistent/");
    state.currentSettings = state.defaultSettings;
    state.currentSettings.DisplayScale = 1.5;
    state.bookmarks.push_back({Gbk("书签"), {}, 3, 120});
    const Bytes content = SettingsFileContent(state);
    corpus.Add("settings_file", "content", 0, content);
    corpus.Add("settings_file", "stored", 1, test::Zlib(content));
    // This keeps only the first two settings blocks. It needs the content to be at least 2 *
    // kSettingsBlockSize bytes long.
    corpus.Add("settings_file", "blocks-only", 0, Bytes(content.begin(), content.begin() + 2 * kSettingsBlockSize));
}

// SEARCH.CFG content: seven lists, each a count and its strings.
void HistorySeeds(TCorpus &corpus)
{
    // Seven counts in all: list 0 holds 2 strings, lists 1 to 4 are empty, list 5 holds 1 and list
    // 6 holds 2, one of them empty.
    ByteWriter w;
    w.I32(2).String(Gbk("明月")).String(Gbk("山 水"));
    for (int list = 1; list < 5; ++list)
        w.I32(0);
    w.I32(1).String(Gbk("静夜思"));
    w.I32(2).String("").String(Gbk("李白"));
    corpus.Add("search_history", "content", 0, w.bytes());
    corpus.Add("search_history", "stored", 1, test::Zlib(w.bytes()));
}

test::ArticleContent SeedArticle()
{
    test::ArticleContent a;
    a.leadTitles = Gbk("引题一\n引题二");
    a.title = Gbk("静夜思");
    a.subtitles = Gbk("副题");
    a.authors = {0, 1, 7};
    a.pages = {1, 2};
    a.pageImages = {0};
    a.sections = {0, 0};
    a.body = Gbk("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。");
    return a;
}

void CodedSeeds(TCorpus &corpus)
{
    // The 1992 value-list entry has an empty list, so a key with no values is in the seed.
    const test::DiscContent disc = fuzz::BaseDiscContent();
    corpus.Add("list_file", "small", test::EncodeListFile(disc.halfGlyphs, disc.fullGlyphs, disc.authors));
    corpus.Add("value_list", "small",
               test::EncodeValueList({{1990, {0, 1, 2}}, {1991, {3}}, {1992, {}, 5}}));
    corpus.Add("tree_file", "sections", 0, test::EncodeTreeEntries(disc.sectionTree));

    const test::ArticleContent article = SeedArticle();
    const Bytes head = test::EncodeHeaderBlock(article);
    const Bytes body = test::EncodeBodyBlock(article);
    // A 16-bit header length comes first, then the header, then the body. The same bytes are
    // stored under mode 4 and under mode 2.
    corpus.Add("article_header", "decoded", 4, Concat({U16(static_cast<std::uint16_t>(head.size())), head, body}));
    corpus.Add("article_header", "scrambled", 2, Concat({U16(static_cast<std::uint16_t>(head.size())), head, body}));
    const Bytes zhead = test::Zlib(head);
    const Bytes zbody = test::Zlib(body);
    ByteWriter record;
    // The record's offsets match the bytes that follow it. The header is at 0 with length
    // zhead.size(). The body is at zhead.size() with length zbody.size().
    record.U16(1990).U16(3).U16(0).U16(0);
    record.U32(0).I32(static_cast<std::int32_t>(zhead.size()));
    record.U32(static_cast<std::uint32_t>(zhead.size())).I32(static_cast<std::int32_t>(zbody.size()));
    corpus.Add("article_header", "stored", 1, Concat({record.bytes(), zhead, zbody}));

    corpus.Add("content_parser", "body", 1, test::ToBytes(article.body));
    corpus.Add("ruled_table", "head-only", 2, Concat({{20}, fuzz::SmallTableBlock()}));

    // Pictures in every stored form the decoders take.
    const test::Picture picture = test::TestPicture(5, 3);
    // Six bit depths times two row orders give 12 bmp_decoder seeds. Only the four 8- and 24-bit
    // ones also become illustration seeds, behind an itBmp type byte.
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        for (const bool topDown : {false, true}) {
            const Bytes bmp = test::MakeBmp(picture, bits, topDown);
            const std::string name = std::to_string(bits) + (topDown ? "-top-down" : "-bottom-up");
            corpus.Add("bmp_decoder", name, bmp);
            if (bits == 24 || bits == 8)
                corpus.Add("illustration", "bmp-" + name, 0, Concat({{itBmp}, bmp}));
        }
    }
    for (const int quality : {30, 95}) {
        const Bytes jpeg = test::MakeJpeg(picture, quality);
        corpus.Add("jpeg_decoder", "q" + std::to_string(quality), jpeg);
        // The quality-30 picture gets mode 2 and the quality-95 picture gets mode 0.
        corpus.Add("illustration", "jpeg-q" + std::to_string(quality), quality == 30 ? 2 : 0, Concat({{itJpeg}, jpeg}));
    }
    corpus.Add("illustration", "table", 0, Concat({{itTable}, fuzz::SmallTableBlock()}));
    const Bytes zbmp = test::Zlib(test::MakeBmp(picture, 24, false));
    ByteWriter illustrationRecord;
    // The record holds the type, offset 0 and the compressed length. The compressed picture
    // follows directly after it.
    illustrationRecord.U8(itBmp).I32(0).I32(static_cast<std::int32_t>(zbmp.size()));
    corpus.Add("illustration", "stored", 1, Concat({illustrationRecord.bytes(), zbmp}));

    // Page images: the picture or document, then the article numbers after it.
    const Bytes articles = ByteWriter().I32(0).I32(4).bytes();
    corpus.Add("page_image", "bmp", 0, Concat({{ptBmp, 2}, test::MakeBmp(picture, 24, false), articles}));
    corpus.Add("page_image", "jpeg", 2, Concat({{ptJpeg, 2}, test::MakeJpeg(picture, 80), articles}));
    corpus.Add("page_image", "pdf", 0, Concat({{ptPdf, 2}, test::ToBytes("%PDF-1.4\n%%EOF\n"), articles}));
    // In the stored form the picture and the article numbers are compressed together. The record's
    // last field is that compressed size.
    const Bytes zpage = test::Zlib(Concat({test::MakeBmp(picture, 8, true), articles}));
    ByteWriter pageRecord;
    pageRecord.U8(0).U8(ptBmp).U16(1990).I32(0).I32(2).I32(1).I32(0).I32(static_cast<std::int32_t>(zpage.size()));
    corpus.Add("page_image", "stored", 1, Concat({pageRecord.bytes(), zpage}));

    // Dictionaries: articles 0..3 with their field texts.
    test::DicWriter dic;
    dic.AddText(0, test::kDicBody, Gbk("床前明月光"));
    dic.AddText(1, test::kDicBody, Gbk("明月几时有"));
    dic.AddText(2, test::kDicTitle, Gbk("静夜思"));
    dic.AddText(3, test::kDicLeadTitle, Gbk("月光"));
    const Bytes dicBytes = dic.Bytes();
    // Prefixes the text with one length byte, so a query must stay under 256 bytes. For example, a
    // zero byte plus the two GBK characters of 明月 is 5 bytes, so the prefix is 5.
    auto query = [](const std::string &text) {
        Bytes q = test::ToBytes(text);
        q.insert(q.begin(), static_cast<std::uint8_t>(q.size()));
        return q;
    };
    // std::string(1, '\0') is used because a "\0" literal would add no byte at all.
    corpus.Add("full_text", "and", Concat({{3, 4}, query(std::string(1, '\0') + Gbk("明月") + "|" + '\1' + Gbk("光")), dicBytes}));
    corpus.Add("full_text", "and-not", Concat({{3, 2}, query(std::string(1, '\2') + Gbk("静夜")), dicBytes}));
    corpus.Add("full_text", "missing-char", Concat({{7, 0}, query(std::string(1, '\0') + Gbk("明天月")), dicBytes}));
}

// Blocks of the sample disc the builder makes.
void SampleDiscSeeds(TCorpus &corpus, const std::string &discDir)
{
    // Files are read with bcDecompress, so these seeds are decoded content, which is the input the
    // value_list entry takes.
    corpus.Add("list_file", "sample", LoadFileBytes(discDir + files::kListCnt, bcDecompress));
    corpus.Add("value_list", "sample-years", LoadFileBytes(discDir + files::kYearList, bcDecompress));
    corpus.Add("value_list", "sample-authors", LoadFileBytes(discDir + files::kAuthorIndex, bcDecompress));
    corpus.Add("tree_file", "sample-sections", 1, LoadFileBytes(discDir + files::kSectionTree, bcDecompress));
    corpus.Add("tree_file", "sample-dates", 2, LoadFileBytes(discDir + files::kDateTree, bcDecompress));

    ProcessValues folders;
    folders.programDir = folders.dataDir = discDir;
    folders.tempDir = fuzz::ScratchDir().dir();
    folders.pageImagesEnabled = true;
    TDataSet set;
    Messages messages;
    // When the disc cannot be opened, only the seeds from the files read above are kept.
    if (!OpenDataSet(set, folders, messages)) {
        std::fprintf(stderr, "cannot open the sample disc in %s\n", discDir.c_str());
        return;
    }
    // Every eighth article's markup, and its header block.
    for (std::int32_t a = 0; a < set.ArticleCount(); a += 8) {
        const TArticleRecord record = DecodeArticleRecord(set.mainIdx->Record(a));
        TBufferStream body(1, LoadMappedBlock(*set.mainCnt, record.bodyOffset, record.bodyLength));
        std::string part;
        // Up to the first three strings of each body become seeds, and the string's position is
        // its mode byte. Empty strings are skipped.
        for (int i = 0; i < 3 && body.ReadString(part); ++i) {
            if (!part.empty())
                corpus.Add("content_parser", "sample-" + std::to_string(a) + "-" + std::to_string(i),
                           static_cast<std::uint8_t>(i), test::ToBytes(part));
        }
        // Every 64th article, which is every eighth sampled one, also adds its header block. This
        // seed has the length prefix and no body.
        if (a % 64 == 0) {
            const Bytes head = LoadMappedBlock(*set.indexCnt, record.headOffset, record.headLength);
            corpus.Add("article_header", "sample-" + std::to_string(a), 0,
                       Concat({U16(static_cast<std::uint16_t>(head.size())), head}));
        }
    }
    // Tables and pictures among the illustrations.
    for (std::int32_t n = 1; n <= set.IllustrationCount(); ++n) {
        const TIllustrationRecord record = DecodeIllustrationRecord(set.tubiaoIdx->Record(n - 1));
        const Bytes block = LoadMappedBlock(*set.tubiaoCnt, record.offset, record.length);
        // Empty blocks and blocks over 64 KiB are skipped.
        if (block.empty() || block.size() > 64 * 1024)
            continue;
        const std::string name = "sample-" + std::to_string(n);
        if (record.type == itTable || record.type == itTableToo)
            corpus.Add("ruled_table", name, 3, Concat({{60}, block}));
        else if (record.type == itBmp)
            corpus.Add("bmp_decoder", name, block);
        else if (record.type == itJpeg)
            corpus.Add("jpeg_decoder", name, block);
        // Every kept block also becomes an illustration seed behind its own type byte, whatever
        // its type.
        corpus.Add("illustration", name, 0, Concat({{record.type}, block}));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means the corpus folder was not given.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [SAMPLE_DISC_DIR]\n", argv[0]);
        return 2;
    }
    TCorpus corpus(argv[1]);
    SettingsSeeds(corpus);
    HistorySeeds(corpus);
    CodedSeeds(corpus);
    if (argc > 2) {
        std::string disc = argv[2];
        // Paths are later built by appending file names, so a trailing '/' is added. An empty
        // argument stays empty.
        if (!disc.empty() && disc.back() != '/')
            disc += '/';
        SampleDiscSeeds(corpus, disc);
    }
    std::printf("%d seed files written\n", corpus.Count());
    return 0;
}
