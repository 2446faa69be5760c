// Runs the fuzz entry over a few thousand damaged copies of valid streams,
// so that every build exercises it without libFuzzer, and holds the decoder
// to its promises for each of them: the result of the plain decoder beside
// it (an error, or exactly its bytes), and no byte written past the size it
// is given. The damage favours block headers: bit flips, cuts, and length
// words set to edge values. Random data makes the round trip exactly.
#include "platform/compression/Compression.h"

#include "LZFSETestData.h"
#include "fuzz/LZFSEReference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

enum class Damage { Flip, Cut, Edge, InsertOrDrop, Byte };

Bytes mutate(const Bytes& seed, Rng& rng, Damage& damage) {
    Bytes s = seed;
    damage = Damage(rng.next() % 5);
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
    switch (damage) {
    case Damage::Flip: // flip a few bits
        for (unsigned i = 0, n = 1 + rng.next() % 3; i < n; ++i)
            s[somewhere()] ^= uint8_t(1u << (rng.next() % 8));
        break;
    case Damage::Cut: // cut the stream short
        s.resize(rng.next() % s.size());
        break;
    case Damage::Edge: { // set a 32-bit word to an edge value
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
    case Damage::InsertOrDrop: // add or drop one byte
        if (rng.next() % 2)
            s.insert(s.begin() + long(somewhere()), uint8_t(rng.next()));
        else
            s.erase(s.begin() + long(somewhere()));
        break;
    case Damage::Byte: // a random byte somewhere
        s[somewhere()] = uint8_t(rng.next());
        break;
    }
    return s;
}

Bytes fixture(const char* name) {
    std::ifstream in(std::string(LUSTRINE_FIXTURES) + "/lzfse/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0xa5;

/// Decodes `s` into `size` bytes followed by guard bytes; fails the test
/// when a guard byte changed.
compression::DecodeResult decodeGuarded(const Bytes& s, size_t size, Bytes& out) {
    out.assign(size + kGuard, kGuardByte);
    compression::DecodeResult r = compression::decodeLZFSE(out.data(), size, s.data(), s.size());
    for (size_t i = size; i < out.size(); ++i)
        if (out[i] != kGuardByte) {
            ADD_FAILURE() << "byte " << i << " written past a destination of " << size;
            break;
        }
    return r;
}

/// The codec's decoder answers what the plain one does: the same status
/// and counts, and on success the same bytes.
void expectSameAsReference(const Bytes& s, size_t size) {
    Bytes out;
    compression::DecodeResult r = decodeGuarded(s, size, out);
    Bytes expected(size);
    compression::DecodeResult want = lzfseref::decode(expected.data(), size, s.data(), s.size());
    ASSERT_EQ(r.status, want.status) << compression::decodeStatusName(r.status) << " where the plain decoder says "
                                     << compression::decodeStatusName(want.status);
    EXPECT_EQ(r.written, want.written);
    EXPECT_EQ(r.consumed, want.consumed);
    if (r.status == compression::DecodeStatus::Ok) {
        ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + long(r.written), out.begin()))
            << "decoded bytes differ";
    }
}

struct Seed {
    const char* name;
    Bytes stream;
    Bytes decoded;
    int mutations;
};

TEST(LZFSEFuzzReplay, DamagedStreamsKeepTheDecoderPromises) {
    std::vector<Seed> seeds;
    auto ours = [&](const char* name, const Bytes& input) { seeds.push_back({name, encode(input), input, 500}); };
    ours("one LZVN block", text(3000, 1));
    ours("entropy-coded blocks", text(60000, 2));
    ours("long matches", Bytes(200000, 0));
    ours("a raw block", randomBytes(2000, 3));
    ours("picture block data", blockData(200, 120, 4));
    ours("blocks full of sequences", denseMatches(130000, 5));
    Bytes mixed = seeds[0].stream;
    mixed.resize(mixed.size() - 4);
    mixed.insert(mixed.end(), seeds[3].stream.begin(), seeds[3].stream.end());
    Bytes mixedDecoded = seeds[0].decoded;
    mixedDecoded.insert(mixedDecoded.end(), seeds[3].decoded.begin(), seeds[3].decoded.end());
    seeds.push_back({"LZVN then raw in one stream", mixed, mixedDecoded, 500});
    // Streams of another encoder, whose blocks are shaped differently.
    for (const char* name : {"text.lzfse", "small.lzfse", "random.lzfse", "runs.lzfse"}) {
        Bytes s = fixture(name);
        Bytes decoded(1 << 20);
        decoded.resize(compression_decode_buffer(decoded.data(), decoded.size(), s.data(), s.size(), nullptr,
                                                 COMPRESSION_LZFSE));
        seeds.push_back({name, s, decoded, 200});
    }

    Rng rng{0x1234567};
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        ASSERT_FALSE(seed.stream.empty());
        ASSERT_FALSE(seed.decoded.empty());
        // The undamaged stream decodes to its input, also into the exact size.
        Bytes out;
        compression::DecodeResult r = decodeGuarded(seed.stream, seed.decoded.size(), out);
        ASSERT_EQ(r.status, compression::DecodeStatus::Ok) << compression::decodeStatusName(r.status);
        out.resize(r.written);
        ASSERT_TRUE(out == seed.decoded);
        LLVMFuzzerTestOneInput(seed.stream.data(), seed.stream.size());

        // Damaged copies are decoded into the size the seed decodes to (so a
        // copy that runs long meets the end), a little more, and half of it.
        const size_t sizes[] = {seed.decoded.size(), seed.decoded.size() + 37, seed.decoded.size() / 2};
        for (int i = 0; i < seed.mutations; ++i) {
            Damage damage;
            Bytes damaged = mutate(seed.stream, rng, damage);
            SCOPED_TRACE("mutation " + std::to_string(i));
            size_t size = sizes[i % 3];
            // An exact-size copy, so that an out-of-bounds read lands outside it.
            std::vector<uint8_t> input(damaged.begin(), damaged.end());
            expectSameAsReference(input, size);
            if (damage == Damage::Cut) {
                // A cut stream lacks its end block whatever else it holds.
                Bytes ignored;
                EXPECT_NE(decodeGuarded(input, size, ignored).status, compression::DecodeStatus::Ok);
            }
            if (::testing::Test::HasFatalFailure())
                return;
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
}

/// Random data in random shapes: noise, runs, and copies from earlier at
/// random distances and lengths (overlapping ones among them).
Bytes randomShapes(Rng& rng, size_t size) {
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        size_t n = 1 + rng.next() % (rng.next() % 4 == 0 ? 2000 : 40);
        switch (rng.next() % 4) {
        case 0:
            for (size_t i = 0; i < n; ++i)
                out.push_back(uint8_t(rng.next()));
            break;
        case 1:
            out.insert(out.end(), n, uint8_t(rng.next()));
            break;
        default:
            if (out.empty())
                break;
            size_t distance = 1 + rng.next() % (rng.next() % 3 == 0 ? out.size() : std::min<size_t>(out.size(), 64));
            for (size_t i = 0; i < n; ++i)
                out.push_back(out[out.size() - distance]);
            break;
        }
    }
    out.resize(size);
    return out;
}

TEST(LZFSEFuzzReplay, RandomDataRoundTripsExactly) {
    Rng rng{0xfeedbeef};
    for (int i = 0; i < 300; ++i) {
        size_t size = i < 40 ? size_t(i) : rng.next() % (i % 10 == 0 ? 600000 : 20000);
        Bytes input = i % 2 ? randomShapes(rng, size) : randomBytes(size, rng.next());
        SCOPED_TRACE("input " + std::to_string(i) + " of " + std::to_string(size) + " bytes");
        Bytes stream = encode(input);
        ASSERT_FALSE(stream.empty());
        ASSERT_LE(stream.size(), input.size() + 12);
        Bytes out;
        compression::DecodeResult r = decodeGuarded(stream, input.size(), out);
        ASSERT_EQ(r.status, compression::DecodeStatus::Ok) << compression::decodeStatusName(r.status);
        EXPECT_EQ(r.consumed, stream.size());
        out.resize(r.written);
        ASSERT_TRUE(out == input);
        expectSameAsReference(stream, input.size());
    }
}

} // namespace
