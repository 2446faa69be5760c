// The renderer: exact pixels at chosen points of small layer trees.

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/quartzcore/QuartzCore.h"
#include "platform/render/ImageFilters.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Builds small CALayer trees, renders them with LSRenderLayer and compares chosen pixels with
// values worked out by hand. RendererTest gives a test a 20 × 20 point root and a virtual clock;
// the test hangs layers made by box() or a layer class under root, calls render() and checks the
// image with pixelNear(). At scale 1 a pixel is a point, so frames read directly as pixel ranges
// with an exclusive far edge. Time-dependent tests move the clock themselves before rendering. The
// ImageFilters tests at the end skip the layer tree and blur pixel buffers directly.
CGColorRef rgba(double r, double g, double b, double a = 1) { return CGColorCreateGenericRGB(r, g, b, a); }

std::string describe(CGPixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " + std::to_string(p.a) + ")";
}

::testing::AssertionResult pixelNear(const CGImageRef& image, size_t x, size_t y, CGPixel expected, int tolerance = 1) {
    // The colour channels come back with alpha divided out: red at half alpha is expected as {255,
    // 0, 0, 128}, not {128, 0, 0, 128}.
    CGPixel p = CGImageGetPixel(image, x, y);
    // The channels widen to int, so a difference may go negative before abs. A difference equal to
    // the tolerance still passes, and tolerance 0 demands an exact match.
    auto off = [&](int a, int e) { return std::abs(a - e) > tolerance; };
    if (off(p.r, expected.r) || off(p.g, expected.g) || off(p.b, expected.b) || off(p.a, expected.a))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(p) << ", expected "
                                             << describe(expected);
    return ::testing::AssertionSuccess();
}

// The colour channels count too: a pixel with zero alpha but leftover colour doesn't match at
// tolerance 0.
constexpr CGPixel kClear{0, 0, 0, 0};
constexpr CGPixel kRed{255, 0, 0, 255};
constexpr CGPixel kGreen{0, 255, 0, 255};
constexpr CGPixel kBlue{0, 0, 255, 255};
constexpr CGPixel kWhite{255, 255, 255, 255};

// The frame is in the coordinates of the layer it is later added to. A null colour leaves the
// layer without a fill, so only its sublayers, border or contents show.
Strong<CALayer> box(CGRect frame, const CGColorRef& color) {
    auto l = CALayer::layer();
    l->setFrame(frame);
    l->setBackgroundColor(color);
    return l;
}

// GoogleTest constructs a new fixture for each test, so layers added to root never leak from one
// test into the next.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time now moves only when a test advances it, so two renders in a row see the same
        // instant.
        LSPlatformUseVirtualClock();
        root = CALayer::layer();
        root->setFrame(CGRectMake(0, 0, 20, 20));
    }
    // Renders the tree as it stands at the call, so a test can change a layer and render again. An
    // image taken earlier keeps its pixels.
    CGImageRef render(double scale = 1) { return LSRenderLayer(root, scale); }
    Strong<CALayer> root;
};

} // namespace

TEST_F(RendererTest, BackgroundsFillWholePixelsAtScale) {
    root->setBackgroundColor(rgba(1, 1, 1));
    // At scale 3 this covers x from 2·3 = 6 up to 21 and y from 3·3 = 9 up to 21. Pixels 6 and 20
    // are the first and last red columns; 5 and 21 must still be white.
    root->addSublayer(box(CGRectMake(2, 3, 5, 4), rgba(1, 0, 0)));
    CGImageRef img = render(3);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 60u);
    EXPECT_EQ(img->height(), 60u);
    // Edges on whole pixels: no blended pixel on either side.
    EXPECT_TRUE(pixelNear(img, 6, 9, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 20, 20, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 5, 9, kWhite, 0));
    EXPECT_TRUE(pixelNear(img, 21, 9, kWhite, 0));
    EXPECT_TRUE(pixelNear(img, 6, 8, kWhite, 0));
    EXPECT_TRUE(pixelNear(img, 6, 21, kWhite, 0));
}

