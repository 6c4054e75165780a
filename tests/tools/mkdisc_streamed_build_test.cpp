// Blocks encoded by several threads at once, and files handed to the folder writer while the
// rest of the disc is still being built: the bytes are those of a build kept in memory.
#include "store/block_coding.h"
#include "tools/mkdisc/lib/block_deflater.h"
#include "tools/mkdisc/lib/block_encoder.h"
#include "tools/mkdisc/lib/disc_builder.h"
#include "tools/mkdisc/lib/disc_folder.h"
#include "tools/mkdisc/lib/source_parser.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <thread>

using namespace yx;
using namespace yx::mkdisc;
namespace fs = std::filesystem;

namespace {

// Articles cycle through these five verses.
const char *const kVerses[] = {"床前明月光，疑是地上霜。", "举头望明月，低头思故乡。", "春眠不觉晓，处处闻啼鸟。",
                               "夜来风雨声，花落知多少。", "白日依山尽，黄河入海流。"};

// Enough articles that every thread gets several runs of blocks; bodies of varied length, some
// repetitive enough to compress.
std::string Source(int articles)
{
    // Article a is given year 2001 + a%3, issue 1 + a%4 and page 1 + a%7. Its body has a%9 + 1
    // verses, starting at kVerses[a%5]. Article 10, for example, gets year 2002, issue 3, page 4
    // and two verses starting at the first.
    std::string text;
    for (int a = 0; a < articles; ++a) {
        text += "@article\nyear: " + std::to_string(2001 + a % 3) + "\nissue: " + std::to_string(1 + a % 4) +
                "\ntitle: 第" + std::to_string(a) + "首\nauthor: " + (a % 2 ? "李白" : "杜甫") +
                "\nsection: " + (a % 3 ? "唐诗" : "宋词") + "\npages: " + std::to_string(1 + a % 7) + "\n\n";
        for (int v = 0; v <= a % 9; ++v)
            text += std::string(kVerses[(a + v) % 5]) + "\n";
        text += "\n";
    }
    return text;
}

TDiscSource ParsedSource(const test::TempDir &dir, int articles)
{
    // The source is parsed from a real file, so ReadSourceFile is exercised too.
    dir.write("disc.yxs", Source(articles));
    TDiscSource source;
    TSourceParser parser(source);
    parser.Parse(ReadSourceFile(dir.file("disc.yxs")));
    return source;
}

} // namespace

TEST(MkdiscStreamedBuild, FilesHandedOverMatchTheImageForAnyThreadCount)
{
    test::TempDir dir;
    const TDiscSource source = ParsedSource(dir, 700);
    TBuildSettings kept;
    kept.threads = 1;
    TBuildSummary keptSummary;
    // The reference is a single-threaded build that keeps every file in the returned image.
    const TDiscImage image = BuildDisc(source, kept, keptSummary);
    struct Case {
        int threads;
        bool inPlace; // the dictionary built in room the caller gives
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(std::to_string(c.threads) + (c.inPlace ? " threads, dictionary in place" : " threads"));
        TBuildSettings streamed;
        streamed.threads = c.threads;
        std::vector<std::pair<std::string, ByteArray>> handed;
        // With fileReady set, each finished file is handed over by move. The order of handing is
        // compared too.
        streamed.fileReady = [&](const std::string &name, ByteArray bytes) { handed.emplace_back(name, std::move(bytes)); };
        // The room is filled after it is handed out; it is read back once the build is over.
        ByteArray room;
        std::string roomName;
        if (c.inPlace)
            streamed.fileRoom = [&](const std::string &name, std::size_t size) {
                roomName = name;
                room.assign(size, 0xEE);
                return std::span<std::uint8_t>(room);
            };
        TBuildSummary summary;
        const TDiscImage rest = BuildDisc(source, streamed, summary);
        // Every file went out through the callbacks, so nothing is left in the image.
        EXPECT_TRUE(rest.files.empty());
        if (c.inPlace) {
            EXPECT_EQ(roomName, "MAIN.DIC");
            // The room's file is never passed to fileReady, so it is appended last. Equality then
            // also shows that MAIN.DIC is the image's last file.
            handed.emplace_back(roomName, room);
        }
        EXPECT_EQ(handed, image.files);
        EXPECT_EQ(summary.discBytes, keptSummary.discBytes);
        EXPECT_EQ(summary.dictionaryBytes, image.Find("MAIN.DIC")->size());
        // 700 articles give 1400 blocks, each counted as either compressed or scrambled.
        EXPECT_EQ(summary.compressedBlocks + summary.scrambledBlocks, 2u * 700u);
    }
}

TEST(MkdiscStreamedBuild, TheFolderWriterWritesWhatItIsGivenAndOnlyOnCommit)
{
    test::TempDir dir;
    const fs::path disc = dir.path() / "disc";
    {
        TDiscFolderWriter writer(disc);
        // Writes go to a temporary folder beside the target; 100000 bytes makes a file larger than
        // a trivial write.
        writer.Add("MAIN.IDX", ByteArray(24, 7));
        writer.Add("MAIN.CNT", ByteArray(100000, 3));
        EXPECT_FALSE(fs::exists(disc)) << "nothing appears before the commit";
        // Commit puts the written files in place of the disc folder.
        writer.Commit();
    }
    EXPECT_EQ(dir.read("disc/MAIN.IDX"), ByteArray(24, 7));
    EXPECT_EQ(dir.read("disc/MAIN.CNT"), ByteArray(100000, 3));
    {
        // Abandoned (as when the build fails): the old disc stays and the temporary folder goes.
        TDiscFolderWriter writer(disc);
        writer.Add("MAIN.IDX", ByteArray(24, 9));
    }
    EXPECT_EQ(dir.read("disc/MAIN.IDX"), ByteArray(24, 7));
    // Only "disc" remains beside it, so the abandoned writer's temporary folder was removed.
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"disc"});
}

