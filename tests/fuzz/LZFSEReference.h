#pragma once
// A plain LZFSE decoder to hold the codec's decoder against: one bit and one
// byte at a time, every check spelled out where it applies, no speed at all.
// It shares the block header readers, the table builders and the LZVN
// decoder with the codec; what it redoes on its own is the block loop, the
// bit streams and the literal and L/M/D sequences, the parts the codec's
// decoder tunes for speed. It answers the same result, field by field, for
// every input: the codec may only be faster, never different.

#include "platform/compression/Compression.h"
#include "platform/compression/FSE.h"
#include "platform/compression/LZFSEFormat.h"
#include "platform/compression/LZVN.h"

#include <cstring>
#include <vector>

namespace lzfseref {

using namespace compression;
using namespace compression::lzfse;

/// Bits of a payload read from its end: the payload is one little-endian
/// number, and each read takes its highest bits not yet read.
class SlowBits {
public:
    bool init(const uint8_t* p, size_t size, int bits) {
        m_p = p;
        m_left = 0;
        m_failed = false;
        if (bits < -7 || bits > 0)
            return false;
        if (size == 0)
            return bits == 0;
        int used = 8 + bits;
        if ((p[size - 1] >> used) != 0)
            return false;
        m_left = 8 * (size - 1) + size_t(used);
        return true;
    }
    uint32_t read(int n) {
        if (size_t(n) > m_left) {
            m_failed = true;
            m_left = 0;
            return 0;
        }
        uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k) {
            size_t b = m_left - size_t(n) + size_t(k);
            v = (v << 1) | ((m_p[b >> 3] >> (b & 7)) & 1u);
        }
        m_left -= size_t(n);
        return v;
    }
    bool failed() const { return m_failed; }

private:
    const uint8_t* m_p = nullptr;
    size_t m_left = 0;
    bool m_failed = false;
};

inline bool sumsTo(const uint16_t* freq, int symbols, int states, bool used) {
    uint32_t sum = 0;
    for (int i = 0; i < symbols; ++i)
        sum += freq[i];
    return used ? sum == uint32_t(states) : sum <= uint32_t(states);
}

inline DecodeStatus headerStatus(const BlockHeader& h) {
    if (h.literals > kLiteralsPerBlock || h.lState >= kLStates || h.mState >= kMStates || h.dState >= kDStates)
        return DecodeStatus::BadHeader;
    for (uint16_t s : h.literalState)
        if (s >= kLiteralStates)
            return DecodeStatus::BadHeader;
    if (!sumsTo(h.literalFreq, kLiteralSymbols, kLiteralStates, h.literals > 0) ||
        !sumsTo(h.lFreq, kLSymbols, kLStates, h.matches > 0) || !sumsTo(h.mFreq, kMSymbols, kMStates, h.matches > 0) ||
        !sumsTo(h.dFreq, kDSymbols, kDStates, h.matches > 0))
        return DecodeStatus::BadHeader;
    return DecodeStatus::Ok;
}

inline DecodeStatus entropyBlock(const BlockHeader& h, const uint8_t* payload, uint8_t* out, size_t pos) {
    std::vector<fse::DecoderEntry> lit(kLiteralStates);
    std::vector<fse::ValueDecoderEntry> l(kLStates), m(kMStates), d(kDStates);
    if (h.literals > 0)
        fse::buildDecoderTable(kLiteralStates, kLiteralSymbols, h.literalFreq, lit.data());
    if (h.matches > 0) {
        fse::buildValueDecoderTable(kLStates, kLSymbols, h.lFreq, kLExtraBits, kLBase, l.data());
        fse::buildValueDecoderTable(kMStates, kMSymbols, h.mFreq, kMExtraBits, kMBase, m.data());
        fse::buildValueDecoderTable(kDStates, kDSymbols, h.dFreq, kDExtraBits, kDBase, d.data());
    }

    // Literals come in groups of four, literal i from state i % 4; the
    // group that holds the last literal is decoded whole.
    SlowBits bits;
    if (!bits.init(payload, h.literalPayloadBytes, h.literalBits))
        return DecodeStatus::CorruptStream;
    std::vector<uint8_t> literals((h.literals + 3) & ~3u);
    uint32_t state[4] = {h.literalState[0], h.literalState[1], h.literalState[2], h.literalState[3]};
    for (size_t i = 0; i < literals.size(); ++i) {
        const fse::DecoderEntry& e = lit[state[i % 4]];
        literals[i] = e.symbol;
        state[i % 4] = uint32_t(e.delta + int32_t(bits.read(e.bits)));
        if (bits.failed())
            return DecodeStatus::CorruptStream;
    }

    if (!bits.init(payload + h.literalPayloadBytes, h.lmdPayloadBytes, h.lmdBits))
        return DecodeStatus::CorruptStream;
    auto value = [&](const std::vector<fse::ValueDecoderEntry>& table, uint32_t& s) {
        const fse::ValueDecoderEntry& e = table[s];
        uint32_t stateBits = bits.read(e.totalBits - e.valueBits);
        uint32_t extra = bits.read(e.valueBits);
        s = uint32_t(e.delta + int32_t(stateBits));
        return size_t(e.valueBase + extra);
    };
    uint32_t ls = h.lState, ms = h.mState, ds = h.dState;
    size_t end = pos + h.rawBytes;
    size_t used = 0;
    size_t distance = 0;
    for (uint32_t i = 0; i < h.matches; ++i) {
        size_t literalRun = value(l, ls);
        size_t match = value(m, ms);
        size_t newDistance = value(d, ds);
        if (bits.failed())
            return DecodeStatus::CorruptStream;
        if (newDistance != 0)
            distance = newDistance;
        for (size_t k = 0; k < literalRun; ++k) {
            if (used == h.literals || pos == end)
                return DecodeStatus::CorruptStream;
            out[pos++] = literals[used++];
        }
        if (match == 0)
            continue;
        if (distance == 0 || distance > pos || match > end - pos)
            return DecodeStatus::CorruptStream;
        for (size_t k = 0; k < match; ++k, ++pos)
            out[pos] = out[pos - distance];
    }
    return pos == end ? DecodeStatus::Ok : DecodeStatus::CorruptStream;
}