TEST_F(RendererTest, RoundedCornersLeaveTheCornerClear) {
    auto card = box(CGRectMake(0, 0, 20, 20), rgba(0, 0, 1));
    card->setCornerRadius(8);
    // With y growing downwards, MinXMinY is the top left corner and MaxXMaxY the bottom right.
    // Pixel (0, 0) has its centre 10.6 from the arc centre (8, 8), beyond the radius of 8; pixel
    // (4, 4) is only 4.9 away and stays filled.
    card->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMaxYCorner);
    root->addSublayer(card);
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 0, 0, kClear, 0));    // rounded top left
    EXPECT_TRUE(pixelNear(img, 19, 19, kClear, 0));  // rounded bottom right
    EXPECT_TRUE(pixelNear(img, 19, 0, kBlue, 0));    // square corners stay filled
    EXPECT_TRUE(pixelNear(img, 0, 19, kBlue, 0));
    EXPECT_TRUE(pixelNear(img, 4, 4, kBlue, 0));
}

TEST_F(RendererTest, MasksToBoundsClipsSublayersToTheRoundedShape) {
    // Without a fill of its own, the layer shows green only where the sublayer gets through the
    // clip.
    auto clip = box(CGRectMake(0, 0, 20, 20), nullptr);
    // A radius of half the side makes the clip a circle about (10, 10). Pixel (10, 1) has its
    // centre 8.5 from there, so it lies fully inside.
    clip->setCornerRadius(10);
    clip->setMasksToBounds(true);
    clip->addSublayer(box(CGRectMake(-10, -10, 40, 40), rgba(0, 1, 0)));
    root->addSublayer(clip);
    // Lies wholly outside the 20 × 20 image, so it must add nothing to it.
    root->addSublayer(box(CGRectMake(30, 30, 5, 5), rgba(1, 0, 0)));
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 0, 0, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 10, 10, kGreen, 0));
    EXPECT_TRUE(pixelNear(img, 10, 1, kGreen, 0));

    // The sublayer spans -10 to 30, so once the clip is off it reaches the corner that was clear
    // before.
    clip->setMasksToBounds(false);
    EXPECT_TRUE(pixelNear(render(), 0, 0, kGreen, 0));
}

TEST_F(RendererTest, BordersDrawInsideOverSublayers) {
    auto framed = box(CGRectMake(2, 2, 16, 16), rgba(1, 1, 1));
    framed->setBorderWidth(2);
    framed->setBorderColor(rgba(1, 0, 0));
    // Covers the whole of its parent, so red can only appear if the border is drawn after the
    // sublayers. The border takes pixels 2 and 3 of the frame, and blue starts at 4.
    framed->addSublayer(box(CGRectMake(0, 0, 16, 16), rgba(0, 0, 1)));
    root->addSublayer(framed);
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 2, 10, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 3, 10, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 4, 10, kBlue, 0));
    EXPECT_TRUE(pixelNear(img, 1, 10, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 17, 17, kRed, 0));
}

TEST_F(RendererTest, OpacityBlendsAsAGroupAndHiddenDrawsNothing) {
    root->setBackgroundColor(rgba(0, 0, 1));
    auto group = box(CGRectMake(0, 0, 10, 10), rgba(1, 0, 0));
    group->setOpacity(0.5);
    // The sublayer covers its parent; as a group, the parent doesn't show through it.
    group->addSublayer(box(CGRectMake(0, 0, 10, 10), rgba(0, 1, 0)));
    root->addSublayer(group);
    auto hidden = box(CGRectMake(10, 10, 10, 10), rgba(1, 1, 1));
    hidden->setHidden(true);
    root->addSublayer(hidden);
    CGImageRef img = render();
    // Green hides red inside the group, then the result goes over blue at half strength: (0, 128,
    // 128). Applying the opacity to each layer separately would let red through and give about
    // (64, 128, 64).
    EXPECT_TRUE(pixelNear(img, 5, 5, {0, 128, 128, 255}, 1));
    EXPECT_TRUE(pixelNear(img, 15, 15, kBlue, 0));
}

TEST_F(RendererTest, SiblingsDrawByZPosition) {
    auto low = box(CGRectMake(0, 0, 10, 10), rgba(1, 0, 0));
    auto high = box(CGRectMake(0, 0, 10, 10), rgba(0, 1, 0));
    high->setZPosition(10);
    // Added first, so by insertion order alone red would cover it. Its z position of 10 against
    // the default 0 puts it on top.
    root->addSublayer(high);
    root->addSublayer(low);
    EXPECT_TRUE(pixelNear(render(), 5, 5, kGreen, 0));
}

