/*
 * Draws into small bitmaps and checks the resulting pixels, covering byte layouts, coordinate
 * direction, clipping, paths, gradients and image operations. Each test builds its own contexts
 * and images, so no drawing state passes from one test to the next. Drawing takes user-space
 * coordinates with y upwards, while contextPixel takes a snapshot image and counts rows from the
 * top of the memory, so expected rows look reversed until a test flips the CTM. Exact comparison
 * is used where edges fall on whole pixels with opaque colours, and near() where rounding or
 * resampling may shift a channel.
 */
#include "CGTestSupport.h"

#include <array>
#include <cstring>

namespace {

using cgtest::contextPixel;
using cgtest::kBlue;
using cgtest::kClear;
using cgtest::kGreen;
using cgtest::kRed;
using cgtest::kWhite;
using cgtest::near;

/// A 2×2 image: red, green on the first row; blue, white on the second.
CGImageRef quad() {
    // Four bytes per pixel in the order red, green, blue, alpha, top row first. The four colours
    // all differ, so a swapped row, column or channel shows up in a single pixel read.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return CGImageCreateWithRGBA(2, 2, rgba);
}

TEST(CGBitmapContext, LayoutsByteByByte) {
    // One pixel filled with (10, 20, 30) at alpha 0.6 (153), in caller memory.
    // Layouts without alpha see the colour composited over the black they start with.
    const struct {
        const char* name;
        // Alpha placement combined with byte order, passed unchanged to the context and compared
        // with what it reports back.
        uint32_t info;
        // Expected bytes in address order. Premultiplying gives 10 · 0.6 = 6, 20 · 0.6 = 12 and 30
        // · 0.6 = 18, with alpha 0.6 · 255 = 153. Little-endian order reverses the four bytes of
        // the 32-bit word, so alpha-first {153, 6, 12, 18} becomes {18, 12, 6, 153}. The skipped
        // byte is expected to read 255.
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {"premultiplied last", kCGImageAlphaPremultipliedLast, {6, 12, 18, 153}},
        {"premultiplied last, 32 little", kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Little, {153, 18, 12, 6}},
        {"premultiplied first", kCGImageAlphaPremultipliedFirst, {153, 6, 12, 18}},
        {"premultiplied first, 32 little", kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little,
         {18, 12, 6, 153}},
        {"none skip last", kCGImageAlphaNoneSkipLast, {6, 12, 18, 255}},
        {"none skip first, 32 little", kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little, {18, 12, 6, 255}},
        {"none skip first", kCGImageAlphaNoneSkipFirst, {255, 6, 12, 18}},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 8> memory{}; // one pixel plus a guard pixel that must stay untouched
        // The row length is given as 4 bytes, which makes the second half of the array lie outside
        // the bitmap.
        CGContextRef ctx = CGBitmapContextCreate(memory.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), c.info);
        ASSERT_TRUE(ctx) << c.name;
        CGContextSetRGBFillColor(ctx, 10 / 255.0, 20 / 255.0, 30 / 255.0, 0.6);
        CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
        // One level of slack allows for rounding in the premultiplication; the guard bytes below
        // get none.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(memory[i], c.bytes[i], 1) << c.name << " byte " << i;
        for (int i = 4; i < 8; ++i) EXPECT_EQ(memory[i], 0) << c.name;
        EXPECT_EQ(CGBitmapContextGetBitmapInfo(ctx), c.info);
        // The mask strips the byte order, since the image's alpha info is compared as the plain
        // enum value.
        EXPECT_EQ(CGImageGetAlphaInfo(CGBitmapContextCreateImage(ctx)), CGImageAlphaInfo(c.info & kCGBitmapAlphaInfoMask));
    }
}

TEST(CGBitmapContext, RejectsWhatItCannotHold) {
    // Each refused call changes one argument of an otherwise acceptable 4×4, 8-bit,
    // premultiplied-last request, so a refusal has a single cause. Keep that pattern when adding
    // cases.
    auto rgb = CGColorSpaceCreateDeviceRGB();
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 0, 4, 8, 0, rgb, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 16, 0, rgb, kCGImageAlphaPremultipliedLast));
    // Four pixels of 4 bytes need 16 bytes per row, so a row length of 12 is too short.
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 12, rgb, kCGImageAlphaPremultipliedLast));
    // Alpha that is not premultiplied is refused, even though the same channel order is accepted
    // in premultiplied form.
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, rgb, kCGImageAlphaLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, rgb, kCGImageAlphaNone));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, nullptr, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, rgb, kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder16Little));
    CGContextRef ok = CGBitmapContextCreate(nullptr, 3, 2, 8, 0, rgb, kCGImageAlphaNoneSkipLast);
    ASSERT_TRUE(ok);
    // A row length of 0 asks for it to be derived: 3 pixels · 4 bytes = 12, with no padding. Two
    // such rows give the 24 bytes compared next.
    EXPECT_EQ(CGBitmapContextGetBytesPerRow(ok), 12u);
    EXPECT_EQ(std::memcmp(CGBitmapContextGetData(ok), std::vector<uint8_t>(24, 0).data(), 24), 0) << "own memory starts zeroed";
}

