/*
 * Encodes, decodes and inspects images through the source and destination calls. The usual path
 * turns bytes or a fixture file into a source, asks it for type, count and properties, and then
 * takes an image or thumbnail by index and compares pixels. Simple pictures are built in memory
 * from RGBA bytes, while damaged, animated and EXIF-tagged ones come from fixtures. JPEG results
 * are compared with a tolerance because the format is lossy.
 */
#include "CGTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using cgtest::near;

std::string fixture(const std::string& name) { return std::string(LUSTRINE_FIXTURES) + "/images/" + name; }

/// A 4×3 image with a different colour in each pixel and a half-transparent corner.
CGImageRef sample() {
    // Pixels are appended row by row from the top, four bytes each. The largest values are 60 × 3
    // = 180 and 100 × 2 = 200, so no channel wraps.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(60 * x), uint8_t(100 * y), 200, 255});
    // Byte 3 is the alpha of pixel (0, 0). It alone makes the image non-opaque, which the hasAlpha
    // check in the PNG test depends on.
    rgba[3] = 128;
    return CGImageCreateWithRGBA(4, 3, rgba.data());
}

/// An 8×4 picture, left half red and right half blue, as JPEG.
std::vector<uint8_t> redBlueJPEG() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
    return CGImageCreateJPEGData(CGImageCreateWithRGBA(8, 4, rgba.data()), 1.0);
}

TEST(ImageIO, PNGRoundTripIsExact) {
    CGImageRef image = sample();
    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    ASSERT_FALSE(png.empty());
    CGImageSourceRef source = CGImageSourceCreateWithData(png);
    EXPECT_EQ(CGImageSourceGetType(source), "public.png");
    ASSERT_EQ(CGImageSourceGetCount(source), 1u);
    auto props = CGImageSourceCopyPropertiesAtIndex(source, 0);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->pixelWidth, 4u);
    EXPECT_EQ(props->pixelHeight, 3u);
    EXPECT_TRUE(props->hasAlpha);
    // Animation properties for GIF are absent, not zeroed, for other formats.
    EXPECT_FALSE(props->gif);
    CGImageRef back = CGImageSourceCreateImageAtIndex(source, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(CGImageGetUTType(back), "public.png");
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 4; ++x) EXPECT_TRUE(near(CGImageGetPixel(back, x, y), CGImageGetPixel(image, x, y)));

    // An opaque image is written without alpha and reads back as such.
    CGImageRef opaque = CGImageCreateFilled(2, 2, {10, 20, 30, 255});
    CGImageRef opaqueBack = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(CGImageCreatePNGData(opaque)), 0);
    // This alpha info means a fourth byte is present but carries no alpha, and it still reads as
    // 255 below.
    EXPECT_EQ(CGImageGetAlphaInfo(opaqueBack), kCGImageAlphaNoneSkipLast);
    EXPECT_EQ(CGImageGetPixel(opaqueBack, 1, 1), (CGPixel{10, 20, 30, 255}));
}

TEST(ImageIO, JPEGRoundTripAndQuality) {
    CGImageRef flat = CGImageCreateFilled(16, 16, {200, 120, 40, 255});
    std::vector<uint8_t> out;
    // The destination gets a pointer to the vector, so the vector has to outlive it. The bytes are
    // used only after finalize has reported success.
    CGImageDestinationRef dest = CGImageDestinationCreateWithData(&out, kUTTypeJPEG, 1);
    CGImageDestinationAddImage(dest, flat, {0.95});
    ASSERT_TRUE(CGImageDestinationFinalize(dest));
    CGImageSourceRef source = CGImageSourceCreateWithData(out);
    EXPECT_EQ(CGImageSourceGetType(source), "public.jpeg");
    CGImageRef back = CGImageSourceCreateImageAtIndex(source, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(CGImageGetAlphaInfo(back), kCGImageAlphaNoneSkipLast);
    // A flat colour has no edges to blur, so a margin of 4 per channel is enough at this quality.
    EXPECT_TRUE(near(CGImageGetPixel(back, 8, 8), {200, 120, 40, 255}, 4));

    // Lower quality makes smaller files of a busy picture.
    std::vector<uint8_t> rgba;
    // The products wrap modulo 256, for example 7 × 37 = 259 becomes 3, so neighbouring pixels
    // differ strongly and give the encoder detail to discard.
    for (int i = 0; i < 64 * 64; ++i) rgba.insert(rgba.end(), {uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 5), 255});
    CGImageRef busy = CGImageCreateWithRGBA(64, 64, rgba.data());
    EXPECT_LT(CGImageCreateJPEGData(busy, 0.1).size(), CGImageCreateJPEGData(busy, 0.9).size());

    // Transparent areas come out black.
    CGImageRef clear = CGImageCreateFilled(8, 8, {255, 255, 255, 0});
    // The source is white with zero alpha, so an encoder that merely dropped the alpha would
    // produce white and fail here.
    CGImageRef clearBack = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(CGImageCreateJPEGData(clear, 1)), 0);
    EXPECT_TRUE(near(CGImageGetPixel(clearBack, 4, 4), {0, 0, 0, 255}, 2));

    // An unsupported output type is refused at creation, whereas the next check gets a destination
    // that fails at finalize because its one announced image was never added.
    EXPECT_FALSE(CGImageDestinationCreateWithData(&out, "com.compuserve.gif", 1));
    EXPECT_FALSE(CGImageDestinationFinalize(CGImageDestinationCreateWithData(&out, kUTTypePNG, 1)));
}

