/*
 * Keeps the whole content in a byte array with a position that Seek never clamps: reads outside
 * the buffer give nothing, and a write past the end zero-fills the gap first. Record and string
 * helpers build on Read and Write, and the loaders replace the buffer in one step, decoded.
 */
#include "store/buffer_stream.h"

#include "store/file_stream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace yx {

TBufferStream::TBufferStream(std::int32_t recordSize, ByteArray initialBytes)
    : m_recordSize(recordSize > 0 ? recordSize : 1)
    , m_buffer(std::move(initialBytes))
{
}

ByteArray TBufferStream::TakeBuffer()
{
    m_position = 0;
    return std::exchange(m_buffer, {});
}

std::int64_t TBufferStream::Remaining() const
{
    const auto size = static_cast<std::int64_t>(m_buffer.size());
    // A position that Seek set outside the buffer counts as nothing left: with 10 bytes, position
    // 12 or -1 gives 0.
    return m_position >= 0 && m_position < size ? size - m_position : 0;
}

std::int64_t TBufferStream::Read(void *dest, std::int64_t count)
{
    const std::int64_t n = std::min(count, Remaining());
    if (n <= 0)
        return 0;
    std::memcpy(dest, m_buffer.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

std::int64_t TBufferStream::Write(const void *src, std::int64_t count)
{
    if (count <= 0 || m_position < 0)
        return 0;
    const std::int64_t end = m_position + count;
    try {
        if (end > static_cast<std::int64_t>(m_buffer.size()))
            m_buffer.resize(static_cast<std::size_t>(end)); // new bytes are zero
    } catch (const std::bad_alloc &) {
        return 0;
    }
    std::memcpy(m_buffer.data() + m_position, src, static_cast<std::size_t>(count));
    m_position = end;
    return count;
}

std::int64_t TBufferStream::Seek(std::int64_t offset, int origin)
{
    // Unknown origins leave the position unchanged, and no origin clamps it to the buffer.
    switch (origin) {
    case soBeginning: m_position = offset; break;
    case soCurrent: m_position += offset; break;
    case soEnd: m_position = offset + static_cast<std::int64_t>(m_buffer.size()); break;
    default: break;
    }
    return m_position;
}

void TBufferStream::SetRecordCount(std::int32_t n)
{
    // The position is kept even if it now lies past the new end, where Remaining reports 0.
    if (n <= 0)
        m_buffer.clear();
    else
        m_buffer.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(m_recordSize));
}

bool TBufferStream::ReadRecords(void *dest, std::int32_t n)
{
    // Multiplied in 64 bits so no count can overflow; 3 records of 24 bytes read 72 bytes.
    return n >= 0 && ReadBuffer(dest, std::int64_t{n} * m_recordSize);
}

bool TBufferStream::WriteRecords(const void *src, std::int32_t n)
{
    return n >= 0 && WriteBuffer(src, std::int64_t{n} * m_recordSize);
}

bool TBufferStream::ReadString(std::string &s, std::int32_t minLen)
{
    std::int32_t length = 0;
    bool ok = ReadValue(length);
    if (ok && length > 0) {
        // A count beyond the remaining bytes moves to the end, so later reads fail too, rather
        // than reading a fragment.
        if (Remaining() < length) {
            ok = false;
            m_position = static_cast<std::int64_t>(m_buffer.size());
        } else {
            s.assign(reinterpret_cast<const char *>(m_buffer.data() + m_position), static_cast<std::size_t>(length));
            m_position += length;
        }
    }
    if (!ok || length == 0)
        s.clear();
    // Padding applies after a failure too: a short read with minLen 4 leaves s as four spaces.
    if (minLen > 0 && s.size() < static_cast<std::size_t>(minLen))
        s.append(static_cast<std::size_t>(minLen) - s.size(), ' ');
    return ok;
}

bool TBufferStream::WriteString(const std::string &s, std::int32_t minLen)
{
    // The written count includes the padding: "ab" with minLen 4 is stored as count 4 and "ab  ".
    std::string t = s;
    if (minLen > 0 && t.size() < static_cast<std::size_t>(minLen))
        t.append(static_cast<std::size_t>(minLen) - t.size(), ' ');
    if (!WriteValue(static_cast<std::int32_t>(t.size())))
        return false;
    return t.empty() || WriteBuffer(t.data(), static_cast<std::int64_t>(t.size()));
}

bool TBufferStream::SaveToFile(const std::string &fileName, std::uint8_t coding) const
{
    if (m_buffer.empty())
        return false;
    const ByteArray coded = ApplyCoding(m_buffer, coding);
    try {
        TRecordStream file(fileName, 1, fmCreate);
        return file.WriteBuffer(coded.data(), static_cast<std::int64_t>(coded.size()));
    } catch (const EFOpenError &) {
        return false;
    }
}

bool TBufferStream::LoadFromFile(const std::string &fileName, std::uint8_t coding)
{
    m_buffer = LoadFileBytes(fileName, coding);
    // An empty decoded file counts as failure; the position is only reset on success.
    if (m_buffer.empty())
        return false;
    m_position = 0;
    return true;
}

bool TBufferStream::LoadFromStream(TStream &source, std::int64_t offset, std::uint8_t coding, std::int64_t count)
{
    if (offset >= 0)
        source.Seek(offset, soBeginning);
    const std::int64_t available = source.Size() - source.Position();
    if (count <= 0)
        count = available;
    // Cleared before the checks, so a count larger than what is left fails with an empty buffer
    // and nothing is read from the source.
    m_buffer.clear();
    bool ok = count > 0 && count <= available;
    if (ok) {
        try {
            m_buffer.resize(static_cast<std::size_t>(count));
            ok = source.ReadBuffer(m_buffer.data(), count);
        } catch (const std::bad_alloc &) {
            ok = false;
        }
    }
    if (ok)
        m_buffer = ApplyCoding(m_buffer, coding);
    ok = ok && !m_buffer.empty();
    if (ok)
        m_position = 0;
    return ok;
}

bool LoadStoredBlock(TBufferStream &into, TStream &file, std::int64_t offset, std::int32_t storedLength)
{
    if (storedLength >= 1)
        return into.LoadFromStream(file, offset, bcDecompress, storedLength);
    // Negating in 64 bits keeps the smallest 32-bit value representable; -500 loads 500 scrambled
    // bytes and 0 loads the rest of the stream.
    return into.LoadFromStream(file, offset, bcScramble, -std::int64_t{storedLength});
}

bool LoadIndexedBlock(TBufferStream &into, TStream &file, std::int64_t offset, std::int32_t storedLength)
{
    if (storedLength == 0)
        return false;
    return LoadStoredBlock(into, file, offset, storedLength);
}

} // namespace yx
