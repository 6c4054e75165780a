#pragma once
// The stream base every file and in-memory stream derives from: Read, Write and Seek are the
// three virtual operations; Position and Size are derived from Seek.
#include <cstdint>

namespace yx {

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream
{
public:
    TStream() = default;
    TStream(const TStream &) = delete;
    TStream &operator=(const TStream &) = delete;
    virtual ~TStream() = default;

    // Copies up to count bytes into dest; returns how many were copied (0 at the end or on error).
    virtual std::int64_t Read(void *dest, std::int64_t count) = 0;
    // Returns how many bytes were written.
    virtual std::int64_t Write(const void *src, std::int64_t count) = 0;
    // Moves the position; any origin other than 0, 1, 2 leaves it unchanged. Returns the position.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
    std::int64_t Size()
    {
        const std::int64_t pos = Seek(0, soCurrent);
        const std::int64_t size = Seek(0, soEnd);
        Seek(pos, soBeginning);
        return size;
    }

    // Exactly count bytes or false; these never throw.
    bool ReadBuffer(void *dest, std::int64_t count) { return count >= 0 && Read(dest, count) == count; }
    bool WriteBuffer(const void *src, std::int64_t count) { return count >= 0 && Write(src, count) == count; }

    // Little-endian typed reads used by every parser of the data set.
    template <typename T>
    bool ReadValue(T &value)
    {
        unsigned char raw[sizeof(T)];
        if (!ReadBuffer(raw, sizeof(T)))
            return false;
        value = FromLittleEndian<T>(raw);
        return true;
    }
    template <typename T>
    bool WriteValue(T value)
    {
        unsigned char raw[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            raw[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
        return WriteBuffer(raw, sizeof(T));
    }

    template <typename T>
    static T FromLittleEndian(const unsigned char *raw)
    {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= std::uint64_t{raw[i]} << (8 * i);
        return static_cast<T>(v);
    }
};

} // namespace yx
