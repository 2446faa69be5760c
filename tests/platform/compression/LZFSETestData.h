#pragma once
// Inputs shared by the codec tests: deterministic, each shaped to reach one
// path of the encoder (long and short matches, far distances, long literal
// runs, incompressible runs, block data of a picture).

#include <cstdint>
#include <string>
#include <vector>

namespace lzfsetest {

using Bytes = std::vector<uint8_t>;

struct Rng {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 16);
    }
};

inline Bytes randomBytes(size_t n, uint64_t seed) {
    Rng rng{seed};
    Bytes out(n);
    for (uint8_t& b : out)
        b = uint8_t(rng.next());
    return out;
}

/// Words from a small vocabulary: many short matches at short distances.
inline Bytes text(size_t n, uint64_t seed) {
    static const char* kWords[] = {"the",      "launch", "image", "theme",  "bubble", "colour", "of",   "and",
                                   "snapshot", "a",      "chat",  "window", "is",     "drawn",  "over", "blocks"};
    Rng rng{seed};
    std::string s;
    while (s.size() < n) {
        s += kWords[rng.next() % 16];
        s += (rng.next() % 9 == 0) ? ".\n" : " ";
    }
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

/// `n` bytes repeating `period` bytes of noise.
inline Bytes periodic(size_t n, size_t period, uint64_t seed) {
    Bytes unit = randomBytes(period, seed);
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = unit[i % period];
    return out;
}

/// Noise, then the same noise again `distance` bytes later: a match at
/// exactly that distance and nothing else to find.
inline Bytes farRepeat(size_t distance, size_t length, uint64_t seed) {
    Bytes out = randomBytes(distance + length, seed);
    for (size_t i = 0; i < length; ++i)
        out[distance + i] = out[i];
    return out;
}

/// Literal runs longer than one sequence carries, each followed by a copy.
inline Bytes longLiteralRuns(size_t runs, size_t run, uint64_t seed) {
    Bytes out;
    Bytes noise = randomBytes(runs * run, seed);
    for (size_t r = 0; r < runs; ++r) {
        out.insert(out.end(), noise.begin() + long(r * run), noise.begin() + long((r + 1) * run));
        out.insert(out.end(), noise.begin() + long(r * run), noise.begin() + long(r * run + 64));
    }
    return out;
}

/// Many short matches: every 12 bytes repeat 8 bytes from 24 back after 4
/// fresh ones, so blocks fill up with sequences before literals.
inline Bytes denseMatches(size_t n, uint64_t seed) {
    Rng rng{seed};
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = (i % 12 < 4 || i < 24) ? uint8_t(rng.next()) : out[i - 24];
    return out;
}

/// 16-byte blocks of a width x height picture in 4x4 tiles, the way ASTC
/// block data looks: flat tiles become one constant-colour block form (a
/// fixed 8-byte prefix and the colour), textured tiles a mode word,
/// endpoints from the gradient and noisy weights.
inline Bytes blockData(unsigned width, unsigned height, uint64_t seed) {
    Rng rng{seed};
    unsigned bw = (width + 3) / 4, bh = (height + 3) / 4;
    Bytes out;
    out.reserve(size_t(bw) * bh * 16);
    for (unsigned by = 0; by < bh; ++by) {
        for (unsigned bx = 0; bx < bw; ++bx) {
            uint8_t r = uint8_t(40 + 180 * by / bh), g = uint8_t(60 + 80 * bx / bw), b = uint8_t(120 - 30 * by / bh);
            bool textured = (by / 16 + bx / 16) % 3 == 0;
            uint8_t block[16];
            if (!textured) {
                const uint8_t prefix[8] = {0xfc, 0xfd, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
                for (int i = 0; i < 8; ++i)
                    block[i] = prefix[i];
                block[8] = block[9] = r;
                block[10] = block[11] = g;
                block[12] = block[13] = b;
                block[14] = block[15] = 0;
            } else {
                block[0] = 0x42;
                block[1] = uint8_t(0x80 | (rng.next() & 1));
                block[2] = r;
                block[3] = uint8_t(r + 8);
                block[4] = g;
                block[5] = uint8_t(g + 8);
                block[6] = b;
                block[7] = uint8_t(b + 8);
                for (int i = 8; i < 16; ++i)
                    block[i] = uint8_t(rng.next());
            }
            out.insert(out.end(), block, block + 16);
        }
    }
    return out;
}

} // namespace lzfsetest
