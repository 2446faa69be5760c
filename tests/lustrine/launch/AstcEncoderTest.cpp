// The 4x4 block encoder behind launch snapshots: its argument checks, block
// counts, row strides, thread spreading and the opacity of what it writes.

#include "lustrine/launch/LSAstcEncoder.h"
#include "SnapshotTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace snapshot_test;

namespace {

constexpr uint8_t kUntouched = 0xA5;

// The reader a test plays; a negative count means the read fails.
int32_t g_fakeCount = 0;
bool FakeProcessorCount(int32_t* count) {
    if (g_fakeCount == -1) return false;
    *count = g_fakeCount;
    return true;
}

class LSAstcEncoder : public ::testing::Test {
protected:
    void TearDown() override { LSSetProcessorCountReaderForTesting(nullptr); }
    static void PlayProcessors(int32_t count) {
        g_fakeCount = count;
        LSSetProcessorCountReaderForTesting(&FakeProcessorCount);
    }
    static std::vector<uint8_t> Encode(const Pixels& p) {
        std::vector<uint8_t> out(LSAstcBlockDataSize(p.width, p.height));
        int written = ls_astc_encode_4x4(p.bytes.data(), p.width, p.height, p.width * 4, out.data(), out.size());
        EXPECT_EQ(size_t(written), out.size());
        return out;
    }
};

TEST_F(LSAstcEncoder, WritesOneBlockPerStartedFourByFourTileAndNothingBeyond) {
    struct Case { int width, height; size_t blocks; };
    const Case cases[] = {
        {1, 1, 1}, {4, 4, 1}, {5, 4, 2}, {4, 5, 2}, {7, 9, 6}, {13, 22, 24}, {1179, 2556, 295 * 639},
    };
    const uint8_t inside[3] = {30, 60, 200}, edge[3] = {240, 200, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The last column and the last row in their own colour, so that a
        // partial block that lost or shifted its pixels shows.
        Pixels p{c.width, c.height, std::vector<uint8_t>(size_t(c.width) * c.height * 4)};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* colour = x == c.width - 1 || y == c.height - 1 ? edge : inside;
                std::copy_n(colour, 3, p.bytes.data() + (size_t(y) * c.width + x) * 4);
            }
        const size_t needed = c.blocks * 16;
        EXPECT_EQ(LSAstcBlockDataSize(c.width, c.height), needed);
        std::vector<uint8_t> out(needed + 64, kUntouched);
        EXPECT_EQ(ls_astc_encode_4x4(p.bytes.data(), c.width, c.height, c.width * 4, out.data(), out.size()),
                  int(needed));
        EXPECT_TRUE(std::all_of(out.begin() + needed, out.end(), [](uint8_t b) { return b == kUntouched; }));

        std::vector<uint8_t> decoded = DecodeBlocks(out.data(), needed, c.width, c.height);
        ASSERT_FALSE(decoded.empty());
        struct Probe { int x, y; const uint8_t* colour; };
        const Probe probes[] = {{c.width - 1, c.height - 1, edge}, {c.width - 1, 0, edge}, {0, c.height - 1, edge},
                                {0, 0, c.width > 1 && c.height > 1 ? inside : edge},
                                {c.width - 2, c.height - 2, c.width > 1 && c.height > 1 ? inside : edge}};
        for (const Probe& probe : probes) {
            if (probe.x < 0 || probe.y < 0) continue;
            const uint8_t* back = decoded.data() + (size_t(probe.y) * c.width + probe.x) * 4;
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(back[ch], probe.colour[ch], 6) << "at " << probe.x << "," << probe.y << " channel " << ch;
        }
    }
}

TEST_F(LSAstcEncoder, RefusesBadArgumentsWithoutTouchingTheOutput) {
    Pixels p = SmoothPicture(9, 6);
    const size_t needed = LSAstcBlockDataSize(9, 6);
    ASSERT_EQ(needed, 3u * 2 * 16);
    struct Case {
        const char* what;
        bool nullPixels, nullOut;
        int width, height, stride;
        size_t capacity;
    };
    const Case cases[] = {
        {"capacity one byte short", false, false, 9, 6, 36, needed - 1},
        {"no capacity", false, false, 9, 6, 36, 0},
        {"null pixels", true, false, 9, 6, 36, needed},
        {"null output", false, true, 9, 6, 36, needed},
        {"zero width", false, false, 0, 6, 36, needed},
        {"zero height", false, false, 9, 0, 36, needed},
        {"negative width", false, false, -9, 6, 36, needed},
        {"negative height", false, false, 9, -6, 36, needed},
        {"stride shorter than a row", false, false, 9, 6, 35, needed},
        {"negative stride", false, false, 9, 6, -36, needed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out(needed + 16, kUntouched);
        EXPECT_EQ(ls_astc_encode_4x4(c.nullPixels ? nullptr : p.bytes.data(), c.width, c.height, c.stride,
                                     c.nullOut ? nullptr : out.data(), c.capacity),
                  0);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == kUntouched; }));
    }
    EXPECT_EQ(LSAstcBlockDataSize(0, 6), 0u);
    EXPECT_EQ(LSAstcBlockDataSize(9, -1), 0u);
}

