// Article after article through the reading thread's kept block decoder: blocks of both codings
// and of very different sizes, in any order and from several threads at once, each read as the
// article holds it.
#include "sample_disc.h"
#include "store/article_reader.h"
#include "store/data_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

using namespace yx;
using namespace yx::test;

namespace {

// Long bodies (tens of kilobytes inflated) between short ones, zlib and scrambled mixed, so a
// buffer kept from a longer block would show behind a shorter one.
DiscContent MixedDisc()
{
    DiscContent disc = SampleDisc();
    disc.articles.clear();
    for (int n = 0; n < 8; ++n) {
        ArticleContent a;
        a.title = "title " + std::to_string(n);
        a.authors = {0};
        const int lines = n % 2 == 0 ? 2500 + n : 1 + n;
        for (int i = 0; i < lines; ++i)
            a.body += "line " + std::to_string(n) + "." + std::to_string(i) + "\n";
        a.headCoding = n % 3 == 0 ? Coding::scrambled : Coding::zlib;
        a.bodyCoding = n % 4 < 2 ? Coding::zlib : Coding::scrambled;
        disc.articles.push_back(std::move(a));
    }
    return disc;
}

// The plain text a body of LF-ended lines reads as.
std::string TextOf(const std::string &body)
{
    std::string text;
    for (const char c : body)
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

class BlockReuseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        disc = MixedDisc();
        WriteDisc(disc, dir.dir());
        Messages messages;
        ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    }

    // Whether article n reads whole and as written.
    bool ReadsRight(std::int32_t n, TArticle &article)
    {
        Messages messages;
        const ArticleContent &want = disc.articles[static_cast<std::size_t>(n)];
        return ReadArticle(set, n, TSearchList{}, THitOptions{}, article, messages)
            && article.header.items[hiTitle] == want.title && SectionsText(article.sections) == TextOf(want.body);
    }

    TempDir dir;
    DiscContent disc;
    TDataSet set;
};

// Everything an item list holds, as text, so that two lists can be compared whole.
std::string Dump(const TSectionList &sections)
{
    std::ostringstream out;
    const auto hits = [&out](const TPointList &list) {
        out << "[";
        for (const HighlightRange &r : list)
            out << r.x << "," << r.y << ";";
        out << "]";
    };
    for (const TSection &item : sections) {
        out << "kind " << int(item.kind) << " set " << int(item.styleSet) << " size " << item.size.x << "x"
            << item.size.y << " data " << item.data.index() << ":";
        if (const TLineList *lines = item.Lines())
            for (const std::string &line : *lines)
                out << line << "|";
        if (const std::string *text = item.Text())
            out << *text;
        if (const TWXBSection *table = item.Table()) {
            out << table->lineCount << " " << table->width << " " << table->heights.size() << " ";
            for (std::size_t i = 0; i < table->lines.size(); ++i) {
                out << table->lines[i];
                if (i < table->highlights.size())
                    hits(table->highlights[i]);
            }
        }
        if (const ByteArray *bytes = item.TableBytes())
            out << bytes->size();
        if (item.Picture())
            out << "picture";
        out << " hits ";
        for (const TPointList &list : item.highlights)
            hits(list);
        out << "\n";
    }
    return out.str();
}

TStrSearchList Texts(std::initializer_list<const char *> utf8)
{
    TStrSearchList list;
    for (const char *t : utf8)
        list.push_back({llAnd, Gbk(t)});
    return list;
}

} // namespace