TEST_F(RendererTest, TransformsDrawTheirAffinePart) {
    auto spun = box(CGRectMake(5, 0, 10, 4), rgba(1, 0, 0));  // centre (10, 2)
    // The turn keeps the centre at (10, 2), so the box now spans x 8 to 12 and y -3 to 7. Pixel
    // (9, 5) is covered only after the turn; (5, 1) and (13, 2) were covered only before it.
    spun->setTransform(CATransform3DMakeRotation(M_PI / 2, 0, 0, 1));
    root->addSublayer(spun);
    CGImageRef img = render();
    // Rotated a quarter turn about its centre: 4 wide, 10 high.
    EXPECT_TRUE(pixelNear(img, 9, 5, kRed, 1));
    EXPECT_TRUE(pixelNear(img, 5, 1, kClear, 1));
    EXPECT_TRUE(pixelNear(img, 13, 2, kClear, 1));
}

TEST_F(RendererTest, GradientsRunFromStartToEnd) {
    auto g = CAGradientLayer::layer();
    g->setFrame(CGRectMake(0, 0, 20, 20));
    g->setColors({rgba(1, 0, 0), rgba(0, 0, 1)});
    g->setStartPoint({0, 0.5});
    g->setEndPoint({1, 0.5});
    root->addSublayer(g);
    CGImageRef img = render();
    // Colours are sampled at pixel centres: 0.5 / 20 = 0.025 of the way gives red 255 · 0.975 =
    // 249 and blue 6. Pixel 19 mirrors this.
    EXPECT_TRUE(pixelNear(img, 0, 10, {249, 0, 6, 255}, 2));
    EXPECT_TRUE(pixelNear(img, 19, 10, {6, 0, 249, 255}, 2));
    // The centre at 10.5 / 20 = 0.525 gives red 121 and blue 134. Row 3 instead of row 10 shows
    // that a horizontal gradient doesn't vary with y.
    CGPixel mid = CGImageGetPixel(img, 10, 3);
    EXPECT_NEAR(mid.r, 121, 3);
    EXPECT_NEAR(mid.b, 134, 3);

    // Radial: the colour at the centre, the last colour beyond the ellipse.
    g->setType(kCAGradientLayerRadial);
    g->setStartPoint({0.5, 0.5});
    // The distance from start to end on each axis is the radius on that axis: half of 20 points,
    // so 10 both ways.
    g->setEndPoint({1, 1});
    g->setColors({rgba(0, 1, 0), rgba(0, 1, 0, 0)});
    g->setLocations({0, 0.65});
    img = render();
    // The pixel centre (10.5, 10.5) lies 0.07 of the radius out: 1 - 0.07 / 0.65 of full alpha.
    EXPECT_TRUE(pixelNear(img, 10, 10, {0, 255, 0, 227}, 2));
    // The corner pixel's centre is 13.4 points from the middle, outside the circle of radius 10,
    // so it takes the last colour, which has zero alpha.
    EXPECT_TRUE(pixelNear(img, 0, 0, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 10, 2, kClear, 0));  // 0.8 of the radius: past the last stop

    // Conic: starts pointing at the end point and turns clockwise.
    g->setType(kCAGradientLayerConic);
    g->setStartPoint({0.5, 0.5});
    g->setEndPoint({0.5, 0});
    g->setColors({rgba(1, 0, 0), rgba(0, 0, 1)});
    // Drops the radial stops so that the two colours spread over the full turn. With 0.65 still
    // set, a quarter turn would read red 157 instead of about 191.
    g->setLocations({});
    img = render();
    // The pixel centre (18.5, 10.5) lies just below the horizontal, at 0.259 of a turn, so red is
    // nearer 189 than 191. The tolerance of 4 covers that, and the mirrored case on the left.
    CGPixel right = CGImageGetPixel(img, 18, 10);   // a quarter turn
    CGPixel left = CGImageGetPixel(img, 1, 10);     // three quarters
    EXPECT_NEAR(right.r, 191, 4);
    EXPECT_NEAR(left.r, 64, 4);
}

