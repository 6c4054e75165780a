#pragma once
// A read-only stream over a file mapped into memory. The data set keeps its index and content
// files open this way for the whole run: a seek or a read of a record is then no system call,
// and a content block is addressed in place.
#include "store/byte_array.h"
#include "store/stream.h"

#include <cstdint>
#include <string>

namespace yx {

class TMappedStream : public TStream
{
public:
    // Throws EFOpenError (store/file_stream.h) when the file cannot be opened or mapped, or is
    // not a regular file. recordSize divides the file into records for the record calls.
    explicit TMappedStream(const std::string &fileName, std::int32_t recordSize = 1);
    ~TMappedStream() override;

    std::int64_t Read(void *dest, std::int64_t count) override;
    std::int64_t Write(const void *src, std::int64_t count) override; // always 0: read-only
    std::int64_t Seek(std::int64_t offset, int origin) override;

    const std::string &FileName() const { return m_fileName; }
    std::int64_t Length() const { return m_size; }

    // count bytes from offset, or null when they are not all inside the file (or count < 0).
    const std::uint8_t *Range(std::int64_t offset, std::int64_t count) const;

    std::int32_t RecordSize() const { return m_recordSize; }
    // File size / record size; a trailing partial record does not count.
    std::int32_t RecordCount() const;
    // Record index (from 0), or null when out of range.
    const std::uint8_t *Record(std::int32_t index) const;
    void SeekRecord(std::int32_t index);
    bool ReadRecords(void *dest, std::int32_t n);

private:
    std::string m_fileName;
    const std::uint8_t *m_data = nullptr;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
    std::int32_t m_recordSize = 1;
};

// The decoded content block at offset whose stored length is storedLength: >= 1 a zlib block of
// that many bytes, < 1 a scrambled block of -storedLength bytes (0: the rest of the file).
// Empty when the block is not inside the file, does not decode, or decodes to nothing.
ByteArray LoadMappedBlock(const TMappedStream &file, std::int64_t offset, std::int32_t storedLength);

} // namespace yx