TEST(CGBitmapContext, UserSpaceIsYUp) {
    CGContextRef ctx = cgtest::nativeContext(2, 2);
    CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    // User y from 0 to 1 is the bottom row, which is row 1 when counted from the top of a 2-high
    // bitmap.
    EXPECT_EQ(contextPixel(ctx, 0, 1), kRed) << "the origin is the bottom-left pixel";
    EXPECT_EQ(contextPixel(ctx, 0, 0), kClear);

    // The flip UIKit applies turns it into a top-left origin.
    CGContextTranslateCTM(ctx, 0, 2);
    // New transforms apply before the existing CTM, so the translate has to come first: y becomes
    // 2 − y. Scaling first would give −y − 2 and put the next fill outside the bitmap.
    CGContextScaleCTM(ctx, 1, -1);
    EXPECT_EQ(CGContextGetCTM(ctx), CGAffineTransformMake(1, 0, 0, -1, 0, 2));
    CGContextSetRGBFillColor(ctx, 0, 0, 1, 1);
    CGContextFillRect(ctx, CGRectMake(1, 0, 1, 1));
    EXPECT_EQ(contextPixel(ctx, 1, 0), kBlue);
}

TEST(CGBitmapContext, CallerMemoryIsReadAndKept) {
    // A picture already in the memory stays under what is drawn on it.
    std::vector<uint8_t> memory = {255, 0, 0, 255, 0, 255, 0, 255};
    // The context works directly on the vector's buffer, so the vector must not be resized or
    // destroyed while the context is in use.
    CGContextRef ctx = CGBitmapContextCreate(memory.data(), 2, 1, 8, 8, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedLast);
    // Read before anything is drawn, which shows that creating the context does not clear the
    // caller's memory.
    EXPECT_EQ(contextPixel(ctx, 1, 0), kGreen);
    // Bytes changed by the caller between calls are seen by the next call.
    memory[4] = 0, memory[5] = 0, memory[6] = 255;
    CGContextSetRGBFillColor(ctx, 1, 1, 1, 0.5);
    // Half-covering white over red gives 0.5 · 255 + 0.5 · 0 = 127.5 in green and blue, hence 128
    // with a tolerance of one. Pixel 1 is left out of the fill so that the blue written by hand
    // must survive it.
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    EXPECT_TRUE(near(contextPixel(ctx, 0, 0), {255, 128, 128, 255}));
    EXPECT_EQ(contextPixel(ctx, 1, 0), kBlue);
}

TEST(CGBitmapContext, DrawImageFillsRowsInOrder) {
    // Unflipped, drawing over the whole bitmap copies the image row for row.
    CGContextRef ctx = cgtest::nativeContext(2, 2);
    CGContextDrawImage(ctx, CGRectMake(0, 0, 2, 2), quad());
    EXPECT_EQ(contextPixel(ctx, 0, 0), kRed);
    EXPECT_EQ(contextPixel(ctx, 1, 0), kGreen);
    EXPECT_EQ(contextPixel(ctx, 0, 1), kBlue);
    EXPECT_EQ(contextPixel(ctx, 1, 1), kWhite);

    // In a flipped space the image comes out upside down, as in CoreGraphics.
    CGContextRef flipped = cgtest::nativeContext(2, 2);
    // The image's top row goes to the highest user y of the rect. After the flip that is the
    // bottom of the memory, so blue ends up in row 0.
    CGContextTranslateCTM(flipped, 0, 2);
    CGContextScaleCTM(flipped, 1, -1);
    CGContextDrawImage(flipped, CGRectMake(0, 0, 2, 2), quad());
    EXPECT_EQ(contextPixel(flipped, 0, 0), kBlue);
    EXPECT_EQ(contextPixel(flipped, 0, 1), kRed);
}