TEST_F(RendererTest, ShapesFillWithTheirRuleAndStroke) {
    auto ring = CAShapeLayer::layer();
    ring->setFrame(CGRectMake(0, 0, 20, 20));
    auto path = CGPathCreateMutable();
    CGPathAddRect(path, nullptr, CGRectMake(0, 0, 20, 20));
    CGPathAddRect(path, nullptr, CGRectMake(5, 5, 10, 10));
    ring->setPath(path);
    ring->setFillColor(rgba(1, 0, 0));
    root->addSublayer(ring);
    EXPECT_TRUE(pixelNear(render(), 10, 10, kRed, 0));  // non-zero: both rects wind the same way
    // A point in the inner rect is enclosed twice. Twice is not zero, so the non-zero rule fills
    // it; twice is even, so this rule leaves a hole.
    ring->setFillRule(kCAFillRuleEvenOdd);
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 10, 10, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 2, 2, kRed, 0));

    auto line = CAShapeLayer::layer();
    line->setFrame(CGRectMake(0, 0, 20, 20));
    auto lp = CGPathCreateMutable();
    CGPathMoveToPoint(lp, nullptr, 0, 10);
    CGPathAddLineToPoint(lp, nullptr, 20, 10);
    line->setPath(lp);
    line->setFillColor(nullptr);
    line->setStrokeColor(rgba(0, 0, 1));
    // Centred on y = 10, the stroke covers rows 9 and 10 exactly, which allows a tolerance of 0.
    line->setLineWidth(2);
    // Four points on, four off: painted from 0 to 4, clear from 4 to 8, painted again from 8 to
    // 12. Pixels 1, 5 and 9 fall in these three runs.
    line->setLineDashPattern({4, 4});
    // The ring still paints red from x = 15 to 20, where the last check of this test expects a
    // clear pixel.
    ring->removeFromSuperlayer();
    root->addSublayer(line);
    img = render();
    EXPECT_TRUE(pixelNear(img, 1, 9, kBlue, 0));
    EXPECT_TRUE(pixelNear(img, 5, 9, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 9, 10, kBlue, 0));
    // An empty pattern makes the line solid again, so pixel 5, in a gap before, is now blue.
    line->setLineDashPattern({});
    // Half of the 20 point path: the stroke stops at x = 10.
    line->setStrokeEnd(0.5);
    img = render();
    EXPECT_TRUE(pixelNear(img, 5, 9, kBlue, 0));
    EXPECT_TRUE(pixelNear(img, 15, 9, kClear, 0));
}

TEST_F(RendererTest, MaskAlphaLimitsTheLayer) {
    auto painted = box(CGRectMake(0, 0, 20, 20), rgba(1, 0, 0));
    // Only the mask's alpha matters; its black never reaches the image.
    auto mask = box(CGRectMake(0, 0, 10, 20), rgba(0, 0, 0, 1));
    // Lies beside the mask's own 10 point wide frame, so the mask's sublayers count even outside
    // its bounds. The right half then gets alpha 0.5.
    mask->addSublayer(box(CGRectMake(10, 0, 10, 20), rgba(0, 0, 0, 0.5)));
    painted->setMask(mask);
    root->addSublayer(painted);
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 5, 5, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 15, 5, {255, 0, 0, 128}, 1));

    // An empty shape mask hides the layer altogether.
    auto none = CAShapeLayer::layer();
    // A rect of zero size fills no area, so the mask has no alpha anywhere, which differs from
    // having no mask.
    none->setPath(CGPathCreateWithRect(CGRectZero, nullptr));
    painted->setMask(none);
    EXPECT_TRUE(pixelNear(render(), 5, 5, kClear, 0));
}

