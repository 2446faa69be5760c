/*
 * Renders small SVG documents from string literals into bitmaps and checks scaling, tinting,
 * intrinsic size and the refusal of bad input. Each document passes through one helper that views
 * its text as bytes, and results are read back pixel by pixel.
 */
#include "CGTestSupport.h"

#include <string_view>

namespace {

using cgtest::near;

// The span does not own the text, so the characters must outlive it, as string literals do. A
// literal's terminating zero is not counted.
std::span<const uint8_t> bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A 20×10 document: left half red, right half transparent.
constexpr std::string_view kHalf = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
</svg>)";

TEST(CGSVG, RendersAtTheRequestedSize) {
    CGImageRef image = CGSVGCreateImage(bytes(kHalf), 40, 20);
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetWidth(image), 40u);
    EXPECT_EQ(CGImageGetHeight(image), 20u);
    EXPECT_EQ(CGImageGetPixel(image, 5, 10), (CGPixel{255, 0, 0, 255}));
    // At twice the size the colour edge moves from x = 10 to 20, so column 19 is fully red and
    // column 20 fully transparent, with no blended column.
    EXPECT_EQ(CGImageGetPixel(image, 19, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(image, 20, 0).a, 0);
    EXPECT_EQ(CGImageGetPixel(image, 35, 10).a, 0);

    // A square bitmap keeps the aspect ratio: the document is centred with 5 empty rows above.
    CGImageRef square = CGSVGCreateImage(bytes(kHalf), 20, 20);
    ASSERT_TRUE(square);
    EXPECT_EQ(CGImageGetPixel(square, 2, 2).a, 0);
    EXPECT_EQ(CGImageGetPixel(square, 2, 10), (CGPixel{255, 0, 0, 255}));
}

TEST(CGSVG, TintKeepsCoverage) {
    constexpr std::string_view translucent = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
      <rect width="2" height="4" fill="#000" fill-opacity="0.5"/><rect x="2" width="2" height="4" fill="#123456"/>
    </svg>)";
    // The tint replaces both fill colours but keeps their alpha, so half-opaque black becomes
    // half-opaque blue.
    CGImageRef image = CGSVGCreateImage(bytes(translucent), 4, 4, CGColorCreateSRGB(0, 0, 1, 1));
    ASSERT_TRUE(image);
    // Half of 255 is 127.5, so the comparison leaves room for rounding.
    EXPECT_TRUE(near(CGImageGetPixel(image, 0, 0), {0, 0, 255, 128}));
    EXPECT_EQ(CGImageGetPixel(image, 3, 3), (CGPixel{0, 0, 255, 255}));
}

TEST(CGSVG, IntrinsicSizeAndBadInput) {
    auto size = CGSVGGetIntrinsicSize(bytes(kHalf));
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, CGSizeMake(20, 10));
    // Without width and height attributes, the size comes from the last two viewBox numbers.
    auto fromViewBox = CGSVGGetIntrinsicSize(bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 12"/>)"));
    ASSERT_TRUE(fromViewBox);
    EXPECT_EQ(*fromViewBox, CGSizeMake(24, 12));

    for (std::string_view bad : {std::string_view("not svg at all"), std::string_view("<svg"), std::string_view("")})
        EXPECT_FALSE(CGSVGCreateImage(bytes(bad), 8, 8)) << bad;
    // A zero width fails even for a valid document.
    EXPECT_FALSE(CGSVGCreateImage(bytes(kHalf), 0, 8));
    EXPECT_FALSE(CGSVGGetIntrinsicSize(bytes("<nope>")));
}

} // namespace
