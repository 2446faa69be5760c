// A view whose background is a pattern colour shows the image tiled from its
// top left corner, at the image's scale, with the colour's alpha.
#include "platform/render/Renderer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

/// A 2 × 2 pixel tile: red, green over blue, white.
Strong<UIImage> tile(CGFloat scale) {
    auto image = std::make_shared<CGImage>(2, 2, std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite},
                                           kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little, "");
    return UIImage::imageWithCGImage(image, scale);
}

CGPixel rgb(uint32_t w) { return {uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(w >> 24)}; }

} // namespace

TEST(PatternBackground, TilesTheImageFromTheTopLeftCorner) {
    auto view = UIView::make(CGRectMake(0, 0, 5, 3));
    view->setBackgroundColor(UIColor::colorWithPatternImage(tile(1)));
    CGImageRef img = LSRenderLayer(view->layer(), 1);
    ASSERT_TRUE(img);
    struct Case { size_t x, y; uint32_t colour; };
    for (const Case& c : {Case{0, 0, kRed}, Case{1, 0, kGreen}, Case{2, 0, kRed}, Case{4, 0, kRed}, Case{0, 1, kBlue},
                          Case{3, 1, kWhite}, Case{1, 2, kGreen}}) {
        EXPECT_EQ(CGImageGetPixel(img, c.x, c.y), rgb(c.colour)) << c.x << "," << c.y;
    }
}

TEST(PatternBackground, FollowsTheImageScaleAndTheColoursAlpha) {
    auto view = UIView::make(CGRectMake(0, 0, 4, 4));
    // At scale 2 the 2-pixel tile is one point, so each point repeats it.
    view->setBackgroundColor(UIColor::colorWithPatternImage(tile(2))->colorWithAlphaComponent(0.5));
    CGImageRef img = LSRenderLayer(view->layer(), 2);
    ASSERT_TRUE(img);
    CGPixel p = CGImageGetPixel(img, 2, 0);  // the second tile's red
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.a, 128, 1);
    CGPixel q = CGImageGetPixel(img, 7, 7);  // the last tile's white
    EXPECT_EQ(q.g, 255);
    EXPECT_NEAR(q.a, 128, 1);
}

TEST(PatternBackground, APlainColourAfterAPatternClearsIt) {
    auto view = UIView::make(CGRectMake(0, 0, 2, 2));
    view->setBackgroundColor(UIColor::colorWithPatternImage(tile(1)));
    view->setBackgroundColor(UIColor::blackColor());
    EXPECT_FALSE(view->layer()->LSBackgroundPattern());
    CGImageRef img = LSRenderLayer(view->layer(), 1);
    EXPECT_EQ(CGImageGetPixel(img, 1, 0), (CGPixel{0, 0, 0, 255}));
}
