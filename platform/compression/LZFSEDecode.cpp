#include "platform/compression/Compression.h"
#include "platform/compression/FSE.h"
#include "platform/compression/LZFSEFormat.h"
#include "platform/compression/LZVN.h"

#include <memory>

namespace compression {

using namespace lzfse;

namespace {

/// The tables and literal buffer of one entropy-coded block; large enough to
/// keep off the stack.
struct BlockTables {
    fse::DecoderEntry literal[kLiteralStates];
    fse::ValueDecoderEntry l[kLStates];
    fse::ValueDecoderEntry m[kMStates];
    fse::ValueDecoderEntry d[kDStates];
    uint8_t literals[kLiteralsPerBlock + 4];
};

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

    // Literals: four interleaved states over one stream, literal i on state i % 4.
    fse::BitReader in;
    if (!in.init(payload, payload + h.literalPayloadBytes, h.literalBits))
        return DecodeStatus::CorruptStream;
    uint32_t state[4] = {h.literalState[0], h.literalState[1], h.literalState[2], h.literalState[3]};
    uint32_t literalCount = (h.literals + 3) & ~3u;
    for (uint32_t i = 0; i < literalCount; i += 4) {
        in.refill();
        for (int j = 0; j < 4; ++j) {
            const fse::DecoderEntry& e = t.literal[state[j]];
            t.literals[i + j] = e.symbol;
            state[j] = uint32_t(e.delta + int32_t(in.pull(e.bits)));
        }
    }
    if (in.overrun())
        return DecodeStatus::CorruptStream;

    // L, M, D triples: copy L literals, then M bytes from D back.
    const uint8_t* lmd = payload + h.literalPayloadBytes;
    if (!in.init(lmd, lmd + h.lmdPayloadBytes, h.lmdBits))
        return DecodeStatus::CorruptStream;
    uint32_t ls = h.lState, ms = h.mState, ds = h.dState;
    size_t end = pos + h.rawBytes;
    size_t literalPos = 0;
    size_t distance = 0;
    for (uint32_t i = 0; i < h.matches; ++i) {
        in.refill();
        const fse::ValueDecoderEntry& le = t.l[ls];
        uint64_t bits = in.pull(le.totalBits);
        ls = uint32_t(le.delta + int32_t(bits >> le.valueBits));
        size_t literals = le.valueBase + (bits & ((uint64_t(1) << le.valueBits) - 1));
        const fse::ValueDecoderEntry& me = t.m[ms];
        bits = in.pull(me.totalBits);
        ms = uint32_t(me.delta + int32_t(bits >> me.valueBits));
        size_t match = me.valueBase + (bits & ((uint64_t(1) << me.valueBits) - 1));
        const fse::ValueDecoderEntry& de = t.d[ds];
        bits = in.pull(de.totalBits);
        ds = uint32_t(de.delta + int32_t(bits >> de.valueBits));
        size_t newDistance = de.valueBase + (bits & ((uint64_t(1) << de.valueBits) - 1));
        if (in.overrun())
            return DecodeStatus::CorruptStream;
        if (newDistance != 0)
            distance = newDistance;

        if (literals > h.literals - literalPos || literals > end - pos)
            return DecodeStatus::CorruptStream;
        if (literals > 0)
            std::memcpy(out + pos, t.literals + literalPos, literals);
        literalPos += literals;
        pos += literals;
        if (match == 0)
            continue;
        if (distance == 0 || distance > pos || match > end - pos)
            return DecodeStatus::CorruptStream;
        const uint8_t* from = out + pos - distance;
        uint8_t* to = out + pos;
        if (distance >= match) {
            std::memcpy(to, from, match);
        } else {
            for (size_t k = 0; k < match; ++k)
                to[k] = from[k];
        }
        pos += match;
    }
    return pos == end ? DecodeStatus::Ok : DecodeStatus::CorruptStream;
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