TEST(CGBitmapContext, DrawImageStretched) {
    // The launch-image path: 32-bit little-endian, no alpha, stretched, high quality.
    std::vector<uint8_t> memory(8 * 4 * 4, 0);
    // 8 pixels · 4 bytes = 32 bytes per row. In this layout the bytes of a pixel are blue, green,
    // red and then the skipped one.
    CGContextRef ctx = CGBitmapContextCreate(memory.data(), 8, 4, 8, 32, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little);
    CGContextSetInterpolationQuality(ctx, kCGInterpolationHigh);
    CGContextDrawImage(ctx, CGRectMake(0, 0, 8, 4), quad());
    // Corners keep their colours; edges are extended, not faded to black.
    EXPECT_TRUE(near(contextPixel(ctx, 0, 0), kRed, 16));
    EXPECT_TRUE(near(contextPixel(ctx, 7, 0), kGreen, 16));
    EXPECT_TRUE(near(contextPixel(ctx, 0, 3), kBlue, 16));
    EXPECT_TRUE(near(contextPixel(ctx, 7, 3), kWhite, 16));
    // Index 3 is the skipped byte of the first pixel. It started as 0, so 255 proves that drawing
    // wrote it.
    EXPECT_EQ(memory[3], 255) << "skipped byte";

    // Without interpolation each source pixel becomes an exact 4×2 block.
    CGContextRef exact = cgtest::nativeContext(8, 4);
    CGContextSetInterpolationQuality(exact, kCGInterpolationNone);
    CGContextDrawImage(exact, CGRectMake(0, 0, 8, 4), quad());
    for (size_t y = 0; y < 4; ++y)
        for (size_t x = 0; x < 8; ++x) {
            // The 2×2 source grows four times in width and twice in height, so the colour changes
            // at x = 4 and y = 2.
            CGPixel want = y < 2 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            EXPECT_EQ(contextPixel(exact, x, y), want) << x << "," << y;
        }
}

TEST(CGBitmapContext, ImageIsASnapshot) {
    CGContextRef ctx = cgtest::nativeContext(1, 1);
    // Taken before the fill and read after it: an image that shared the context's live pixels
    // would turn green.
    CGImageRef before = CGBitmapContextCreateImage(ctx);
    CGContextSetRGBFillColor(ctx, 0, 1, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(CGImageGetPixel(before, 0, 0), kClear);
    CGImageRef after = CGBitmapContextCreateImage(ctx);
    EXPECT_EQ(CGImageGetPixel(after, 0, 0), kGreen);
    EXPECT_EQ(CGImageGetWidth(after), 1u);
    EXPECT_EQ(CGImageGetBitsPerComponent(after), 8u);
    EXPECT_EQ(CGImageGetBytesPerRow(after), 4u);
}

TEST(CGBitmapContext, SaveRestoreAndClip) {
    CGContextRef ctx = cgtest::nativeContext(3, 1);
    CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
    CGContextSaveGState(ctx);
    CGContextSetRGBFillColor(ctx, 0, 0, 1, 1);
    CGContextTranslateCTM(ctx, 2, 0);
    // The clip is given in the translated space, so user x from 0 to 1 means device pixel 2.
    // Clipping before the translate would select pixel 0 instead.
    CGContextClipToRect(ctx, CGRectMake(0, 0, 1, 1));
    // Over a transparent backdrop multiply leaves the source colour as it is, so pixel 2 still
    // ends up plain blue.
    CGContextSetBlendMode(ctx, kCGBlendModeMultiply);
    // With the origin moved by 2, x from −2 to 1 spans the three device pixels; the clip alone
    // keeps the first two clear.
    CGContextFillRect(ctx, CGRectMake(-2, 0, 3, 1)); // clipped to pixel 2
    CGContextRestoreGState(ctx);
    CGContextRestoreGState(ctx); // one too many: ignored
    EXPECT_EQ(contextPixel(ctx, 2, 0), kBlue);
    EXPECT_EQ(contextPixel(ctx, 0, 0), kClear);
    EXPECT_EQ(CGContextGetBlendMode(ctx), kCGBlendModeNormal);
    // No colour is set here on purpose. A leftover blue would show, a leftover translate would
    // move the fill to pixel 2, and a leftover clip would leave pixel 0 clear.
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(contextPixel(ctx, 0, 0), kRed) << "colour, CTM and clip are back";
}

TEST(CGBitmapContext, EvenOddClipLeavesAHole) {
    CGContextRef ctx = cgtest::nativeContext(3, 3);
    CGContextAddRect(ctx, CGRectMake(0, 0, 3, 3));
    CGContextAddRect(ctx, CGRectMake(1, 1, 1, 1));
    // The centre lies inside both rects, an even count, and so falls outside the clip.
    CGContextEOClip(ctx);
    // Clipping consumes the current path; otherwise the two rects would be added to whatever path
    // is built next.
    EXPECT_TRUE(CGContextIsPathEmpty(ctx));
    CGContextSetRGBFillColor(ctx, 0, 1, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 3, 3));
    EXPECT_EQ(contextPixel(ctx, 1, 1), kClear);
    EXPECT_EQ(contextPixel(ctx, 0, 0), kGreen);
    EXPECT_EQ(contextPixel(ctx, 2, 1), kGreen);

    // The non-zero rule with two rects of the same direction fills the middle too.
    CGContextRef nz = cgtest::nativeContext(3, 3);
    CGContextAddRect(nz, CGRectMake(0, 0, 3, 3));
    CGContextAddRect(nz, CGRectMake(1, 1, 1, 1));
    // Both rects wind the same way, so the centre has winding number 2, which is not zero and
    // therefore inside.
    CGContextClip(nz);
    CGContextSetRGBFillColor(nz, 0, 1, 0, 1);
    CGContextFillRect(nz, CGRectMake(0, 0, 3, 3));
    EXPECT_EQ(contextPixel(nz, 1, 1), kGreen);
}