TEST(ImageIO, DecodesByContentNotName) {
    // The fixture is a JPEG called .png.
    CGImageSourceRef source = CGImageSourceCreateWithURL(fixture("jpeg-named.png"));
    ASSERT_TRUE(source);
    // The reported type comes from the bytes, so the file extension has no say.
    EXPECT_EQ(CGImageSourceGetType(source), "public.jpeg");
    CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetWidth(image), 8u);
    EXPECT_TRUE(near(CGImageGetPixel(image, 0, 0), {255, 0, 0, 255}, 12));
    EXPECT_TRUE(near(CGImageGetPixel(image, 7, 3), {0, 0, 255, 255}, 12));

    // A file that cannot be read gives no source at all. A file that can be read but not decoded
    // does give one, as the next test shows.
    EXPECT_FALSE(CGImageSourceCreateWithURL(fixture("does-not-exist.png")));
    EXPECT_FALSE(CGImageSourceCreateWithData(nullptr, 0));
}

TEST(ImageIO, BadInputGivesNoImage) {
    // Every fixture here is broken in its own way; none may crash, and only
    // the GIF keeps what it had before the damage.
    const struct {
        const char* file;
        // The number of images the source reports, which can be 1 even if that image cannot be
        // decoded: truncated.png has a usable header but no complete pixel data.
        size_t count;
        // Whether index 0 decodes, both as a full image and as a thumbnail.
        bool image;
    } cases[] = {
        {"garbage.png", 0, false},        // text with an image name
        {"truncated.png", 1, false},      // header intact, image data cut
        {"truncated.jpg", 1, false},      // cut in the middle of the scan
        {"header-only.jpg", 0, false},    // start-of-image marker and nothing else
        {"empty-frames.gif", 0, false},   // a GIF header without frames
        {"truncated.gif", 1, true},       // a two-frame GIF cut in its second frame
        {"garbage.webp", 0, false},       // RIFF/WEBP header over random bytes
        {"bad-ihdr.png", 0, false},       // PNG signature with a zero-sized header
    };
    for (const auto& c : cases) {
        CGImageSourceRef source = CGImageSourceCreateWithURL(fixture(c.file));
        // Garbage still yields a source, because damage shows up only in the count and in the
        // image requests.
        ASSERT_TRUE(source) << c.file;
        EXPECT_EQ(CGImageSourceGetCount(source), c.count) << c.file;
        EXPECT_EQ(CGImageSourceCreateImageAtIndex(source, 0) != nullptr, c.image) << c.file;
        // Index 5 is beyond each count in the table, so an out-of-range request must give null
        // even for the file that decodes.
        EXPECT_FALSE(CGImageSourceCreateImageAtIndex(source, 5)) << c.file;
        CGImageSourceThumbnailOptions always;
        // Without this flag a file with no embedded thumbnail gives null, which would fail the
        // truncated.gif row and let the others pass without any decoding.
        always.createThumbnailFromImageAlways = true;
        EXPECT_EQ(CGImageSourceCreateThumbnailAtIndex(source, 0, always) != nullptr, c.image) << c.file;
    }

    // Every prefix of a real PNG and JPEG decodes or fails cleanly.
    std::vector<uint8_t> png = CGImageCreatePNGData(sample());
    std::vector<uint8_t> jpeg = redBlueJPEG();
    // Steps of 7 cut the files at many different offsets while keeping the number of decodes low.
    for (const std::vector<uint8_t>* full : {&png, &jpeg})
        for (size_t n = 1; n < full->size(); n += 7) {
            CGImageSourceRef s = CGImageSourceCreateWithData(full->data(), n);
            CGImageRef image = CGImageSourceCreateImageAtIndex(s, 0);
            // A prefix may or may not give an image, so neither outcome is demanded. Only an image
            // that does come back must have a width.
            if (image) {
                EXPECT_GT(CGImageGetWidth(image), 0u);
            }
        }
}

