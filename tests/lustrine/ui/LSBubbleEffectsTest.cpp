// The bubble effects as layers and animations: each fill, border and body
// with its names, z positions, animation parameters and clipping; removal
// that leaves the layer exactly as it was; re-fitting to a widened bubble
// without restarting anything; the particle image's pixels; and rendered
// frames of every effect, written as PNG files for a person to look at.

#include "lustrine/ui/LSBubbleEffects.h"

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSData.h"
#include "platform/quartzcore/QuartzCore.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Effects are put on a 200 by 60 view under a virtual clock, and the resulting layers and
// animations are read back and compared with exact numbers. Most tests go through the fixture's
// apply(), find layers by name with layersNamed(), and check basic animations with expectBasic().
// Later tests snapshot a layer before and after removal, resize the bubble that the effects
// follow, and render frames at chosen times. Time moves when a test advances the clock, so begin
// times can be compared closely and frames picked exactly.
constexpr double kPi = 3.14159265358979323846;
constexpr CGFloat kW = 200, kH = 60;

// Looks at direct sublayers and matches the whole name, in sublayer order. Masks are not
// sublayers, so they never show up here. The pointers are borrowed: they hold only as long as the
// layers stay alive, so fetch them again after effects are applied anew.
std::vector<CALayer*> layersNamed(UIView* view, std::string_view name) {
    std::vector<CALayer*> out;
    for (const Strong<CALayer>& l : view->layer()->sublayers()) {
        if (l->name() == name) out.push_back(l.get());
    }
    return out;
}

// A value that is not a number becomes NaN, which fails every EXPECT_NEAR, so a wrong value type
// shows up as a failed check and not as a zero.
double number(NSObject* value) {
    auto* n = objc::as<NSNumber>(value);
    return n ? n->doubleValue() : NAN;
}

// Having no timing function, or one with another name, counts as not eased.
bool eased(const CAAnimation* a) {
    return a->timingFunction() && a->timingFunction()->name() == kCAMediaTimingFunctionEaseInEaseOut;
}

/// The parameters every effect animation is checked for.
struct Expected {
    const char* keyPath;
    // The unit follows the key path: points for positions, radians for rotations, plain factors
    // for scale and opacity. Duration is one pass in seconds, so an autoreversing animation takes
    // twice that to return to its start.
    double from, to, duration;
    bool autoreverse, eased;
};

// Checks the values that differ between effects, then the settings these animations share: endless
// repeat, the default removal and fill mode, and no adding to the model value. A failed ASSERT
// leaves this helper but not the calling test, which goes on with its next line.
void expectBasic(CALayer* layer, const char* key, const Expected& e) {
    SCOPED_TRACE(key);
    ASSERT_NE(layer, nullptr);
    auto* a = objc::as<CABasicAnimation>(layer->animationForKey(key));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->keyPath(), e.keyPath);
    EXPECT_NEAR(number(a->fromValue()), e.from, 1e-6);
    EXPECT_NEAR(number(a->toValue()), e.to, 1e-6);
    EXPECT_NEAR(a->duration(), e.duration, 1e-9);
    EXPECT_EQ(a->autoreverses(), e.autoreverse);
    EXPECT_EQ(eased(a), e.eased);
    EXPECT_EQ(a->repeatCount(), HUGE_VALF);
    EXPECT_TRUE(a->isRemovedOnCompletion());
    // With this fill mode an animation has no influence before its begin time, so a layer whose
    // start is delayed shows its model values until then.
    EXPECT_EQ(a->fillMode(), kCAFillModeRemoved);
    EXPECT_FALSE(a->isAdditive());
}

// Gives null for a missing layer, a missing key or an animation of another class, so callers
// assert on the result before they use it.
CAKeyframeAnimation* keyframesOf(CALayer* layer, const char* key) {
    return layer ? objc::as<CAKeyframeAnimation>(layer->animationForKey(key)) : nullptr;
}

CGColorRef rgb(double r, double g, double b, double a = 1) { return CGColorCreateGenericRGB(r, g, b, a); }

// Two missing colours are equal, and a missing one never equals a real one. The tolerance is
// smaller than one step of an 8-bit channel (1/255, about 0.004), so neighbouring 8-bit colours
// still count as different.
bool sameColour(const CGColorRef& a, const CGColorRef& b) {
    if (!a || !b) return !a && !b;
    return std::abs(a->red() - b->red()) < 1e-3 && std::abs(a->green() - b->green()) < 1e-3 && std::abs(a->blue() - b->blue()) < 1e-3 &&
           std::abs(a->alpha() - b->alpha()) < 1e-3;
}

class BubbleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any effect is applied. The tests compare begin times with a time taken
        // earlier to within 1e-6, which works because the clock stands still in between.
        LSPlatformUseVirtualClock();
        m_view = UIView::make<UIView>(CGRectMake(0, 0, kW, kH));
        // The two colours differ in every channel, so a check fails if an effect takes the
        // secondary colour where the primary belongs.
        m_primary = UIColor::colorWithRed(1, 0.2, 0.4, 1);
        m_secondary = UIColor::colorWithRed(0.1, 0.3, 1, 1);
    }
    // Arguments run body, border, fill, and 0 turns that part off. A call replaces what the
    // previous call built, so tests may apply one effect after another without clearing.
    void apply(NSInteger body, NSInteger border, NSInteger fill) {
        LSApplyBubbleEffects(m_view.get(), body, border, fill, m_primary.get(), m_secondary.get());
    }
    CALayer* layer() const { return m_view->layer(); }
    // Begin times are measured in the layer's own time space, so the current media time is
    // converted into it before the two are compared.
    CFTimeInterval now() const { return layer()->convertTimeFromLayer(CACurrentMediaTime(), nullptr); }

    Strong<UIView> m_view;
    Strong<UIColor> m_primary, m_secondary;
};

} // namespace

