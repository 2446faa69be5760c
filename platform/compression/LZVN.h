#pragma once
// LZVN: the byte-oriented LZ77 code of "bvxn" blocks. Opcodes carry up to
// three literals with a match, or a literal run, or a match at the previous
// distance; the stream ends with the end-of-stream opcode.

#include <cstddef>
#include <cstdint>

namespace compression::lzvn {

/// Largest match distance an LZVN opcode can hold.
inline constexpr uint32_t kMaxDistance = 0xffff;

enum class Status { Ok, Truncated, Corrupt };

/// Decodes the opcodes in `src` into `out[begin, end)`. Matches may reach
/// back to `out[0]`, the start of the whole output. Succeeds only when the
/// end-of-stream opcode arrives with exactly `end - begin` bytes written.
Status decode(const uint8_t* src, size_t srcSize, uint8_t* out, size_t begin, size_t end);

/// Encodes `src` as LZVN opcodes ending with the end-of-stream opcode.
/// Answers the payload size, or 0 when it would exceed `dstCapacity`.
size_t encode(uint8_t* dst, size_t dstCapacity, const uint8_t* src, size_t srcSize);

} // namespace compression::lzvn