TEST(ImageIO, ThumbnailsKeepAspectWithinMaxSize) {
    CGImageSourceRef source = CGImageSourceCreateWithData(CGImageCreatePNGData(CGImageCreateFilled(40, 10, {0, 128, 0, 255})));
    CGImageSourceThumbnailOptions options;
    // The options are still at their defaults here, so this shows that making a thumbnail is
    // opt-in.
    EXPECT_FALSE(CGImageSourceCreateThumbnailAtIndex(source, 0, options)) << "no embedded thumbnail and not asked to make one";

    options.createThumbnailFromImageAlways = true;
    // The limit applies to the longer side: 40 shrinks to 8, a factor of 5, and 10 therefore
    // becomes 2.
    options.thumbnailMaxPixelSize = 8;
    CGImageRef small = CGImageSourceCreateThumbnailAtIndex(source, 0, options);
    ASSERT_TRUE(small);
    EXPECT_EQ(CGImageGetWidth(small), 8u);
    EXPECT_EQ(CGImageGetHeight(small), 2u);
    EXPECT_TRUE(near(CGImageGetPixel(small, 4, 1), {0, 128, 0, 255}, 2));

    options.thumbnailMaxPixelSize = 100; // never scaled up
    CGImageRef full = CGImageSourceCreateThumbnailAtIndex(source, 0, options);
    EXPECT_EQ(CGImageGetWidth(full), 40u);
    EXPECT_EQ(CGImageGetHeight(full), 10u);
}

TEST(ImageIO, ThumbnailHonoursOrientationWhenAsked) {
    // The fixture is a 4×2 JPEG (left red, right blue) tagged with EXIF orientation 6:
    // shown upright it is 2×4 with red at the top.
    CGImageSourceRef source = CGImageSourceCreateWithURL(fixture("orientation-6.jpg"));
    ASSERT_TRUE(source);
    auto props = CGImageSourceCopyPropertiesAtIndex(source, 0);
    ASSERT_TRUE(props);
    // The tag is only reported here. The plain decode below ignores it and keeps the stored width
    // of 4.
    EXPECT_EQ(props->orientation, 6);
    CGImageRef raw = CGImageSourceCreateImageAtIndex(source, 0);
    EXPECT_EQ(CGImageGetWidth(raw), 4u);

    CGImageSourceThumbnailOptions options;
    options.createThumbnailFromImageAlways = true;
    // Turning the picture upright needs this second flag. No size limit is set, so 4×2 simply
    // becomes 2×4.
    options.createThumbnailWithTransform = true;
    CGImageRef upright = CGImageSourceCreateThumbnailAtIndex(source, 0, options);
    ASSERT_TRUE(upright);
    EXPECT_EQ(CGImageGetWidth(upright), 2u);
    EXPECT_EQ(CGImageGetHeight(upright), 4u);
    // The margin is wide because lossy colour bleeds across so small a picture.
    EXPECT_TRUE(near(CGImageGetPixel(upright, 0, 0), {255, 0, 0, 255}, 40));
    EXPECT_TRUE(near(CGImageGetPixel(upright, 1, 3), {0, 0, 255, 255}, 40));
}

