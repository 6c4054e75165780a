/*
 * Maps a whole file read-only and private; the returned object owns the mapping, and its
 * destructor unmaps it.
 */
#include "search/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yx {

std::unique_ptr<TMappedFile> TMappedFile::Open(const std::string &fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    void *data = MAP_FAILED;
    // Only a regular file of positive size is mapped; for any other file data stays MAP_FAILED,
    // and Open returns null after closing the descriptor.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd); // the mapping keeps the file's pages; the descriptor is not needed any more
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<TMappedFile>(
        new TMappedFile(static_cast<const unsigned char *>(data), static_cast<std::size_t>(info.st_size)));
}

TMappedFile::~TMappedFile()
{
    ::munmap(const_cast<unsigned char *>(m_data), m_size);
}

} // namespace yx
