#include "platform/compression/Compression.h"
#include "platform/compression/FSE.h"
#include "platform/compression/LZFSEFormat.h"
#include "platform/compression/LZVN.h"

#include <bit>
#include <memory>
#include <vector>

namespace compression {

using namespace lzfse;

namespace {

/// Below this size an LZVN block beats the fixed cost of the entropy tables.
constexpr size_t kLZVNThreshold = 4096;
/// Inputs are cut into independent pieces of this size so that positions fit
/// in 32 bits.
constexpr size_t kSegmentSize = size_t(1) << 30;
/// Raw blocks hold at most this many bytes.
constexpr size_t kMaxRawBlock = size_t(1) << 31;

/// Match finder shape: up to 2^16 buckets of the four latest positions (a
/// 2 MiB table). On ASTC block data fewer candidates lose many of the short
/// matches that pay there, more cost speed without finding much. Small
/// inputs get a table in proportion, which is quicker to clear.
constexpr int kMaxHashBits = 16;
constexpr int kMinHashBits = 10;
constexpr int kBucketWays = 4;
constexpr size_t kMinMatch = 4;
/// A match at least this long is taken without looking further.
constexpr size_t kGoodMatch = 32;

inline uint32_t load32u(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint64_t load64u(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

/// Length of the common prefix of `a` and `b`, reading no further than `end`
/// from `b` (`a` lies before `b`).
inline size_t commonLength(const uint8_t* a, const uint8_t* b, const uint8_t* end) {
    const uint8_t* start = b;
    while (end - b >= 8) {
        uint64_t x = load64u(a) ^ load64u(b);
        if (x != 0)
            return size_t(b - start) + (std::countr_zero(x) >> 3);
        a += 8;
        b += 8;
    }
    while (b < end && *a == *b) {
        ++a;
        ++b;
    }
    return size_t(b - start);
}

struct Symbols {
    uint8_t l[kMaxL + 1];
    uint8_t m[kMaxM + 1];
    constexpr Symbols() : l(), m() {
        for (uint32_t v = 0; v <= kMaxL; ++v) {
            int s = kLSymbols - 1;
            while (kLBase[s] > v)
                --s;
            l[v] = uint8_t(s);
        }
        for (uint32_t v = 0; v <= kMaxM; ++v) {
            int s = kMSymbols - 1;
            while (kMBase[s] > v)
                --s;
            m[v] = uint8_t(s);
        }
    }
};
constexpr Symbols kSymbols;

/// Symbol of a distance: four symbols per power of two, offset so that
/// distances 0..3 have symbols of their own.
inline uint32_t distanceSymbol(uint32_t d) {
    uint32_t x = d + 4;
    uint32_t e = uint32_t(std::bit_width(x)) - 3;
    return 4 * e + (x >> e) - 4;
}

/// One literal run and the match after it, as the block stores it.
struct Sequence {
    uint32_t literals;
    uint32_t match;
    uint32_t distance;
};

/// Collects the output stream: entropy-coded blocks as they come, and runs of
/// input kept raw, merged into as few raw blocks as possible.
class StreamSink {
public:
    StreamSink(uint8_t* dst, size_t capacity) : m_dst(dst), m_capacity(capacity) {}

    bool failed() const { return m_failed; }
    size_t size() const { return m_size; }

    /// Keeps `n` input bytes at `p` raw; `p` continues any pending raw run.
    void raw(const uint8_t* p, size_t n) {
        if (m_rawLength == 0)
            m_rawStart = p;
        m_rawLength += n;
    }

    /// Appends a finished block after any pending raw bytes.
    void block(const uint8_t* bytes, size_t n) {
        flushRaw();
        put(bytes, n);
    }

    size_t finish() {
        flushRaw();
        uint8_t end[4];
        store32(end, kMagicEnd);
        put(end, 4);
        return m_failed ? 0 : m_size;
    }

private:
    void put(const uint8_t* p, size_t n) {
        if (m_failed || m_capacity - m_size < n) {
            m_failed = true;
            return;
        }
        std::memcpy(m_dst + m_size, p, n);
        m_size += n;
    }

    void flushRaw() {
        while (m_rawLength > 0) {
            size_t n = m_rawLength < kMaxRawBlock ? m_rawLength : kMaxRawBlock;
            uint8_t header[kRawHeaderSize];
            store32(header, kMagicRaw);
            store32(header + 4, uint32_t(n));
            put(header, sizeof header);
            put(m_rawStart, n);
            m_rawStart += n;
            m_rawLength -= n;
        }
    }

    uint8_t* m_dst;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_failed = false;
    const uint8_t* m_rawStart = nullptr;
    size_t m_rawLength = 0;
};

/// Gathers the sequences of one block and codes them as a "bvx2" block.
class BlockBuilder {
public:
    explicit BlockBuilder(StreamSink& sink) : m_sink(sink) {
        m_out.resize(kMaxV2HeaderSize + 16 + (kLiteralsPerBlock * 10 + 7) / 8 + 16 + (kMatchesPerBlock * 54 + 7) / 8 +
                     32);
    }

    /// Starts the first block at `p`.
    void begin(const uint8_t* p) { m_blockStart = p; }

    /// Appends `literals` bytes at `p` followed by a match of `match` bytes at
    /// `distance`, splitting them into as many sequences as the value ranges
    /// need.
    void add(const uint8_t* p, size_t literals, size_t match, uint32_t distance) {
        while (literals > kMaxL) {
            push(p, kMaxL, 0, 0);
            p += kMaxL;
            literals -= kMaxL;
        }
        size_t first = match < kMaxM ? match : kMaxM;
        if (literals > 0 || first > 0)
            push(p, uint32_t(literals), uint32_t(first), distance);
        match -= first;
        while (match > 0) {
            size_t chunk = match < kMaxM ? match : kMaxM;
            push(nullptr, 0, uint32_t(chunk), distance);
            match -= chunk;
        }
    }

    /// Codes what is gathered as one block (or keeps it raw when that is not
    /// smaller).
    void flush() {
        if (m_rawBytes == 0)
            return;
        size_t n = encode();
        // A block must also pay for the raw header it may force after it.
        if (n + kRawHeaderSize <= m_rawBytes)
            m_sink.block(m_out.data(), n);
        else
            m_sink.raw(m_blockStart, m_rawBytes);
        m_blockStart += m_rawBytes;
        m_rawBytes = 0;
        m_literalCount = 0;
        m_sequenceCount = 0;
    }

private:
    void push(const uint8_t* p, uint32_t literals, uint32_t match, uint32_t distance) {
        if (m_literalCount + literals > kLiteralsPerBlock || m_sequenceCount == kMatchesPerBlock)
            flush();
        if (literals > 0)
            std::memcpy(m_literals + m_literalCount, p, literals);
        m_literalCount += literals;
        m_sequences[m_sequenceCount++] = Sequence{literals, match, distance};
        m_rawBytes += literals + match;
    }

    size_t encode();

    StreamSink& m_sink;
    const uint8_t* m_blockStart = nullptr;
    size_t m_rawBytes = 0;
    uint32_t m_literalCount = 0;
    uint32_t m_sequenceCount = 0;
    uint8_t m_literals[kLiteralsPerBlock + 4];
    Sequence m_sequences[kMatchesPerBlock];
    uint8_t m_lSymbol[kMatchesPerBlock];
    uint8_t m_mSymbol[kMatchesPerBlock];
    uint8_t m_dSymbol[kMatchesPerBlock];
    uint32_t m_dCoded[kMatchesPerBlock];
    std::vector<uint8_t> m_out;
};

size_t BlockBuilder::encode() {
    BlockHeader h;
    h.rawBytes = uint32_t(m_rawBytes);
    h.matches = m_sequenceCount;

    // The decoder reads literals four at a time; pad with a byte already in use.
    uint32_t literalCount = m_literalCount;
    while (literalCount & 3)
        m_literals[literalCount++] = m_literals[0];
    h.literals = literalCount;

    // Four partial counts, so that runs of one byte do not wait on one counter.
    uint32_t partial[4][kLiteralSymbols] = {};
    for (uint32_t i = 0; i < literalCount; i += 4) {
        ++partial[0][m_literals[i]];
        ++partial[1][m_literals[i + 1]];
        ++partial[2][m_literals[i + 2]];
        ++partial[3][m_literals[i + 3]];
    }
    uint32_t literalCounts[kLiteralSymbols];
    for (int s = 0; s < kLiteralSymbols; ++s)
        literalCounts[s] = partial[0][s] + partial[1][s] + partial[2][s] + partial[3][s];

    // Distances equal to the previous one are sent as 0. A sequence without a
    // match still carries a distance that decoders check against the output
    // so far: it repeats the previous one, or is 1 before any.
    uint32_t lCounts[kLSymbols] = {}, mCounts[kMSymbols] = {}, dCounts[kDSymbols] = {};
    uint32_t previous = 0;
    for (uint32_t i = 0; i < m_sequenceCount; ++i) {
        const Sequence& s = m_sequences[i];
        uint32_t coded;
        if (s.match == 0) {
            coded = previous != 0 ? 0 : 1;
            if (previous == 0)
                previous = 1;
        } else {
            coded = s.distance == previous ? 0 : s.distance;
            previous = s.distance;
        }
        m_lSymbol[i] = kSymbols.l[s.literals];
        m_mSymbol[i] = kSymbols.m[s.match];
        m_dSymbol[i] = uint8_t(distanceSymbol(coded));
        m_dCoded[i] = coded;
        ++lCounts[m_lSymbol[i]];
        ++mCounts[m_mSymbol[i]];
        ++dCounts[m_dSymbol[i]];
    }

    if (literalCount > 0)
        fse::normalizeCounts(literalCounts, kLiteralSymbols, literalCount, kLiteralStates, h.literalFreq);
    if (m_sequenceCount > 0) {
        fse::normalizeCounts(lCounts, kLSymbols, m_sequenceCount, kLStates, h.lFreq);
        fse::normalizeCounts(mCounts, kMSymbols, m_sequenceCount, kMStates, h.mFreq);
        fse::normalizeCounts(dCounts, kDSymbols, m_sequenceCount, kDStates, h.dFreq);
    }

    uint8_t* headerStart = m_out.data();
    uint8_t* payload = headerStart + kMaxV2HeaderSize;

    // Literal stream, written from the last literal back to the first. Eight
    // zero bytes lead each stream so that decoders that read eight bytes at a
    // time stay inside it.
    std::memset(payload, 0, 8);
    fse::BitWriter out(payload + 8);
    {
        fse::EncoderEntry table[kLiteralSymbols];
        fse::buildEncoderTable(kLiteralStates, kLiteralSymbols, h.literalFreq, table);
        uint32_t state[4] = {0, 0, 0, 0};
        for (uint32_t i = literalCount; i > 0;) {
            i -= 4;
            out.encode(table[m_literals[i + 3]], state[3]);
            out.encode(table[m_literals[i + 2]], state[2]);
            out.encode(table[m_literals[i + 1]], state[1]);
            out.encode(table[m_literals[i + 0]], state[0]);
            out.flush();
        }
        h.literalBits = out.finish();
        for (int j = 0; j < 4; ++j)
            h.literalState[j] = uint16_t(state[j]);
    }
    h.literalPayloadBytes = uint32_t(out.p - payload);

    // L, M, D stream, from the last sequence back to the first; each value's
    // extra bits sit below its state bits.
    uint8_t* lmd = out.p;
    std::memset(lmd, 0, 8);
    out = fse::BitWriter(lmd + 8);
    {
        fse::EncoderEntry lTable[kLSymbols], mTable[kMSymbols], dTable[kDSymbols];
        fse::buildEncoderTable(kLStates, kLSymbols, h.lFreq, lTable);
        fse::buildEncoderTable(kMStates, kMSymbols, h.mFreq, mTable);
        fse::buildEncoderTable(kDStates, kDSymbols, h.dFreq, dTable);
        uint32_t ls = 0, ms = 0, ds = 0;
        auto code = [&](const fse::EncoderEntry& e, uint32_t& state, uint32_t extra, int extraBits) {
            int k;
            uint32_t next = fse::BitWriter::stepBits(e, state, k);
            out.push((uint64_t(state & ((1u << k) - 1)) << extraBits) | extra, k + extraBits);
            state = next;
        };
        for (uint32_t i = m_sequenceCount; i > 0;) {
            --i;
            const Sequence& s = m_sequences[i];
            uint32_t d = m_dCoded[i];
            uint8_t dsym = m_dSymbol[i], msym = m_mSymbol[i], lsym = m_lSymbol[i];
            code(dTable[dsym], ds, d - kDBase[dsym], kDExtraBits[dsym]);
            code(mTable[msym], ms, s.match - kMBase[msym], kMExtraBits[msym]);
            code(lTable[lsym], ls, s.literals - kLBase[lsym], kLExtraBits[lsym]);
            out.flush();
        }
        h.lmdBits = out.finish();
        h.lState = uint16_t(ls);
        h.mState = uint16_t(ms);
        h.dState = uint16_t(ds);
    }
    h.lmdPayloadBytes = uint32_t(out.p - lmd);

    // The header's size depends on the tables; write it in front of the payload
    // and close the gap.
    uint8_t header[kMaxV2HeaderSize];
    size_t headerSize = writeV2Header(h, header);
    size_t payloadSize = size_t(out.p - payload);
    uint8_t* start = payload - headerSize;
    std::memcpy(start, header, headerSize);
    if (start != headerStart)
        std::memmove(headerStart, start, headerSize + payloadSize);
    return headerSize + payloadSize;
}

/// Finds matches in a segment and feeds them to the block builder. Each hash
/// bucket keeps the latest positions with their first four bytes, so that
/// candidates that cannot match are dropped without reading the input far
/// back.
class MatchFinder {
public:
    /// Sizes the table for segments of up to `n` bytes.
    explicit MatchFinder(size_t n) {
        int bits = int(std::bit_width(n)) - 2;
        m_shift = 32 - (bits < kMinHashBits ? kMinHashBits : bits > kMaxHashBits ? kMaxHashBits : bits);
        m_table.resize(size_t(1) << (32 - m_shift));
    }

    void run(const uint8_t* src, size_t n, BlockBuilder& blocks) {
        blocks.begin(src);
        // An empty way names position 0, with its true first bytes.
        Bucket empty;
        for (int w = 0; w < kBucketWays; ++w) {
            empty.head[w] = n >= 4 ? load32u(src) : 0;
            empty.pos[w] = 0;
        }
        std::fill(m_table.begin(), m_table.end(), empty);
        const uint8_t* end = src + n;
        size_t anchor = 0;
        size_t pos = 1;
        uint32_t lastDistance = 0;
        size_t limit = n >= 8 ? n - 8 : 0;
        while (pos < limit) {
            Match best = find(src, pos, end, lastDistance);
            if (best.length < kMinMatch) {
                ++pos;
                continue;
            }
            // Lazy evaluation: a better match one byte on wins, paying for the
            // literal it leaves behind.
            size_t indexed = pos;
            while (best.length < kGoodMatch && pos + 1 < limit) {
                Match next = find(src, pos + 1, end, lastDistance);
                indexed = pos + 1;
                if (score(next, lastDistance) <= score(best, lastDistance) + 8)
                    break;
                best = next;
                ++pos;
            }
            size_t from = pos - best.distance;
            while (pos > anchor && from > 0 && src[pos - 1] == src[from - 1]) {
                --pos;
                --from;
                ++best.length;
            }
            blocks.add(src + anchor, pos - anchor, best.length, best.distance);
            lastDistance = best.distance;
            size_t matchEnd = pos + best.length;
            // Index the last positions of the match, where the next data most
            // likely continues an earlier copy; those the lazy step saw are in.
            size_t p = matchEnd > indexed + 9 ? matchEnd - 8 : indexed + 1;
            for (; p < matchEnd && p < limit; p += 2)
                insert(bucketOf(src + p), uint32_t(p), load32u(src + p));
            pos = matchEnd;
            anchor = pos;
        }
        blocks.add(src + anchor, n - anchor, 0, 0);
        blocks.flush();
    }

private:
    struct Bucket {
        uint32_t head[kBucketWays];
        uint32_t pos[kBucketWays];
    };
    struct Match {
        size_t length = 0;
        uint32_t distance = 0;
    };

    /// Rough worth of a match in bits: the literals it replaces less the
    /// cost of its distance.
    static int64_t score(const Match& m, uint32_t lastDistance) {
        if (m.length < kMinMatch)
            return 0;
        int distanceBits = m.distance == lastDistance ? 1 : std::bit_width(m.distance);
        return int64_t(m.length) * 8 - distanceBits;
    }

    Bucket* bucketOf(const uint8_t* p) { return &m_table[(load32u(p) * 2654435761u) >> m_shift]; }

    /// Puts `pos` first and drops the oldest way. Spelled out because the
    /// loop form turns into library calls.
    static void insert(Bucket* b, uint32_t pos, uint32_t head) {
        shiftIn(b->head, head);
        shiftIn(b->pos, pos);
    }
    template <int N = kBucketWays> static void shiftIn(uint32_t (&v)[N], uint32_t x) {
        if constexpr (N == 8) {
            v[7] = v[6];
            v[6] = v[5];
            v[5] = v[4];
            v[4] = v[3];
        }
        if constexpr (N >= 4) {
            v[3] = v[2];
            v[2] = v[1];
        }
        if constexpr (N >= 2)
            v[1] = v[0];
        v[0] = x;
    }

    /// Ways of `b` whose first four bytes are `head`, one bit per way.
    static unsigned sameHead(const Bucket* b, uint32_t head) {
        unsigned mask = 0;
        for (int w = 0; w < kBucketWays; ++w)
            mask |= unsigned(b->head[w] == head) << w;
        return mask;
    }

    /// Best match at `pos` among the repeated distance and the bucket's
    /// candidates; inserts `pos`.
    Match find(const uint8_t* src, size_t pos, const uint8_t* end, uint32_t lastDistance) {
        Match best;
        const uint8_t* here = src + pos;
        uint32_t head = load32u(here);
        // The next position's bucket is almost always wanted next; start loading it.
        __builtin_prefetch(bucketOf(here + 1));
        if (lastDistance != 0 && lastDistance <= pos && load32u(here - lastDistance) == head) {
            best.length = commonLength(here - lastDistance, here, end);
            best.distance = lastDistance;
        }
        // Past kGoodMatch bytes a longer match saves little; stop looking.
        size_t room = size_t(end - here);
        size_t enough = room < kGoodMatch ? room : kGoodMatch;
        Bucket* bucket = bucketOf(here);
        for (unsigned mask = sameHead(bucket, head); mask != 0 && best.length < enough; mask &= mask - 1) {
            uint32_t c = bucket->pos[std::countr_zero(mask)];
            size_t distance = pos - c;
            if (c >= pos || distance > kMaxD)
                continue;
            const uint8_t* candidate = src + c;
            if (candidate[best.length] != here[best.length])
                continue;
            size_t length = commonLength(candidate, here, end);
            if (length > best.length) {
                best.length = length;
                best.distance = uint32_t(distance);
            }
        }
        insert(bucket, uint32_t(pos), head);
        return best;
    }

    int m_shift = 32 - kMaxHashBits;
    std::vector<Bucket> m_table;
};

} // namespace

size_t encodeLZFSE(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size) {
    StreamSink sink(dst, dst_size);
    if (src_size == 0)
        return sink.finish();

    if (src_size < kLZVNThreshold) {
        std::vector<uint8_t> payload(src_size + 64);
        size_t n = lzvn::encode(payload.data(), src_size, src, src_size);
        if (n > 0 && kLZVNHeaderSize + n < kRawHeaderSize + src_size) {
            std::vector<uint8_t> block(kLZVNHeaderSize + n);
            store32(block.data(), kMagicLZVN);
            store32(block.data() + 4, uint32_t(src_size));
            store32(block.data() + 8, uint32_t(n));
            std::memcpy(block.data() + kLZVNHeaderSize, payload.data(), n);
            sink.block(block.data(), block.size());
        } else {
            sink.raw(src, src_size);
        }
        return sink.finish();
    }

    auto blocks = std::make_unique<BlockBuilder>(sink);
    auto finder = std::make_unique<MatchFinder>(src_size < kSegmentSize ? src_size : kSegmentSize);
    for (size_t offset = 0; offset < src_size; offset += kSegmentSize) {
        size_t n = src_size - offset < kSegmentSize ? src_size - offset : kSegmentSize;
        finder->run(src + offset, n, *blocks);
        if (sink.failed())
            return 0;
    }
    return sink.finish();
}

} // namespace compression