TEST(ImageIO, OrientationTable) {
    // 3×2 image with pixel values 0…5 in reading order; each orientation's
    // upright form read back in reading order.
    std::vector<uint8_t> rgba;
    // The value sits in the red channel, so pixel v lies at column v % 3 and row v / 3.
    for (uint8_t v = 0; v < 6; ++v) rgba.insert(rgba.end(), {v, 0, 0, 255});
    CGImageRef image = CGImageCreateWithRGBA(3, 2, rgba.data());
    const struct {
        int orientation;
        // Orientations 5 to 8 swap the sides, so their width is 2. For orientation 6 the rows 0 1
        // 2 and 3 4 5 turn clockwise into 3 0, 4 1 and 5 2.
        size_t width;
        std::vector<uint8_t> values;
    } cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}},
    };
    for (const auto& c : cases) {
        CGImageRef out = CGImageCreateByApplyingOrientation(image, c.orientation);
        // A wrong width must stop the test, since the loop below derives its coordinates from the
        // expected width and would read the wrong pixels.
        ASSERT_EQ(CGImageGetWidth(out), c.width) << c.orientation;
        std::vector<uint8_t> got;
        // With a width of 2, index 3 is read at column 1, row 1.
        for (size_t i = 0; i < 6; ++i) got.push_back(CGImageGetPixel(out, i % c.width, i / c.width).r);
        EXPECT_EQ(got, c.values) << c.orientation;
    }
}

TEST(ImageIO, StillWebP) {
    CGImageSourceRef source = CGImageSourceCreateWithURL(fixture("still.webp"));
    EXPECT_EQ(CGImageSourceGetType(source), "org.webmproject.webp");
    ASSERT_EQ(CGImageSourceGetCount(source), 1u);
    auto props = CGImageSourceCopyPropertiesAtIndex(source, 0);
    ASSERT_TRUE(props);
    EXPECT_TRUE(props->hasAlpha);
    EXPECT_FALSE(props->webp) << "a still image has no animation properties";
    CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetPixel(image, 0, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(image, 2, 0), (CGPixel{0, 0, 255, 255}));
    EXPECT_TRUE(near(CGImageGetPixel(image, 0, 1), {255, 255, 255, 128}));
    // Only the alpha is checked, because the colour of a fully transparent pixel has no visible
    // effect.
    EXPECT_EQ(CGImageGetPixel(image, 1, 1).a, 0);
}

TEST(ImageIO, AnimatedWebPFramesAndDelays) {
    // Red, then the left half turned green, then all blue; 100, 50 and 1500 ms; two loops.
    CGImageSourceRef source = CGImageSourceCreateWithURL(fixture("animated.webp"));
    ASSERT_EQ(CGImageSourceGetCount(source), 3u);
    const double delays[] = {0.1, 0.05, 1.5};
    for (size_t i = 0; i < 3; ++i) {
        auto props = CGImageSourceCopyPropertiesAtIndex(source, i);
        // The properties pointer is tested before its webp member, so a missing entry fails
        // cleanly instead of being dereferenced.
        ASSERT_TRUE(props && props->webp) << i;
        // Delays are in seconds. The fallback of -1 matches no expected value, so an absent delay
        // fails too.
        EXPECT_DOUBLE_EQ(props->webp->unclampedDelayTime.value_or(-1), delays[i]) << i;
        // The 50 ms frame shows that a delay this short is not raised in the clamped value.
        EXPECT_DOUBLE_EQ(props->webp->delayTime.value_or(-1), delays[i]) << i;
    }
    // The loop count belongs to the whole file, so it is read from the source's properties and not
    // from a frame's.
    EXPECT_EQ(CGImageSourceCopyProperties(source)->webp->loopCount, 2);
    CGImageRef second = CGImageSourceCreateImageAtIndex(source, 1);
    ASSERT_TRUE(second);
    // Frame 1 changes only the left half, so it has to be composed over frame 0 to be complete.
    EXPECT_EQ(CGImageGetPixel(second, 0, 0), cgtest::kGreen);
    EXPECT_EQ(CGImageGetPixel(second, 3, 1), cgtest::kRed) << "the unchanged half comes from frame 0";
    EXPECT_EQ(CGImageGetPixel(CGImageSourceCreateImageAtIndex(source, 2), 3, 1), cgtest::kBlue);
    // Frame 0 is requested after frames 1 and 2, so decoding later frames must not disturb what an
    // earlier index returns.
    EXPECT_EQ(CGImageGetPixel(CGImageSourceCreateImageAtIndex(source, 0), 3, 1), cgtest::kRed);
}

} // namespace
