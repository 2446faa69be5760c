// Launch snapshot files: the container read back word by word, the picture
// brought upright to the snapshot's size, and the whole encoding undone again
// (LZFSE, then the ASTC blocks) to compare with what went in.

#include "lustrine/launch/LSAstcEncoder.h"
#include "lustrine/launch/LSLaunchSnapshot.h"
#include "SnapshotTestSupport.h"

#include "platform/compression/Compression.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIImage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>

using namespace snapshot_test;

namespace {

constexpr uint32_t kScreenWidth = 1179;
constexpr uint32_t kScreenHeight = 2556;

struct RGB {
    uint8_t r, g, b;
    friend bool operator==(const RGB&, const RGB&) = default;
};

std::ostream& operator<<(std::ostream& os, const RGB& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

RGB PixelAt(const std::vector<uint8_t>& buffer, uint32_t width, uint32_t x, uint32_t y) {
    const uint8_t* p = buffer.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

Strong<UIImage> ImageOf(const Pixels& p, UIImageOrientation orientation = UIImageOrientationUp) {
    return UIImage::imageWithCGImage(CGImageCreateWithRGBA(p.width, p.height, p.bytes.data()), 1, orientation);
}

/// Checks every byte outside the stream and answers the stream.
std::vector<uint8_t> ReadContainer(const NSData* file, uint32_t width, uint32_t height) {
    const uint8_t* b = file->bytes();
    const size_t n = file->length() - 264;
    EXPECT_GE(file->length(), 264u);
    const uint8_t signature[8] = {0x41, 0x41, 0x50, 0x4C, 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(std::memcmp(b, signature, 8), 0);
    EXPECT_EQ(WordAt(b, 8), 84u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b + 12), 4), "HEAD");
    const std::array<uint32_t, 21> head = {1, 0, 0, 0, 0x93B0, 0x1908, width, height, 1, 0, 1,
                                           1, 0, 1, 1, 0x55555555, 0x55555555, 0x55555555, 0x55555555, 3, 5};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(WordAt(b, 16 + 4 * i), head[i]) << "head word " << i;
    EXPECT_EQ(WordAt(b, 100), 136u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b + 104), 4), "FILL");
    for (size_t i = 108; i < 244; ++i) EXPECT_EQ(b[i], 0) << "fill byte at " << i;
    EXPECT_EQ(WordAt(b, 244), n + 4);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b + 248), 4), "LZFS");
    EXPECT_EQ(WordAt(b, 252), n);
    EXPECT_EQ(WordAt(b, 256 + n), 0u);
    EXPECT_EQ(std::memcmp(b + 260 + n, "\x45\x4E\x44\x20", 4), 0);
    return std::vector<uint8_t>(b + 256, b + 256 + n);
}

/// The block data an LZFSE stream holds; a destination one byte larger than
/// expected shows that the stream holds no more and no less.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> blocks(expected + 1);
    size_t written = compression_decode_buffer(blocks.data(), blocks.size(), stream.data(), stream.size(), nullptr,
                                               COMPRESSION_LZFSE);
    EXPECT_EQ(written, expected);
    blocks.resize(written);
    return blocks;
}

std::vector<uint8_t> BlocksOf(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
    std::vector<uint8_t> blocks(LSAstcBlockDataSize(int(width), int(height)));
    EXPECT_EQ(ls_astc_encode_4x4(pixels.data(), int(width), int(height), int(width) * 4, blocks.data(), blocks.size()),
              int(blocks.size()));
    return blocks;
}

TEST(LSLaunchSnapshot, ContainerWrapsTheStreamInFixedChunks) {
    struct Case { uint32_t width, height; size_t streamBytes; };
    const Case cases[] = {{1179, 2556, 37}, {13, 22, 1}, {1, 1, 0}, {640, 1136, 70001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.streamBytes << " bytes");
        std::vector<uint8_t> stream(c.streamBytes);
        uint32_t seed = c.width;
        for (uint8_t& b : stream) b = NoiseByte(seed);
        Strong<NSData> file = LSSnapshotContainer(c.width, c.height, stream.data(), stream.size());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->length(), 264 + c.streamBytes);
        EXPECT_EQ(ReadContainer(file.get(), c.width, c.height), stream);
    }
}

