// Illustrations and printed-page images read from a disc, including broken records and files.
#include "sample_disc.h"
#include "store/article_reader.h"
#include "store/data_set.h"
#include "store/illustration.h"
#include "store/page_image.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace yx;
using namespace yx::test;

namespace {

// Builds one illustration record; fields not set here keep their IllustrationContent defaults.
IllustrationContent Illustration(std::uint8_t type, Bytes bytes, Coding coding = Coding::zlib)
{
    IllustrationContent t;
    t.type = type;
    t.bytes = std::move(bytes);
    t.coding = coding;
    return t;
}

// Every page built here gets the same year, 2003, and page code (letter 1, page 3); only file
// number, type, data and article list vary.
PageImageContent Page(std::uint8_t fileNo, std::uint8_t type, Bytes bytes, Ints articles = {})
{
    PageImageContent p;
    p.fileNo = fileNo;
    p.type = type;
    p.bytes = std::move(bytes);
    p.articles = std::move(articles);
    p.pageCode = (1 << 24) + 3;
    p.year = 2003;
    return p;
}

class DiscTest : public ::testing::Test
{
protected:
    // pageImages is passed to FoldersOf; page images can only be read when it is set.
    void Open(const DiscContent &disc, bool pageImages = false)
    {
        WriteDisc(disc, dir.dir());
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, pageImages), messages));
    }

    TempDir dir;
    TDataSet set;
};

} // namespace

// ReadIllustration numbers records from 1 and returns the record's type on success. Types 1 and 2
// give the decoded raw bytes, while BMP (3) and JPEG (4) are decoded into picture with bytes left
// empty. Broken records, an unknown type and numbers outside 1..11 return 0 with both outputs
// cleared.
TEST_F(DiscTest, IllustrationsByTypeAndBrokenRecords)
{
    DiscContent disc = SampleDisc();
    const Bytes jpeg = MakeJpeg(TestPicture(10, 6));
    IllustrationContent negativeOffset = Illustration(1, {1});
    negativeOffset.offset = -1;
    IllustrationContent zeroLength = Illustration(1, {1});
    zeroLength.length = 0;
    IllustrationContent pastTheEnd = Illustration(1, {1});
    pastTheEnd.length = 1 << 30;
    IllustrationContent offsetPastTheEnd = Illustration(1, {1});
    offsetPastTheEnd.offset = 1 << 30;
    Bytes brokenBmp = MakeBmp(TestPicture(4, 4), 24, false);
    brokenBmp.resize(brokenBmp.size() / 2);
    disc.illustrations = {
        Illustration(1, {9, 8, 7}),                    // 1
        Illustration(2, {6}, Coding::scrambled),       // 2
        Illustration(3, MakeBmp(TestPicture(5, 2), 8, false)), // 3
        Illustration(4, jpeg, Coding::scrambled),      // 4
        negativeOffset,                                // 5
        zeroLength,                                    // 6
        pastTheEnd,                                    // 7
        Illustration(3, brokenBmp),                    // 8
        Illustration(4, Bytes(50, 0x12)),              // 9
        Illustration(7, {1, 2}),                       // 10: unknown type
        offsetPastTheEnd,                              // 11
    };
    Open(disc);
    ASSERT_EQ(set.IllustrationCount(), 11);

    TIllustration data;
    EXPECT_EQ(ReadIllustration(set, 1, data), 1);
    EXPECT_EQ(data.bytes, (ByteArray{9, 8, 7}));
    EXPECT_EQ(ReadIllustration(set, 2, data), 2);
    EXPECT_EQ(data.bytes, ByteArray{6});
    EXPECT_EQ(ReadIllustration(set, 3, data), 3);
    ASSERT_TRUE(data.picture);
    EXPECT_EQ(data.picture->width, 5);
    EXPECT_TRUE(data.bytes.empty());
    EXPECT_EQ(ReadIllustration(set, 4, data), 4);
    ASSERT_TRUE(data.picture);
    EXPECT_EQ(data.picture->height, 6);
    for (const std::int32_t n : {0, -1, 5, 6, 7, 8, 9, 10, 11, 12, 1 << 30}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ReadIllustration(set, n, data), 0);
        EXPECT_TRUE(data.bytes.empty());
        EXPECT_FALSE(data.picture);
    }
}

