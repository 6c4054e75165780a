// The sample disc: the fortune-file poems, the generated pictures, and a build that is the same
// every time. Also the command line and the glyphs drawn from fonts.
#include "platform/gbk_codec.h"
#include "store/bmp_decoder.h"
#include "store/jpeg_decoder.h"
#include "tools/mkdisc/lib/build_run.h"
#include "tools/mkdisc/lib/disc_builder.h"
#include "tools/mkdisc/lib/font_glyphs.h"
#include "tools/mkdisc/lib/fortune_poems.h"
#include "tools/mkdisc/lib/sample_disc.h"
#include "tools/mkdisc/lib/source_parser.h"
#include "tests/support/temp_dir.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace yx;
using namespace yx::mkdisc;

namespace {

// Fonts need a GUI application; one for the whole test program.
class TGuiEnvironment : public ::testing::Environment
{
public:
    // Runs once before the first test. If an application already exists it is left alone and this
    // environment owns nothing, so TearDown's reset does nothing.
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        // With neither a display nor a chosen platform, Qt could not open a screen. The offscreen
        // platform still lets fonts render on a headless machine, and a platform the caller set is
        // kept.
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    // Destroys the application after the last test, before static objects are torn down.
    void TearDown() override { m_app.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so they are members that outlive m_app
    // rather than locals of SetUp.
    int m_argc = 1;
    // A writable buffer, because argv is an array of non-const char pointers.
    char m_name[16] = "test_tools";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

// Registering during static initialisation makes gtest run SetUp before any test; gtest takes
// ownership of the environment.
[[maybe_unused]] ::testing::Environment *const kGui = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);

// Five '%'-separated chunks, one of them empty between the doubled '%'. They vary the header:
// titles in book brackets with terminal colour escapes, a "题目:" prefix with text after the
// brackets, an author with a parenthesised date span, indented part headings with blank lines, and
// a last poem of a single line.
const char *kFortunes = "\x1b[32m《静夜思》\x1b[m\n"
                        "\x1b[33m作者：李白\x1b[m\n"
                        "床前明月光，疑是地上霜。\n"
                        "举头望明月，低头思故乡。\n"
                        "%\n"
                        "题目:《春居杂兴》二首\n"
                        "作者:王禹偁（９５４－１００１）\n"
                        "\n"
                        "            其一\n"
                        "\n"
                        "两株桃杏映篱斜，妆点商山副使家，\n"
                        "何事春风容不得，和莺吹折数枝花。\n"
                        "\n"
                        "            其二\n"
                        "春云如兽复如禽，日照风吹浅又深。\n"
                        "谁道无心便容与，亦同翻覆小人心。\n"
                        "%\n"
                        "%\n"
                        "《登高》\n"
                        "作者：杜甫\n"
                        "风急天高猿啸哀，渚清沙白鸟飞回。\n"
                        "无边落木萧萧下，不尽长江滚滚来。\n"
                        "万里悲秋常作客，百年多病独登台。\n"
                        "艰难苦恨长作伴，潦倒新停浊酒杯。\n"
                        "%\n"
                        "《将进酒》\n"
                        "作者：李白\n"
                        "君不见，黄河之水天上来，奔流到海不复回。\n";

} // namespace

TEST(MkdiscSample, FortunePoemsAndTheirForms)
{
    const std::vector<TFortunePoem> poems = ParseFortunePoems(kFortunes);
    // The empty chunk is dropped, so five chunks give four poems.
    ASSERT_EQ(poems.size(), 4u);
    EXPECT_EQ(poems[0].title, "静夜思");
    EXPECT_EQ(poems[0].author, "李白");
    EXPECT_EQ(poems[0].lines.size(), 2u);
    // Two lines, each two five-character clauses, are expected to be classed 五言绝句.
    EXPECT_EQ(PoeticForm(poems[0]), "五言绝句");
    // The "题目:" prefix and the book brackets go, and the 二首 after the brackets is kept.
    EXPECT_EQ(poems[1].title, "春居杂兴二首");
    EXPECT_EQ(poems[1].author, "王禹偁");
    // The parenthesised years are split off the author into authorNote.
    EXPECT_EQ(poems[1].authorNote, "（９５４－１００１）");
    // Two headings plus four verse lines; blank lines are not kept as lines.
    ASSERT_EQ(poems[1].lines.size(), 6u);
    EXPECT_TRUE(poems[1].lines[0].heading);
    EXPECT_EQ(poems[1].lines[0].text, "其一");
    // Even with its headings, this poem is expected to be 七言绝句; the eight-clause 登高 is expected to
    // be 七言律诗, and the one-line poem 古体诗.
    EXPECT_EQ(PoeticForm(poems[1]), "七言绝句");
    EXPECT_EQ(PoeticForm(poems[2]), "七言律诗");
    EXPECT_EQ(PoeticForm(poems[3]), "古体诗");
}

TEST(MkdiscSample, GeneratedPicturesDecode)
{
    TBitmap bitmap;
    // An odd width such as 37 gives 111 bytes of pixels per 24-bit row, which BMP pads to 112, so
    // the round trip checks the padding.
    EXPECT_TRUE(DecodeBmp(EncodeBmp(DrawLandscape(37, 20)), bitmap));
    EXPECT_EQ(bitmap.width, 37);
    EXPECT_EQ(bitmap.height, 20);
    // JPEG is lossy at quality 80, so only the dimensions are compared.
    EXPECT_TRUE(DecodeJpeg(EncodeJpeg(DrawLotusPond(50, 30), 80), bitmap));
    EXPECT_EQ(bitmap.width, 50);
    const ByteArray pdf = MakePagePdf("X");
    // The first eight bytes must be the PDF header. A second call must give identical bytes, so
    // nothing in the PDF varies between calls.
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 8), "%PDF-1.4");
    EXPECT_EQ(MakePagePdf("X"), pdf);
}

