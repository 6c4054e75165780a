#pragma once
// The data files a search reads, kept between searches of one open data set: the decoded value
// lists and the dictionary's mapping. Every use first looks at the file again (its identity on
// disk), so a file that has gone is reported as missing and a replaced file is read anew; only
// an unchanged file is served from memory. Safe to use from the searching thread while the
// owner keeps the object alive (shared ownership).
#include "search/dictionary.h"
#include "store/byte_array.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace yx {

class TSearchFileCache
{
public:
    // The decoded (zlib) file, or null when it is missing or cannot be decoded.
    std::shared_ptr<const ByteArray> ValueList(const std::string &fileName);

    // The mapped dictionary (status Ok), or null with Unavailable or Corrupt.
    TDictionary::TOpen Dictionary(const std::string &fileName, std::shared_ptr<const TDictionary> &dictionary);

    // Bytes held for the value lists (the dictionary is mapped, not held).
    std::size_t HeldBytes();

private:
    struct TIdentity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0; // nanoseconds
        bool operator==(const TIdentity &) const = default;
    };
    static bool IdentityOf(const std::string &fileName, TIdentity &identity);

    std::mutex m_mutex;
    std::map<std::string, std::pair<TIdentity, std::shared_ptr<const ByteArray>>> m_valueLists;
    std::map<std::string, std::pair<TIdentity, std::shared_ptr<const TDictionary>>> m_dictionaries;
};

} // namespace yx