TEST_F(DiscTest, IllustrationReferencesOutOfRangeAreDroppedFromTheContent)
{
    DiscContent disc = SampleDisc();
    // References 0 and 3 and the \x0c block hold numbers outside the illustrations this disc has,
    // so they leave no content; after the first line only one ruled-table section remains.
    disc.articles[0].body = "a\n\t0\t\n\t3\t\n\x0c" "99\x0c" "\n\t1\t";
    Open(disc);
    TArticle a;
    Messages messages;
    ASSERT_TRUE(ReadArticle(set, 0, TSearchList{}, THitOptions{}, a, messages));
    ASSERT_EQ(a.sections.size(), 2u);
    EXPECT_EQ(a.sections[1].kind, ikRuledTable);
    EXPECT_EQ(a.sections[1].highlights[0], (TPointList{{0, 1}}));
}

TEST_F(DiscTest, NoIllustrationFilesMeansNoIllustrations)
{
    DiscContent disc = SampleDisc();
    WriteDisc(disc, dir.dir());
    // With TUBIAO.CNT removed the data set still opens, and every illustration reads as absent.
    std::filesystem::remove(dir.file("TUBIAO.CNT"));
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    TIllustration data;
    EXPECT_EQ(ReadIllustration(set, 1, data), 0);
}

// Record 0 is a PDF of file 0 listing articles 0 and 2, record 1 a scrambled BMP of the same file
// with no articles, and record 2 a JPEG in BANTU01.CNT.
TEST_F(DiscTest, PageImagesWithArticleListsPicturesAndDocuments)
{
    DiscContent disc = SampleDisc();
    const Bytes pdf = ToBytes("%PDF-1.4 test document");
    disc.pageImages = {
        Page(0, 5, pdf, {0, 2}),                                    // 0
        Page(0, 3, MakeBmp(TestPicture(6, 4), 24, true)),           // 1: articleCount 0
        Page(1, 4, MakeJpeg(TestPicture(16, 8)), {1}),              // 2: another file
    };
    disc.pageImages[1].coding = Coding::scrambled;
    Open(disc, true);
    ASSERT_EQ(set.PageImageCount(), 3);

    TPageImageRecord record;
    IntegerArray articles{42};
    Messages messages;
    TBitmap16 image;
    // Without load only the record is read.
    ASSERT_TRUE(ReadPageImage(set, 0, record, articles, false, messages, image));
    EXPECT_EQ(record.type, 5);
    EXPECT_EQ(record.year, 2003);
    EXPECT_EQ(record.pageCode, (1 << 24) + 3);
    EXPECT_EQ(record.articleCount, 2);
    EXPECT_TRUE(articles.empty());
    EXPECT_FALSE(set.bantuCnt);

    // Loading a PDF writes it to MLTEMP.PDF in the data folder and keeps BANTU00's stream open
    // with bantuFileNo 0.
    ASSERT_TRUE(ReadPageImage(set, 0, record, articles, true, messages, image));
    EXPECT_EQ(articles, (IntegerArray{0, 2}));
    EXPECT_EQ(dir.read("MLTEMP.PDF"), pdf);
    const TMappedStream *open = set.bantuCnt.get();
    ASSERT_TRUE(open);
    EXPECT_EQ(set.bantuFileNo, 0);

    // The same content file is used again, not reopened.
    ASSERT_TRUE(ReadPageImage(set, 1, record, articles, true, messages, image));
    EXPECT_EQ(set.bantuCnt.get(), open);
    EXPECT_TRUE(articles.empty());
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 4);
    // The BMP's pixel is made opaque before the RGB565 conversion it is compared with.
    EXPECT_EQ(image.pixels[0], ToRgb565(0xFF000000u | TestPicture(6, 4).pixels[0]));

    ASSERT_TRUE(ReadPageImage(set, 2, record, articles, true, messages, image));
    EXPECT_EQ(set.bantuFileNo, 1);
    EXPECT_EQ(set.bantuCnt->FileName(), dir.file("BANTU01.CNT"));
    EXPECT_EQ(articles, IntegerArray{1});
    EXPECT_EQ(image.width, 16);
    EXPECT_TRUE(messages.empty());

    // Reopening the data set starts again with no content file.
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir, true), messages));
    EXPECT_EQ(set.bantuFileNo, -1);
    EXPECT_FALSE(set.bantuCnt);

    // -1 and 3 lie outside the three records and fail with or without load.
    for (const std::int32_t n : {-1, 3}) {
        EXPECT_FALSE(ReadPageImage(set, n, record, articles, false, messages, image));
        EXPECT_FALSE(ReadPageImage(set, n, record, articles, true, messages, image));
    }
}

