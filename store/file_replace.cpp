/*
 * ReplaceExistingFile resolves the target, writes the new bytes into a uniquely named hidden
 * temporary file in the same folder, and gives it the old file's mode and, where allowed, its
 * owner. It then flushes the temporary file, renames it over the target and flushes the folder.
 * PendingFile keeps the temporary file's state in m_fd: a descriptor while open, otherwise closed,
 * renamed or never created. Its destructor can therefore close and unlink just what each early
 * return leaves behind. IsWritableExistingFile is a separate check that touches no file.
 */
#include "store/file_replace.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yx {

namespace {

// The temporary file while it is being written: closed and removed unless it was renamed.
class PendingFile
{
public:
    // mkostemp replaces the trailing XXXXXX of m_name in place, so m_name then holds the real
    // name; this works because m_name is declared, and so initialised, before m_fd.
    explicit PendingFile(std::string name)
        : m_name(std::move(name))
        , m_fd(::mkostemp(m_name.data(), O_CLOEXEC))
    {
    }
    ~PendingFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // After a failed CommitAs (kClosed) the temporary file still exists and is removed; once
        // renamed it is the target and must stay.
        if (m_fd != kRenamed && m_fd != kNotCreated)
            ::unlink(m_name.c_str());
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    bool Created() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    bool WriteAll(const ByteArray &bytes)
    {
        const std::uint8_t *next = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            // write may take fewer bytes than asked, so the loop advances past what was written; a
            // zero result counts as failure so the loop cannot spin.
            const ssize_t n = ::write(m_fd, next, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            next += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Flushes and closes the file, then moves it over target.
    bool CommitAs(const std::string &target)
    {
        // Both fsync and close run even when the first fails, and m_fd is set to kClosed before
        // the rename so the destructor neither closes the descriptor twice nor keeps a failed
        // file.
        const bool flushed = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        m_fd = kClosed;
        if (!flushed || !closed || ::rename(m_name.c_str(), target.c_str()) != 0)
            return false;
        m_fd = kRenamed;
        return true;
    }

private:
    // All three states are negative, so Created() is false in each of them.
    static constexpr int kNotCreated = -1; // what mkostemp returns on failure
    static constexpr int kClosed = -2;
    static constexpr int kRenamed = -3;

    std::string m_name;
    int m_fd;
};

// Makes the renamed directory entry durable; failures are ignored.
void SyncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // best effort: the rename is already visible
    ::close(fd);
}

} // namespace

bool IsWritableExistingFile(const std::string &fileName)
{
    struct stat st {};
    // A directory, device or missing file gives false.
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(fileName.c_str(), W_OK) == 0;
}

bool ReplaceExistingFile(const std::string &fileName, const ByteArray &bytes)
{
    std::error_code ec;
    // canonical follows symbolic links and fails for a file that does not exist, so a link's
    // target is replaced while the link itself stays.
    const std::filesystem::path target = std::filesystem::canonical(fileName, ec);
    if (ec)
        return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;

    // For /data/LIST.CNT this is /data/.LIST.CNT.XXXXXX; keeping it in the same folder keeps the
    // rename on one file system, where it is a single step.
    PendingFile pending((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string());
    if (!pending.Created())
        return false;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    if (::fchmod(pending.Fd(), st.st_mode & 07777) != 0)
        return false;
    if (::fchown(pending.Fd(), st.st_uid, st.st_gid) != 0) {
        // Only a privileged process may give the file away; it then stays ours, which is fine.
    }
    if (!pending.WriteAll(bytes) || !pending.CommitAs(target.string()))
        return false;
    SyncFolder(target.parent_path());
    return true;
}

} // namespace yx