TEST_F(RendererTest, ContentsFollowGravityAndCapInsets) {
    // A 4 × 2 image: red on the left half, blue on the right.
    std::vector<uint8_t> rgbaBytes;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            bool left = x < 2;
            rgbaBytes.insert(rgbaBytes.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
        }
    CGImageRef image = CGImageCreateWithRGBA(4, 2, rgbaBytes.data());
    auto view = CALayer::layer();
    view->setFrame(CGRectMake(0, 0, 20, 20));
    view->setContents(image);
    // The fitting scale is min(20 / 4, 20 / 2) = 5, so the image occupies y from 5 to 15 at full
    // width.
    view->setContentsGravity(kCAGravityResizeAspect);
    root->addSublayer(view);
    CGImageRef img = render();
    // Fit: 20 × 10 in the middle, letterboxed above and below.
    EXPECT_TRUE(pixelNear(img, 10, 2, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 10, 17, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 2, 10, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 17, 10, kBlue, 0));

    // This gravity doesn't scale: the image keeps its 4 × 2 size in the corner, so pixel (3, 1) is
    // its last one and (5, 0) is past it.
    view->setContentsGravity(kCAGravityTopLeft);
    img = render();
    EXPECT_TRUE(pixelNear(img, 0, 0, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 3, 1, kBlue, 0));
    EXPECT_TRUE(pixelNear(img, 5, 0, kClear, 0));

    // Nine-part: one-pixel caps on the left and right keep their width.
    view->setContentsGravity(kCAGravityResize);
    // The unit rect marks the two middle columns of four as the part that stretches, here from 2
    // pixels to 18. The outer columns stay one pixel wide.
    view->setContentsCenter(CGRectMake(0.25, 0, 0.5, 1));
    img = render();
    EXPECT_TRUE(pixelNear(img, 0, 10, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 19, 10, kBlue, 0));
    // This point maps back to about x = 2.06 in the image, right by the red and blue boundary.
    // Both channels are present only if the stretched part is interpolated.
    CGPixel middle = CGImageGetPixel(img, 10, 10);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
}

namespace {
// A layer delegate that counts its calls, so a test can tell a fresh drawing from reused contents.
class Painter : public NSObject {
    OBJC_CLASS(Painter)
public:
    int calls = 0;
};
// Has the shape of an Objective-C method implementation: receiver and selector first, then the
// arguments of drawLayer:inContext: in order.
void Painter_draw(Painter* self, SEL, CALayer* layer, CGContextRef ctx) {
    ++self->calls;
    // y grows downwards: the top strip of the layer.
    CGContextSetRGBFillColor(ctx, 0, 1, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, layer->bounds().size.width, 5));
}
} // namespace
// Registers the function under the selector the layer asks for; without this the delegate wouldn't
// answer it.
OBJC_CLASS_IMPL(Painter, NSObject) { objc::class_addMethod(cls, SEL_("drawLayer:inContext:"), &Painter_draw); }

TEST_F(RendererTest, LayersThatNeedDisplayAskTheirDelegate) {
    auto painter = objc::make<Painter>();
    auto view = CALayer::layer();
    view->setFrame(CGRectMake(0, 0, 20, 20));
    // Sets the resolution of the drawn contents, separately from the scale of a render: 20 points
    // become 40 pixels.
    view->setContentsScale(2);
    view->setDelegate(painter);
    root->addSublayer(view);
    // Having a delegate isn't enough: until the layer is marked as needing display, nothing is
    // drawn.
    EXPECT_TRUE(pixelNear(render(), 10, 2, kClear, 0));
    view->setNeedsDisplay();
    CGImageRef img = render(2);
    EXPECT_EQ(painter->calls, 1);
    // The 5 point strip is 10 pixels high at scale 2, so row 9 is its last and row 10 the first
    // clear one.
    EXPECT_TRUE(pixelNear(img, 20, 9, kGreen, 0));
    EXPECT_TRUE(pixelNear(img, 20, 10, kClear, 0));
    ASSERT_TRUE(view->contents());
    EXPECT_EQ(view->contents()->width(), 40u);
    // The first drawing cleared the need for display, so this render reuses the contents and the
    // count stays at 1, even at another scale.
    render();
    EXPECT_EQ(painter->calls, 1);
}

TEST_F(RendererTest, AnimationsDrawAtTheCurrentTime) {
    auto mover = box(CGRectMake(0, 0, 4, 4), rgba(1, 0, 0));
    root->addSublayer(mover);
    auto a = CABasicAnimation::animationWithKeyPath("position.x");
    a->setFromValue(CANumber(2));
    a->setToValue(CANumber(18));
    a->setDuration(1);
    mover->addAnimation(a, "slide");
    // Halfway through the one second, position.x is 2 + 0.5 · 16 = 10, so the 4 point box covers x
    // 8 to 12. The layer's own position is still 2; drawing that instead would leave pixel (1, 1)
    // red.
    LSPlatformAdvanceClock(0.5);
    CGImageRef img = render();
    EXPECT_TRUE(pixelNear(img, 9, 1, kRed, 0));
    EXPECT_TRUE(pixelNear(img, 1, 1, kClear, 0));
}

