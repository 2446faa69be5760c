#include "platform/compression/Compression.h"
#include "platform/compression/FSE.h"
#include "platform/compression/LZFSEFormat.h"
#include "platform/compression/LZVN.h"

#include <memory>

namespace compression {

using namespace lzfse;

namespace {

/// Bytes a wide copy may read or write past the end of what it copies: the
/// copies below move at least 32 bytes, 16 at a time.
constexpr size_t kWideCopy = 32;

/// The tables and literal buffer of one entropy-coded block; large enough to
/// keep off the stack. The literal buffer has room for a wide copy of its
/// last literals.
struct BlockTables {
    fse::DecoderEntry literal[kLiteralStates];
    fse::ValueDecoderEntry l[kLStates];
    fse::ValueDecoderEntry m[kMStates];
    fse::ValueDecoderEntry d[kDStates];
    uint8_t literals[kLiteralsPerBlock + 4 + kWideCopy];
};

inline void copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }
inline void copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }

/// Copies `n` bytes from `from` to `to` in 16-byte steps, the first two
/// always (most literal runs and matches are that short, so the copy rarely
/// loops), writing up to 32 bytes past `to + n`; `from` may overlap `to`
/// when it lies at least 16 bytes before it.
inline void wideCopy(uint8_t* to, const uint8_t* from, size_t n) {
    copy16(to, from);
    copy16(to + 16, from + 16);
    for (size_t i = 32; i < n; i += 16)
        copy16(to + i, from + i);
}

/// Copies a match of `n` > 0 bytes from `distance` > 0 bytes back, where
/// `n + kWideCopy` bytes of room follow `to`.
inline void wideMatch(uint8_t* to, size_t distance, size_t n) {
    const uint8_t* from = to - distance;
    if (distance > 16) {
        wideCopy(to, from, n);
        return;
    }
    if (distance == 16) {
        // A run of one repeated 16-byte block (flat picture areas): keep the
        // block in hand rather than reading back what was just written.
        uint8_t block[16];
        std::memcpy(block, from, 16);
        for (size_t i = 0; i < n; i += 16)
            std::memcpy(to + i, block, 16);
        return;
    }
    // A short distance repeats a pattern: lay down the first period that is
    // at least 8 bytes long one byte at a time, then copy 8 bytes at a time
    // from that period back, which the earlier steps have already written.
    size_t period = distance >= 8 ? distance : distance * ((7 + distance) / distance);
    size_t i = 0;
    if (distance < 8) {
        for (; i < period && i < n; ++i)
            to[i] = from[i];
    }
    for (; i < n; i += 8)
        copy8(to + i, to + i - period);
}

/// A table that no symbol reads may hold anything an encoder left there, as
/// long as it does not claim more states than exist.
bool tableUsable(const uint16_t* freq, int symbols, int states, bool used) {
    uint32_t sum = fse::frequencySum(freq, symbols);
    return used ? sum == uint32_t(states) : sum <= uint32_t(states);
}

DecodeStatus checkHeader(const BlockHeader& h) {
    if (h.literals > kLiteralsPerBlock)
        return DecodeStatus::BadHeader;
    for (uint16_t s : h.literalState)
        if (s >= kLiteralStates)
            return DecodeStatus::BadHeader;
    if (h.lState >= kLStates || h.mState >= kMStates || h.dState >= kDStates)
        return DecodeStatus::BadHeader;
    bool literalsUsed = h.literals > 0;
    bool matchesUsed = h.matches > 0;
    if (!tableUsable(h.literalFreq, kLiteralSymbols, kLiteralStates, literalsUsed) ||
        !tableUsable(h.lFreq, kLSymbols, kLStates, matchesUsed) ||
        !tableUsable(h.mFreq, kMSymbols, kMStates, matchesUsed) ||
        !tableUsable(h.dFreq, kDSymbols, kDStates, matchesUsed))
        return DecodeStatus::BadHeader;
    return DecodeStatus::Ok;
}