// --- fills

TEST_F(BubbleEffectsTest, ParticlesAreOneEmitterInTheBubble) {
    apply(0, 0, 1);
    const auto fills = layersNamed(m_view.get(), kLSFxFill);
    ASSERT_EQ(fills.size(), 1u);
    auto* emitter = objc::as<CAEmitterLayer>(fills[0]);
    // The emitter covers the bubble: its position is the centre and its size the whole area, so
    // particles are born anywhere inside.
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->zPosition(), 10);
    EXPECT_TRUE(CGRectEqualToRect(emitter->frame(), m_view->bounds()));
    EXPECT_TRUE(CGPointEqualToPoint(emitter->emitterPosition(), CGPointMake(kW / 2, kH / 2)));
    EXPECT_TRUE(CGSizeEqualToSize(emitter->emitterSize(), CGSizeMake(kW, kH)));
    EXPECT_EQ(emitter->emitterShape(), kCAEmitterLayerRectangle);
    EXPECT_EQ(emitter->renderMode(), kCAEmitterLayerAdditive);
    ASSERT_EQ(emitter->emitterCells().size(), 1u);
    const CAEmitterCell* cell = emitter->emitterCells()[0].get();
    // Twelve births a second with a life of about 2 seconds keep roughly 24 particles on the
    // bubble at a time.
    EXPECT_EQ(cell->birthRate(), 12);
    EXPECT_EQ(cell->lifetime(), 2);
    EXPECT_FLOAT_EQ(cell->lifetimeRange(), 0.8f);
    EXPECT_EQ(cell->velocity(), 8);
    EXPECT_EQ(cell->velocityRange(), 5);
    EXPECT_NEAR(cell->emissionRange(), 2 * kPi, 1e-9);
    EXPECT_NEAR(cell->scale(), 0.06, 1e-9);
    EXPECT_NEAR(cell->scaleRange(), 0.03, 1e-9);
    EXPECT_NEAR(cell->scaleSpeed(), -0.01, 1e-9);
    // Starting from alpha 0.9, a particle that lives 2 seconds fades to 0.9 - 2 * 0.4 = 0.1, so it
    // is nearly gone when it is removed and does not pop out of sight.
    EXPECT_FLOAT_EQ(cell->alphaSpeed(), -0.4f);
    EXPECT_TRUE(sameColour(cell->color(), rgb(1, 0.2, 0.4, 0.9)));
    EXPECT_FLOAT_EQ(cell->redRange(), 0.15f);
    EXPECT_FLOAT_EQ(cell->greenRange(), 0.15f);
    EXPECT_FLOAT_EQ(cell->blueRange(), 0.15f);
    ASSERT_NE(cell->contents(), nullptr);
    EXPECT_EQ(cell->contents()->width(), size_t(16 * UIScreen::mainScreen()->scale()));
    // Particles keep moving after birth, and those born near an edge would leave the bubble if the
    // layer didn't clip.
    EXPECT_TRUE(layer()->masksToBounds());
}

TEST_F(BubbleEffectsTest, TheParticleIsAnOpaqueWhiteCircle) {
    Strong<UIImage> image = LSBubbleParticleImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(CGSizeEqualToSize(image->size(), CGSizeMake(16, 16)));
    const CGImageRef bitmap = image->CGImage();
    // Samples are the centre and points 2 pixels in from the top, left and right edges. With a
    // side of 32 they are (16,16), (16,2), (2,16) and (29,16), all within the circle.
    const size_t side = bitmap->width(), mid = side / 2;
    // White and opaque inside, so the cell's colour is what shows; clear
    // outside the circle.
    for (const auto& [x, y] : {std::pair{mid, mid}, {mid, size_t(2)}, {size_t(2), mid}, {side - 3, mid}}) {
        const CGPixel p = CGImageGetPixel(bitmap, x, y);
        EXPECT_EQ(p.r, 255) << x << "," << y;
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(p.b, 255);
        EXPECT_EQ(p.a, 255);
    }
    // A circle that fits the square leaves its corners uncovered, so they must be fully
    // transparent and not white.
    EXPECT_EQ(CGImageGetPixel(bitmap, 0, 0).a, 0);
    EXPECT_EQ(CGImageGetPixel(bitmap, side - 1, side - 1).a, 0);

    // On the bubble the particles are drawn in the primary colour.
    Strong<CALayer> scene = CALayer::layer();
    scene->setFrame(CGRectMake(0, 0, kW, kH));
    // The black backdrop adds nothing to the additive particles, so any light in the picture comes
    // from them.
    scene->setBackgroundColor(rgb(0, 0, 0));
    scene->addSublayer(layer());
    apply(0, 0, 1);
    // At 12 births a second, 1.5 seconds is enough for about 18 particles.
    LSPlatformAdvanceClock(1.5);
    const CGImageRef shot = LSRenderLayer(scene.get(), 3);
    size_t lit = 0, tinted = 0;
    for (size_t y = 0; y < size_t(3 * kH); ++y) {
        for (size_t x = 0; x < size_t(3 * kW); ++x) {
            const CGPixel p = CGImageGetPixel(shot, x, y);
            // Near-black pixels are background or the faintest rims of particles, where rounding
            // would make the hue unreliable.
            if (p.r + p.g + p.b < 30) continue;
            ++lit;
            // Colour variation can't hide the tint: with ranges of 0.15, red drops to 0.85 at the
            // lowest and blue rises to 0.55 at the highest, so red still leads.
            tinted += p.r > p.b && p.r > p.g;
        }
    }
    EXPECT_GT(lit, 20u);
    EXPECT_GT(tinted, lit * 9 / 10);
}

