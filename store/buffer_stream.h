#pragma once
// An in-memory stream on a growable byte array: a whole file or one content block is loaded into
// it in one step (decoded on the way in), then parsed with typed reads; or it is filled with typed
// writes and saved in one step.
#include "store/block_coding.h"
#include "store/byte_array.h"
#include "store/stream.h"

#include <cstdint>
#include <string>

namespace yx {

class TBufferStream : public TStream
{
public:
    explicit TBufferStream(std::int32_t recordSize = 1, ByteArray initialBytes = {});

    std::int64_t Read(void *dest, std::int64_t count) override;
    std::int64_t Write(const void *src, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;

    const ByteArray &Buffer() const { return m_buffer; }
    ByteArray TakeBuffer();
    std::int64_t Remaining() const;

    // n = 0 empties the buffer; otherwise its length becomes n * record size (position kept).
    void SetRecordCount(std::int32_t n);
    bool ReadRecords(void *dest, std::int32_t n);
    bool WriteRecords(const void *src, std::int32_t n);

    // Strings are a signed 32-bit byte count and the bytes. A negative count reads nothing more
    // and leaves s as it was; a short read gives "" and false. s is space-padded to minLen.
    bool ReadString(std::string &s, std::int32_t minLen = 0);
    bool WriteString(const std::string &s, std::int32_t minLen = 0);

    // Writes the coded buffer as a new file; an empty buffer creates nothing and gives false.
    bool SaveToFile(const std::string &fileName, std::uint8_t coding) const;
    // Replaces the buffer with the decoded file; false (and an empty buffer) on any failure.
    bool LoadFromFile(const std::string &fileName, std::uint8_t coding);
    // Replaces the buffer with count bytes of source from offset (offset < 0: the source's current
    // position; count <= 0: the rest of the source), decoded. True only for a non-empty result.
    bool LoadFromStream(TStream &source, std::int64_t offset, std::uint8_t coding, std::int64_t count);

private:
    std::int64_t m_position = 0;
    std::int32_t m_recordSize = 1;
    ByteArray m_buffer;
};

// Loads a content block addressed by a stored length s: s >= 1 is a zlib block of s bytes,
// s < 1 a scrambled block of -s bytes (so 0 reads the rest of the file, scrambled).
bool LoadStoredBlock(TBufferStream &into, TStream &file, std::int64_t offset, std::int32_t storedLength);

// The same for the page-image and illustration indexes, where s = 0 is rejected before loading.
bool LoadIndexedBlock(TBufferStream &into, TStream &file, std::int64_t offset, std::int32_t storedLength);

} // namespace yx
