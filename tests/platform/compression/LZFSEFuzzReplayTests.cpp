// Runs the fuzz entry over a few thousand damaged copies of valid streams,
// so that every build exercises it without libFuzzer. The damage favours
// block headers: bit flips, cuts, and length words set to edge values.
#include "platform/compression/Compression.h"

#include "LZFSETestData.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using namespace lzfsetest;

namespace {

Bytes encode(const Bytes& input) {
    Bytes out(input.size() + 4096);
    out.resize(
        compression_encode_buffer(out.data(), out.size(), input.data(), input.size(), nullptr, COMPRESSION_LZFSE));
    return out;
}

/// Offsets where a block tag starts; the header words after them are the
/// most telling places to damage.
std::vector<size_t> blockStarts(const Bytes& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 <= s.size(); ++i)
        if (s[i] == 'b' && s[i + 1] == 'v' && s[i + 2] == 'x')
            starts.push_back(i);
    return starts;
}

Bytes mutate(const Bytes& seed, Rng& rng) {
    Bytes s = seed;
    if (s.empty())
        return s;
    std::vector<size_t> starts = blockStarts(s);
    auto somewhere = [&]() -> size_t {
        if (!starts.empty() && rng.next() % 2 == 0) {
            size_t at = starts[rng.next() % starts.size()] + rng.next() % 40;
            return at < s.size() ? at : s.size() - 1;
        }
        return rng.next() % s.size();
    };
    switch (rng.next() % 5) {
    case 0: // flip a few bits
        for (unsigned i = 0, n = 1 + rng.next() % 3; i < n; ++i)
            s[somewhere()] ^= uint8_t(1u << (rng.next() % 8));
        break;
    case 1: // cut the stream short
        s.resize(rng.next() % s.size());
        break;
    case 2: { // set a 32-bit word to an edge value
        const uint32_t edges[] = {0,
                                  1,
                                  3,
                                  4,
                                  7,
                                  8,
                                  0x7fffffff,
                                  0xffffffff,
                                  0xfffff,
                                  40000,
                                  40004,
                                  10001,
                                  262139,
                                  uint32_t(s.size()),
                                  uint32_t(s.size() + 1),
                                  rng.next()};
        size_t at = somewhere();
        uint32_t v = edges[rng.next() % (sizeof edges / sizeof edges[0])];
        for (int i = 0; i < 4 && at + i < s.size(); ++i)
            s[at + i] = uint8_t(v >> (8 * i));
        break;
    }
    case 3: // add or drop one byte
        if (rng.next() % 2)
            s.insert(s.begin() + long(somewhere()), uint8_t(rng.next()));
        else
            s.erase(s.begin() + long(somewhere()));
        break;
    default: // a random byte somewhere
        s[somewhere()] = uint8_t(rng.next());
        break;
    }
    return s;
}

TEST(LZFSEFuzzReplay, DamagedStreamsKeepTheDecoderPromises) {
    std::vector<Bytes> seeds = {
        encode(text(3000, 1)),           // one LZVN block
        encode(text(60000, 2)),          // entropy-coded blocks
        encode(Bytes(200000, 0)),        // long matches
        encode(randomBytes(2000, 3)),    // a raw block
        encode(blockData(200, 120, 4)),  // picture block data
        encode(denseMatches(130000, 5)), // blocks full of sequences
    };
    Bytes mixed = seeds[0];
    mixed.resize(mixed.size() - 4);
    mixed.insert(mixed.end(), seeds[3].begin(), seeds[3].end());
    seeds.push_back(mixed); // LZVN then raw in one stream

    Rng rng{0x1234567};
    size_t runs = 0;
    for (const Bytes& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        for (int i = 0; i < 500; ++i) {
            Bytes damaged = mutate(seed, rng);
            // An exact-size copy, so that an out-of-bounds read lands outside it.
            std::vector<uint8_t> input(damaged.begin(), damaged.end());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++runs;
        }
    }
    EXPECT_EQ(runs, seeds.size() * 500);
}

} // namespace
