/*
 * Maps a whole file read-only when constructed and serves reads, seeks, byte ranges and fixed-size
 * records from that mapping until destruction. Read copies from the mapped bytes at the current
 * position, while Range and Record return pointers into the mapping that stay valid only as long
 * as the stream does. LoadMappedBlock uses Range to find a stored block in place and decodes it as
 * zlib or scrambled bytes, chosen by the sign of its stored length.
 */
#include "store/mapped_stream.h"

#include "store/block_coding.h"
#include "store/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yx {

TMappedStream::TMappedStream(const std::string &fileName, std::int32_t recordSize)
    : m_fileName(fileName)
    , m_recordSize(recordSize > 0 ? recordSize : 1)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError("cannot open file " + fileName + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EFOpenError("cannot open file " + fileName + ": not a regular file");
    }
    m_size = st.st_size;
    // An empty file is not mapped: m_data stays null, and Range then returns null.
    if (m_size > 0) {
        void *map = ::mmap(nullptr, static_cast<std::size_t>(m_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            throw EFOpenError("cannot map file " + fileName + ": " + std::strerror(error));
        }
        m_data = static_cast<const std::uint8_t *>(map);
    }
    ::close(fd); // the mapping stays valid without the descriptor
}

TMappedStream::~TMappedStream()
{
    if (m_data)
        ::munmap(const_cast<std::uint8_t *>(m_data), static_cast<std::size_t>(m_size));
}

std::int64_t TMappedStream::Read(void *dest, std::int64_t count)
{
    // A position that Seek moved before 0 or past the end reads nothing rather than failing.
    if (count <= 0 || m_position < 0 || m_position >= m_size)
        return 0;
    const std::int64_t n = std::min(count, m_size - m_position);
    std::memcpy(dest, m_data + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

std::int64_t TMappedStream::Write(const void *, std::int64_t)
{
    return 0;
}

std::int64_t TMappedStream::Seek(std::int64_t offset, int origin)
{
    switch (origin) {
    case soBeginning: m_position = offset; break;
    case soCurrent: m_position += offset; break;
    case soEnd: m_position = m_size + offset; break;
    default: break;
    }
    return m_position;
}

const std::uint8_t *TMappedStream::Range(std::int64_t offset, std::int64_t count) const
{
    if (offset < 0 || count < 0 || offset > m_size || count > m_size - offset)
        return nullptr;
    return m_data ? m_data + offset : nullptr;
}

std::int32_t TMappedStream::RecordCount() const
{
    const std::int64_t count = m_size / m_recordSize;
    return count > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(count);
}

const std::uint8_t *TMappedStream::Record(std::int32_t index) const
{
    if (index < 0 || index >= RecordCount())
        return nullptr;
    return m_data + std::int64_t{index} * m_recordSize;
}

void TMappedStream::SeekRecord(std::int32_t index)
{
    // Not checked against the record count; a later ReadRecords past the end returns false.
    m_position = std::int64_t{index} * m_recordSize;
}

bool TMappedStream::ReadRecords(void *dest, std::int32_t n)
{
    return n >= 0 && ReadBuffer(dest, std::int64_t{n} * m_recordSize);
}

ByteArray LoadMappedBlock(const TMappedStream &file, std::int64_t offset, std::int32_t storedLength)
{
    if (offset < 0 || offset > file.Length())
        return {};
    // Example: storedLength 300 takes 300 zlib bytes, -300 takes 300 scrambled bytes, and 0 takes
    // everything from offset to the end of the file, scrambled.
    const std::int64_t count = storedLength >= 1 ? storedLength
                             : storedLength == 0 ? file.Length() - offset
                                                 : -std::int64_t{storedLength};
    const std::uint8_t *stored = file.Range(offset, count);
    // count is 0 when storedLength is 0 and offset is exactly the file length.
    if (!stored || count == 0)
        return {};
    try {
        return storedLength >= 1 ? DecompressBytes(stored, static_cast<std::size_t>(count))
                                 : ScrambleBytes(stored, static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return {};
    }
}

} // namespace yx
