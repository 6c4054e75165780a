/*
 * Writes a disc into a folder without touching the target until the end. Files go first into a
 * hidden sibling folder named with the process id, and Commit renames it over the target. The
 * writer's constructor accepts only a missing target or a folder holding nothing but disc files,
 * then creates the temporary folder and starts a single writing thread. Add queues files for that
 * thread, and Room maps a file in the temporary folder for filling in place. Commit stops the
 * thread, unmaps the rooms and swaps the folders; without it, the destructor deletes the temporary
 * folder.
 */
#include "tools/mkdisc/lib/disc_folder.h"

#include <cctype>
#include <fstream>
#include <set>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace yx::mkdisc {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path &path, const ByteArray &bytes)
{
    // Checked again after close, which flushes the stream, so a failed buffered write is caught
    // too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw TOutputError("cannot create " + path.string());
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw TOutputError("cannot write " + path.string());
}

// Removes a folder of ours, ignoring failures (used on the way out of an error).
void RemoveQuietly(const fs::path &path)
{
    // The error_code overload reports failure in ec instead of throwing.
    std::error_code ec;
    fs::remove_all(path, ec);
}

} // namespace

TWritableMapping::TWritableMapping(const fs::path &path, std::size_t size) : m_size(size)
{
    // On any failure the constructor closes the descriptor itself, since a throwing constructor
    // gets no destructor.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw TOutputError("cannot create " + path.string() + ": " + std::strerror(errno));
    // An empty file gets no mapping.
    if (size == 0)
        return;
    // Reserved now, a full disk is an error here rather than a bus error while filling.
    const int reserved = ::posix_fallocate(m_fd, 0, static_cast<off_t>(size));
    void *data = reserved == 0 ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0) : MAP_FAILED;
    if (data == MAP_FAILED) {
        // posix_fallocate returns its error number rather than setting errno, so that number is
        // reported when it failed.
        const std::string why = std::strerror(reserved != 0 ? reserved : errno);
        ::close(m_fd);
        throw TOutputError("cannot make room for " + path.string() + ": " + why);
    }
    m_data = static_cast<std::uint8_t *>(data);
}

// Leaves other with no descriptor and no mapping, so its destructor does nothing.
TWritableMapping::TWritableMapping(TWritableMapping &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

// Unmaps first; with MAP_SHARED, the written bytes stay in the file.
TWritableMapping::~TWritableMapping()
{
    if (m_data)
        ::munmap(m_data, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
}

// Exact upper-case names, plus BANTU followed by two digits and .CNT. BANTU07.CNT matches, but
// BANTU7.CNT (10 characters) does not.
bool IsDiscFileName(const std::string &name)
{
    static const std::set<std::string> kNames = {
        "MAIN.IDX",  "INDEX.CNT",  "MAIN.CNT",   "LIST.CNT",   "LANMU.IDX",  "RIQI.IDX",  "QIHAO.SI",
        "ZQIHAO.SI", "BANHAO.SI",  "ZUOZHE.SI",  "TUBIAO.IDX", "TUBIAO.CNT", "MAIN.DIC",  "BANTU.IDX",
    };
    if (kNames.count(name))
        return true;
    return name.size() == 11 && name.compare(0, 5, "BANTU") == 0 && std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6])) && name.compare(7, 4, ".CNT") == 0;
}