TEST(MkdiscStreamedBuild, ARoomIsTheFileItselfAndGoesWithAnAbandonedWriter)
{
    test::TempDir dir;
    const fs::path disc = dir.path() / "disc";
    // A long pattern without a short period, so a truncated or shifted copy would not match.
    ByteArray pattern(300000);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    {
        TDiscFolderWriter writer(disc);
        writer.Add("MAIN.IDX", ByteArray(24, 7));
        // The room is a writable span of exactly the requested size that becomes the file's
        // contents on Commit.
        const std::span<std::uint8_t> room = writer.Room("MAIN.DIC", pattern.size());
        ASSERT_EQ(room.size(), pattern.size());
        std::copy(pattern.begin(), pattern.end(), room.begin());
        // A zero-size room is an empty span, yet Commit still creates the empty file.
        EXPECT_TRUE(writer.Room("TUBIAO.CNT", 0).empty());
        writer.Commit();
    }
    EXPECT_EQ(dir.read("disc/MAIN.DIC"), pattern);
    EXPECT_EQ(dir.read("disc/TUBIAO.CNT"), ByteArray{});
    EXPECT_EQ(dir.read("disc/MAIN.IDX"), ByteArray(24, 7));
    {
        TDiscFolderWriter writer(disc);
        // The room is written, but the writer is destroyed without Commit.
        std::fill_n(writer.Room("MAIN.DIC", 1000).begin(), 1000, 1);
    }
    EXPECT_EQ(dir.read("disc/MAIN.DIC"), pattern) << "an abandoned build leaves the disc as it was";
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"disc"});
}

TEST(MkdiscStreamedBuild, AFailedWriteIsReportedByCommitAndChangesNothing)
{
    test::TempDir dir;
    const fs::path disc = dir.path() / "disc";
    // An existing disc that the failed build must not touch.
    WriteDiscFolder(TDiscImage{{{"MAIN.IDX", ByteArray(24, 1)}}}, disc);
    TDiscFolderWriter writer(disc);
    // Subfolders that don't exist make this write fail. The failure may come only from a later Add
    // or from Commit.
    writer.Add("NO/SUCH/DIR", ByteArray(1, 0));
    try {
        writer.Add("MAIN.IDX", ByteArray(24, 2)); // may already see the failure
    } catch (const TOutputError &) {
    }
    EXPECT_THROW(writer.Commit(), TOutputError);
    // After the failed Commit the old contents are intact.
    EXPECT_EQ(dir.read("disc/MAIN.IDX"), ByteArray(24, 1));
}

TEST(MkdiscStreamedBuild, ABatchSharedByThreadsGivesEveryBlockOnce)
{
    const std::size_t count = 5000;
    // Block i has length 1 + i%300 and is filled with i%7, with its first byte set from i so
    // neighbouring blocks differ.
    const auto raw = [](std::size_t i) {
        ByteArray b(1 + i % 300, static_cast<std::uint8_t>(i % 7));
        b[0] = static_cast<std::uint8_t>(i);
        return b;
    };
    // Every fifth block is forced to scramble and the rest use Auto.
    TBlockBatch batch(count, raw, [](std::size_t i) { return i % 5 == 0 ? TCodingChoice::Scramble : TCodingChoice::Auto; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            TBlockDeflater deflater;
            batch.Work(deflater);
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(batch.Done(), count);
    const std::vector<TStoredBlock> blocks = batch.Take();
    ASSERT_EQ(blocks.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // Whatever thread encoded a block, its result must equal a direct EncodeBlock of the same
        // input, at the same index.
        const TStoredBlock expected = EncodeBlock(raw(i), i % 5 == 0 ? TCodingChoice::Scramble : TCodingChoice::Auto);
        ASSERT_EQ(blocks[i].bytes, expected.bytes) << i;
        ASSERT_EQ(blocks[i].compressed, expected.compressed) << i;
    }
}

TEST(MkdiscStreamedBuild, ACancelledBatchStops)
{
    TBlockBatch batch(100000, [](std::size_t) { return ByteArray(10, 1); }, [](std::size_t) { return TCodingChoice::Auto; });
    // After Cancel, Work returns without encoding any block.
    batch.Cancel();
    TBlockDeflater deflater;
    batch.Work(deflater);
    EXPECT_EQ(batch.Done(), 0u);
}

TEST(MkdiscStreamedBuild, ABuildErrorLeavesNoThreadsBehind)
{
    // A section with both subsections and articles fails after body encoding has started.
    test::TempDir dir;
    std::string text = Source(600);
    // Other articles sit directly in 唐诗 (a%3 != 0), so 唐诗/五言 gives that section both articles and
    // a subsection. The bad article comes last, after 600 articles' blocks.
    text += "@article\nyear: 2001\nissue: 1\ntitle: 坏\nsection: 唐诗/五言\n\n一句。\n";
    dir.write("disc.yxs", text);
    TDiscSource source;
    TSourceParser parser(source);
    parser.Parse(ReadSourceFile(dir.file("disc.yxs")));
    TBuildSettings settings;
    settings.threads = 3;
    TBuildSummary summary;
    // With three worker threads running, the error must still reach the caller as TSourceError.
    EXPECT_THROW(BuildDisc(source, settings, summary), TSourceError);
}