TEST(LSLaunchSnapshot, StreamInflatesToTheBlocksOfTheNormalisedPicture) {
    // Sizes off the block grid, and sources both smaller and larger than the snapshot.
    struct Case { int sourceWidth, sourceHeight; uint32_t width, height; };
    const Case cases[] = {{13, 22, 13, 22}, {40, 30, 13, 22}, {5, 7, 66, 101}, {3, 3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x"
                                        << c.height);
        Strong<UIImage> image = ImageOf(SmoothPicture(c.sourceWidth, c.sourceHeight));
        Strong<NSData> file = LSEncodeSnapshotWithPixelSize(image.get(), c.width, c.height);
        ASSERT_TRUE(file);
        std::vector<uint8_t> stream = ReadContainer(file.get(), c.width, c.height);
        const size_t blockBytes = ((c.width + 3) / 4) * ((c.height + 3) / 4) * 16;
        EXPECT_EQ(Inflate(stream, blockBytes), BlocksOf(LSSnapshotPixels(image.get(), c.width, c.height), c.width,
                                                        c.height));
    }
}

TEST(LSLaunchSnapshot, ScreenSizedSnapshotDecodesOpaqueAndCloseToThePicture) {
    // A launch picture at the screen's pixel size with a fully transparent
    // band and a half transparent one: the snapshot shows them over black
    // and stays opaque everywhere.
    Pixels source = SmoothPicture(kScreenWidth, kScreenHeight);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < int(kScreenWidth); ++x) source.bytes[(size_t(y) * kScreenWidth + x) * 4 + 3] = 0;
    for (int y = 300; y < 600; ++y)
        for (int x = 0; x < int(kScreenWidth); ++x) source.bytes[(size_t(y) * kScreenWidth + x) * 4 + 3] = 128;
    Strong<UIImage> image = ImageOf(source);

    Strong<NSData> file = LSEncodeSnapshot(image.get());
    ASSERT_TRUE(file);
    std::vector<uint8_t> stream = ReadContainer(file.get(), kScreenWidth, kScreenHeight);
    std::vector<uint8_t> blocks = Inflate(stream, 295u * 639 * 16);
    std::vector<uint8_t> decoded = DecodeBlocks(blocks.data(), blocks.size(), kScreenWidth, kScreenHeight);
    ASSERT_FALSE(decoded.empty());
    EXPECT_EQ(CountNonOpaque(decoded), 0u);

    std::vector<uint8_t> upright = LSSnapshotPixels(image.get(), kScreenWidth, kScreenHeight);
    EXPECT_EQ(PixelAt(upright, kScreenWidth, 500, 100), (RGB{0, 0, 0}));
    // Measured 63.4 dB; the encoder test explains the margin.
    EXPECT_GE(PsnrRGB(upright.data(), decoded.data(), size_t(kScreenWidth) * kScreenHeight), 50.0);
}

TEST(LSLaunchSnapshot, PictureIsTurnedUprightBeforeItIsStretched) {
    // A wide stored bitmap with four coloured quarters; each orientation
    // shows the quarters in other corners of the tall snapshot.
    const RGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    Pixels stored{40, 20, std::vector<uint8_t>(40 * 20 * 4)};
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            RGB c = y < 10 ? (x < 20 ? red : green) : (x < 20 ? blue : white);
            uint8_t* p = stored.bytes.data() + (size_t(y) * 40 + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    }
    struct Case {
        UIImageOrientation orientation;
        RGB topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {UIImageOrientationUp, red, green, blue, white},
        {UIImageOrientationDown, white, blue, green, red},
        {UIImageOrientationUpMirrored, green, red, white, blue},
        {UIImageOrientationDownMirrored, blue, white, red, green},
        {UIImageOrientationRight, blue, red, white, green},
        {UIImageOrientationLeft, green, white, red, blue},
        {UIImageOrientationLeftMirrored, red, blue, green, white},
        {UIImageOrientationRightMirrored, white, green, blue, red},
    };
    constexpr uint32_t kWidth = 24, kHeight = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation));
        Strong<UIImage> image = ImageOf(stored, c.orientation);
        std::vector<uint8_t> pixels = LSSnapshotPixels(image.get(), kWidth, kHeight);
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
        EXPECT_EQ(PixelAt(pixels, kWidth, 6, 10), c.topLeft);
        EXPECT_EQ(PixelAt(pixels, kWidth, 18, 10), c.topRight);
        EXPECT_EQ(PixelAt(pixels, kWidth, 6, 30), c.bottomLeft);
        EXPECT_EQ(PixelAt(pixels, kWidth, 18, 30), c.bottomRight);

        // The same corners survive the whole encoding.
        Strong<NSData> file = LSEncodeSnapshotWithPixelSize(image.get(), kWidth, kHeight);
        ASSERT_TRUE(file);
        std::vector<uint8_t> blocks = Inflate(ReadContainer(file.get(), kWidth, kHeight), 6 * 10 * 16);
        std::vector<uint8_t> decoded = DecodeBlocks(blocks.data(), blocks.size(), kWidth, kHeight);
        ASSERT_FALSE(decoded.empty());
        for (auto [x, y, want] : {std::tuple{6u, 10u, c.topLeft}, {18u, 10u, c.topRight}, {6u, 30u, c.bottomLeft},
                                  {18u, 30u, c.bottomRight}}) {
            RGB got = PixelAt(decoded, kWidth, x, y);
            EXPECT_NEAR(got.r, want.r, 6) << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 6) << x << "," << y;
            EXPECT_NEAR(got.b, want.b, 6) << x << "," << y;
        }
    }
}

