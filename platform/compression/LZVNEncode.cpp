#include "platform/compression/LZVN.h"

#include <cstring>
#include <vector>

namespace compression::lzvn {

namespace {

constexpr int kHashBits = 12;
constexpr size_t kMinMatch = 4;
/// The end-of-stream opcode followed by the zero bytes that decoders reading
/// eight bytes at a time expect.
constexpr uint8_t kEndOfStream[8] = {0x06, 0, 0, 0, 0, 0, 0, 0};

/// Longest match each literal count allows in the literal-and-match opcodes:
/// the larger counts share their first byte with other opcodes.
constexpr size_t kMaxShortMatch[4] = {10, 8, 6, 4};

uint32_t hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

class Writer {
public:
    Writer(uint8_t* dst, size_t capacity) : m_dst(dst), m_capacity(capacity) {}

    bool room(size_t n) const { return m_capacity - m_size >= n; }
    void byte(unsigned b) { m_dst[m_size++] = uint8_t(b); }
    void bytes(const uint8_t* p, size_t n) {
        std::memcpy(m_dst + m_size, p, n);
        m_size += n;
    }
    size_t size() const { return m_size; }

    /// Writes `n` literals as literal-run opcodes.
    bool literalRun(const uint8_t* p, size_t n) {
        while (n > 0) {
            size_t chunk = n < 271 ? n : 271;
            if (!room(chunk + 2))
                return false;
            if (chunk >= 16) {
                byte(0xe0);
                byte(unsigned(chunk - 16));
            } else {
                byte(0xe0 | unsigned(chunk));
            }
            bytes(p, chunk);
            p += chunk;
            n -= chunk;
        }
        return true;
    }

    /// Writes a match at the previous distance.
    bool matchRun(size_t m) {
        while (m > 0) {
            size_t chunk = m < 271 ? m : 271;
            if (!room(2))
                return false;
            if (chunk >= 16) {
                byte(0xf0);
                byte(unsigned(chunk - 16));
            } else {
                byte(0xf0 | unsigned(chunk));
            }
            m -= chunk;
        }
        return true;
    }

    /// Writes `n` literals at `p` followed by a match of `m` >= 3 bytes at
    /// `distance`.
    bool sequence(const uint8_t* p, size_t n, size_t m, size_t distance) {
        size_t carried = n & 3;
        if (!literalRun(p, n - carried))
            return false;
        p += n - carried;
        if (!room(3 + carried))
            return false;
        size_t used;
        if (distance == m_previous) {
            if (carried == 0)
                return matchRun(m);
            used = m < kMaxShortMatch[carried] ? m : kMaxShortMatch[carried];
            byte(unsigned(carried << 6 | (used - 3) << 3 | 6));
        } else if (distance < 1536 && m <= kMaxShortMatch[carried]) {
            used = m;
            byte(unsigned(carried << 6 | (used - 3) << 3 | distance >> 8));
            byte(unsigned(distance & 0xff));
        } else if (distance < 16384) {
            used = m < 34 ? m : 34;
            unsigned w = unsigned(distance << 2 | ((used - 3) & 3));
            byte(unsigned(0xa0 | carried << 3 | (used - 3) >> 2));
            byte(w & 0xff);
            byte(w >> 8);
        } else {
            used = m < kMaxShortMatch[carried] ? m : kMaxShortMatch[carried];
            byte(unsigned(carried << 6 | (used - 3) << 3 | 7));
            byte(unsigned(distance & 0xff));
            byte(unsigned(distance >> 8));
        }
        bytes(p, carried);
        m_previous = distance;
        return matchRun(m - used);
    }

private:
    uint8_t* m_dst;
    size_t m_capacity;
    size_t m_size = 0;
    size_t m_previous = 0;
};

} // namespace

size_t encode(uint8_t* dst, size_t dstCapacity, const uint8_t* src, size_t srcSize) {
    Writer out(dst, dstCapacity);
    std::vector<int32_t> table(size_t(1) << kHashBits, -1);
    size_t anchor = 0;
    size_t pos = 0;
    while (srcSize >= kMinMatch && pos <= srcSize - kMinMatch) {
        uint32_t h = hash4(src + pos);
        int32_t candidate = table[h];
        table[h] = int32_t(pos);
        if (candidate < 0 || pos - size_t(candidate) > kMaxDistance ||
            std::memcmp(src + candidate, src + pos, kMinMatch) != 0) {
            ++pos;
            continue;
        }
        size_t length = kMinMatch;
        while (pos + length < srcSize && src[candidate + length] == src[pos + length])
            ++length;
        if (!out.sequence(src + anchor, pos - anchor, length, pos - size_t(candidate)))
            return 0;
        // Index a few positions inside the match so that later data finds it.
        size_t end = pos + length;
        for (size_t p = pos + 1; p < end && p + kMinMatch <= srcSize; p += 2)
            table[hash4(src + p)] = int32_t(p);
        pos = end;
        anchor = end;
    }
    if (!out.literalRun(src + anchor, srcSize - anchor) || !out.room(sizeof kEndOfStream))
        return 0;
    out.bytes(kEndOfStream, sizeof kEndOfStream);
    return out.size();
}

} // namespace compression::lzvn