/// Decodes the payload of an entropy-coded block whose header `h` has been
/// checked and whose payload lies in `payload` (both streams, in order).
/// Writes `out[pos, pos + h.rawBytes)`.
DecodeStatus decodeBlock(const BlockHeader& h, const uint8_t* payload, uint8_t* out, size_t pos, BlockTables& t) {
    if (h.literals > 0)
        fse::buildDecoderTable(kLiteralStates, kLiteralSymbols, h.literalFreq, t.literal);
    if (h.matches > 0) {
        fse::buildValueDecoderTable(kLStates, kLSymbols, h.lFreq, kLExtraBits, kLBase, t.l);
        fse::buildValueDecoderTable(kMStates, kMSymbols, h.mFreq, kMExtraBits, kMBase, t.m);
        fse::buildValueDecoderTable(kDStates, kDSymbols, h.dFreq, kDExtraBits, kDBase, t.d);
    }

    // Literals: four interleaved states over one stream, literal i on state
    // i % 4. Each group of four is checked once against the bits in hand.
    fse::BitReader in;
    if (!in.init(payload, payload + h.literalPayloadBytes, h.literalBits))
        return DecodeStatus::CorruptStream;
    uint32_t s0 = h.literalState[0], s1 = h.literalState[1], s2 = h.literalState[2], s3 = h.literalState[3];
    uint32_t literalCount = (h.literals + 3) & ~3u;
    uint8_t* lit = t.literals;
    for (uint32_t i = 0; i < literalCount; i += 4) {
        in.refill();
        const fse::DecoderEntry e0 = t.literal[s0];
        const fse::DecoderEntry e1 = t.literal[s1];
        const fse::DecoderEntry e2 = t.literal[s2];
        const fse::DecoderEntry e3 = t.literal[s3];
        if (e0.bits + e1.bits + e2.bits + e3.bits > in.available())
            return DecodeStatus::CorruptStream;
        lit[i] = e0.symbol;
        lit[i + 1] = e1.symbol;
        lit[i + 2] = e2.symbol;
        lit[i + 3] = e3.symbol;
        s0 = uint32_t(e0.delta + int32_t(in.take(e0.bits)));
        s1 = uint32_t(e1.delta + int32_t(in.take(e1.bits)));
        s2 = uint32_t(e2.delta + int32_t(in.take(e2.bits)));
        s3 = uint32_t(e3.delta + int32_t(in.take(e3.bits)));
    }

    // L, M, D triples: copy L literals, then M bytes from D back. Each
    // sequence is checked once: its bits against those in hand, its
    // literals against those decoded, its bytes against the block's end and
    // its distance against the start of the output. Copies move 16 bytes
    // at a time while that stays inside the block, exact bytes near its end.
    const uint8_t* lmd = payload + h.literalPayloadBytes;
    if (!in.init(lmd, lmd + h.lmdPayloadBytes, h.lmdBits))
        return DecodeStatus::CorruptStream;
    uint32_t ls = h.lState, ms = h.mState, ds = h.dState;
    uint8_t* q = out + pos;
    uint8_t* const blockEnd = q + h.rawBytes;
    const uint8_t* litp = t.literals;
    const uint8_t* const litEnd = t.literals + h.literals;
    size_t distance = 0;
    for (uint32_t i = 0; i < h.matches; ++i) {
        in.refill();
        const fse::ValueDecoderEntry le = t.l[ls];
        const fse::ValueDecoderEntry me = t.m[ms];
        const fse::ValueDecoderEntry de = t.d[ds];
        if (le.totalBits + me.totalBits + de.totalBits > in.available())
            return DecodeStatus::CorruptStream;
        uint64_t bits = in.take(le.totalBits);
        ls = uint32_t(le.delta + int32_t(bits >> le.valueBits));
        size_t literals = le.valueBase + (bits & ((uint64_t(1) << le.valueBits) - 1));
        bits = in.take(me.totalBits);
        ms = uint32_t(me.delta + int32_t(bits >> me.valueBits));
        size_t match = me.valueBase + (bits & ((uint64_t(1) << me.valueBits) - 1));
        bits = in.take(de.totalBits);
        ds = uint32_t(de.delta + int32_t(bits >> de.valueBits));
        size_t newDistance = de.valueBase + (bits & ((uint64_t(1) << de.valueBits) - 1));
        if (newDistance != 0)
            distance = newDistance;

        size_t room = size_t(blockEnd - q);
        if (literals > size_t(litEnd - litp))
            return DecodeStatus::CorruptStream;
        if (room >= literals + kWideCopy) {
            wideCopy(q, litp, literals);
        } else {
            if (literals > room)
                return DecodeStatus::CorruptStream;
            if (literals > 0)
                std::memcpy(q, litp, literals);
        }
        litp += literals;
        q += literals;
        room -= literals;
        if (match == 0)
            continue;
        if (distance == 0 || distance > size_t(q - out))
            return DecodeStatus::CorruptStream;
        if (room >= match + kWideCopy) {
            wideMatch(q, distance, match);
        } else {
            if (match > room)
                return DecodeStatus::CorruptStream;
            const uint8_t* from = q - distance;
            for (size_t k = 0; k < match; ++k)
                q[k] = from[k];
        }
        q += match;
    }
    return q == blockEnd ? DecodeStatus::Ok : DecodeStatus::CorruptStream;
}

