/*
 * Keeps a registry of three hives in one JSON file, each mapping key paths to named string values.
 * Every call reloads the whole file: queries go through Query, which loads and reads, and changes
 * through Mutate, which loads, applies a change function and saves by writing a temporary file and
 * renaming it over. Paths and names match case-insensitively through Unicode case folding while
 * keeping their first-written spelling. RegistryKey holds only the file name, hive and normalised
 * path, so each read or write sees the file as it is then.
 */
#include "platform/registry.h"

#include <QDir>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace yx {

namespace {

// HiveOf uses the RegistryHive value as the index into Model::hives, whose hives are read and
// written under these names in this order, so the names must follow the enumerators' order.
constexpr std::array<const char *, 3> kHiveNames = {"HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                                                    "HKEY_CURRENT_USER"};

// A registry file is small; anything far larger is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

struct Value {
    std::string name; // as first written
    std::string data;
};

struct Key {
    std::string path; // as first written
    std::map<std::string, Value> values; // by folded name
};

using Hive = std::map<std::string, Key>; // by folded path

struct Model {
    std::array<Hive, kHiveNames.size()> hives;
};

// Missing and Valid both give a usable model; Corrupt makes Mutate move the old file aside before
// saving.
enum class FileState { Missing, Valid, Corrupt };

std::string Fold(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

// The path with empty parts (leading, trailing or doubled backslashes) dropped.
std::string NormalPath(std::string_view path)
{
    std::string result;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!result.empty())
                result += '\\';
            result.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

Hive &HiveOf(Model &model, RegistryHive hive) { return model.hives[static_cast<std::size_t>(hive)]; }
const Hive &HiveOf(const Model &model, RegistryHive hive) { return model.hives[static_cast<std::size_t>(hive)]; }

// Adds the key and every parent of it that is missing. Returns whether anything was added.
bool AddKey(Hive &hive, const std::string &path)
{
    bool added = false;
    std::size_t pos = 0;
    for (;;) {
        pos = path.find('\\', pos);
        // With npos, substr takes the whole path on the last pass, so A\B\C adds A, A\B and then
        // A\B\C; an empty path adds the empty key.
        std::string prefix = path.substr(0, pos);
        // try_emplace leaves an existing key, with its spelling and values, untouched.
        added |= hive.try_emplace(Fold(prefix), Key{prefix, {}}).second;
        if (pos == std::string::npos)
            break;
        ++pos;
    }
    return added;
}

bool HasKey(const Hive &hive, const std::string &path)
{
    // The empty path is the hive itself and always exists.
    return path.empty() || hive.count(Fold(path)) != 0;
}

const Value *FindValue(const Model &model, RegistryHive hive, const std::string &path, std::string_view name)
{
    const Hive &h = HiveOf(model, hive);
    auto key = h.find(Fold(path));
    if (key == h.end())
        return nullptr;
    auto value = key->second.values.find(Fold(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

void ReadHive(const nlohmann::json &keys, Hive &hive)
{
    // Wrongly shaped parts are skipped rather than failing the load: a non-object hive, non-object
    // values and non-string data.
    if (!keys.is_object())
        return;
    for (const auto &[rawPath, values] : keys.items()) {
        const std::string path = NormalPath(rawPath);
        AddKey(hive, path);
        if (!values.is_object())
            continue;
        // AddKey has just made this entry, so operator[] finds it instead of inserting a Key
        // without its path.
        Key &key = hive[Fold(path)];
        for (const auto &[name, data] : values.items()) {
            if (data.is_string())
                key.values[Fold(name)] = Value{name, data.get<std::string>()};
        }
    }
}

std::pair<Model, FileState> Load(const std::string &fileName)
{
    Model model;
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec))
        return {model, FileState::Missing};
    const auto size = std::filesystem::file_size(fileName, ec);
    // An unreadable size or one above 64 MiB counts as corrupt, so Mutate moves the file aside
    // rather than overwriting it.
    if (ec || size > kMaxFileBytes)
        return {model, FileState::Corrupt};
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {model, FileState::Corrupt};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A blank file is a valid empty registry, so an empty file made by hand is not renamed away as
    // corrupt.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return {model, FileState::Valid};

    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Top-level names other than the three hives are ignored.
    if (root.is_discarded() || !root.is_object())
        return {model, FileState::Corrupt};
    for (std::size_t i = 0; i < kHiveNames.size(); ++i) {
        auto hive = root.find(kHiveNames[i]);
        if (hive != root.end())
            ReadHive(*hive, model.hives[i]);
    }
    return {model, FileState::Valid};
}

bool HasSubKeys(const Hive &hive, const std::string &foldedPath)
{
    // Folded paths sort so that every descendant of P starts with P and a backslash; lower_bound
    // finds the first key at or after that prefix, and a child exists exactly when that key starts
    // with it.
    const std::string prefix = foldedPath + '\\';
    auto child = hive.lower_bound(prefix);
    return child != hive.end() && child->first.compare(0, prefix.size(), prefix) == 0;
}

// Writes text to a temporary file beside fileName and renames it over, so a reader never sees a
// half-written registry. No fsync: the registry is written at start-up, where waiting for the disk
// on every key would be felt, and a rename-over replacement is kept whole by the file system.
bool ReplaceFile(const std::string &fileName, const std::string &text)
{
    // The temporary file sits in the same folder so that rename stays within one file system.
    std::string temporary = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // The replacement takes the old file's permission bits, or 0644 for a new file, since mkstemp
    // creates files with mode 0600.
    struct stat existing {};
    ::fchmod(fd, ::stat(fileName.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    std::size_t written = 0;
    // write may store fewer bytes than asked, so it loops; EINTR retries, and any other error or a
    // zero write stops with a short count.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed and the old registry stays as it was.
    if (written != text.size() || !closed || ::rename(temporary.c_str(), fileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// An exclusive lock on <file>.lock for one read-modify-write, so two processes do not lose each
// other's changes. Gives up after about two seconds: a change without the lock beats no change.
class FileLock
{
public:
    // The lock is on a separate file because each save renames a new file over the registry; a
    // lock on the registry itself would stay with the replaced file.
    explicit FileLock(const std::string &fileName)
        : m_fd(::open((fileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        // A failed open skips the loop; when every try fails, construction still ends and the
        // caller proceeds without the lock.
        for (int attempt = 0; m_fd >= 0 && attempt < 200; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return;
            ::usleep(10000);
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd;
};

bool Save(const std::string &fileName, const Model &model)
{
    nlohmann::json root = nlohmann::json::object();
    for (std::size_t i = 0; i < kHiveNames.size(); ++i) {
        nlohmann::json keys = nlohmann::json::object();
        for (const auto &[folded, key] : model.hives[i]) {
            // Parents without values are implied by their children; only leaves and keys with
            // values are written, which keeps the file short enough to edit by hand.
            if (key.values.empty() && (folded.empty() || HasSubKeys(model.hives[i], folded)))
                continue;
            nlohmann::json values = nlohmann::json::object();
            for (const auto &entry : key.values)
                values[entry.second.name] = entry.second.data;
            keys[key.path] = std::move(values);
        }
        if (!keys.empty())
            root[kHiveNames[i]] = std::move(keys);
    }
    // The replace handler substitutes invalid UTF-8 instead of throwing, so a value with bad bytes
    // cannot abort the save.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return ReplaceFile(fileName, text);
}

// Applies change to the registry file. change returns whether it altered the model; when it did
// not, nothing is written (nor locked).
bool Mutate(const std::string &fileName, const std::function<bool(Model &)> &change)
{
    // Any exception from the file system, JSON or allocation becomes a false result.
    try {
        // A first, unlocked pass tries the change on a throwaway copy; when nothing would change,
        // no folder, lock file or write is made.
        if (Model preview = Load(fileName).first; !change(preview))
            return true;

        std::error_code ec;
        const std::filesystem::path file(fileName);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        const FileLock lock(fileName);

        // Reloaded under the lock because another process may have written since the preview; the
        // change is applied again to this fresh copy.
        auto [model, state] = Load(fileName);
        if (!change(model))
            return true;
        if (state == FileState::Corrupt && std::filesystem::is_regular_file(file, ec))
            std::filesystem::rename(file, fileName + ".corrupt", ec);
        return Save(fileName, model);
    } catch (...) {
        return false;
    }
}

template <typename Result, typename Fn>
Result Query(const std::string &fileName, Result failure, Fn &&fn)
{
    try {
        // A missing or corrupt file loads as an empty model, so lookups then find nothing.
        return fn(Load(fileName).first);
    } catch (...) {
        return failure;
    }
}

} // namespace

Registry::Registry(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

std::string Registry::DefaultFileName()
{
    if (const char *explicitFile = std::getenv("YUNXIU_REGISTRY"); explicitFile && *explicitFile)
        return explicitFile;
    std::string configHome;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and
    // ~/.config is used instead.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        configHome = xdg;
    else
        configHome = QDir::homePath().toStdString() + "/.config";
    return configHome + "/yunxiu/registry.json";
}

bool Registry::KeyExists(RegistryHive hive, std::string_view path) const
{
    const std::string normal = NormalPath(path);
    return Query(m_fileName, false, [&](const Model &model) { return HasKey(HiveOf(model, hive), normal); });
}

RegistryKey Registry::OpenKey(RegistryHive hive, std::string_view path) const
{
    // Existence is checked only here; later reads just find no value if the key has since gone.
    if (!KeyExists(hive, path))
        return {};
    return RegistryKey(m_fileName, hive, NormalPath(path));
}

RegistryKey Registry::CreateKey(RegistryHive hive, std::string_view path) const
{
    std::string normal = NormalPath(path);
    // The empty path names the hive itself and needs no write; Mutate writes nothing when every
    // part of the path exists.
    const bool ok = normal.empty() || Mutate(m_fileName, [&](Model &model) { return AddKey(HiveOf(model, hive), normal); });
    if (!ok)
        return {};
    return RegistryKey(m_fileName, hive, std::move(normal));
}

RegistryKey::RegistryKey(std::string fileName, RegistryHive hive, std::string path)
    : m_fileName(std::move(fileName))
    , m_hive(hive)
    , m_path(std::move(path))
    , m_open(true)
{
}

// The moved-from key is left closed, so its later reads and writes fail.
RegistryKey::RegistryKey(RegistryKey &&other) noexcept
    : m_fileName(std::move(other.m_fileName))
    , m_hive(other.m_hive)
    , m_path(std::move(other.m_path))
    , m_open(std::exchange(other.m_open, false))
{
}

RegistryKey &RegistryKey::operator=(RegistryKey &&other) noexcept
{
    if (this != &other) {
        Close();
        m_fileName = std::move(other.m_fileName);
        m_hive = other.m_hive;
        m_path = std::move(other.m_path);
        m_open = std::exchange(other.m_open, false);
    }
    return *this;
}

void RegistryKey::Close()
{
    m_open = false;
}

bool RegistryKey::ReadString(std::string_view name, std::string &value) const
{
    if (!m_open)
        return false;
    return Query(m_fileName, false, [&](const Model &model) {
        const Value *found = FindValue(model, m_hive, m_path, name);
        if (!found)
            return false;
        // value is assigned only on success, so the caller's value is unchanged on failure.
        value = found->data;
        return true;
    });
}

bool RegistryKey::ValueExists(std::string_view name) const
{
    if (!m_open)
        return false;
    return Query(m_fileName, false,
                 [&](const Model &model) { return FindValue(model, m_hive, m_path, name) != nullptr; });
}

bool RegistryKey::WriteString(std::string_view name, std::string_view value)
{
    if (!m_open)
        return false;
    return Mutate(m_fileName, [&](Model &model) {
        Hive &hive = HiveOf(model, m_hive);
        // AddKey recreates the key and its parents if they left the file after this key was
        // opened.
        bool changed = AddKey(hive, m_path);
        // An existing name keeps its first-written spelling; only its data is replaced below.
        auto [entry, added] = hive[Fold(m_path)].values.try_emplace(Fold(name), Value{std::string(name), {}});
        Value &stored = entry->second;
        changed |= added;
        // Writing the same data reports no change, so Mutate takes no lock and writes nothing.
        if (stored.data != value) {
            stored.data = std::string(value);
            changed = true;
        }
        return changed;
    });
}

} // namespace yx
