// Hostile and damaged discs: every reader must return (with its stated failure) and never read
// outside its data. Run under the sanitizers to make the "never" checkable.
#include "sample_disc.h"
#include "store/article_reader.h"
#include "store/data_set.h"
#include "store/illustration.h"
#include "store/page_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace yx;
using namespace yx::test;

namespace {

// Extends the sample disc. Article 0 gets a body made of control bytes mixed with text, article 1
// a preface, and the disc a JPEG illustration plus one page image with the same bytes listing
// articles 0 and 1.
DiscContent RichDisc()
{
    DiscContent disc = SampleDisc();
    disc.articles[0].body = std::string("\x06h\x06p\n\x0b" "a  \nb\x0b\t1\t\x0c" "2\x0c\x01l\x01");
    disc.articles[1].preface = "\t2\t";
    IllustrationContent jpeg;
    jpeg.type = 4;
    jpeg.bytes = MakeJpeg(TestPicture(9, 9));
    disc.illustrations.push_back(jpeg);
    PageImageContent page;
    page.type = 4;
    page.bytes = jpeg.bytes;
    page.articles = {0, 1};
    disc.pageImages = {page};
    return disc;
}

// Opens dir and reads everything there is to read.
void ReadEverything(const TempDir &dir)
{
    TDataSet set;
    Messages messages;
    // A damaged disc may be refused when it is opened, which counts as a valid outcome.
    if (!OpenDataSet(set, FoldersOf(dir, true), messages))
        return;
    // A body condition and a section condition make ReadArticle run its matching and highlighting
    // over every text.
    TSearchList conditions;
    conditions.Append(llAnd, ckBody, TStrSearchList{{llAnd, "a  b"}});
    conditions.Append(llAnd, ckSection, TTreeSearchList{{llAnd, "x", {set.sectionTree.get()}}});
    THitOptions all;
    all.markAllMatches = true;
    all.fullTextIncludesTitles = true;
    // Article numbers run from -1 to one past the last, illustrations to two past the last and
    // page images to one past the last. Results are ignored, because only returning without bad
    // reads is checked.
    for (std::int32_t n = -1; n <= set.ArticleCount(); ++n) {
        TArticle a;
        ReadArticle(set, n, conditions, all, a, messages);
        HeaderText(a.header);
        SectionsText(a.sections);
    }
    for (std::int32_t n = 0; n <= set.IllustrationCount() + 1; ++n) {
        TIllustration data;
        ReadIllustration(set, n, data);
    }
    for (std::int32_t n = 0; n <= set.PageImageCount(); ++n) {
        TPageImageRecord record;
        IntegerArray articles;
        TBitmap16 image;
        ReadPageImage(set, n, record, articles, true, messages, image);
    }
    for (const TDataTreeNode *node = set.sectionTree.get(); node; node = NextNodeInOrder(node))
        NodePath(*node, true);
}

} // namespace

// A pristine disc is written once to learn the file names and sizes. Then each file in turn is cut
// to 0, 1, a third, half or one byte short in a fresh copy, and only that file is damaged. The
// size check keeps size - 1 from wrapping for an empty file.
TEST(UntrustedInput, EveryFileCutShort)
{
    TempDir pristine;
    WriteDisc(RichDisc(), pristine.dir());
    for (const auto &entry : std::filesystem::directory_iterator(pristine.path())) {
        const std::string name = entry.path().filename().string();
        const Bytes whole = pristine.read(name);
        for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, whole.size() / 3, whole.size() / 2,
                                       whole.size() > 0 ? whole.size() - 1 : 0}) {
            SCOPED_TRACE(name + " cut to " + std::to_string(keep));
            TempDir dir;
            WriteDisc(RichDisc(), dir.dir());
            dir.write(name, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
            ReadEverything(dir);
        }
    }
}

// Each of the 30 rounds replaces the three index files with 20 random records each, using the
// sizes of the two content files as ranges.
TEST(UntrustedInput, RandomIndexRecords)
{
    std::mt19937 random(12345);
    TempDir dir;
    WriteDisc(RichDisc(), dir.dir());
    const auto headers = dir.read("INDEX.CNT").size();
    const auto bodies = dir.read("MAIN.CNT").size();
    for (int round = 0; round < 30; ++round) {
        ByteWriter idx, tubiao, bantu;
        for (int i = 0; i < 20; ++i) {
            // Offsets and lengths near and past the real data, of both signs.
            const auto near = [&](std::size_t size) {
                // random() % (size + 64) is 0..size + 63, so the result is -16..size + 47. For
                // size 200 that is -16..247.
                return static_cast<std::int32_t>(random() % (size + 64)) - 16;
            };
            idx.U16(static_cast<std::uint16_t>(random())).U16(static_cast<std::uint16_t>(random()));
            idx.U16(0).U16(static_cast<std::uint16_t>(random()));
            // One time in three the length is a raw random 32-bit value instead of a near one.
            idx.I32(near(headers)).I32(random() % 3 == 0 ? static_cast<std::int32_t>(random()) : near(headers));
            idx.I32(near(bodies)).I32(random() % 3 == 0 ? static_cast<std::int32_t>(random()) : near(bodies));
            // Each illustration record is a type from 0 to 5 and two numbers around 200.
            tubiao.U8(static_cast<std::uint8_t>(random() % 6)).I32(near(200)).I32(near(200));
            bantu.U8(static_cast<std::uint8_t>(random() % 3)).U8(static_cast<std::uint8_t>(random() % 7)).U16(0).I32(0);
            bantu.I32(near(40)).I32(0).I32(near(2000)).I32(near(2000));
        }
        dir.write("MAIN.IDX", idx.bytes());
        dir.write("TUBIAO.IDX", tubiao.bytes());
        dir.write("BANTU.IDX", bantu.bytes());
        ReadEverything(dir);
    }
}

// Each of the 40 rounds rewrites three article blocks. Article 0's head gets three strings and
// four pairs of numbers, where the first of each pair is -1, INT32_MAX, 2 or 0. Article 1's body
// starts with a count of -3 or 0x7FFFFFF0. Article 2's body holds three copies of 60 bytes drawn
// from the alphabet below.
TEST(UntrustedInput, LyingCountsInsideBlocks)
{
    std::mt19937 random(777);
    for (int round = 0; round < 40; ++round) {
        DiscContent disc = RichDisc();
        ByteWriter head;
        head.String(Gbk("引")).String("t").String("s");
        for (int i = 0; i < 4; ++i) {
            const int pick = static_cast<int>(random() % 4);
            head.I32(pick == 0 ? -1 : pick == 1 ? 0x7FFFFFFF : pick == 2 ? 2 : 0);
            head.I32(static_cast<std::int32_t>(random()));
        }
        disc.articles[0].headBlock = head.bytes();
        ByteWriter body;
        body.I32(static_cast<std::int32_t>(random() % 2 ? -3 : 0x7FFFFFF0)).String("p");
        disc.articles[1].bodyBlock = body.bytes();
        ByteWriter markup;
        // Control bytes, digits, a letter, a space and two high bytes, so markup pieces can meet
        // in any order.
        const char alphabet[] = {0, 1, 2, 5, 9, 10, 11, 12, 13, 14, 15, 17, 19, '1', '2', 'a', ' ', '\xA1', '\xB0'};
        std::string text;
        for (int i = 0; i < 60; ++i)
            text.push_back(alphabet[random() % sizeof alphabet]);
        markup.String(text).String(text).String(text);
        disc.articles[2].bodyBlock = markup.bytes();
        TempDir dir;
        WriteDisc(disc, dir.dir());
        ReadEverything(dir);
    }
}