TEST(CGBitmapContext, PathsFillAndStroke) {
    CGContextRef ctx = cgtest::nativeContext(4, 4);
    CGMutablePathRef path = CGPathCreateMutable();
    CGPathAddRect(path, nullptr, CGRectMake(0, 0, 4, 4));
    CGPathAddRect(path, nullptr, CGRectMake(1, 1, 2, 2));
    CGContextAddPath(ctx, path);
    CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
    // The ring is one pixel wide: the inner 2×2 rect is covered twice and stays clear under the
    // even-odd rule.
    CGContextEOFillPath(ctx);
    EXPECT_EQ(contextPixel(ctx, 0, 0), kRed);
    EXPECT_EQ(contextPixel(ctx, 1, 1), kClear);

    // A 2-wide stroke along x = 2 covers columns 1 and 2 exactly.
    CGContextRef line = cgtest::nativeContext(4, 1);
    CGContextSetRGBStrokeColor(line, 0, 0, 1, 1);
    CGContextSetLineWidth(line, 2);
    CGContextMoveToPoint(line, 2, 0);
    // The line crosses the single row from y = 0 to y = 1, and the stroke reaches 1 to either
    // side, from x = 1 to x = 3. Its edges fall on pixel borders, so no column is partly covered.
    CGContextAddLineToPoint(line, 2, 1);
    CGContextStrokePath(line);
    EXPECT_EQ(contextPixel(line, 0, 0), kClear);
    EXPECT_EQ(contextPixel(line, 1, 0), kBlue);
    EXPECT_EQ(contextPixel(line, 2, 0), kBlue);
    EXPECT_EQ(contextPixel(line, 3, 0), kClear);
}

TEST(CGBitmapContext, LinearGradientAndItsExtension) {
    CGFloat comps[] = {0, 0, 0, 1, 1, 1, 1, 1};
    // Two RGBA stops, opaque black then opaque white. Empty locations spread them evenly, at 0 and
    // 1.
    CGGradientRef g = CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), comps, {}, 2);
    ASSERT_TRUE(g);
    // From x = 1 to x = 3 over a 4×1 bitmap: pixel centres 1.5 and 2.5 are at a quarter and three quarters.
    CGContextRef ctx = cgtest::nativeContext(4, 1);
    CGContextDrawLinearGradient(ctx, g, CGPointMake(1, 0), CGPointMake(3, 0), 0);
    EXPECT_EQ(contextPixel(ctx, 0, 0), kClear) << "nothing before the start without the option";
    // (1.5 − 1) / 2 = 0.25 and 0.25 · 255 = 63.75, so 64; the next pixel is at 0.75, giving 191.
    EXPECT_TRUE(near(contextPixel(ctx, 1, 0), {64, 64, 64, 255}, 2));
    EXPECT_TRUE(near(contextPixel(ctx, 2, 0), {191, 191, 191, 255}, 2));
    EXPECT_EQ(contextPixel(ctx, 3, 0), kClear);

    CGContextRef after = cgtest::nativeContext(4, 1);
    CGContextDrawLinearGradient(after, g, CGPointMake(1, 0), CGPointMake(3, 0), kCGGradientDrawsAfterEndLocation);
    // The option extends the end side alone, so the pixel before the start stays clear while the
    // last one takes the end colour.
    EXPECT_EQ(contextPixel(after, 0, 0), kClear);
    EXPECT_EQ(contextPixel(after, 3, 0), kWhite);
}

