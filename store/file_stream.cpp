/*
 * TFileStream wraps a POSIX file descriptor. The constructor maps the open mode to open flags and
 * throws EFOpenError when opening fails or the path is a directory. Read and Write loop over
 * partial transfers and return the byte count done. Seek translates the origin and leaves the
 * position unchanged when it fails. TRecordStream turns record numbers into byte offsets and byte
 * counts by multiplying with the record size, then hands them to Seek and the inherited ReadBuffer
 * and WriteBuffer.
 */
#include "store/file_stream.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yx {

namespace {

int OpenFlags(std::uint16_t mode)
{
    // fmCreate must be tested before masking: 0xFFFF & 0x3 is 3, which would fall to read-only.
    if (mode == fmCreate)
        return O_WRONLY | O_CREAT | O_TRUNC;
    // Only the low two bits select access, so fmShareDenyNone is ignored: 0x42 opens read-write,
    // and the unused value 3 opens read-only.
    switch (mode & 0x3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

} // namespace

TFileStream::TFileStream(const std::string &fileName, std::uint16_t mode)
    : m_fileName(fileName)
{
    // The 0644 permissions apply only when O_CREAT is set, that is for fmCreate.
    m_fd = ::open(fileName.c_str(), OpenFlags(mode) | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw EFOpenError("cannot open file " + fileName + ": " + std::strerror(errno));
    struct stat st {};
    // A directory can be opened read-only, so it is rejected here; the descriptor is closed before
    // throwing because no destructor runs for an object whose constructor throws.
    if (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw EFOpenError("cannot open file " + fileName + ": not a regular file");
    }
}

TFileStream::~TFileStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t TFileStream::Read(void *dest, std::int64_t count)
{
    std::int64_t done = 0;
    auto *out = static_cast<char *>(dest);
    while (done < count) {
        // At end of file read returns 0 and the loop stops, so a short count means end of file or
        // an error.
        const ssize_t n = ::read(m_fd, out + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void *src, std::int64_t count)
{
    std::int64_t done = 0;
    const auto *in = static_cast<const char *>(src);
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, int origin)
{
    int whence;
    switch (origin) {
    case soBeginning: whence = SEEK_SET; break;
    case soCurrent: whence = SEEK_CUR; break;
    case soEnd: whence = SEEK_END; break;
    // An unknown origin does not move the stream and reports the current position.
    default: return ::lseek(m_fd, 0, SEEK_CUR);
    }
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    // A failed seek, such as one before the start, leaves the position unchanged and returns it
    // rather than -1.
    return pos < 0 ? ::lseek(m_fd, 0, SEEK_CUR) : pos;
}

TRecordStream::TRecordStream(const std::string &fileName, std::int32_t recordSize, std::uint16_t mode)
    : TFileStream(fileName, mode)
    , m_recordSize(recordSize > 0 ? recordSize : 1)
{
}

std::int32_t TRecordStream::RecordCount()
{
    const std::int64_t count = Size() / m_recordSize;
    // A 100-byte file with 24-byte records has 4 records; counts past INT32_MAX are clamped.
    return count > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(count);
}

void TRecordStream::SeekRecord(std::int32_t index)
{
    // Multiplying in 64 bits keeps large record numbers from overflowing: 100000000 * 24 does not
    // fit in 32 bits.
    Seek(std::int64_t{index} * m_recordSize, soBeginning);
}

bool TRecordStream::ReadRecords(void *dest, std::int32_t n)
{
    // A negative n fails without reading.
    return n >= 0 && ReadBuffer(dest, std::int64_t{n} * m_recordSize);
}

bool TRecordStream::WriteRecords(const void *src, std::int32_t n)
{
    return n >= 0 && WriteBuffer(src, std::int64_t{n} * m_recordSize);
}

} // namespace yx
