#pragma once
// A multi-byte value kept as its little-endian bytes inside a packed record. The record can then be
// copied to and from the settings file byte for byte, and reading a field at an odd offset is safe
// on every host: it converts to and from T like a plain member (block.DisplayScale = 1.0).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace yx {

template <typename T>
class LittleEndian
{
    static_assert(std::is_arithmetic_v<T>, "only numbers are stored this way");
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    static_assert(sizeof(T) == sizeof(Bits), "2, 4 or 8 bytes");

public:
    T Get() const
    {
        Bits v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << (8 * i));
        return std::bit_cast<T>(v);
    }
    void Set(T value)
    {
        const auto v = std::bit_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    operator T() const { return Get(); }
    LittleEndian &operator=(T value)
    {
        Set(value);
        return *this;
    }

    std::uint8_t bytes[sizeof(T)] = {};
};

static_assert(sizeof(LittleEndian<double>) == 8 && alignof(LittleEndian<double>) == 1);
static_assert(sizeof(LittleEndian<std::uint16_t>) == 2 && alignof(LittleEndian<std::uint16_t>) == 1);
static_assert(std::is_trivially_copyable_v<LittleEndian<std::int32_t>>);

} // namespace yx