TEST_F(RendererTest, ShadowsAreBlurredAndOffset) {
    // Enlarges the root so that the offset shadow and its blur fit in the image.
    root->setFrame(CGRectMake(0, 0, 40, 40));
    auto card = box(CGRectMake(10, 10, 10, 10), rgba(1, 1, 1));
    card->setShadowOpacity(1);
    card->setShadowOffset({10, 10});
    card->setShadowRadius(2);
    root->addSublayer(card);
    CGImageRef img = render();
    CGPixel inside = CGImageGetPixel(img, 25, 25);
    // The shadow covers 20 to 30 on both axes, so this is the first pixel past its right edge,
    // where the blur leaves partial alpha.
    CGPixel edge = CGImageGetPixel(img, 30, 25);
    EXPECT_GT(inside.a, 240);
    EXPECT_GT(edge.a, 60);
    EXPECT_LT(edge.a, 200);
    // The card overlies its own shadow and stays pure white.
    EXPECT_TRUE(pixelNear(img, 15, 15, kWhite, 0));
    EXPECT_TRUE(pixelNear(img, 37, 37, kClear, 0));

    // The same with a path: only the path's area casts.
    card->setShadowPath(CGPathCreateWithRect(CGRectMake(0, 0, 5, 5), nullptr));
    img = render();
    EXPECT_GT(CGImageGetPixel(img, 22, 22).a, 200);
    EXPECT_LT(CGImageGetPixel(img, 28, 28).a, 10);

    // Masking to bounds clips the shadow away.
    card->setMasksToBounds(true);
    // The pixel lies outside the card's 10 to 20 range, so with the shadow clipped nothing is left
    // there.
    EXPECT_TRUE(pixelNear(render(), 22, 22, kClear, 0));
}

