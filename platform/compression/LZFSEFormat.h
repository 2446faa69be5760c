#pragma once
// Layout constants of LZFSE streams shared by the encoder and the decoder.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compression::lzfse {

inline constexpr uint32_t kMagicEnd = 0x24787662;  // "bvx$"
inline constexpr uint32_t kMagicRaw = 0x2d787662;  // "bvx-"
inline constexpr uint32_t kMagicV1 = 0x31787662;   // "bvx1"
inline constexpr uint32_t kMagicV2 = 0x32787662;   // "bvx2"
inline constexpr uint32_t kMagicLZVN = 0x6e787662; // "bvxn"

inline constexpr int kLSymbols = 20;
inline constexpr int kMSymbols = 20;
inline constexpr int kDSymbols = 64;
inline constexpr int kLiteralSymbols = 256;
inline constexpr int kLStates = 64;
inline constexpr int kMStates = 64;
inline constexpr int kDStates = 256;
inline constexpr int kLiteralStates = 1024;

/// Largest values one L, M or D symbol with its extra bits can carry.
inline constexpr uint32_t kMaxL = 315;
inline constexpr uint32_t kMaxM = 2359;
inline constexpr uint32_t kMaxD = 262139;

/// Per-block limits of the entropy-coded blocks; the decoder's literal
/// buffer is sized for them.
inline constexpr uint32_t kMatchesPerBlock = 10000;
inline constexpr uint32_t kLiteralsPerBlock = 4 * kMatchesPerBlock;

/// Byte sizes of the fixed headers. The "bvx1" header is 770 bytes of
/// fields padded to a multiple of four.
inline constexpr size_t kRawHeaderSize = 8;
inline constexpr size_t kLZVNHeaderSize = 12;
inline constexpr size_t kV1HeaderSize = 772;
inline constexpr size_t kV2FixedHeaderSize = 32;

inline constexpr uint8_t kLExtraBits[kLSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
inline constexpr uint32_t kLBase[kLSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
inline constexpr uint8_t kMExtraBits[kMSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
inline constexpr uint32_t kMBase[kMSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 56, 312};
inline constexpr uint8_t kDExtraBits[kDSymbols] = {0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
                                                   4,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6,  7,  7,  7,  7,
                                                   8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10, 11, 11, 11, 11,
                                                   12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15};
inline constexpr uint32_t kDBase[kDSymbols] = {
    0,     1,     2,     3,     4,     6,     8,     10,     12,     16,     20,     24,    28,
    36,    44,    52,    60,    76,    92,    108,   124,    156,    188,    220,    252,   316,
    380,   444,   508,   636,   764,   892,   1020,  1276,   1532,   1788,   2044,   2556,  3068,
    3580,  4092,  5116,  6140,  7164,  8188,  10236, 12284,  14332,  16380,  20476,  24572, 28668,
    32764, 40956, 49148, 57340, 65532, 81916, 98300, 114684, 131068, 163836, 196604, 229372};

/// The fields of an entropy-coded block header once unpacked; both header
/// versions decode to this.
struct BlockHeader {
    uint32_t rawBytes = 0;
    uint32_t literals = 0;
    uint32_t matches = 0;
    uint32_t literalPayloadBytes = 0;
    uint32_t lmdPayloadBytes = 0;
    int32_t literalBits = 0; ///< bits of the last literal payload byte minus 8, in [-7, 0]
    int32_t lmdBits = 0;     ///< same for the L/M/D payload
    uint16_t literalState[4] = {};
    uint16_t lState = 0;
    uint16_t mState = 0;
    uint16_t dState = 0;
    uint16_t lFreq[kLSymbols] = {};
    uint16_t mFreq[kMSymbols] = {};
    uint16_t dFreq[kDSymbols] = {};
    uint16_t literalFreq[kLiteralSymbols] = {};
};

inline uint32_t load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t load16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint64_t load64(const uint8_t* p) { return uint64_t(load32(p)) | uint64_t(load32(p + 4)) << 32; }
inline void store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void store16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void store64(uint8_t* p, uint64_t v) {
    store32(p, uint32_t(v));
    store32(p + 4, uint32_t(v >> 32));
}

/// Writes a "bvx2" header for `h` (whose rawBytes and counts are final) and
/// answers its size. `out` needs room for kMaxV2HeaderSize bytes.
size_t writeV2Header(const BlockHeader& h, uint8_t* out);
inline constexpr size_t kMaxV2HeaderSize = kV2FixedHeaderSize + (360 * 14 + 7) / 8;

/// Outcome of reading a block header.
enum class HeaderStatus { Ok, Truncated, Bad };

/// Reads the "bvx2" header at `p` (magic included) from `available` bytes.
/// On success `headerSize` is the offset of the payload.
HeaderStatus readV2Header(const uint8_t* p, size_t available, BlockHeader& h, size_t& headerSize);
/// Same for a "bvx1" header, which is kV1HeaderSize bytes.
HeaderStatus readV1Header(const uint8_t* p, size_t available, BlockHeader& h);

} // namespace compression::lzfse
