/*
 * Keeps decoded value-list bytes and opened dictionaries between searches, keyed by file name and
 * tagged with the file's device, inode, size and modification time. Each lookup first stats the
 * file outside the lock. Then, under the one mutex, it serves the cached entry only when that
 * identity still matches, and otherwise drops the entry and loads the file again. A file that is
 * gone or is not a regular file erases its entry. HeldBytes sums the value-list sizes under the
 * same mutex.
 */
#include "search/search_file_cache.h"

#include "store/block_coding.h"

#include <sys/stat.h>

namespace yx {

bool TSearchFileCache::IdentityOf(const std::string &fileName, TIdentity &identity)
{
    struct stat info {};
    // A failed stat and a path that is a directory or device both count as missing.
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    // Nanoseconds in one number: tv_sec 2 and tv_nsec 5 give 2000000005, so a rewrite within the
    // same second still changes the identity.
    identity.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<const ByteArray> TSearchFileCache::ValueList(const std::string &fileName)
{
    TIdentity identity;
    // The stat runs before the lock is taken, so other callers do not wait on the filesystem call.
    const bool exists = IdentityOf(fileName, identity);
    std::lock_guard lock(m_mutex);
    if (!exists) {
        m_valueLists.erase(fileName);
        return nullptr;
    }
    const auto it = m_valueLists.find(fileName);
    if (it != m_valueLists.end() && it->second.first == identity)
        return it->second.second;
    auto bytes = std::make_shared<const ByteArray>(LoadFileBytes(fileName, bcDecompress));
    // An empty result means the file could not be read or decoded; the stale entry is removed so
    // the next call tries again.
    if (bytes->empty()) {
        m_valueLists.erase(fileName);
        return nullptr;
    }
    // Callers share the pointer with the cache, so bytes already handed out stay alive after a
    // later reload replaces the entry.
    m_valueLists[fileName] = {identity, bytes};
    return bytes;
}

TDictionary::TOpen TSearchFileCache::Dictionary(const std::string &fileName,
                                                std::shared_ptr<const TDictionary> &dictionary)
{
    dictionary.reset();
    TIdentity identity;
    const bool exists = IdentityOf(fileName, identity);
    std::lock_guard lock(m_mutex);
    if (!exists) {
        m_dictionaries.erase(fileName);
        return TDictionary::TOpen::Unavailable;
    }
    const auto it = m_dictionaries.find(fileName);
    if (it != m_dictionaries.end() && it->second.first == identity) {
        dictionary = it->second.second;
        return TDictionary::TOpen::Ok;
    }
    // Erased before Open, so a Corrupt result leaves no entry and the next call opens the file
    // afresh.
    m_dictionaries.erase(fileName);
    std::unique_ptr<TDictionary> opened;
    const TDictionary::TOpen status = TDictionary::Open(fileName, opened);
    if (status == TDictionary::TOpen::Ok) {
        dictionary = std::move(opened);
        m_dictionaries[fileName] = {identity, dictionary};
    }
    return status;
}

std::size_t TSearchFileCache::HeldBytes()
{
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    // Only value lists count; dictionaries add nothing here.
    for (const auto &[name, entry] : m_valueLists)
        n += entry.second->size();
    return n;
}

} // namespace yx
