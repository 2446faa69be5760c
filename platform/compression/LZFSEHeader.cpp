#include "platform/compression/LZFSEFormat.h"

namespace compression::lzfse {

namespace {

static_assert(kLSymbols + kMSymbols + kDSymbols + kLiteralSymbols == 360, "kMaxV2HeaderSize counts 360 table entries");

/// The four frequency tables in their stored order.
template <typename Freq> struct TableRef {
    Freq* freq;
    int count;
};

template <typename Header, typename Freq> void tablesOf(Header& h, TableRef<Freq> (&t)[4]) {
    t[0] = {h.lFreq, kLSymbols};
    t[1] = {h.mFreq, kMSymbols};
    t[2] = {h.dFreq, kDSymbols};
    t[3] = {h.literalFreq, kLiteralSymbols};
}

/// Prefix code of one stored frequency: small values get 2 to 5 bits, then
/// 8 bits for 8..23 and 14 bits for 24..1047.
void frequencyCode(uint32_t v, uint32_t& code, int& bits) {
    static constexpr uint8_t kSmallCodes[8] = {0x0, 0x2, 0x1, 0x5, 0x03, 0x0b, 0x13, 0x1b};
    static constexpr uint8_t kSmallBits[8] = {2, 2, 3, 3, 5, 5, 5, 5};
    if (v < 8) {
        code = kSmallCodes[v];
        bits = kSmallBits[v];
    } else if (v < 24) {
        code = ((v - 8) << 4) | 0x7;
        bits = 8;
    } else {
        code = ((v - 24) << 4) | 0xf;
        bits = 14;
    }
}

/// Reads one frequency from the low bits of `accum`; answers its width.
int decodeFrequency(uint32_t accum, uint16_t& value) {
    if ((accum & 3) == 0) {
        value = 0;
        return 2;
    }
    if ((accum & 3) == 2) {
        value = 1;
        return 2;
    }
    if ((accum & 7) == 1) {
        value = 2;
        return 3;
    }
    if ((accum & 7) == 5) {
        value = 3;
        return 3;
    }
    if ((accum & 7) == 3) {
        value = uint16_t(4 + ((accum >> 3) & 3));
        return 5;
    }
    if ((accum & 15) == 7) {
        value = uint16_t(8 + ((accum >> 4) & 15));
        return 8;
    }
    value = uint16_t(24 + ((accum >> 4) & 1023));
    return 14;
}

} // namespace

size_t writeV2Header(const BlockHeader& h, uint8_t* out) {
    TableRef<const uint16_t> tables[4];
    tablesOf(h, tables);
    uint8_t* q = out + kV2FixedHeaderSize;
    uint64_t accum = 0;
    int count = 0;
    for (const auto& t : tables) {
        for (int i = 0; i < t.count; ++i) {
            uint32_t code;
            int bits;
            frequencyCode(t.freq[i], code, bits);
            accum |= uint64_t(code) << count;
            count += bits;
            while (count >= 8) {
                *q++ = uint8_t(accum);
                accum >>= 8;
                count -= 8;
            }
        }
    }
    if (count > 0)
        *q++ = uint8_t(accum);
    size_t size = size_t(q - out);

    uint64_t f0 = uint64_t(h.literals) | uint64_t(h.literalPayloadBytes) << 20 | uint64_t(h.matches) << 40 |
                  uint64_t(h.literalBits + 7) << 60;
    uint64_t f1 = uint64_t(h.literalState[0]) | uint64_t(h.literalState[1]) << 10 | uint64_t(h.literalState[2]) << 20 |
                  uint64_t(h.literalState[3]) << 30 | uint64_t(h.lmdPayloadBytes) << 40 | uint64_t(h.lmdBits + 7) << 60;
    uint64_t f2 = uint64_t(size) | uint64_t(h.lState) << 32 | uint64_t(h.mState) << 42 | uint64_t(h.dState) << 52;
    store32(out, kMagicV2);
    store32(out + 4, h.rawBytes);
    store64(out + 8, f0);
    store64(out + 16, f1);
    store64(out + 24, f2);
    return size;
}

HeaderStatus readV2Header(const uint8_t* p, size_t available, BlockHeader& h, size_t& headerSize) {
    if (available < kV2FixedHeaderSize)
        return HeaderStatus::Truncated;
    h = BlockHeader{};
    h.rawBytes = load32(p + 4);
    uint64_t f0 = load64(p + 8);
    uint64_t f1 = load64(p + 16);
    uint64_t f2 = load64(p + 24);
    h.literals = uint32_t(f0 & 0xfffff);
    h.literalPayloadBytes = uint32_t((f0 >> 20) & 0xfffff);
    h.matches = uint32_t((f0 >> 40) & 0xfffff);
    h.literalBits = int32_t((f0 >> 60) & 7) - 7;
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = uint16_t((f1 >> (10 * i)) & 0x3ff);
    h.lmdPayloadBytes = uint32_t((f1 >> 40) & 0xfffff);
    h.lmdBits = int32_t((f1 >> 60) & 7) - 7;
    uint32_t size = uint32_t(f2 & 0xffffffff);
    h.lState = uint16_t((f2 >> 32) & 0x3ff);
    h.mState = uint16_t((f2 >> 42) & 0x3ff);
    h.dState = uint16_t((f2 >> 52) & 0x3ff);
    if (size < kV2FixedHeaderSize)
        return HeaderStatus::Bad;
    if (size > available)
        return HeaderStatus::Truncated;

    // The tables fill the rest of the header exactly; tables that end early
    // or run past it mean a damaged header.
    const uint8_t* q = p + kV2FixedHeaderSize;
    const uint8_t* end = p + size;
    uint32_t accum = 0;
    int count = 0;
    TableRef<uint16_t> tables[4];
    tablesOf(h, tables);
    for (const auto& t : tables) {
        for (int i = 0; i < t.count; ++i) {
            while (q < end && count + 8 <= 32) {
                accum |= uint32_t(*q++) << count;
                count += 8;
            }
            int bits = decodeFrequency(accum, t.freq[i]);
            if (bits > count)
                return HeaderStatus::Bad;
            accum >>= bits;
            count -= bits;
        }
    }
    if (count >= 8 || q != end)
        return HeaderStatus::Bad;
    headerSize = size;
    return HeaderStatus::Ok;
}

HeaderStatus readV1Header(const uint8_t* p, size_t available, BlockHeader& h) {
    if (available < kV1HeaderSize)
        return HeaderStatus::Truncated;
    h = BlockHeader{};
    h.rawBytes = load32(p + 4);
    uint32_t payload = load32(p + 8);
    h.literals = load32(p + 12);
    h.matches = load32(p + 16);
    h.literalPayloadBytes = load32(p + 20);
    h.lmdPayloadBytes = load32(p + 24);
    h.literalBits = int32_t(load32(p + 28));
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = load16(p + 32 + 2 * i);
    h.lmdBits = int32_t(load32(p + 40));
    h.lState = load16(p + 44);
    h.mState = load16(p + 46);
    h.dState = load16(p + 48);
    TableRef<uint16_t> tables[4];
    tablesOf(h, tables);
    const uint8_t* q = p + 50;
    for (const auto& t : tables)
        for (int i = 0; i < t.count; ++i, q += 2)
            t.freq[i] = load16(q);
    if (uint64_t(h.literalPayloadBytes) + h.lmdPayloadBytes != payload)
        return HeaderStatus::Bad;
    if (h.literalBits < -7 || h.literalBits > 0 || h.lmdBits < -7 || h.lmdBits > 0)
        return HeaderStatus::Bad;
    return HeaderStatus::Ok;
}

} // namespace compression::lzfse
