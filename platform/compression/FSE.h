#pragma once
// Table-driven entropy coding (finite state entropy) as LZFSE blocks use it:
// every symbol owns a run of consecutive states, as many as its normalized
// frequency, and a state transition reads or writes k or k-1 bits.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compression::fse {

/// One decoder state: the symbol it yields, the bits to read and the base of
/// the next state.
struct DecoderEntry {
    uint8_t bits;
    uint8_t symbol;
    int16_t delta;
};

/// One decoder state of a value stream (L, M or D): the state bits and the
/// value's extra bits are read in one go, `totalBits` wide.
struct ValueDecoderEntry {
    uint8_t totalBits;
    uint8_t valueBits;
    int16_t delta;
    uint32_t valueBase;
};

/// What the encoder keeps per symbol to find the previous state.
struct EncoderEntry {
    int16_t s0; ///< states at or above s0 write k bits, those below k-1
    int16_t k;
    int16_t delta0; ///< next state = delta0 + (state >> k) when state >= s0
    int16_t delta1; ///< next state = delta1 + (state >> (k-1)) otherwise
};

/// Sum of `count` frequencies.
uint32_t frequencySum(const uint16_t* freq, int count);

/// Builds the decoder table of `states` entries. Answers false when the
/// frequencies do not add up to exactly `states`.
bool buildDecoderTable(int states, int symbols, const uint16_t* freq, DecoderEntry* table);
bool buildValueDecoderTable(int states, int symbols, const uint16_t* freq, const uint8_t* extraBits,
                            const uint32_t* base, ValueDecoderEntry* table);

/// Builds the encoder entries of symbols with a nonzero frequency; the
/// frequencies must add up to `states`.
void buildEncoderTable(int states, int symbols, const uint16_t* freq, EncoderEntry* table);

/// Scales `counts` (adding up to `total` > 0) to frequencies adding up to
/// `states`, a power of two no smaller than `symbols`. Every symbol that
/// occurs keeps a frequency of at least 1.
void normalizeCounts(const uint32_t* counts, int symbols, uint32_t total, int states, uint16_t* freq);

/// Pushes bits towards the end of a buffer; the decoder reads them back from
/// the end, last written first.
struct BitWriter {
    uint8_t* p;
    uint64_t accum = 0;
    int count = 0;

    explicit BitWriter(uint8_t* out) : p(out) {}

    /// Appends the low `n` bits of `value`; at most 63 bits may be pending.
    void push(uint64_t value, int n) {
        accum |= value << count;
        count += n;
    }
    /// Writes whole bytes; needs 8 bytes of room at `p`.
    void flush() {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &accum, 8);
        } else {
            for (int i = 0; i < 8; ++i)
                p[i] = uint8_t(accum >> (8 * i));
        }
        int bytes = count >> 3;
        p += bytes;
        accum >>= 8 * bytes;
        count &= 7;
    }
    /// Codes `symbol`'s entry from `state`, the state after it, and answers the
    /// state before it.
    static uint32_t stepBits(const EncoderEntry& e, uint32_t state, int& bits) {
        bool below = int32_t(state) < e.s0;
        bits = e.k - below;
        return uint32_t((below ? e.delta1 : e.delta0) + int32_t(state >> bits));
    }
    void encode(const EncoderEntry& e, uint32_t& state) {
        int bits;
        uint32_t next = stepBits(e, state, bits);
        push(state & ((1u << bits) - 1), bits);
        state = next;
    }

    /// Writes the last partial byte and answers the bit count of the final
    /// byte minus 8, in [-7, 0], which the block header stores.
    int finish() {
        flush();
        if (count == 0)
            return 0;
        *p++ = uint8_t(accum);
        int bits = count - 8;
        accum = 0;
        count = 0;
        return bits;
    }
};

/// Reads a stream written by BitWriter from its end towards its start. Bits
/// are only taken from [start, end). `pull` checks each read: asking for
/// more than remain sets `overrun` and yields zeros. The decoder's loops
/// instead check once per group of reads against `available` and then
/// `take` unchecked.
class BitReader {
public:
    /// `bits` is the header's bit count of the last byte minus 8. Answers false
    /// when it is out of range or the unused high bits of the last byte are set.
    bool init(const uint8_t* start, const uint8_t* end, int bits) {
        m_start = start;
        m_p = end;
        m_accum = 0;
        m_count = 0;
        m_overrun = false;
        if (bits < -7 || bits > 0)
            return false;
        if (end == start)
            return bits == 0;
        // Load the last byte on its own first so that its padding can be checked.
        uint8_t last = *--m_p;
        int used = 8 + bits;
        if (used < 8 && (last >> used) != 0)
            return false;
        m_accum = last;
        m_count = used;
        refill();
        return true;
    }

    /// Tops the accumulator up to at least 56 bits while bytes remain: one
    /// eight-byte load while eight bytes remain before the read position,
    /// byte by byte near the start. Bits above `available()` may hold
    /// stale values; `take` masks them off.
    void refill() {
        int bytes = (63 - m_count) >> 3;
        if (m_p - m_start >= 8) {
            uint64_t word;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&word, m_p - 8, 8);
            } else {
                word = 0;
                for (int i = 0; i < 8; ++i)
                    word |= uint64_t(m_p[i - 8]) << (8 * i);
            }
            m_p -= bytes;
            // The `bytes` bytes just below the old position, the nearest one
            // highest; two shifts so that no byte at all shifts by 64.
            m_accum = (m_accum << (8 * bytes)) | ((word >> 1) >> (63 - 8 * bytes));
            m_count += 8 * bytes;
            return;
        }
        if (bytes > m_p - m_start)
            bytes = int(m_p - m_start);
        if (bytes == 0)
            return;
        m_p -= bytes;
        uint64_t incoming = 0;
        for (int i = 0; i < bytes; ++i)
            incoming |= uint64_t(m_p[i]) << (8 * i);
        m_accum = (m_accum << (bytes * 8)) | incoming;
        m_count += bytes * 8;
    }

    /// Bits that can be taken before the next refill.
    int available() const { return m_count; }

    /// Takes the next `n` bits; `n` must not exceed `available()`.
    uint64_t take(int n) {
        m_count -= n;
        return (m_accum >> m_count) & ((uint64_t(1) << n) - 1);
    }

    /// Takes the next `n` bits (n <= 56, and no more than were topped up).
    uint64_t pull(int n) {
        if (n > m_count) {
            m_overrun = true;
            m_count = 0;
            m_accum = 0;
            return 0;
        }
        return take(n);
    }

    bool overrun() const { return m_overrun; }

private:
    const uint8_t* m_start = nullptr;
    const uint8_t* m_p = nullptr;
    uint64_t m_accum = 0;
    int m_count = 0;
    bool m_overrun = false;
};

} // namespace compression::fse