TEST_F(BubbleEffectsTest, TheSheenSweepsAcrossThreeWidths) {
    apply(0, 0, 2);
    const auto fills = layersNamed(m_view.get(), kLSFxFill);
    ASSERT_EQ(fills.size(), 1u);
    auto* g = objc::as<CAGradientLayer>(fills[0]);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->zPosition(), 10);
    EXPECT_TRUE(CGRectEqualToRect(g->frame(), CGRectMake(-kW, 0, 3 * kW, kH)));
    ASSERT_EQ(g->colors().size(), 5u);
    const double alphas[] = {0, 0.25, 0, 0.18, 0};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(sameColour(g->colors()[i], rgb(1, 0.2, 0.4, alphas[i]))) << i;
    // Without locations the five colours are spread evenly at 0, 0.25, 0.5, 0.75 and 1. That puts
    // the two bright bands 150 and 450 points into the 600-point layer.
    EXPECT_TRUE(g->locations().empty());
    EXPECT_TRUE(CGPointEqualToPoint(g->startPoint(), CGPointMake(0, 0.5)));
    EXPECT_TRUE(CGPointEqualToPoint(g->endPoint(), CGPointMake(1, 0.5)));
    // The animation leaves the model position alone, so it can be read here as the middle of the
    // sweep. It is -200 + 600 / 2 = 100, which makes the sweep run from -100 to 300.
    const CGFloat x = g->position().x;
    expectBasic(g, "f", {"position.x", x - kW, x + kW, 2.5, false, true});
    EXPECT_TRUE(layer()->masksToBounds());
}

TEST_F(BubbleEffectsTest, TheDriftMovesAndChangesItsColours) {
    apply(0, 0, 3);
    const auto fills = layersNamed(m_view.get(), kLSFxFill);
    ASSERT_EQ(fills.size(), 1u);
    auto* g = objc::as<CAGradientLayer>(fills[0]);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->zPosition(), 10);
    EXPECT_TRUE(CGRectEqualToRect(g->frame(), CGRectMake(-kW / 2, 0, 2 * kW, kH)));
    ASSERT_EQ(g->colors().size(), 4u);
    EXPECT_TRUE(sameColour(g->colors()[0], rgb(1, 0.2, 0.4, 0.15)));
    EXPECT_TRUE(sameColour(g->colors()[1], rgb(0.1, 0.3, 1, 0.2)));
    EXPECT_TRUE(CGPointEqualToPoint(g->endPoint(), CGPointMake(1, 1)));
    // The model position is -100 + 400 / 2 = 100, so the centre moves between 0 and 200. The layer
    // then spans -200 to 200 at one end and 0 to 400 at the other, so the bubble is covered all
    // the way.
    const CGFloat x = g->position().x;
    expectBasic(g, "ap", {"position.x", x - kW / 2, x + kW / 2, 4, true, true});
    CAKeyframeAnimation* colours = keyframesOf(g, "ac");
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->keyPath(), "colors");
    ASSERT_EQ(colours->values().size(), 2u);
    auto* second = objc::as<NSArray>(colours->values()[1].get());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->count(), 4u);
    // In the second set the secondary colour takes the first place, which the primary held in the
    // layer's own colours.
    EXPECT_TRUE(sameColour(CGColorFromObject(second->objectAtIndex(0)), rgb(0.1, 0.3, 1, 0.18)));
    EXPECT_TRUE(colours->keyTimes().empty());
    // Colours need 10 seconds to go there and back and the movement needs 8, so the combined
    // picture repeats after 40 seconds.
    EXPECT_EQ(colours->duration(), 5);
    EXPECT_TRUE(colours->autoreverses());
    EXPECT_FALSE(eased(colours));
    EXPECT_EQ(colours->repeatCount(), HUGE_VALF);
}

TEST_F(BubbleEffectsTest, ThreeRingsRippleASecondApart) {
    // Taken before applying; the rings' begin times are counted from here.
    const CFTimeInterval t0 = now();
    apply(0, 0, 4);
    const auto rings = layersNamed(m_view.get(), kLSFxFill);
    ASSERT_EQ(rings.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* ring = objc::as<CAShapeLayer>(rings[i]);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->zPosition(), 10);
        EXPECT_EQ(ring->fillColor(), nullptr);
        EXPECT_TRUE(sameColour(ring->strokeColor(), rgb(1, 0.2, 0.4, 0.3)));
        EXPECT_EQ(ring->lineWidth(), 1.5);
        const CGRect box = CGPathGetBoundingBox(ring->path());
        // Half the diagonal, about 104.4 points for 200 by 60, so at full scale a ring reaches the
        // corners of the bubble. At the starting scale of 0.05 its radius is about 5 points.
        const CGFloat radius = 0.5 * std::sqrt(kW * kW + kH * kH);
        EXPECT_NEAR(box.size.width, 2 * radius, 0.5);
        EXPECT_NEAR(box.origin.x + box.size.width / 2, kW / 2, 0.5);
        expectBasic(ring, "rs", {"transform.scale", 0.05, 1, 3, false, false});
        expectBasic(ring, "ro", {"opacity", 0.5, 0, 3, false, false});
        // Starts at 0, 1 and 2 seconds with a period of 3 leave equal gaps, so once all are
        // running a new ring sets out every second. Both animations of a ring must share their
        // start, or it would fade out of step with its growth.
        EXPECT_NEAR(ring->animationForKey("rs")->beginTime(), t0 + double(i), 1e-6);
        EXPECT_NEAR(ring->animationForKey("ro")->beginTime(), t0 + double(i), 1e-6);
    }
}

