#pragma once
// Streams over files. Opening is the only operation that throws (EFOpenError); every read and
// write afterwards reports failure through its result.
#include "store/stream.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace yx {

// Open modes, as the data set uses them.
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;
inline constexpr std::uint16_t fmCreate = 0xFFFF; // create or truncate, for writing

class EFOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TFileStream : public TStream
{
public:
    // Throws EFOpenError when the file cannot be opened (or created) in the given mode.
    TFileStream(const std::string &fileName, std::uint16_t mode);
    ~TFileStream() override;

    std::int64_t Read(void *dest, std::int64_t count) override;
    std::int64_t Write(const void *src, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;

    const std::string &FileName() const { return m_fileName; }

private:
    std::string m_fileName;
    int m_fd = -1;
};

// A file of fixed-size records addressed by record number from 0.
class TRecordStream : public TFileStream
{
public:
    TRecordStream(const std::string &fileName, std::int32_t recordSize, std::uint16_t mode);

    std::int32_t RecordSize() const { return m_recordSize; }
    // File size / record size; a trailing partial record does not count.
    std::int32_t RecordCount();
    void SeekRecord(std::int32_t index);
    bool ReadRecords(void *dest, std::int32_t n);
    bool WriteRecords(const void *src, std::int32_t n);

private:
    std::int32_t m_recordSize;
};

} // namespace yx
