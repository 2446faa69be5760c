// Animated GIFs: frames composited with their disposal methods, and delays
// as ImageIO reports them.

#include "CGTestSupport.h"

namespace {

using cgtest::GifWriter;
using cgtest::kBlue;
using cgtest::kClear;
using cgtest::kGreen;
using cgtest::kRed;
using cgtest::kWhite;

// Palette indices.
constexpr uint8_t R = 0, G = 1, B = 2, W = 3;

/// Four frames over a 2×1 canvas that exercise every disposal method:
///   0: [R G] full canvas, kept
///   1: [B] at x = 1, then cleared to transparent (background)
///   2: [W] at x = 0, then restored to what was before it (previous)
///   3: [W G] full canvas with W as the transparent index
std::vector<uint8_t> disposalGif() {
    GifWriter w(2, 1, {kRed, kGreen, kBlue, kWhite});
    w.setLoopCount(0);
    w.add(GifWriter::frame(0, 0, 2, 1, {R, G}, 10, 1));
    w.add(GifWriter::frame(1, 0, 1, 1, {B}, 20, 2));
    w.add(GifWriter::frame(0, 0, 1, 1, {W}, 30, 3));
    w.add(GifWriter::frame(0, 0, 2, 1, {W, G}, 40, 1, W));
    return w.bytes();
}

std::vector<CGPixel> row(const CGImageRef& image) {
    return {CGImageGetPixel(image, 0, 0), CGImageGetPixel(image, 1, 0)};
}

TEST(GIF, FramesAreCompositedWithDisposal) {
    CGImageSourceRef source = CGImageSourceCreateWithData(disposalGif());
    EXPECT_EQ(CGImageSourceGetType(source), "com.compuserve.gif");
    ASSERT_EQ(CGImageSourceGetCount(source), 4u);
    const std::vector<CGPixel> expected[] = {
        {kRed, kGreen},
        {kRed, kBlue},
        {kWhite, kClear}, // frame 1's pixel was cleared before frame 2
        {kRed, kGreen},   // frame 2 undone; W is transparent and shows red through
    };
    for (size_t i = 0; i < 4; ++i) {
        CGImageRef frame = CGImageSourceCreateImageAtIndex(source, i);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(CGImageGetWidth(frame), 2u);
        EXPECT_EQ(row(frame), expected[i]) << "frame " << i;
    }
    // Going back rebuilds from the first frame.
    EXPECT_EQ(row(CGImageSourceCreateImageAtIndex(source, 1)), expected[1]);
    EXPECT_EQ(row(CGImageSourceCreateImageAtIndex(source, 3)), expected[3]);
    EXPECT_EQ(row(CGImageSourceCreateImageAtIndex(source, 0)), expected[0]);

    auto file = CGImageSourceCopyProperties(source);
    ASSERT_TRUE(file && file->gif);
    EXPECT_EQ(file->gif->loopCount, 0);
    EXPECT_EQ(file->pixelWidth, 2u);
}

TEST(GIF, ClampedAndUnclampedDelays) {
    // Hundredths of a second in the file; empty = no graphic control extension.
    const struct {
        std::optional<int> hundredths;
        std::optional<double> clamped, unclamped;
    } cases[] = {
        {0, 0.1, 0.0},
        {1, 0.1, 0.01},
        {2, 0.02, 0.02},
        {7, 0.07, 0.07},
        {150, 1.5, 1.5},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    GifWriter w(1, 1, {kRed});
    for (const auto& c : cases) {
        GifWriter::Frame f = GifWriter::frame(0, 0, 1, 1, {R});
        f.delay = c.hundredths;
        w.add(f);
    }
    CGImageSourceRef source = CGImageSourceCreateWithData(w.bytes());
    ASSERT_EQ(CGImageSourceGetCount(source), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto props = CGImageSourceCopyPropertiesAtIndex(source, i);
        ASSERT_TRUE(props && props->gif) << i;
        EXPECT_EQ(props->gif->delayTime.has_value(), cases[i].clamped.has_value()) << i;
        EXPECT_EQ(props->gif->unclampedDelayTime.has_value(), cases[i].unclamped.has_value()) << i;
        if (cases[i].clamped) {
            EXPECT_DOUBLE_EQ(*props->gif->delayTime, *cases[i].clamped) << i;
        }
        if (cases[i].unclamped) {
            EXPECT_DOUBLE_EQ(*props->gif->unclampedDelayTime, *cases[i].unclamped) << i;
        }
    }
    EXPECT_FALSE(CGImageSourceCopyPropertiesAtIndex(source, std::size(cases)));
    auto file = CGImageSourceCopyProperties(source);
    ASSERT_TRUE(file && file->gif);
    EXPECT_FALSE(file->gif->loopCount) << "no looping extension in this file";
}

TEST(GIF, InterlacedFramesAndOffCanvasPixels) {
    // 1×9 column, interlaced: every row's colour lands on its own row.
    std::vector<uint8_t> column = {R, G, B, W, R, G, B, W, R};
    GifWriter w(1, 9, {kRed, kGreen, kBlue, kWhite});
    GifWriter::Frame f = GifWriter::frame(0, 0, 1, 9, column, 5);
    f.interlaced = true;
    w.add(f);
    // A second frame hanging off the canvas is cut, not rejected.
    w.add(GifWriter::frame(0, 8, 2, 2, {G, G, G, G}, 5));
    CGImageSourceRef source = CGImageSourceCreateWithData(w.bytes());
    ASSERT_EQ(CGImageSourceGetCount(source), 2u);
    CGImageRef first = CGImageSourceCreateImageAtIndex(source, 0);
    const CGPixel colours[] = {kRed, kGreen, kBlue, kWhite};
    for (size_t y = 0; y < 9; ++y) EXPECT_EQ(CGImageGetPixel(first, 0, y), colours[column[y]]) << y;
    EXPECT_EQ(CGImageGetPixel(CGImageSourceCreateImageAtIndex(source, 1), 0, 8), kGreen);
}

TEST(GIF, TruncatedFileKeepsCompleteFrames) {
    // Larger frames so that the cut falls inside the image data of frame 2.
    GifWriter w(16, 16, {kRed, kGreen, kBlue, kWhite});
    for (uint8_t c : {R, G, B}) w.add(GifWriter::frame(0, 0, 16, 16, std::vector<uint8_t>(256, c), 10));
    std::vector<uint8_t> bytes = w.bytes();
    size_t frame = (bytes.size() - 13 - 12) / 3; // header and palette, then three equal frames
    for (size_t cut : {bytes.size() - 1, bytes.size() - frame / 2, bytes.size() - frame - frame / 2}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        CGImageSourceRef source = CGImageSourceCreateWithData(part);
        size_t n = CGImageSourceGetCount(source);
        EXPECT_GE(n, 1u) << cut;
        EXPECT_LE(n, 3u) << cut;
        for (size_t i = 0; i < n; ++i) ASSERT_TRUE(CGImageSourceCreateImageAtIndex(source, i)) << cut << " " << i;
    }
    std::vector<uint8_t> twoAndAHalf(bytes.begin(), bytes.end() - long(frame / 2));
    EXPECT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithData(twoAndAHalf)), 2u);
    // Every prefix is safe.
    for (size_t n = 1; n < bytes.size(); n += 5) {
        CGImageSourceRef s = CGImageSourceCreateWithData(bytes.data(), n);
        for (size_t i = 0; i < CGImageSourceGetCount(s); ++i) EXPECT_TRUE(CGImageSourceCreateImageAtIndex(s, i));
    }
}

TEST(GIF, ThumbnailsOfFrames) {
    GifWriter w(20, 10, {kRed, kGreen});
    w.add(GifWriter::frame(0, 0, 20, 10, std::vector<uint8_t>(200, R), 10));
    w.add(GifWriter::frame(0, 0, 20, 10, std::vector<uint8_t>(200, G), 10));
    CGImageSourceRef source = CGImageSourceCreateWithData(w.bytes());
    CGImageSourceThumbnailOptions options;
    options.createThumbnailFromImageAlways = true;
    options.createThumbnailWithTransform = true;
    options.thumbnailMaxPixelSize = 10;
    CGImageRef thumb = CGImageSourceCreateThumbnailAtIndex(source, 1, options);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(CGImageGetWidth(thumb), 10u);
    EXPECT_EQ(CGImageGetHeight(thumb), 5u);
    EXPECT_TRUE(cgtest::near(CGImageGetPixel(thumb, 5, 2), kGreen, 2));
}

} // namespace