TEST_F(BubbleEffectsTest, TwelveSparklesTwinkleAndSpinInTheBubble) {
    const CFTimeInterval t0 = now();
    apply(0, 0, 5);
    const auto stars = layersNamed(m_view.get(), kLSFxFill);
    // Sizes, places and timings vary from star to star, so the checks below give ranges and steps
    // where the other effects have exact numbers.
    ASSERT_EQ(stars.size(), 12u);
    for (CALayer* l : stars) {
        auto* star = objc::as<CAShapeLayer>(l);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->zPosition(), 10);
        const CGFloat side = star->bounds().size.width;
        EXPECT_GE(side, 6);
        EXPECT_LE(side, 12);
        // Holds for even whole numbers only, so the sizes let through are 6, 8, 10 and 12. A side
        // of 7 would give floor(3.5) * 2 = 6 and fail.
        EXPECT_EQ(side, std::floor(side / 2) * 2);
        EXPECT_TRUE(sameColour(star->fillColor(), rgb(1, 0.2, 0.4, 0.85)));
        EXPECT_GE(star->position().x, 0);
        EXPECT_LT(star->position().x, kW);
        EXPECT_EQ(star->position().x, std::floor(star->position().x));
        auto* twinkle = objc::as<CABasicAnimation>(star->animationForKey("twinkle"));
        ASSERT_NE(twinkle, nullptr);
        EXPECT_EQ(twinkle->keyPath(), "opacity");
        EXPECT_NEAR(number(twinkle->fromValue()), 0.1, 1e-9);
        EXPECT_NEAR(number(twinkle->toValue()), 0.95, 1e-9);
        EXPECT_GE(twinkle->duration(), 0.8 - 1e-9);
        EXPECT_LE(twinkle->duration(), 2.2 + 1e-9);
        EXPECT_TRUE(twinkle->autoreverses());
        // Starts are spread over up to 1.9 seconds, which keeps the stars from twinkling in step.
        // The small margins allow for floating-point rounding.
        EXPECT_GE(twinkle->beginTime(), t0 - 1e-9);
        EXPECT_LE(twinkle->beginTime(), t0 + 1.9 + 1e-9);
        auto* spin = objc::as<CABasicAnimation>(star->animationForKey("spin"));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
        // A full turn ends at the angle where it began, so the endless repeat shows no jump.
        EXPECT_NEAR(number(spin->toValue()), 2 * kPi, 1e-9);
        EXPECT_GE(spin->duration(), 8);
        EXPECT_LE(spin->duration(), 11.9 + 1e-9);
        EXPECT_FALSE(spin->autoreverses());
    }
    EXPECT_TRUE(layer()->masksToBounds());
}

// --- borders

TEST_F(BubbleEffectsTest, BordersDrawOneOutlineThatDoesNotClip) {
    // The layer has no rounding of its own here, yet the outline is expected with a corner radius
    // of 12.
    layer()->setCornerRadius(0);
    for (NSInteger border : {1, 2, 3}) {
        SCOPED_TRACE(border);
        apply(0, border, 0);
        const auto lines = layersNamed(m_view.get(), kLSFxBorder);
        // Borders are applied one after another without clearing, so a count of one also shows
        // that the earlier outline was removed.
        ASSERT_EQ(lines.size(), 1u);
        auto* line = objc::as<CAShapeLayer>(lines[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->zPosition(), 20);
        EXPECT_EQ(line->fillColor(), nullptr);
        EXPECT_TRUE(CGRectEqualToRect(line->frame(), m_view->bounds()));
        EXPECT_TRUE(CGPathEqualToPath(line->path(), CGPathCreateWithRoundedRect(m_view->bounds(), 12, 12, nullptr)));
        // A stroke is centred on its path, so half of the line lies outside the bounds. Clipping
        // would cut the 2-point line to 1 point.
        EXPECT_FALSE(layer()->masksToBounds());
        if (border == 1) {
            EXPECT_TRUE(sameColour(line->strokeColor(), m_primary->CGColor()));
            EXPECT_EQ(line->lineWidth(), 2);
            auto* band = objc::as<CAGradientLayer>(line->mask());
            ASSERT_NE(band, nullptr);
            EXPECT_TRUE(band->name().empty());
            EXPECT_TRUE(CGRectEqualToRect(band->frame(), CGRectMake(0, 0, 3 * kW, kH)));
            ASSERT_EQ(band->colors().size(), 3u);
            // A mask works through alpha alone. White serves here as an opaque value, and the
            // visible colour comes from the stroke.
            EXPECT_TRUE(sameColour(band->colors()[1], rgb(1, 1, 1)));
            // The band's middle goes from -200 to 400, one bubble width beyond the outline on
            // either side, so its brightest part starts and ends away from the bubble.
            expectBasic(band, "m", {"position.x", -kW, 2 * kW, 2, false, false});
            auto* c = objc::as<CABasicAnimation>(line->animationForKey("c"));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->keyPath(), "strokeColor");
            EXPECT_TRUE(sameColour(CGColorFromObject(c->fromValue()), rgb(1, 0.2, 0.4, 0.9)));
            EXPECT_TRUE(sameColour(CGColorFromObject(c->toValue()), rgb(0.1, 0.3, 1, 0.9)));
            EXPECT_EQ(c->duration(), 3);
            EXPECT_TRUE(c->autoreverses());
        } else if (border == 2) {
            EXPECT_EQ(line->lineWidth(), 2);
            CAKeyframeAnimation* rainbow = keyframesOf(line, "rainbow");
            ASSERT_NE(rainbow, nullptr);
            EXPECT_EQ(rainbow->keyPath(), "strokeColor");
            // Eight values for a closed circle of colours: the last repeats the first, so the loop
            // passes from red to red without a jump.
            ASSERT_EQ(rainbow->values().size(), 8u);
            EXPECT_TRUE(sameColour(CGColorFromObject(rainbow->values()[0].get()), UIColor::redColor()->CGColor()));
            EXPECT_TRUE(sameColour(CGColorFromObject(rainbow->values()[7].get()), UIColor::redColor()->CGColor()));
            EXPECT_EQ(rainbow->duration(), 4);
            EXPECT_FALSE(rainbow->autoreverses());
            EXPECT_EQ(rainbow->repeatCount(), HUGE_VALF);
        } else {
            EXPECT_TRUE(sameColour(line->strokeColor(), rgb(1, 0.2, 0.4, 0.8)));
            EXPECT_EQ(line->lineWidth(), 1.5);
            EXPECT_EQ(line->lineDashPattern(), (std::vector<CGFloat>{6, 4}));
            // The dash pattern is 6 + 4 = 10 points long, so a phase of 20 is two whole patterns
            // and the loop closes without a visible step. The dashes travel 25 points a second.
            expectBasic(line, "march", {"lineDashPhase", 0, 20, 0.8, false, false});
        }
    }
}

