/*
 * Builds inputs from seeded generators, encodes them and checks the stream's size and block tags
 * before decoding it and comparing the bytes. A table of cases drives the main test, which goes
 * through both the status-reporting decoder and the one-shot buffer call. Separate tests cover
 * inputs that mix raw and coded blocks, destinations too small for the stream, the optional
 * scratch buffer, and arguments the buffer calls must refuse. The buffer calls report failure as a
 * count of 0, which the local encode helper turns into an empty vector, so tests check for that
 * before they use a stream.
 */
#include "platform/compression/Compression.h"

#include "LZFSETestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace lzfsetest;

namespace {

// A stream too short to hold a tag gives an empty string, which equals none of the expected tags.
std::string magicOf(const Bytes& stream) {
    return stream.size() >= 4 ? std::string(reinterpret_cast<const char*>(stream.data()), 4) : std::string();
}

// Shrinks the buffer to the count the encoder returns. Even empty input encodes to a four-byte end
// block, so an empty result can only mean failure.
Bytes encode(const Bytes& input, size_t capacity) {
    Bytes out(capacity);
    size_t n =
        compression_encode_buffer(out.data(), out.size(), input.data(), input.size(), nullptr, COMPRESSION_LZFSE);
    out.resize(n);
    return out;
}

struct RoundTripCase {
    const char* name;
    // Held as a function so that an input is built when its test runs, not while the table is
    // initialised.
    std::function<Bytes()> make;
    const char* firstBlock; ///< the block kind a sensible encoder picks first, or nullptr for any
    double maxRatio;        ///< output size over input size that the case must reach
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTripCase. Without it, failure messages would dump the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class LZFSERoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Every input decodes back to itself through both decoder entries, fits the
// bound the launch-image pipeline allows (input + 4096), and compresses as
// well as its content permits.
TEST_P(LZFSERoundTrip, DecodesToTheInput) {
    const RoundTripCase& c = GetParam();
    Bytes input = c.make();
    Bytes stream = encode(input, input.size() + 4096);
    ASSERT_FALSE(stream.empty());
    // Storing everything in one raw block costs an eight-byte header plus the four-byte end tag,
    // hence 12: a single input byte becomes 13.
    EXPECT_LE(stream.size(), input.size() + 12);
    // The added 12 keeps the ratio usable for tiny inputs, where framing outweighs content.
    // ZerosOneMiB, for example, may take 0.002 * 1048576 + 12, about 2109 bytes.
    EXPECT_LE(double(stream.size()), c.maxRatio * double(input.size()) + 12);
    if (c.firstBlock) {
        EXPECT_EQ(magicOf(stream), c.firstBlock);
    }
    // For empty input the end block is also the first one, so this and the firstBlock check read
    // the same four bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.data() + stream.size() - 4), 4), "bvx$");

    // The spare byte shows that written comes from the stream and not from the destination filling
    // up.
    Bytes output(input.size() + 1);
    compression::DecodeResult r = compression::decodeLZFSE(output.data(), output.size(), stream.data(), stream.size());
    ASSERT_EQ(r.status, compression::DecodeStatus::Ok) << compression::decodeStatusName(r.status);
    EXPECT_EQ(r.consumed, stream.size());
    ASSERT_EQ(r.written, input.size());
    output.resize(r.written);
    EXPECT_TRUE(output == input);

    // The one-shot call with a destination of exactly the decoded size.
    Bytes exact(input.size());
    // Here the destination is full when the end block is still to be read, and that must not count
    // as running out of room.
    EXPECT_EQ(
        compression_decode_buffer(exact.data(), exact.size(), stream.data(), stream.size(), nullptr, COMPRESSION_LZFSE),
        input.size());
    EXPECT_TRUE(exact == input);
}

// Names become part of the test names, so they must be unique and made of letters and digits. The
// sizes 4095, 4096 and 4097 straddle the encoder's switch from bvxn to bvx2, which happens at
// 4096. Of the two farRepeat cases, the one at 262139 has to save about 4 percent, while the one
// 65 bytes further is not required to save anything.
const RoundTripCase kCases[] = {
    {"Empty", [] { return Bytes(); }, "bvx$", 1.0},
    {"OneByte", [] { return Bytes{0x5a}; }, "bvx-", 13.0},
    {"ShortText", [] { return text(600, 1); }, "bvxn", 0.7},
    {"ZerosOneMiB", [] { return Bytes(1 << 20, 0); }, "bvx2", 0.002},
    {"RandomBytes", [] { return randomBytes(300000, 2); }, "bvx-", 1.0},
    {"Text", [] { return text(500000, 3); }, "bvx2", 0.45},
    {"PeriodThree", [] { return periodic(100000, 3, 4); }, "bvx2", 0.01},
    {"PeriodThousand", [] { return periodic(400000, 1000, 5); }, "bvx2", 0.02},
    {"MatchAtWindowEdge", [] { return farRepeat(262139, 20000, 6); }, "bvx-", 0.96},
    {"RepeatBeyondWindow", [] { return farRepeat(262140 + 64, 20000, 7); }, "bvx-", 1.0},
    {"LongLiteralRuns", [] { return longLiteralRuns(200, 1000, 8); }, nullptr, 0.97},
    {"DenseMatches", [] { return denseMatches(600000, 9); }, "bvx2", 0.55},
    {"BlockDataOfAGradient", [] { return blockData(1179, 600, 10); }, "bvx2", 0.45},
    {"JustBelowLZVNLimit", [] { return text(4095, 11); }, "bvxn", 0.6},
    {"AtLZVNLimit", [] { return text(4096, 12); }, "bvx2", 0.6},
    {"JustAboveLZVNLimit", [] { return text(4097, 13); }, "bvx2", 0.6},
    {"SmallIncompressible", [] { return randomBytes(3000, 14); }, "bvx-", 1.0},
    {"LiteralsOfOneBlock", [] { return randomBytes(39999, 15); }, "bvx-", 1.0},
    {"TextAroundBlockLiterals", [] { return text(40001, 16); }, "bvx2", 0.6},
};

INSTANTIATE_TEST_SUITE_P(Inputs, LZFSERoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// An incompressible stretch between compressible ones stays raw while the
// rest is coded, and the mix decodes in order.
TEST(LZFSEEncoder, MixesRawAndCodedBlocks) {
    Bytes input = text(200000, 20);
    Bytes noise = randomBytes(200000, 21);
    input.insert(input.end(), noise.begin(), noise.end());
    Bytes more = text(200000, 22);
    input.insert(input.end(), more.begin(), more.end());
    Bytes stream = encode(input, input.size() + 4096);
    ASSERT_FALSE(stream.empty());
    // Allows the noise its full 200000 bytes and the two texts 45 percent of theirs, 380000 in
    // total. Storing all 600000 bytes raw would fail.
    EXPECT_LT(stream.size(), 200000 + 2 * 200000 * 45 / 100);
    Bytes output(input.size());
    ASSERT_EQ(compression_decode_buffer(output.data(), output.size(), stream.data(), stream.size(), nullptr,
                                        COMPRESSION_LZFSE),
              input.size());
    EXPECT_TRUE(output == input);
}

// The encoder never writes past the bound it is given, succeeds with exactly
// the room its stream needs and answers 0 with one byte less.
TEST(LZFSEEncoder, RespectsTheDestinationBound) {
    for (const Bytes& input : {text(3000, 30), text(100000, 31), randomBytes(50000, 32), Bytes(7, 1)}) {
        Bytes stream = encode(input, input.size() + 4096);
        ASSERT_FALSE(stream.empty());
        // Three bytes cannot hold even the end tag, so that room is refused for any input.
        for (size_t room : {stream.size(), stream.size() - 1, size_t(3)}) {
            Bytes out(room + 64, 0xa5);
            size_t n =
                compression_encode_buffer(out.data(), room, input.data(), input.size(), nullptr, COMPRESSION_LZFSE);
            EXPECT_EQ(n, room == stream.size() ? stream.size() : 0u) << "room " << room;
            // Only bytes beyond room are checked; a refused encode is free to leave partial output
            // inside it.
            for (size_t i = room; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xa5) << "byte " << i << " written with room " << room;
        }
    }
}

// Encoding is deterministic and does not depend on a scratch buffer.
TEST(LZFSEEncoder, SameStreamWithOrWithoutScratch) {
    Bytes input = blockData(400, 400, 40);
    Bytes a = encode(input, input.size() + 4096);
    std::vector<uint8_t> scratch(compression_encode_scratch_buffer_size(COMPRESSION_LZFSE));
    Bytes b(input.size() + 4096);
    b.resize(
        compression_encode_buffer(b.data(), b.size(), input.data(), input.size(), scratch.data(), COMPRESSION_LZFSE));
    // Two failed encodes would both be empty and compare equal, so success is checked separately.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
}

TEST(CompressionAPI, RejectsUnknownAlgorithmsAndNullBuffers) {
    Bytes input = text(1000, 50);
    // Far more room than 1000 bytes of input need, so a 0 below cannot come from a small
    // destination.
    Bytes out(5000);
    auto other = static_cast<compression_algorithm>(0x100);
    EXPECT_EQ(compression_encode_buffer(out.data(), out.size(), input.data(), input.size(), nullptr, other), 0u);
    EXPECT_EQ(compression_encode_buffer(nullptr, out.size(), input.data(), input.size(), nullptr, COMPRESSION_LZFSE),
              0u);
    // The length is non-zero on purpose: a null source with length 0 could pass for empty input.
    EXPECT_EQ(compression_encode_buffer(out.data(), out.size(), nullptr, 10, nullptr, COMPRESSION_LZFSE), 0u);
    EXPECT_EQ(compression_encode_scratch_buffer_size(other), 0u);
    size_t n =
        compression_encode_buffer(out.data(), out.size(), input.data(), input.size(), nullptr, COMPRESSION_LZFSE);
    // The decode calls below need a valid stream, so that a 0 from them is due to the one argument
    // that was changed.
    ASSERT_GT(n, 0u);
    Bytes back(input.size());
    EXPECT_EQ(compression_decode_buffer(back.data(), back.size(), out.data(), n, nullptr, other), 0u);
    EXPECT_EQ(compression_decode_buffer(back.data(), back.size(), nullptr, n, nullptr, COMPRESSION_LZFSE), 0u);
    // The same call with nothing altered succeeds, which ties the two refusals above to their bad
    // arguments.
    EXPECT_EQ(compression_decode_buffer(back.data(), back.size(), out.data(), n, nullptr, COMPRESSION_LZFSE),
              input.size());
}

} // namespace