TEST(CGBitmapContext, RadialGradient) {
    CGColorRef colors[] = {CGColorCreateSRGB(1, 0, 0, 1), CGColorCreateSRGB(0, 0, 1, 1)};
    CGGradientRef g = CGGradientCreateWithColors(CGColorSpaceCreateDeviceRGB(), colors, {});
    ASSERT_TRUE(g);
    // Radius 0 to 4 around the centre of a 9×9 bitmap: red in the middle,
    // three quarters blue 3 pixels out, and the corners (beyond 4) untouched
    // without the option.
    CGContextRef ctx = cgtest::nativeContext(9, 9);
    CGContextDrawRadialGradient(ctx, g, CGPointMake(4.5, 4.5), 0, CGPointMake(4.5, 4.5), 4, 0);
    EXPECT_TRUE(near(contextPixel(ctx, 4, 4), kRed, 2));
    // The centre of pixel (7, 4) is (7.5, 4.5), a distance of 3 from the middle. 3 / 4 leaves a
    // quarter of red, 64, and three quarters of blue, 191.
    EXPECT_TRUE(near(contextPixel(ctx, 7, 4), {64, 0, 191, 255}, 2));
    EXPECT_EQ(contextPixel(ctx, 0, 0), kClear);

    CGContextRef padded = cgtest::nativeContext(9, 9);
    CGContextDrawRadialGradient(padded, g, CGPointMake(4.5, 4.5), 0, CGPointMake(4.5, 4.5), 4,
                                kCGGradientDrawsAfterEndLocation);
    // The corner pixel's centre is about 5.7 from the middle, beyond the outer radius of 4, so it
    // takes the end colour.
    EXPECT_EQ(contextPixel(padded, 0, 0), kBlue);
}

TEST(CGImage, CropScaleAndPixels) {
    // 3×3 image whose pixel (x, y) has red = 10x + y.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) rgba.insert(rgba.end(), {uint8_t(10 * x + y), 0, 0, 255});
    // The red value names the source pixel, so a read from a crop tells where it came from: 21 is
    // x = 2, y = 1.
    CGImageRef image = CGImageCreateWithRGBA(3, 3, rgba.data());

    CGImageRef crop = CGImageCreateWithImageInRect(image, CGRectMake(1, 0, 2, 2));
    ASSERT_TRUE(crop);
    EXPECT_EQ(CGImageGetWidth(crop), 2u);
    // Crop coordinates restart at 0: (0, 0) is source pixel (1, 0), and (1, 1) is source pixel (2,
    // 1).
    EXPECT_EQ(CGImageGetPixel(crop, 0, 0).r, 10);
    EXPECT_EQ(CGImageGetPixel(crop, 1, 1).r, 21);

    // The span from 1.5 to 1.7 grows outwards to 1 to 2 on both axes, which selects source pixel
    // (1, 1) with red 11.
    CGImageRef grown = CGImageCreateWithImageInRect(image, CGRectMake(1.5, 1.5, 0.2, 0.2)); // made integral
    ASSERT_TRUE(grown);
    EXPECT_EQ(CGImageGetWidth(grown), 1u);
    EXPECT_EQ(CGImageGetPixel(grown, 0, 0).r, 11);

    CGImageRef cut = CGImageCreateWithImageInRect(image, CGRectMake(2, 2, 5, 5)); // cut to the image
    ASSERT_TRUE(cut);
    EXPECT_EQ(CGImageGetWidth(cut), 1u);
    // A rect with no overlap yields no image, so callers have to check the result of a crop.
    EXPECT_FALSE(CGImageCreateWithImageInRect(image, CGRectMake(5, 5, 2, 2)));

    // With a uniform source any averaging must return the same colour, so a difference points to
    // edge handling or premultiplication.
    CGImageRef half = CGImageCreateScaled(CGImageCreateFilled(4, 4, {200, 100, 50, 255}), 2, 2);
    ASSERT_TRUE(half);
    EXPECT_TRUE(near(CGImageGetPixel(half, 1, 1), {200, 100, 50, 255}));

    // Straight colour reads back from premultiplied storage.
    CGImageRef translucent = CGImageCreateFilled(1, 1, {200, 100, 50, 128});
    // Storage rounds 200 · 128 / 255 to 100, and dividing back gives about 199, hence the
    // tolerance of one.
    EXPECT_TRUE(near(CGImageGetPixel(translucent, 0, 0), {200, 100, 50, 128}));
    EXPECT_TRUE(near(translucent->premultipliedPixel(0, 0), {100, 50, 25, 128}));
}

} // namespace