TEST_F(BubbleEffectsTest, TheDoubleGlowIsTheLayersShadow) {
    // Clipping is switched on first so that the test sees the glow switch it off. A layer that
    // clips to its bounds would cut away its own shadow, which lies outside them.
    layer()->setMasksToBounds(true);
    apply(0, 4, 0);
    EXPECT_TRUE(layersNamed(m_view.get(), kLSFxBorder).empty());
    EXPECT_FALSE(layer()->masksToBounds());
    EXPECT_TRUE(CGSizeEqualToSize(layer()->shadowOffset(), CGSizeZero));
    EXPECT_TRUE(sameColour(layer()->shadowColor(), m_primary->CGColor()));
    EXPECT_EQ(layer()->shadowRadius(), 10);
    // The model opacity stays at 0 and the keyframes alone make the shadow visible, so nothing
    // glows unless the animation runs.
    EXPECT_EQ(layer()->shadowOpacity(), 0);
    CAKeyframeAnimation* glow = keyframesOf(layer(), kLSFxGlow);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->keyPath(), "shadowOpacity");
    std::vector<double> values;
    for (const Strong<NSObject>& v : glow->values()) values.push_back(number(v.get()));
    EXPECT_EQ(values, (std::vector<double>{0, 0.7, 0.2, 0.6, 0}));
    EXPECT_EQ(glow->keyTimes(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(glow->duration(), 3);
    EXPECT_FALSE(glow->autoreverses());
    // Six to 14 points and back takes 2 * 1.5 = 3 seconds, the length of the opacity cycle, so
    // size and brightness stay in step.
    expectBasic(layer(), kLSFxGlowRadius, {"shadowRadius", 6, 14, 1.5, true, false});
    // With a fill the view clips again after the glow.
    apply(0, 4, 2);
    // Fill and glow want opposite clipping, and the fill wins.
    EXPECT_TRUE(layer()->masksToBounds());
}

// --- bodies

TEST_F(BubbleEffectsTest, EachBodyIsOneAnimationOfTheViewsLayer) {
    // Rows are in the order of the body numbers, so body 1 is row 0. The sway of 0.018 radians is
    // about one degree to each side.
    const Expected bodies[] = {
        {"transform.translation.y", -1.8, 1.8, 2, true, true},
        {"transform.scale", 1, 1.025, 0.8, true, true},
        {"transform.rotation.z", -0.018, 0.018, 2.5, true, true},
    };
    for (NSInteger body = 1; body <= 3; ++body) {
        SCOPED_TRACE(body);
        apply(body, 0, 0);
        expectBasic(layer(), kLSFxBody, bodies[body - 1]);
        // A body effect animates the view's own layer, so everything in the bubble moves with it
        // and no sublayer is added.
        EXPECT_TRUE(layer()->sublayers().empty());
    }
    apply(4, 0, 0);
    CAKeyframeAnimation* jelly = keyframesOf(layer(), kLSFxBody);
    ASSERT_NE(jelly, nullptr);
    EXPECT_EQ(jelly->keyPath(), "transform");
    // Width and height change in opposite directions by the same amount, such as 1.06 against
    // 0.94, so the bubble squashes and stretches without seeming to grow. The first and last pair
    // are the resting shape, which closes the loop.
    const std::pair<double, double> scales[] = {{1, 1}, {1.06, 0.94}, {0.96, 1.04}, {1.02, 0.98}, {1, 1}};
    ASSERT_EQ(jelly->values().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        CATransform3D t{};
        ASSERT_TRUE(CAValueGetTransform(jelly->values()[i].get(), &t));
        EXPECT_NEAR(t.m11, scales[i].first, 1e-9);
        EXPECT_NEAR(t.m22, scales[i].second, 1e-9);
        EXPECT_NEAR(t.m33, 1, 1e-9);
    }
    EXPECT_EQ(jelly->keyTimes(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(jelly->duration(), 2.5);
    EXPECT_FALSE(jelly->autoreverses());
    EXPECT_TRUE(eased(jelly));
    EXPECT_EQ(jelly->repeatCount(), HUGE_VALF);
    EXPECT_FALSE(layer()->masksToBounds());
}

// --- edge cases

TEST_F(BubbleEffectsTest, EdgeCases) {
    // Nil colours draw cyan and purple.
    LSApplyBubbleEffects(m_view.get(), 0, 1, 0, nullptr, nullptr);
    // at() throws when no outline was built, which fails the test cleanly where indexing an empty
    // vector would be undefined.
    auto* line = objc::as<CAShapeLayer>(layersNamed(m_view.get(), kLSFxBorder).at(0));
    EXPECT_TRUE(sameColour(line->strokeColor(), UIColor::cyanColor()->CGColor()));
    auto* c = objc::as<CABasicAnimation>(line->animationForKey("c"));
    EXPECT_TRUE(sameColour(CGColorFromObject(c->toValue()), CGColorCreateCopyWithAlpha(UIColor::purpleColor()->CGColor(), 0.9)));

    // A view thinner than a point: no layers for fills 2 to 5 and borders 1
    // to 3; particles, the glow and bodies still; a fill still clips.
    Strong<UIView> thin = UIView::make<UIView>(CGRectMake(0, 0, 0.5, 40));
    // Dashes are requested together with each fill, so an empty sublayer list shows that neither
    // part was built.
    for (NSInteger fill = 2; fill <= 5; ++fill) {
        LSApplyBubbleEffects(thin.get(), 0, 3, fill, nullptr, nullptr);
        EXPECT_TRUE(thin->layer()->sublayers().empty()) << fill;
        EXPECT_TRUE(thin->layer()->masksToBounds());
    }
    // Particles, the glow and the body don't depend on an outline or a gradient laid out across
    // the width, so they are still expected at half a point.
    LSApplyBubbleEffects(thin.get(), 2, 4, 1, nullptr, nullptr);
    EXPECT_EQ(layersNamed(thin.get(), kLSFxFill).size(), 1u);
    EXPECT_NE(thin->layer()->animationForKey(kLSFxGlow), nullptr);
    EXPECT_NE(thin->layer()->animationForKey(kLSFxBody), nullptr);

    // An unknown fill with nothing else removes what was there and builds
    // nothing, and the view clips.
    apply(2, 4, 3);
    apply(0, 0, 6);
    // Fill 6 counts as a request for a fill, so the view clips, but the earlier body, glow and
    // drift must all be gone.
    EXPECT_TRUE(layer()->sublayers().empty());
    EXPECT_EQ(layer()->animationForKey(kLSFxGlow), nullptr);
    EXPECT_EQ(layer()->animationForKey(kLSFxBody), nullptr);
    EXPECT_TRUE(layer()->masksToBounds());
    EXPECT_TRUE(LSHasBubbleEffects(m_view.get()) == NO);

    // Border 0 after border 4: the glow goes and the layer's own shadow is
    // back, a fresh layer's.
    Strong<CALayer> fresh = CALayer::layer();
    apply(0, 4, 0);
    // A body stays on, so this is not a full removal: the shadow has to come back as soon as the
    // border is no longer the glow.
    apply(1, 0, 0);
    EXPECT_EQ(layer()->animationForKey(kLSFxGlow), nullptr);
    EXPECT_TRUE(sameColour(layer()->shadowColor(), fresh->shadowColor()));
    EXPECT_EQ(layer()->shadowOpacity(), fresh->shadowOpacity());
    EXPECT_EQ(layer()->shadowRadius(), fresh->shadowRadius());
    EXPECT_TRUE(CGSizeEqualToSize(layer()->shadowOffset(), fresh->shadowOffset()));

    // A view is decorated by any lsFx layer or one of the three animations.
    Strong<UIView> marked = UIView::make<UIView>(CGRectMake(0, 0, 10, 10));
    EXPECT_FALSE(LSHasBubbleEffects(marked.get()));
    Strong<CALayer> extra = CALayer::layer();
    // No effect creates this name; it is recognised by its "lsFx" beginning.
    extra->setName("lsFxExtraSomething");
    marked->layer()->addSublayer(extra);
    EXPECT_TRUE(LSHasBubbleEffects(marked.get()));
    extra->removeFromSuperlayer();
    // The animation has no layer beside it and wasn't added by the effects, so its key alone must
    // mark the view, and clearing must remove it.
    marked->layer()->addAnimation(CABasicAnimation::animationWithKeyPath("shadowRadius"), kLSFxGlowRadius);
    EXPECT_TRUE(LSHasBubbleEffects(marked.get()));
    LSClearBubbleEffects(marked.get());
    EXPECT_FALSE(LSHasBubbleEffects(marked.get()));
    // A null view is accepted; the test passes if the call returns.
    LSClearBubbleEffects(nullptr);
}

// --- removal

namespace {

/// Everything of a layer the effects may touch.
struct LayerState {
    bool masks;
    float shadowOpacity;
    CGFloat shadowRadius;
    CGSize shadowOffset;
    CGColorRef shadowColor;
    // The mask and the sublayers are kept as plain pointers and compared by identity, so an
    // equal-looking replacement counts as a change. They don't keep the layers alive; the test has
    // to do that.
    CALayer* mask;
    std::vector<CALayer*> sublayers;
    std::vector<std::string> animations;
    CATransform3D transform;

    static LayerState of(CALayer* l) {
        // Values are filled in by position, so this list has to follow the order of the fields
        // above. The empty braces hold the place of the sublayers, which the loop adds.
        LayerState s{l->masksToBounds(), l->shadowOpacity(), l->shadowRadius(), l->shadowOffset(), l->shadowColor(), l->mask(), {},
                     l->animationKeys(), l->transform()};
        for (const Strong<CALayer>& sub : l->sublayers()) s.sublayers.push_back(sub.get());
        return s;
    }
    void expectEqual(const LayerState& o) const {
        EXPECT_EQ(masks, o.masks);
        EXPECT_EQ(shadowOpacity, o.shadowOpacity);
        EXPECT_EQ(shadowRadius, o.shadowRadius);
        EXPECT_TRUE(CGSizeEqualToSize(shadowOffset, o.shadowOffset));
        EXPECT_TRUE(sameColour(shadowColor, o.shadowColor));
        EXPECT_EQ(mask, o.mask);
        // Order matters as well as content: layers put back in another order would be drawn in
        // another order.
        EXPECT_EQ(sublayers, o.sublayers);
        EXPECT_EQ(animations, o.animations);
        EXPECT_TRUE(CATransform3DEqualToTransform(transform, o.transform));
    }
};

} // namespace

TEST_F(BubbleEffectsTest, RemovalLeavesTheLayerExactlyAsItWas) {
    struct Start {
        const char* name;
        bool masks, shadow, ownLayers;
    };
    struct Effects {
        NSInteger body, border, fill;
    };
    const Start starts[] = {{"plain", false, false, false}, {"clipping with a shadow and layers of its own", true, true, true}};
    // Between them the rows use every body from 1 to 4, every border from 1 to 4 and every fill
    // from 1 to 5, alone or combined. With two starting states that makes 16 runs.
    const Effects effects[] = {{1, 0, 0}, {0, 4, 0}, {0, 0, 1}, {0, 0, 2}, {2, 4, 3}, {4, 1, 4}, {3, 2, 5}, {0, 3, 0}};
    for (const Start& start : starts) {
        for (const Effects& e : effects) {
            SCOPED_TRACE(std::string(start.name) + " " + std::to_string(e.body) + "/" + std::to_string(e.border) + "/" +
                         std::to_string(e.fill));
            // A new view for each run, so nothing that one combination leaves behind can hide or
            // cause a difference in the next.
            Strong<UIView> view = UIView::make<UIView>(CGRectMake(0, 0, kW, kH));
            CALayer* l = view->layer();
            l->setMasksToBounds(start.masks);
            Strong<CALayer> own = CALayer::layer(), ownMask = CALayer::layer();
            if (start.shadow) {
                // These shadow values differ from what the glow sets (radius 10, no offset,
                // opacity 0), so a failure to restore any of them would be noticed.
                l->setShadowOpacity(0.3f);
                l->setShadowRadius(4);
                l->setShadowOffset(CGSizeMake(0, 2));
                l->setShadowColor(rgb(0.2, 0.2, 0.2));
            }
            if (start.ownLayers) {
                own->setName("host");
                l->addSublayer(own);
                l->setMask(ownMask);
                // Removal must leave alone what the effects didn't add, so the host's animation
                // has to be there afterwards, like its layer and mask.
                l->addAnimation(CABasicAnimation::animationWithKeyPath("opacity"), "host");
            }
            // Taken after the host's own set-up and before the first effect; this is the state
            // that every later removal is held to.
            const LayerState before = LayerState::of(l);
            LSApplyBubbleEffects(view.get(), e.body, e.border, e.fill, m_primary.get(), m_secondary.get());
            EXPECT_TRUE(LSHasBubbleEffects(view.get()));
            // A second application in between changes nothing of what removal gives back.
            LSApplyBubbleEffects(view.get(), e.fill ? 0 : 1, 4, e.fill, nullptr, nullptr);
            // By now the second application has changed the layer again. Had it remembered the
            // decorated state as the original, this removal would bring back the first effects'
            // clipping or shadow.
            LSClearBubbleEffects(view.get());
            EXPECT_FALSE(LSHasBubbleEffects(view.get()));
            LayerState::of(l).expectEqual(before);
            // So does switching everything off.
            LSApplyBubbleEffects(view.get(), e.body, e.border, e.fill, nullptr, nullptr);
            LSApplyBubbleEffects(view.get(), 0, 0, 0, nullptr, nullptr);
            LayerState::of(l).expectEqual(before);
        }
    }
}

// --- a widened bubble

TEST_F(BubbleEffectsTest, EffectsFollowAWidenedBubbleWithoutStartingAgain) {
    Strong<UIImageView> bubble = UIView::make<UIImageView>(m_view->bounds());
    m_view->addSubview(bubble.get());
    // Names the image view whose frame the effects are to cover. It is set before applying, so the
    // first layout already uses it.
    LSSetBubbleEffectSource(m_view.get(), bubble.get());
    apply(0, 1, 2);
    auto* sheen = layersNamed(m_view.get(), kLSFxFill).at(0);
    auto* line = layersNamed(m_view.get(), kLSFxBorder).at(0);
    // Begin times are noted before the clock moves, so an animation that was restarted during the
    // re-fit would show a later one.
    const CFTimeInterval sheenBegin = sheen->animationForKey("f")->beginTime();
    const CFTimeInterval bandBegin = line->mask()->animationForKey("m")->beginTime();
    LSPlatformAdvanceClock(0.7);

    // The time label widens the bubble 30 points to the left.
    const CGFloat grown = kW + 30;
    // The right edge stays at 200 while the left moves to -30, so both the origin and the width of
    // the area change.
    bubble->setFrame(CGRectMake(-30, 0, grown, kH));
    LSRefitBubbleEffects(m_view.get());
    const CGRect area = CGRectMake(-30, 0, grown, kH);
    EXPECT_TRUE(CGRectEqualToRect(LSBubbleEffectArea(m_view.get()), area));
    EXPECT_EQ(layersNamed(m_view.get(), kLSFxFill).size(), 1u);
    // The same layer object must still be there: re-fitting adjusts it and doesn't build a new
    // one.
    EXPECT_EQ(layersNamed(m_view.get(), kLSFxFill)[0], sheen);
    EXPECT_TRUE(CGRectEqualToRect(sheen->frame(), CGRectMake(-30 - grown, 0, 3 * grown, kH)));
    // The sheen's frame is now -260 to 430, so its centre is at 85 and the sweep runs from -145 to
    // 315. The animation's end values must be rewritten for this although its begin time stays.
    const CGFloat x = sheen->position().x;
    expectBasic(sheen, "f", {"position.x", x - grown, x + grown, 2.5, false, true});
    EXPECT_EQ(sheen->animationForKey("f")->beginTime(), sheenBegin);
    EXPECT_TRUE(CGRectEqualToRect(line->frame(), area));
    // The shift to the left is in the line's frame. Its path is in the line's own coordinates and
    // therefore starts at 0.
    EXPECT_TRUE(CGPathEqualToPath(objc::as<CAShapeLayer>(line)->path(),
                                  CGPathCreateWithRoundedRect(CGRectMake(0, 0, grown, kH), 12, 12, nullptr)));
    expectBasic(line->mask(), "m", {"position.x", -grown, 2 * grown, 2, false, false});
    EXPECT_EQ(line->mask()->animationForKey("m")->beginTime(), bandBegin);
    // The view clips to the bubble, not to its own bounds, so the widened
    // part stays in sight.
    EXPECT_FALSE(layer()->masksToBounds());
    // The mask takes over the clipping because the bubble now reaches beyond the view's bounds on
    // the left.
    ASSERT_NE(layer()->mask(), nullptr);
    EXPECT_TRUE(CGRectEqualToRect(layer()->mask()->frame(), area));

    // Back to its size: clipping to the bounds again, no mask left.
    bubble->setFrame(m_view->bounds());
    LSRefitBubbleEffects(m_view.get());
    // Once the bubble matches the bounds again, bounds clipping is enough, and a leftover mask
    // would cut to an outdated area at the next change.
    EXPECT_TRUE(layer()->masksToBounds());
    EXPECT_EQ(layer()->mask(), nullptr);
    EXPECT_TRUE(CGRectEqualToRect(sheen->frame(), CGRectMake(-kW, 0, 3 * kW, kH)));
    EXPECT_EQ(sheen->animationForKey("f")->beginTime(), sheenBegin);
    // And removal still gives the layer back as it was.
    LSClearBubbleEffects(m_view.get());
    // The view didn't clip before any effect was applied, so removal must end there and not at the
    // clipping that the sheen had turned on.
    EXPECT_FALSE(layer()->masksToBounds());
    EXPECT_EQ(layer()->mask(), nullptr);
}

// --- rendered frames

TEST_F(BubbleEffectsTest, RenderedFramesOfEveryEffectMove) {
    // The pictures go into the build tree, one PNG for each effect, named after its case. Existing
    // ones are written over.
    const fs::path out = fs::path(LUSTRINE_BINARY_DIR) / "bubble-effects";
    fs::create_directories(out);
    struct Case {
        const char* name;
        NSInteger body, border, fill;
    };
    const Case cases[] = {{"fill-1-particles", 0, 0, 1}, {"fill-2-sheen", 0, 0, 2},   {"fill-3-drift", 0, 0, 3},
                          {"fill-4-rings", 0, 0, 4},     {"fill-5-sparkles", 0, 0, 5}, {"border-1-running-light", 0, 1, 0},
                          {"border-2-rainbow", 0, 2, 0}, {"border-3-dashes", 0, 3, 0}, {"border-4-double-glow", 0, 4, 0},
                          {"body-1-bob", 1, 0, 0},       {"body-2-pulse", 2, 0, 0},    {"body-3-sway", 3, 0, 0},
                          {"body-4-jelly", 4, 0, 0}};
    // Times at which no effect repeats a frame: the dashes' phase, a tenth
    // of their period, is 7.5, 2.5, 3.75 and 5 points then.
    constexpr double kTimes[] = {0.3, 0.5, 0.95, 1.4};
    constexpr double kScale = 2;
    // The 16-point margin leaves room for what reaches outside the bubble, such as the outer half
    // of a border, the glow and the body movements. A frame is 232 by 92 points, which is 464 by
    // 184 pixels at scale 2.
    constexpr CGFloat kPad = 16, kFrameW = kW + 2 * kPad, kFrameH = kH + 2 * kPad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bubble on a page: a dusk-blue rounded card with a pale line of
        // text, dark enough for the particles, which are added to it.
        Strong<UIView> page = UIView::make<UIView>(CGRectMake(0, 0, kFrameW, kFrameH));
        page->setBackgroundColor(UIColor::colorWithRed(0.88, 0.9, 0.95, 1));
        Strong<UIView> bubble = UIView::make<UIView>(CGRectMake(kPad, kPad, kW, kH));
        bubble->setBackgroundColor(UIColor::colorWithRed(0.3, 0.34, 0.55, 1));
        bubble->layer()->setCornerRadius(10);
        Strong<UIView> text = UIView::make<UIView>(CGRectMake(14, 24, 120, 12));
        text->setBackgroundColor(UIColor::colorWithWhite(0.92, 1));
        bubble->addSubview(text.get());
        page->addSubview(bubble.get());
        // Applied after the page is put together and just before the clock moves, so the times
        // below count from the start of the effects.
        LSApplyBubbleEffects(bubble.get(), c.body, c.border, c.fill, m_primary.get(), m_secondary.get());
        // The frames side by side in one picture.
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(kFrameW * 4, kFrameH), true, kScale);
        CGContextRef strip = UIGraphicsGetCurrentContext();
        std::vector<std::vector<uint32_t>> frames;
        // Starts from zero for each case because the clock isn't set back between cases.
        double elapsed = 0;
        for (size_t i = 0; i < 4; ++i) {
            // The clock takes a step and not a target time, so the steps are 0.3, 0.2, 0.45 and
            // 0.45 seconds.
            LSPlatformAdvanceClock(kTimes[i] - elapsed);
            elapsed = kTimes[i];
            const CGImageRef frame = LSRenderLayer(page->layer(), kScale);
            ASSERT_NE(frame, nullptr);
            // The raw pixels are kept for the comparison at the end, apart from the strip they are
            // drawn into.
            frames.push_back(frame->pixelWords());
            CGContextDrawImage(strip, CGRectMake(kFrameW * CGFloat(i), 0, kFrameW, kFrameH), frame);
        }
        Strong<UIImage> picture = UIGraphicsGetImageFromCurrentImageContext();
        // The image has to be fetched before the context ends, and the context ends before the
        // assertion, which could otherwise leave the test with it still open.
        UIGraphicsEndImageContext();
        ASSERT_NE(picture, nullptr);
        Strong<NSData> png = UIImagePNGRepresentation(picture.get());
        ASSERT_NE(png, nullptr);
        EXPECT_TRUE(png->writeToFile((out / (std::string(c.name) + ".png")).string(), true));
        // Every effect moves: no two frames in a row are the same.
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << i;
    }
}
