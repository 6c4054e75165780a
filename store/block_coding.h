#pragma once
// Whole-array transformations applied to files and content blocks on load and save.
#include "store/byte_array.h"

#include <cstdint>
#include <string>

namespace yx {

enum TBlockCoding : std::uint8_t {
    bcNone = 0,
    bcCompress = 1,   // zlib stream, level 9
    bcDecompress = 2, // inverse of bcCompress
    bcScramble = 3,   // one-byte XOR, self-inverse
};

// zlib stream (RFC 1950) at level 9.
ByteArray CompressBytes(const ByteArray &src);
// The inflated bytes, or an empty array when src is not a complete zlib stream.
// Output is capped (see kMaxInflatedBytes) so a hostile block cannot exhaust memory.
ByteArray DecompressBytes(const ByteArray &src);
// The same over bytes in place (e.g. a block inside a mapped file), without copying them first.
ByteArray DecompressBytes(const std::uint8_t *src, std::size_t size);
// XOR with the low byte of the length (0xFF when that byte is 0).
ByteArray ScrambleBytes(const ByteArray &src);
ByteArray ScrambleBytes(const std::uint8_t *src, std::size_t size);
// The same into dest, which holds size bytes (dest may be src itself, but no other overlap).
void ScrambleBytes(const std::uint8_t *src, std::size_t size, std::uint8_t *dest);
std::uint8_t ScrambleKey(std::size_t length);

// Applies coding to bytes; unknown codings leave them unchanged.
ByteArray ApplyCoding(const ByteArray &bytes, std::uint8_t coding);

// The whole file decoded by coding; empty when it is missing or unreadable.
ByteArray LoadFileBytes(const std::string &fileName, std::uint8_t coding);

inline constexpr std::size_t kMaxInflatedBytes = std::size_t{1} << 29; // 512 MiB

} // namespace yx
