#pragma once
// Puts a built disc into its folder all at once: the files are written into a temporary folder
// beside it and moved into place at the end, so an interrupted or failed build never leaves a
// partial disc. An existing folder is replaced only when it holds nothing but disc files.
#include "tools/mkdisc/lib/disc_builder.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace yx::mkdisc {

class TOutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file opened for writing and mapped whole into memory; unmapped and closed on destruction.
class TWritableMapping
{
public:
    // Creates (or truncates) the file at this size; throws TOutputError.
    TWritableMapping(const std::filesystem::path &path, std::size_t size);
    ~TWritableMapping();
    TWritableMapping(TWritableMapping &&other) noexcept;
    TWritableMapping &operator=(TWritableMapping &&) = delete;
    TWritableMapping(const TWritableMapping &) = delete;
    TWritableMapping &operator=(const TWritableMapping &) = delete;

    std::span<std::uint8_t> Bytes() const { return {m_data, m_size}; }

private:
    int m_fd = -1;
    std::uint8_t *m_data = nullptr;
    std::size_t m_size = 0;
};

// True for the names of the data files a disc consists of (MAIN.IDX, BANTU07.CNT, …).
bool IsDiscFileName(const std::string &name);

// Writes files into the temporary folder on a thread of its own as they are handed in, so the
// disk works while the rest of the disc is still being built. Nothing appears in the target
// folder before Commit; a writer destroyed without Commit removes what it wrote.
class TDiscFolderWriter
{
public:
    // Checks the target and creates the temporary folder; throws TOutputError.
    explicit TDiscFolderWriter(const std::filesystem::path &folder);
    ~TDiscFolderWriter();
    TDiscFolderWriter(const TDiscFolderWriter &) = delete;
    TDiscFolderWriter &operator=(const TDiscFolderWriter &) = delete;

    // Queues one file; a write that failed earlier is thrown here or by Commit.
    void Add(std::string name, ByteArray bytes);
    // Creates a file of the given size (its blocks reserved, so that a full disk shows here
    // and not as a fault later) and gives its bytes to fill in place, mapped into memory until
    // Commit or destruction; throws TOutputError.
    std::span<std::uint8_t> Room(const std::string &name, std::size_t size);
    // Waits for the queued files and moves the folder into place; throws TOutputError (the
    // target is then as it was before).
    void Commit();

private:
    void WriteQueued();
    void StopThread();

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::filesystem::path m_old;
    bool m_committed = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<std::string, ByteArray>> m_queue;
    bool m_closing = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
    std::vector<TWritableMapping> m_rooms;
};

// Throws TOutputError; the folder is then as it was before.
void WriteDiscFolder(const TDiscImage &image, const std::filesystem::path &folder);

} // namespace yx::mkdisc