DecodeStatus fromHeaderStatus(HeaderStatus s) {
    switch (s) {
    case HeaderStatus::Ok:
        return DecodeStatus::Ok;
    case HeaderStatus::Truncated:
        return DecodeStatus::Truncated;
    case HeaderStatus::Bad:
        return DecodeStatus::BadHeader;
    }
    return DecodeStatus::BadHeader;
}

} // namespace

DecodeResult decodeLZFSE(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size) {
    DecodeResult r;
    std::unique_ptr<BlockTables> tables;
    size_t in = 0;
    auto fail = [&](DecodeStatus status) {
        r.status = status;
        r.consumed = in;
        return r;
    };
    for (;;) {
        if (src_size - in < 4)
            return fail(DecodeStatus::Truncated);
        const uint8_t* block = src + in;
        size_t available = src_size - in;
        uint32_t magic = load32(block);
        switch (magic) {
        case kMagicEnd:
            r.consumed = in + 4;
            return r;

        case kMagicRaw: {
            if (available < kRawHeaderSize)
                return fail(DecodeStatus::Truncated);
            uint32_t n = load32(block + 4);
            if (available - kRawHeaderSize < n)
                return fail(DecodeStatus::LengthPastEnd);
            if (dst_size - r.written < n)
                return fail(DecodeStatus::OutputTooSmall);
            // An empty block may come with no destination at all.
            if (n > 0)
                std::memcpy(dst + r.written, block + kRawHeaderSize, n);
            r.written += n;
            in += kRawHeaderSize + n;
            break;
        }

        case kMagicLZVN: {
            if (available < kLZVNHeaderSize)
                return fail(DecodeStatus::Truncated);
            uint32_t n = load32(block + 4);
            uint32_t payload = load32(block + 8);
            if (available - kLZVNHeaderSize < payload)
                return fail(DecodeStatus::LengthPastEnd);
            if (dst_size - r.written < n)
                return fail(DecodeStatus::OutputTooSmall);
            lzvn::Status s = lzvn::decode(block + kLZVNHeaderSize, payload, dst, r.written, r.written + n);
            if (s != lzvn::Status::Ok)
                return fail(DecodeStatus::CorruptStream);
            r.written += n;
            in += kLZVNHeaderSize + payload;
            break;
        }

        case kMagicV1:
        case kMagicV2: {
            BlockHeader h;
            size_t headerSize = kV1HeaderSize;
            HeaderStatus hs =
                magic == kMagicV1 ? readV1Header(block, available, h) : readV2Header(block, available, h, headerSize);
            if (hs != HeaderStatus::Ok)
                return fail(fromHeaderStatus(hs));
            DecodeStatus status = checkHeader(h);
            if (status != DecodeStatus::Ok)
                return fail(status);
            uint64_t payload = uint64_t(h.literalPayloadBytes) + h.lmdPayloadBytes;
            if (available - headerSize < payload)
                return fail(DecodeStatus::LengthPastEnd);
            if (dst_size - r.written < h.rawBytes)
                return fail(DecodeStatus::OutputTooSmall);
            if (!tables)
                tables = std::make_unique<BlockTables>();
            status = decodeBlock(h, block + headerSize, dst, r.written, *tables);
            if (status != DecodeStatus::Ok)
                return fail(status);
            r.written += h.rawBytes;
            in += headerSize + size_t(payload);
            break;
        }

        default:
            return fail(DecodeStatus::BadMagic);
        }
    }
}

} // namespace compression