TDiscFolderWriter::TDiscFolderWriter(const fs::path &folderIn)
{
    std::error_code ec;
    const fs::path folder = fs::absolute(folderIn, ec).lexically_normal();
    fs::path target = folder;
    // A trailing slash leaves an empty file name, so "out/" is treated as "out".
    if (!target.has_filename())
        target = target.parent_path();
    const fs::path parent = target.parent_path();
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw TOutputError("the output folder needs a name: " + folderIn.string());

    if (fs::exists(target, ec)) {
        if (!fs::is_directory(target, ec))
            throw TOutputError(target.string() + " exists and is not a folder");
        // Anything besides regular disc files is refused, since replacing the folder would lose
        // it. A listing error ends the loop and is reported through ec below.
        for (const auto &entry : fs::directory_iterator(target, ec)) {
            const std::string entryName = entry.path().filename().string();
            if (!entry.is_regular_file() || !IsDiscFileName(entryName))
                throw TOutputError(target.string() + " holds \"" + entryName +
                                   "\", which is no disc file; give an empty or a disc folder");
        }
        if (ec)
            throw TOutputError("cannot list " + target.string() + ": " + ec.message());
    }
    fs::create_directories(parent, ec);
    if (ec)
        throw TOutputError("cannot create " + parent.string() + ": " + ec.message());

    // The process id keeps concurrent runs under the same parent apart; any folder left by an
    // earlier run with the same id is cleared first.
    const std::string suffix = std::to_string(::getpid());
    m_target = target;
    m_temp = parent / ("." + name + ".mkdisc-new-" + suffix);
    m_old = parent / ("." + name + ".mkdisc-old-" + suffix);
    RemoveQuietly(m_temp);
    if (!fs::create_directory(m_temp, ec))
        throw TOutputError("cannot create " + m_temp.string() + ": " + ec.message());
    // Started last, so a constructor that throws never leaves a running thread behind.
    m_thread = std::thread([this] { WriteQueued(); });
}

TDiscFolderWriter::~TDiscFolderWriter()
{
    // The thread is stopped and the rooms are unmapped before the temporary folder is removed.
    StopThread();
    m_rooms.clear();
    if (!m_committed)
        RemoveQuietly(m_temp);
}

// Setting m_closing makes the thread exit only once the queue is empty, so files already queued
// are still handled. joinable makes a second call harmless.
void TDiscFolderWriter::StopThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TDiscFolderWriter::WriteQueued()
{
    while (true) {
        std::pair<std::string, ByteArray> file;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            file = std::move(m_queue.front());
            m_queue.pop_front();
            // Only the first failure is kept, since later files are dropped unwritten.
            if (m_failure)
                continue; // the disc is lost anyway; drop the rest
        }
        try {
            WriteFile(m_temp / file.first, file.second);
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
        }
    }
}

// A write failure from the thread is rethrown here to the builder.
void TDiscFolderWriter::Add(std::string name, ByteArray bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (m_closing)
            throw TOutputError("the disc folder is already complete");
        m_queue.emplace_back(std::move(name), std::move(bytes));
    }
    m_wake.notify_all();
}

std::span<std::uint8_t> TDiscFolderWriter::Room(const std::string &name, std::size_t size)
{
    // Each room lives in m_rooms until Commit or the destructor clears it.
    m_rooms.emplace_back(m_temp / name, size);
    return m_rooms.back().Bytes();
}

void TDiscFolderWriter::Commit()
{
    // After this, every queued file has been written or dropped.
    StopThread();
    m_rooms.clear(); // the filled bytes are the files' own: nothing to write
    if (m_failure)
        std::rethrow_exception(m_failure);
    std::error_code ec;
    // The swap takes two renames, with the target briefly absent in between. If the second rename
    // fails, the old folder is moved back, as far as that rename succeeds.
    if (fs::exists(m_target, ec)) {
        RemoveQuietly(m_old);
        fs::rename(m_target, m_old, ec);
        if (ec)
            throw TOutputError("cannot move the old " + m_target.string() + " aside: " + ec.message());
        fs::rename(m_temp, m_target, ec);
        if (ec) {
            std::error_code back;
            fs::rename(m_old, m_target, back);
            throw TOutputError("cannot move the new disc into " + m_target.string() + ": " + ec.message());
        }
        RemoveQuietly(m_old);
    } else {
        fs::rename(m_temp, m_target, ec);
        if (ec)
            throw TOutputError("cannot move the new disc into " + m_target.string() + ": " + ec.message());
    }
    // Set only after success, so a failed commit still lets the destructor delete the temporary
    // folder.
    m_committed = true;
}

void WriteDiscFolder(const TDiscImage &image, const fs::path &folder)
{
    TDiscFolderWriter writer(folder);
    for (const auto &[fileName, bytes] : image.files)
        writer.Add(fileName, bytes);
    writer.Commit();
}

} // namespace yx::mkdisc