TEST(LSLaunchSnapshot, BitmapOfTheSnapshotSizeIsCopiedPixelForPixel) {
    // Noise shows any resampling; the stored bitmap is either already
    // upright or needs only a quarter turn to reach 16 x 12.
    uint32_t seed = 11;
    auto noise = [&](int width, int height) {
        Pixels p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
        for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = i % 4 == 3 ? 255 : NoiseByte(seed);
        return p;
    };
    Pixels upright = noise(16, 12);
    std::vector<uint8_t> same = LSSnapshotPixels(ImageOf(upright), 16, 12);
    ASSERT_EQ(same.size(), 16u * 12 * 4);
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const uint8_t* s = upright.at(x, y);
            ASSERT_EQ(PixelAt(same, 16, x, y), (RGB{s[0], s[1], s[2]})) << x << "," << y;
        }

    // Turned clockwise for display: the stored left column becomes the top row.
    Pixels turned = noise(12, 16);
    std::vector<uint8_t> shown = LSSnapshotPixels(ImageOf(turned, UIImageOrientationRight), 16, 12);
    ASSERT_EQ(shown.size(), 16u * 12 * 4);
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const uint8_t* s = turned.at(int(y), int(15 - x));
            ASSERT_EQ(PixelAt(shown, 16, x, y), (RGB{s[0], s[1], s[2]})) << x << "," << y;
        }
}

TEST(LSLaunchSnapshot, NothingComesOfMissingPicturesOrSizes) {
    Strong<UIImage> image = ImageOf(SmoothPicture(8, 8));
    Strong<UIImage> bitmapless = objc::make<UIImage>();
    EXPECT_FALSE(LSEncodeSnapshot(nullptr));
    EXPECT_FALSE(LSEncodeSnapshot(bitmapless.get()));
    EXPECT_FALSE(LSEncodeSnapshotWithPixelSize(image.get(), 0, 8));
    EXPECT_FALSE(LSEncodeSnapshotWithPixelSize(image.get(), 8, 0));
    EXPECT_TRUE(LSSnapshotPixels(bitmapless.get(), 8, 8).empty());
    EXPECT_TRUE(LSSnapshotPixels(image.get(), 0, 0).empty());
}

TEST(LSLaunchSnapshot, LaunchFileIsEncodedFromTheImageInIt) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("ls-launch-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Strong<UIImage> image = ImageOf(SmoothPicture(131, 284));
    Strong<NSData> png = UIImagePNGRepresentation(image.get());
    ASSERT_TRUE(png);
    const std::string picture = (folder / "bg_launch.png").string();
    ASSERT_TRUE(png->writeToFile(picture, true));
    const std::string text = (folder / "notes.txt").string();
    ASSERT_TRUE(NSData::dataWithString("not a picture")->writeToFile(text, true));

    Strong<NSData> fromFile = LSEncodeLaunchFile(picture);
    ASSERT_TRUE(fromFile);
    Strong<NSData> direct = LSEncodeSnapshot(UIImage::imageWithData(png.get()));
    ASSERT_TRUE(direct);
    EXPECT_TRUE(fromFile->isEqualToData(direct.get()));
    ReadContainer(fromFile.get(), kScreenWidth, kScreenHeight);

    EXPECT_FALSE(LSEncodeLaunchFile(text));
    EXPECT_FALSE(LSEncodeLaunchFile((folder / "missing.png").string()));
    EXPECT_FALSE(LSEncodeLaunchFile(nullptr));
    fs::remove_all(folder);
}

TEST(LSLaunchSnapshot, ScreenSizeAskedFirstFromABackgroundThreadComesFromTheMainThread) {
    std::atomic<bool> done{false};
    LSScreenPixels fromWorker;
    std::thread worker([&] {
        fromWorker = LSScreenPixelSize();
        done = true;
    });
    // The worker waits for the main queue, so the main loop has to turn.
    EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return done.load(); }, 10));
    worker.join();
    EXPECT_EQ(fromWorker.scale, 3.0);
    EXPECT_EQ(fromWorker.width, kScreenWidth);
    EXPECT_EQ(fromWorker.height, kScreenHeight);
    LSScreenPixels again = LSScreenPixelSize();
    EXPECT_EQ(again.width, kScreenWidth);
    EXPECT_EQ(again.height, kScreenHeight);
}

} // namespace
