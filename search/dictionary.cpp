/*
 * Opens MAIN.DIC through a mapping, checks that the entry table fits, and looks up a character's
 * posting range by bisection over the code-sorted entries. SummarizePostings walks one range once,
 * classifying it as ordered, unordered or corrupt, and for long ordered postings records every
 * kSkipStride-th block as a skip point. Summary keeps these summaries per range under a mutex, so
 * ranges must come from Find: the key is built from their offset into the mapping.
 */
#include "search/dictionary.h"

#include <algorithm>

namespace yx {

namespace {

// The 16-bit entry count that heads the file.
constexpr std::size_t kEntryTable = 2;
// Code (2 bytes), offset (4) and length (4).
constexpr std::size_t kEntrySize = 10;

// Skip tables are worth their room only where a merge would otherwise walk many blocks.
constexpr std::uint32_t kSkipMinimumBlocks = 4 * kSkipStride;

// The kept skip tables may take this many bytes per article (and at least kSkipBudgetFloor).
constexpr std::size_t kSkipBudgetPerArticle = 4;
// Example: 1,000,000 articles give a budget of max(262,144, 4,000,000) = 4,000,000 bytes, about
// 500,000 eight-byte skip points.
constexpr std::size_t kSkipBudgetFloor = 256 * 1024;

std::uint16_t LoadU16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

TDictionary::TDictionary(std::unique_ptr<TMappedFile> file) : m_file(std::move(file))
{
    // Only Open constructs, after checking that at least the two count bytes exist.
    m_entryCount = LoadU16(m_file->Data());
}

TDictionary::TOpen TDictionary::Open(const std::string &fileName, std::unique_ptr<TDictionary> &dictionary)
{
    dictionary.reset();
    std::unique_ptr<TMappedFile> file = TMappedFile::Open(fileName);
    if (!file)
        return TOpen::Unavailable;
    if (file->Size() < kEntryTable)
        return TOpen::Corrupt;
    const std::uint32_t entries = LoadU16(file->Data());
    // With at most 65,535 entries, 2 + 10 × E cannot overflow.
    if (entries == 0 || kEntryTable + kEntrySize * entries > file->Size())
        return TOpen::Corrupt;
    dictionary.reset(new TDictionary(std::move(file)));
    return TOpen::Ok;
}

TDictionary::TFind TDictionary::Find(std::uint16_t code, TPostings &postings) const
{
    const unsigned char *table = m_file->Data() + kEntryTable;
    std::int64_t low = 0;
    std::int64_t high = static_cast<std::int64_t>(m_entryCount) - 1;
    while (low <= high) {
        const std::int64_t middle = (low + high) / 2;
        const unsigned char *entry = table + kEntrySize * static_cast<std::size_t>(middle);
        const std::uint16_t found = LoadU16(entry);
        if (found == code) {
            const std::uint64_t offset = LoadU32(entry + 2);
            const std::uint64_t length = LoadU32(entry + 6);
            // Offset is checked first so that Size() - offset cannot wrap.
            if (offset > m_file->Size() || length > m_file->Size() - offset)
                return TFind::Corrupt;
            postings.begin = m_file->Data() + offset;
            postings.end = postings.begin + length;
            return TFind::Found;
        }
        if (found < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return TFind::Absent;
}

TPostingSummary SummarizePostings(TPostings postings, std::int32_t articleCount)
{
    TPostingSummary summary;
    summary.articleCount = articleCount;
    // An unchecked cursor, so unordered blocks are still walked and counted; order is judged here
    // instead.
    TPostingCursor cursor(postings, articleCount, false);
    TPostingBlock block;
    std::int32_t last = -1;
    bool ordered = true;
    std::vector<TSkipPoint> skips;
    while (cursor.Next(block)) {
        if (block.article <= last)
            ordered = false;
        last = block.article;
        // The block head is 8 bytes before its positions; skip points land on blocks 0, 32, 64 and
        // so on, and stop being added after the first out-of-order block.
        if (ordered && summary.blocks % kSkipStride == 0) {
            const auto offset = static_cast<std::uint32_t>(reinterpret_cast<const unsigned char *>(block.positions) - 8
                                                           - postings.begin);
            skips.push_back({block.article, offset});
        }
        ++summary.blocks;
    }
    if (cursor.Corrupt()) {
        summary.state = TPostingSummary::TState::Corrupt;
    } else if (!ordered) {
        summary.state = TPostingSummary::TState::Unordered;
    } else {
        summary.state = TPostingSummary::TState::Ordered;
        // Fewer than 128 blocks keep no skip table.
        if (summary.blocks >= kSkipMinimumBlocks)
            summary.skips = std::move(skips);
    }
    return summary;
}

std::shared_ptr<const TPostingSummary> TDictionary::Summary(TPostings postings, std::int32_t articleCount) const
{
    // Find hands out ranges inside the mapping, and entries may share data: the range is the key.
    const auto begin = static_cast<std::uint64_t>(postings.begin - m_file->Data());
    const auto length = static_cast<std::uint64_t>(postings.end - postings.begin);
    // Offset and length each come from 32-bit fields, so both fit their halves of the key.
    const std::uint64_t key = begin << 32 | length;
    {
        std::lock_guard lock(m_summaryMutex);
        const auto it = m_summaries.find(key);
        // Soundness was checked against one article count; a different count forces a new walk.
        if (it != m_summaries.end() && it->second->articleCount == articleCount)
            return it->second;
    }
    // Walked outside the lock: two threads may walk the same range, and the later store replaces
    // the earlier.
    auto summary = std::make_shared<const TPostingSummary>(SummarizePostings(postings, articleCount));
    const std::size_t bytes = summary->skips.size() * sizeof(TSkipPoint);
    const std::size_t budget =
        std::max(kSkipBudgetFloor, kSkipBudgetPerArticle * static_cast<std::size_t>(std::max(articleCount, 0)));
    std::lock_guard lock(m_summaryMutex);
    if (m_summaryBytes + bytes > budget) {
        // Over the budget: every kept summary goes (a search that holds one keeps it alive).
        m_summaries.clear();
        m_summaryBytes = 0;
    }
    auto &slot = m_summaries[key];
    // A replaced summary's bytes leave the total before the new ones are added.
    if (slot)
        m_summaryBytes -= slot->skips.size() * sizeof(TSkipPoint);
    slot = summary;
    m_summaryBytes += bytes;
    return summary;
}

std::size_t TDictionary::SummaryBytes() const
{
    std::lock_guard lock(m_summaryMutex);
    return m_summaryBytes;
}

} // namespace yx
