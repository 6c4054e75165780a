// A small whole data set opened once per fuzzing process, so that readers which look things up
// in the set (authors, sections, illustrations) find something; each input then replaces only
// the files under test.
#pragma once
#include "fuzz/fuzz_support.h"
#include "store/data_set.h"
#include "store/file_stream.h"
#include "store/mapped_stream.h"
#include "tests/support/disc_writer.h"

#include <cstring>
#include <memory>

namespace yx::fuzz {

inline test::TreeEntry Node(std::uint8_t kind, std::uint8_t level, const char *utf8Caption, test::Ints articles)
{
    test::TreeEntry e;
    e.kind = kind;
    e.level = level;
    e.caption = Gbk(utf8Caption);
    e.list1 = std::move(articles);
    return e;
}

// A table block with a drawable head (20 x 10 units) and an empty program.
inline test::Bytes SmallTableBlock()
{
    test::Bytes block{1};
    for (const double v : {20.0, 10.0}) {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, sizeof raw);
        block.insert(block.end(), raw, raw + sizeof raw);
    }
    return block;
}

inline test::DiscContent BaseDiscContent()
{
    test::DiscContent disc;
    test::ArticleContent article;
    article.year = 1990;
    article.issue = 3;
    article.title = Gbk("静夜思");
    article.authors = {0};
    article.pages = {1};
    article.sections = {0, 0};
    article.body = Gbk("床前明月光");
    disc.articles.push_back(article);
    disc.authors = {Gbk("李白"), Gbk("杜甫")};
    disc.halfGlyphs = {test::Bytes(16, 0x18)};
    disc.fullGlyphs = {test::Bytes(32, 0x3C)};
    disc.sectionTree = {Node(1, 1, "诗", {}), Node(3, 2, "唐诗", {0}), Node(3, 1, "词", {})};
    disc.dateTree = {Node(3, 1, "1990年", {0})};
    disc.years = {{1990, {0}}};
    disc.issues = {{3, {0}}};
    disc.pages = {{1, {0}}};
    disc.authorIndex = {{0, {0}}};
    test::IllustrationContent table;
    table.type = 1;
    table.bytes = SmallTableBlock();
    test::IllustrationContent picture;
    picture.type = 3;
    picture.bytes = test::MakeBmp(test::TestPicture(3, 2), 24, false);
    disc.illustrations = {table, picture};
    return disc;
}

// The base set; only the streams an input replaces change between inputs.
inline TDataSet &BaseDataSet()
{
    static test::TempDir dir;
    static TDataSet set = [] {
        test::WriteDisc(BaseDiscContent(), dir.dir());
        ProcessValues folders;
        folders.programDir = folders.dataDir = folders.tempDir = dir.dir();
        TDataSet opened;
        Messages messages;
        if (!OpenDataSet(opened, folders, messages))
            __builtin_trap();
        return opened;
    }();
    return set;
}

// A read-only mapped stream over a file just written, or null when there is nothing to map.
inline std::unique_ptr<TMappedStream> MapFile(const std::string &path, const ByteArray &bytes, std::int32_t recordSize)
{
    WriteBytes(path, bytes);
    try {
        return std::make_unique<TMappedStream>(path, recordSize);
    } catch (const EFOpenError &) {
        return nullptr;
    }
}

} // namespace yx::fuzz