TEST_F(LSAstcEncoder, PaddedRowsEncodeLikePackedRows) {
    Pixels packed = SmoothPicture(23, 17);
    const std::vector<uint8_t> expected = Encode(packed);
    for (int padding : {4, 13, 256}) {
        SCOPED_TRACE(padding);
        const int stride = 23 * 4 + padding;
        // The padding holds noise, which must not reach any block.
        uint32_t seed = 7;
        std::vector<uint8_t> padded(size_t(stride) * 17);
        for (uint8_t& b : padded) b = NoiseByte(seed);
        for (int y = 0; y < 17; ++y) std::copy_n(packed.at(0, y), 23 * 4, padded.data() + size_t(y) * stride);
        const std::vector<uint8_t> before = padded;
        std::vector<uint8_t> out(expected.size());
        EXPECT_EQ(ls_astc_encode_4x4(padded.data(), 23, 17, stride, out.data(), out.size()), int(out.size()));
        EXPECT_EQ(out, expected);
        EXPECT_EQ(padded, before) << "the caller's pixels are only read";
    }
}

TEST_F(LSAstcEncoder, ThreadCountIsTheProcessorCountClampedToOneThroughEight) {
    struct Case { int32_t processors; int threads; };
    // -1 plays a failed read.
    const Case cases[] = {{12, 8}, {64, 8}, {8, 8}, {5, 5}, {2, 2}, {1, 1}, {0, 1}, {-1, 1}, {-7, 1}};
    for (const Case& c : cases) {
        PlayProcessors(c.processors);
        EXPECT_EQ(LSAstcThreadCount(), c.threads) << c.processors << " processors";
    }
    LSSetProcessorCountReaderForTesting(nullptr);
    EXPECT_GE(LSAstcThreadCount(), 1);
    EXPECT_LE(LSAstcThreadCount(), 8);
}

TEST_F(LSAstcEncoder, EveryThreadCountWritesTheSameBlocks) {
    // Large enough that eight threads each get many blocks to share.
    Pixels p = SmoothPicture(301, 203);
    uint32_t seed = 99;
    for (size_t i = 0; i < p.bytes.size(); i += 4 * 7) p.bytes[i] = NoiseByte(seed);
    PlayProcessors(1);
    const std::vector<uint8_t> single = Encode(p);
    for (int32_t processors : {2, 3, 8, 12, 0, -1}) {
        SCOPED_TRACE(processors);
        PlayProcessors(processors);
        EXPECT_EQ(Encode(p), single);
    }
}

TEST_F(LSAstcEncoder, BlocksAreOpaqueWhateverTheFourthByteHolds) {
    const Pixels opaque = SmoothPicture(37, 29, 255);
    const std::vector<uint8_t> expected = Encode(opaque);
    Pixels zero = SmoothPicture(37, 29, 0);
    Pixels noisy = SmoothPicture(37, 29);
    uint32_t seed = 3;
    for (size_t i = 3; i < noisy.bytes.size(); i += 4) noisy.bytes[i] = NoiseByte(seed);
    Pixels oneClear = opaque;
    oneClear.bytes[(10 * 37 + 20) * 4 + 3] = 254;
    struct Case { const char* what; const Pixels* pixels; int padding; };
    const Case cases[] = {
        {"255", &opaque, 0}, {"0", &zero, 0}, {"noise", &noisy, 0}, {"one pixel below 255", &oneClear, 0},
        {"0, padded rows", &zero, 8}, {"noise, padded rows", &noisy, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stride = 37 * 4 + c.padding;
        std::vector<uint8_t> rows(size_t(stride) * 29, 0);
        for (int y = 0; y < 29; ++y) std::copy_n(c.pixels->at(0, y), 37 * 4, rows.data() + size_t(y) * stride);
        std::vector<uint8_t> blocks(expected.size());
        ASSERT_EQ(ls_astc_encode_4x4(rows.data(), 37, 29, stride, blocks.data(), blocks.size()), int(blocks.size()));
        EXPECT_EQ(blocks, expected);
        std::vector<uint8_t> decoded = DecodeBlocks(blocks.data(), blocks.size(), 37, 29);
        ASSERT_FALSE(decoded.empty());
        EXPECT_EQ(CountNonOpaque(decoded), 0u);
    }
}

TEST_F(LSAstcEncoder, DecodesBackCloseToTheInput) {
    // Measured 58.0 dB on this picture with the fastest preset; 50 dB leaves
    // room for other builds of the library while a wrong block order,
    // channel order or stride falls far below (a red-blue swap alone gives 15 dB).
    Pixels p = SmoothPicture(390, 844);
    std::vector<uint8_t> blocks = Encode(p);
    std::vector<uint8_t> decoded = DecodeBlocks(blocks.data(), blocks.size(), p.width, p.height);
    ASSERT_FALSE(decoded.empty());
    EXPECT_GE(PsnrRGB(p.bytes.data(), decoded.data(), size_t(p.width) * p.height), 50.0);
}

} // namespace