TEST_F(DiscTest, PdfReplacesAnEarlierDocument)
{
    DiscContent disc = SampleDisc();
    disc.pageImages = {Page(0, 5, ToBytes("%PDF long first document")), Page(0, 5, ToBytes("%PDF two"))};
    Open(disc, true);
    TPageImageRecord record;
    IntegerArray articles;
    Messages messages;
    ASSERT_TRUE(ReadPageImage(set, 0, record, articles, true, messages));
    ASSERT_TRUE(ReadPageImage(set, 1, record, articles, true, messages));
    // The second PDF is shorter, and the file holds exactly its bytes, so nothing of the first
    // document is left at its end.
    EXPECT_EQ(dir.read("MLTEMP.PDF"), ToBytes("%PDF two"));
}

// Records 0 to 8 fail quietly and leave the image untouched, its width of 77 proving it; only
// record 9, whose content path is a folder, reports an open error, and no MLTEMP.PDF is left
// behind.
TEST_F(DiscTest, BrokenPageImagesFailWithoutTouchingTheImage)
{
    DiscContent disc = SampleDisc();
    PageImageContent negativeOffset = Page(0, 4, {1});
    negativeOffset.offset = -5;
    PageImageContent zeroLength = Page(0, 4, {1});
    zeroLength.length = 0;
    PageImageContent pastTheEnd = Page(0, 4, {1});
    pastTheEnd.length = 1 << 30;
    PageImageContent tooManyArticles = Page(0, 3, MakeBmp(TestPicture(2, 2), 24, false));
    tooManyArticles.articleCount = 1 << 29;
    // The article list takes up all of the record's data, leaving no bytes for the picture.
    PageImageContent allArticles = Page(0, 3, {}, {1, 2});
    disc.pageImages = {
        negativeOffset,                          // 0
        zeroLength,                              // 1
        pastTheEnd,                              // 2
        tooManyArticles,                         // 3
        allArticles,                             // 4: nothing left for the picture
        Page(0, 3, Bytes(60, 0x42)),             // 5: not a BMP
        Page(0, 4, Bytes(60, 0x42)),             // 6: not a JPEG
        Page(0, 9, Bytes(10, 1)),                // 7: unknown type
        Page(7, 5, ToBytes("%PDF")),             // 8: BANTU07.CNT will be missing
        Page(8, 5, ToBytes("%PDF")),             // 9: BANTU08.CNT will be a folder
    };
    Open(disc, true);
    std::filesystem::remove(dir.file("BANTU07.CNT"));
    std::filesystem::remove(dir.file("BANTU08.CNT"));
    std::filesystem::create_directory(dir.file("BANTU08.CNT"));

    TBitmap16 image;
    image.width = 77;
    TPageImageRecord record;
    IntegerArray articles;
    for (std::int32_t n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        Messages messages;
        EXPECT_FALSE(ReadPageImage(set, n, record, articles, true, messages, image));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(image.width, 77);
    }
    Messages messages;
    EXPECT_FALSE(ReadPageImage(set, 9, record, articles, true, messages, image));
    EXPECT_EQ(messages, Messages{Gbk("打开数据文件 ") + dir.file("BANTU08.CNT") + Gbk(" 错误。")});
    EXPECT_FALSE(std::filesystem::exists(dir.file("MLTEMP.PDF")));
}

TEST_F(DiscTest, PageImagesNeedTheFlag)
{
    DiscContent disc = SampleDisc();
    disc.pageImages = {Page(0, 5, ToBytes("%PDF"))};
    Open(disc, false);
    TPageImageRecord record;
    IntegerArray articles;
    Messages messages;
    // The data set was opened without the page-image flag, so even a valid PDF record cannot be
    // read.
    EXPECT_FALSE(ReadPageImage(set, 0, record, articles, true, messages));
}
