#include "search/dictionary.h"

namespace yx {

namespace {

constexpr std::size_t kEntryTable = 2;
constexpr std::size_t kEntrySize = 10;

std::uint16_t LoadU16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

TDictionary::TDictionary(std::unique_ptr<TMappedFile> file) : m_file(std::move(file))
{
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

} // namespace yx