TEST(MkdiscSample, TheSampleBuildsTheSameBytesEveryTime)
{
    test::TempDir fortunes;
    // The same four poems under two names give report.poems of 8.
    fortunes.write("tang300", std::string(kFortunes));
    fortunes.write("song100", std::string(kFortunes));
    ByteArray first;
    std::vector<std::pair<std::string, ByteArray>> previous;
    // Round 0 builds with one thread and round 1 with two, each with fresh assets. Round 1's names
    // and bytes must match round 0's exactly.
    for (int round = 0; round < 2; ++round) {
        TSampleAssets assets;
        TSampleReport report;
        const auto lines = SampleSourceLines(YUNXIU_MKDISC_SAMPLE_DIR, report, fortunes.path());
        EXPECT_TRUE(report.warning.empty());
        EXPECT_EQ(report.poems, 8u);
        TDiscSource source;
        // The assets folder is passed to the parser so the sample's pictures are found there.
        TSourceParser parser(source, {assets.Folder()});
        parser.Parse(lines);
        // Glyphs come from installed fonts, which is why the GUI environment exists.
        DrawAutomaticGlyphs(source.glyphs);
        TBuildSettings settings;
        settings.threads = round + 1;
        TBuildSummary summary;
        const TDiscImage image = BuildDisc(source, settings, summary);
        EXPECT_GE(summary.pageImageFiles, 2u) << "the showcase's small page-file limit splits the page images";
        EXPECT_GE(summary.illustrations, 5u);
        if (round == 1) {
            EXPECT_EQ(image.files, previous);
        }
        previous = image.files;
    }
}

TEST(MkdiscSample, MissingFortunesLeaveTheShowcase)
{
    test::TempDir empty;
    TSampleReport report;
    // With no fortune files the showcase still gives source lines; the lack is only a warning in
    // the report.
    const auto lines = SampleSourceLines(YUNXIU_MKDISC_SAMPLE_DIR, report, empty.path());
    EXPECT_FALSE(report.warning.empty());
    EXPECT_FALSE(lines.empty());
}