TEST(BlockReuse, KeptItemListsReadLikeFreshOnes)
{
    // Articles of paragraphs, line blocks, a ruled table and a picture, read in turn into one
    // kept article with and without hits: each time the same items as a fresh read, with no
    // text, hit or kind left over from the article before.
    TempDir dir;
    DiscContent disc = SampleDisc();
    ArticleContent mixed = disc.articles[2];
    mixed.body = Gbk("春眠\n") + "\x09" + "1" + "\x09" + Gbk("处处\n") + "\x0C" + "2" + "\x0C"
        + "\x0B" + Gbk("甲　乙　\n丙") + "\x0B" + "\x01" + Gbk("一\n二") + "\x01" + Gbk("啼鸟晓\n");
    disc.articles.push_back(mixed);
    WriteDisc(disc, dir.dir());
    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));

    TSearchList hits;
    hits.Append(llAnd, ckBody, Texts({"晓", "处处"}));
    THitOptions all;
    all.markAllMatches = true;
    TArticle kept;
    for (const std::int32_t n : {3, 0, 3, 2, 1, 3, 3, 0}) {
        for (const bool withHits : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (withHits ? " with hits" : ""));
            const TSearchList &conditions = withHits ? hits : TSearchList{};
            TArticle fresh;
            ASSERT_TRUE(ReadArticle(set, n, conditions, all, fresh, messages));
            // What the layout leaves behind: measured items, and one more with a stray hit.
            kept.sections.resize(kept.sections.size() + 1);
            kept.sections.back().highlights = {{{1, 1}}};
            for (TSection &item : kept.sections)
                item.size = {5, 7};
            ASSERT_TRUE(ReadArticle(set, n, conditions, all, kept, messages));
            EXPECT_EQ(Dump(kept.sections), Dump(fresh.sections));
        }
    }
    // The mixed article does hold every kind of item, and hits in its lines.
    TArticle check;
    ASSERT_TRUE(ReadArticle(set, 3, hits, all, check, messages));
    const std::string dump = Dump(check.sections);
    for (const char *part : {"picture", "kind 9 ", "kind 11 ", "kind 1 ", "kind 10 ", "[5,2;]", "[1,4;]"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    // A read that fails leaves the kept list empty.
    EXPECT_FALSE(ReadArticle(set, 99, hits, all, kept, messages));
    EXPECT_TRUE(kept.sections.empty());
}

TEST_F(BlockReuseTest, AnyOrderIntoFreshAndKeptArticles)
{
    TArticle kept;
    for (const std::int32_t n : {0, 1, 2, 3, 4, 5, 6, 7, 6, 1, 0, 3, 3, 7, 2, 5, 4, 0}) {
        SCOPED_TRACE(n);
        TArticle fresh;
        EXPECT_TRUE(ReadsRight(n, fresh));
        EXPECT_TRUE(ReadsRight(n, kept));
    }
    // A failed read between good ones leaves nothing behind.
    TArticle bad;
    Messages messages;
    EXPECT_FALSE(ReadArticle(set, 99, TSearchList{}, THitOptions{}, bad, messages));
    EXPECT_TRUE(ReadsRight(1, bad));
}

TEST_F(BlockReuseTest, ThreadsReadWithDecodersOfTheirOwn)
{
    std::atomic<int> wrong{0};
    const auto reader = [&](int start) {
        TArticle article;
        for (int i = 0; i < 40; ++i) {
            const auto n = static_cast<std::int32_t>((start + i * 3) % 8);
            if (!ReadsRight(n, article))
                ++wrong;
        }
    };
    std::thread a(reader, 0), b(reader, 1), c(reader, 5);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(BlockReuse, LineFeedsAloneReserveLittle)
{
    // Empty lines make no item; a body of nothing else must not size the item list by them.
    TempDir dir;
    DiscContent disc = SampleDisc();
    disc.articles.resize(1);
    disc.articles[0].body = "a\n" + std::string(300000, '\n') + "b";
    disc.articles[0].preface.clear();
    disc.articles[0].epilogue.clear();
    WriteDisc(disc, dir.dir());
    TDataSet set;
    Messages messages;
    ASSERT_TRUE(OpenDataSet(set, FoldersOf(dir), messages));
    TArticle article;
    ASSERT_TRUE(ReadArticle(set, 0, TSearchList{}, THitOptions{}, article, messages));
    ASSERT_EQ(article.sections.size(), 2u);
    EXPECT_LT(article.sections.capacity(), 1000u);
}