/// Decodes like `compression::decodeLZFSE`, with the same result fields.
inline DecodeResult decode(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize) {
    DecodeResult r;
    size_t in = 0;
    auto fail = [&](DecodeStatus status) {
        r.status = status;
        r.consumed = in;
        return r;
    };
    for (;;) {
        size_t available = srcSize - in;
        if (available < 4)
            return fail(DecodeStatus::Truncated);
        const uint8_t* block = src + in;
        uint32_t magic = load32(block);
        if (magic == kMagicEnd) {
            r.consumed = in + 4;
            return r;
        }
        if (magic == kMagicRaw) {
            if (available < kRawHeaderSize)
                return fail(DecodeStatus::Truncated);
            size_t n = load32(block + 4);
            if (n > available - kRawHeaderSize)
                return fail(DecodeStatus::LengthPastEnd);
            if (n > dstSize - r.written)
                return fail(DecodeStatus::OutputTooSmall);
            for (size_t i = 0; i < n; ++i)
                dst[r.written + i] = block[kRawHeaderSize + i];
            r.written += n;
            in += kRawHeaderSize + n;
        } else if (magic == kMagicLZVN) {
            if (available < kLZVNHeaderSize)
                return fail(DecodeStatus::Truncated);
            size_t n = load32(block + 4);
            size_t payload = load32(block + 8);
            if (payload > available - kLZVNHeaderSize)
                return fail(DecodeStatus::LengthPastEnd);
            if (n > dstSize - r.written)
                return fail(DecodeStatus::OutputTooSmall);
            if (lzvn::decode(block + kLZVNHeaderSize, payload, dst, r.written, r.written + n) != lzvn::Status::Ok)
                return fail(DecodeStatus::CorruptStream);
            r.written += n;
            in += kLZVNHeaderSize + payload;
        } else if (magic == kMagicV1 || magic == kMagicV2) {
            BlockHeader h;
            size_t headerSize = kV1HeaderSize;
            HeaderStatus hs =
                magic == kMagicV1 ? readV1Header(block, available, h) : readV2Header(block, available, h, headerSize);
            if (hs == HeaderStatus::Truncated)
                return fail(DecodeStatus::Truncated);
            if (hs != HeaderStatus::Ok)
                return fail(DecodeStatus::BadHeader);
            // The header's own checks come before its lengths are held
            // against the input and the output.
            DecodeStatus status = headerStatus(h);
            if (status != DecodeStatus::Ok)
                return fail(status);
            size_t payload = size_t(h.literalPayloadBytes) + h.lmdPayloadBytes;
            if (payload > available - headerSize)
                return fail(DecodeStatus::LengthPastEnd);
            if (h.rawBytes > dstSize - r.written)
                return fail(DecodeStatus::OutputTooSmall);
            status = entropyBlock(h, block + headerSize, dst, r.written);
            if (status != DecodeStatus::Ok)
                return fail(status);
            r.written += h.rawBytes;
            in += headerSize + payload;
        } else {
            return fail(DecodeStatus::BadMagic);
        }
    }
}

} // namespace lzfseref