TEST(MkdiscSample, CommandLineBuildsAndReportsErrors)
{
    test::TempDir dir;
    dir.write("disc.yxs", std::string("@issue 2003/1\n@article\ntitle: 题\n\n正文\n"));
    dir.write("bad.yxs", std::string("@issue 2003/1\n@article\ntitle: 题\n\n@table\n"));
    std::ostringstream out;
    std::ostringstream err;
    // Exit code 0 on success, with the built disc's MAIN.DIC in the output folder.
    EXPECT_EQ(RunMkdisc(std::vector<std::string>{"yunxiu-mkdisc", dir.dir(), dir.file("out")}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("1 articles"), std::string::npos) << out.str();
    EXPECT_FALSE(dir.read("out/MAIN.DIC").empty());

    std::ostringstream out2;
    std::ostringstream err2;
    // A source error gives exit code 1 and a message prefixed "file:line: ". The output folder
    // must not be created.
    EXPECT_EQ(RunMkdisc(std::vector<std::string>{"yunxiu-mkdisc", dir.file("bad.yxs"), dir.file("bad")}, out2, err2), 1);
    EXPECT_NE(err2.str().find("bad.yxs:5: "), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find("no disc was written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad"));

    std::ostringstream out3;
    std::ostringstream err3;
    // An unknown option gives exit code 2 and the usage text.
    EXPECT_EQ(RunMkdisc(std::vector<std::string>{"yunxiu-mkdisc", "--bogus"}, out3, err3), 2);
    EXPECT_NE(err3.str().find("usage:"), std::string::npos);
}

TEST(MkdiscSample, GlyphsAreDrawnFromInstalledFonts)
{
    // The glyph is 32 bytes, 256 bits in all.
    const auto drawn = DrawCharacterGlyph(0x4E2D); // 中: every CJK font has it
    ASSERT_TRUE(drawn.has_value());
    ASSERT_EQ(drawn->size(), 32u);
    int ink = 0;
    for (const auto b : *drawn)
        ink += __builtin_popcount(b);
    // Between 20 and 200 set bits means a character was drawn, neither blank nor filled.
    EXPECT_GT(ink, 20);
    EXPECT_LT(ink, 200);
    EXPECT_FALSE(DrawCharacterGlyph(0x10FFFD).has_value()); // a private-use code no font draws
}

TEST(MkdiscSample, TheDocumentedExampleBuilds)
{
    std::ifstream in(std::string(YUNXIU_MKDISC_SAMPLE_DIR) + "/../SOURCE-FORMAT.md");
    ASSERT_TRUE(in.good());
    std::string line;
    std::string example;
    bool inExample = false;
    // Collects the indented block after the example heading, with the four-space indent removed.
    // Prose before the block is skipped because example is still empty. Blank lines inside the
    // block are kept, and the first non-blank unindented line after it ends the scan.
    while (std::getline(in, line)) {
        if (line == "## A complete example")
            inExample = true;
        else if (inExample && line.rfind("    ", 0) == 0)
            example += line.substr(4) + "\n";
        else if (inExample && !line.empty() && !example.empty())
            break;
        else if (inExample && line.empty() && !example.empty())
            example += "\n";
    }
    // Guards against the heading or indentation changing so that nothing was extracted.
    ASSERT_NE(example.find("@article"), std::string::npos);
    test::TempDir dir;
    // The picture and the page PDF are placed in the folders the example refers to, relative to
    // disc.yxs.
    std::filesystem::create_directories(dir.path() / "pictures");
    std::filesystem::create_directories(dir.path() / "pages");
    dir.write("pictures/moon.jpg", EncodeJpeg(DrawLotusPond(20, 20), 80));
    dir.write("pages/2003-1-A01.pdf", MakePagePdf("A01"));
    dir.write("disc.yxs", example);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunMkdisc(std::vector<std::string>{"yunxiu-mkdisc", dir.file("disc.yxs"), dir.file("disc")}, out, err), 0)
        << err.str();
    // The summary must count the example's two articles, two illustrations and one page image.
    EXPECT_NE(out.str().find("2 articles, 2 illustrations, 1 page images"), std::string::npos) << out.str();
}