TEST_F(RendererTest, BackdropBlursWhatLiesBehind) {
    root->setFrame(CGRectMake(0, 0, 40, 20));
    root->addSublayer(box(CGRectMake(0, 0, 20, 20), rgba(0, 0, 0)));
    root->addSublayer(box(CGRectMake(20, 0, 20, 20), rgba(1, 1, 1)));
    CGImageRef sharp = render();
    EXPECT_TRUE(pixelNear(sharp, 19, 10, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(sharp, 20, 10, kWhite, 0));

    auto frost = CABackdropLayer::layer();
    frost->setFrame(CGRectMake(0, 0, 40, 20));
    frost->setBlurRadius(3);
    // Added last, so both boxes lie behind it; the backdrop works on what has been drawn before
    // it.
    root->addSublayer(frost);
    CGImageRef soft = render();
    CGPixel a = CGImageGetPixel(soft, 19, 10), b = CGImageGetPixel(soft, 20, 10);
    EXPECT_GT(a.r, 60);
    EXPECT_LT(b.r, 195);
    // Blurring opaque content must not make it translucent.
    EXPECT_EQ(a.a, 255);
    // Far from the edge the colours stay.
    EXPECT_TRUE(pixelNear(soft, 2, 10, {0, 0, 0, 255}, 2));
    EXPECT_TRUE(pixelNear(soft, 38, 10, kWhite, 2));

    // With the blur off, only the saturation change acts on the backdrop.
    frost->setBlurRadius(0);
    frost->setSaturation(0);
    // The first sublayer is the left box, formerly black. Without saturation, pure red becomes its
    // luminance, 0.2126 · 255 = 54, in equal channels.
    root->sublayers()[0]->setBackgroundColor(rgba(1, 0, 0));
    CGImageRef grey = render();
    CGPixel g = CGImageGetPixel(grey, 5, 10);
    EXPECT_EQ(g.r, g.g);
    EXPECT_NEAR(g.r, 54, 1);
}

TEST_F(RendererTest, EmittersDrawTheSameParticlesForTheSameTime) {
    root->setFrame(CGRectMake(0, 0, 40, 40));
    auto emitter = CAEmitterLayer::layer();
    emitter->setFrame(root->bounds());
    emitter->setEmitterPosition({20, 20});
    emitter->setEmitterSize({40, 40});
    emitter->setEmitterShape(kCAEmitterLayerRectangle);
    emitter->setRenderMode(kCAEmitterLayerAdditive);
    auto cell = CAEmitterCell::emitterCell();
    cell->setBirthRate(12);
    cell->setLifetime(2);
    cell->setScale(0.5);
    cell->setColor(rgba(0, 1, 1, 0.9));
    cell->setContents(CGImageCreateFilled(8, 8, {255, 255, 255, 255}));
    emitter->setEmitterCells({cell});
    root->addSublayer(emitter);
    EXPECT_EQ(emitter->emitterCells().size(), 1u);
    // Particles need time to be born: at 12 a second, about a dozen exist after this second.
    LSPlatformAdvanceClock(1);
    CGImageRef first = render(), second = render();
    // The clock hasn't moved between the two renders, so particle placement must depend on time
    // alone and not on how often it is drawn.
    EXPECT_EQ(first->pixelWords(), second->pixelWords());
    size_t lit = 0;
    // The top byte of a pixel word is alpha. One particle is 8 · 0.5 = 4 points square, or 16
    // pixels, so a dozen pass the limit of 40 even with some overlap.
    for (uint32_t w : first->pixelWords()) lit += (w >> 24) != 0;
    EXPECT_GT(lit, 40u);
}

TEST_F(RendererTest, RendersIntoAContextAndWritesASample) {
    root->setFrame(CGRectMake(0, 0, 120, 80));
    root->setBackgroundColor(rgba(0.93, 0.94, 0.96));
    auto glow = CAGradientLayer::layer();
    glow->setType(kCAGradientLayerRadial);
    glow->setFrame(CGRectMake(60, -20, 80, 80));
    glow->setStartPoint({0.5, 0.5});
    glow->setEndPoint({1, 1});
    glow->setColors({rgba(0.51, 0.67, 0.88, 0.6), rgba(0.51, 0.67, 0.88, 0)});
    glow->setLocations({0, 0.65});
    root->addSublayer(glow);
    auto card = box(CGRectMake(10, 10, 70, 50), rgba(1, 1, 1, 0.4));
    card->setCornerRadius(12);
    card->setShadowOpacity(0.25);
    card->setShadowOffset({0, 4});
    card->setShadowRadius(8);
    card->setBorderWidth(0.5);
    card->setBorderColor(rgba(1, 1, 1, 0.65));
    auto frost = CABackdropLayer::layer();
    frost->setFrame(card->bounds());
    // The card doesn't mask to its bounds, so the frost needs the same radius itself or its square
    // corners would show.
    frost->setCornerRadius(12);
    frost->setBlurRadius(6);
    card->addSublayer(frost);
    auto text = CATextLayer::layer();
    text->setFrame(CGRectMake(10, 14, 60, 24));
    text->setString("Lustrine");
    text->setFontSize(14);
    text->setForegroundColor(rgba(0.1, 0.1, 0.2));
    card->addSublayer(text);
    root->addSublayer(card);

    auto ctx = CGBitmapContextCreate(nullptr, 240, 160, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                     kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    // A bitmap context has its origin at the bottom left with y upwards. Moving up by the full 160
    // pixels and then scaling by -2 puts the layer's top edge at the top of the image. In the
    // opposite order the move would itself be scaled and flipped, and the drawing would miss the
    // image.
    CGContextTranslateCTM(ctx, 0, 160);
    CGContextScaleCTM(ctx, 2, -2);
    LSRenderLayerInContext(root, ctx);
    CGImageRef image = CGBitmapContextCreateImage(ctx);
    // Point (1, 75) is away from the card and the glow, so the plain background shows: 0.93 · 255
    // = 237, then 240 and 245.
    EXPECT_TRUE(pixelNear(image, 2, 150, {237, 240, 245, 255}, 1));
    // Both routes must agree in every pixel word, not just at sample points.
    EXPECT_EQ(image->pixelWords(), LSRenderLayer(root, 2)->pixelWords());

    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    ASSERT_FALSE(png.empty());
    // The file stays in the build folder after the test, and a later run overwrites it.
    std::string path = std::string(LUSTRINE_BINARY_DIR) + "/render-sample.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

TEST(ImageFilters, BlurKeepsFlatAreasAndSoftensEdges) {
    std::vector<uint32_t> px(16 * 4, 0xFF000000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 16; ++x) px[y * 16 + x] = 0xFFFFFFFFu;
    LSBlurPixels(px.data(), 16, 4, 16, 2, LSBlurEdge::Extend);
    // The exact opaque word must survive: Extend continues the border pixels outwards, whereas
    // counting the outside as empty would lower the alpha here.
    EXPECT_EQ(px[0], 0xFF000000u);
    EXPECT_EQ(px[15], 0xFFFFFFFFu);
    // Takes the red byte of the pixels on either side of the step between x = 7 and x = 8.
    uint32_t left = (px[7] >> 16) & 0xFF, right = (px[8] >> 16) & 0xFF;
    EXPECT_GT(left, 40u);
    EXPECT_LT(right, 215u);
    EXPECT_LT(left, right);
}

TEST(ImageFilters, WideBlurIsSmoothAndKeepsDistantColours) {
    // Wide enough that the blur runs on a reduced copy.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x) {
            uint8_t v = x < 200 ? 0 : 255;
            bytes.insert(bytes.end(), {v, v, v, 255});
        }
    CGImageRef blurred = LSCreateBlurredImage(CGImageCreateWithRGBA(400, 40, bytes.data()), 30);
    ASSERT_TRUE(blurred);
    auto red = [&](size_t x) { return static_cast<int>(CGImageGetPixel(blurred, x, 20).r); };
    // Pixels 5 and 394 are some 195 pixels from the step at 200, over six times the radius of 30,
    // so they must keep nearly pure black and white.
    EXPECT_LE(red(5), 2);
    EXPECT_GE(red(394), 253);
    EXPECT_NEAR(red(200), 128, 12);
    // Rising steadily across the edge, in no steps larger than a smooth ramp makes.
    for (size_t x = 140; x < 260; ++x) {
        EXPECT_GE(red(x + 1), red(x)) << x;
        // For comparison, a Gaussian with a standard deviation of 30 climbs at most 255 / (30 ·
        // 2.507) = 3.4 a pixel. Enlarging a reduced copy in blocks would give flat runs with
        // bigger jumps between them.
        EXPECT_LE(red(x + 1) - red(x), 6) << x;
    }
    EXPECT_EQ(CGImageGetPixel(blurred, 100, 20).a, 255);
}

TEST_F(RendererTest, EmittersMultiplyTheContentsColourByTheCellColour) {
    struct Case {
        const char* name;
        CGPixel contents;
        CGColorRef cell;
        CGPixel expected;
    };
    // Each channel is contents times cell colour: {255, 128, 0} under (0.5, 1, 1) gives 128, 128
    // and 0. Alpha multiplies the same way but leaves the reported colour at full strength.
    const Case cases[] = {
        {"white contents take the cell's colour", kWhite, rgba(1, 0, 0), kRed},
        {"coloured contents keep theirs under white", kBlue, rgba(1, 1, 1), kBlue},
        {"black contents stay black", {0, 0, 0, 255}, rgba(1, 0, 0), {0, 0, 0, 255}},
        {"both colours multiply", {255, 128, 0, 255}, rgba(0.5, 1, 1), {128, 128, 0, 255}},
        {"the cell's alpha fades the particle", kWhite, rgba(0, 1, 0, 0.5), {0, 255, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's root, which render() draws, so the emitter of the previous case
        // is gone.
        root = CALayer::layer();
        root->setFrame(CGRectMake(0, 0, 20, 20));
        auto emitter = CAEmitterLayer::layer();
        emitter->setFrame(root->bounds());
        emitter->setEmitterPosition({10, 10});
        emitter->setEmitterShape(kCAEmitterLayerPoint);
        // One particle, born half a second ago, still where it was born.
        emitter->setSeedTime(CACurrentMediaTime() - 0.5);
        auto cell = CAEmitterCell::emitterCell();
        cell->setBirthRate(1);
        cell->setLifetime(10);
        // At full scale the 8 × 8 particle covers 6 to 14 around the emitter position, so pixel
        // (10, 10) is well inside it.
        cell->setScale(1);
        cell->setColor(c.cell);
        cell->setContents(CGImageCreateFilled(8, 8, c.contents));
        emitter->setEmitterCells({cell});
        root->addSublayer(emitter);
        EXPECT_TRUE(pixelNear(render(), 10, 10, c.expected, 2));
    }
}
