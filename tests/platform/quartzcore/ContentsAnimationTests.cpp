// Frame animations of a layer's contents: a discrete keyframe animation of
// "contents" through three solid frames, read back from the presentation
// layer and from the renderer's pixels, under the timing a GIF player uses
// (key times, endless repeats, a paused layer clock) and the animation's own.

#include "platform/quartzcore/QuartzCore.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr CGPixel kPoster{255, 255, 255, 255};
const std::vector<CGPixel> kFrameColours{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

/// What a frame index in the expectations means besides 0, 1 and 2.
constexpr int kShowsPoster = -1;
constexpr int kShowsSomethingElse = -2;

class ContentsAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        poster = CGImageCreateFilled(2, 2, kPoster);
        for (const CGPixel& c : kFrameColours) frames.push_back(CGImageCreateFilled(2, 2, c));
        root = CALayer::layer();
        root->setFrame(CGRectMake(0, 0, 2, 2));
        layer = CALayer::layer();
        layer->setFrame(CGRectMake(0, 0, 2, 2));
        layer->setContents(poster);
        root->addSublayer(layer);
    }

    /// The animation a GIF player adds: two seconds a loop, frames starting
    /// at 0 s, 1 s and 1.5 s, for ever, never removed.
    Strong<CAKeyframeAnimation> frameAnimation(std::vector<double> keyTimes = {0, 0.5, 0.75}) const {
        auto a = CAKeyframeAnimation::animationWithKeyPath("contents");
        std::vector<Strong<NSObject>> values;
        for (const CGImageRef& f : frames) values.push_back(CGImageObjectMake(f));
        a->setValues(std::move(values));
        a->setKeyTimes(std::move(keyTimes));
        a->setDuration(2);
        a->setCalculationMode(kCAAnimationDiscrete);
        a->setRepeatCount(HUGE_VALF);
        a->setRemovedOnCompletion(false);
        a->setFillMode(kCAFillModeForwards);
        return a;
    }

    int frameIndexOf(const CGImageRef& image) const {
        if (image == poster) return kShowsPoster;
        for (size_t i = 0; i < frames.size(); ++i)
            if (image == frames[i]) return int(i);
        return kShowsSomethingElse;
    }
    int presentedFrame() const { return frameIndexOf(layer->presentationLayer()->contents()); }
    /// The frame whose colour covers both pixels of the rendered tree.
    int renderedFrame() const {
        CGImageRef img = LSRenderLayer(root, 1);
        if (!img) return kShowsSomethingElse;
        CGPixel a = CGImageGetPixel(img, 0, 0), b = CGImageGetPixel(img, 1, 1);
        if (!(a == b)) return kShowsSomethingElse;
        if (a == kPoster) return kShowsPoster;
        for (size_t i = 0; i < kFrameColours.size(); ++i)
            if (a == kFrameColours[i]) return int(i);
        return kShowsSomethingElse;
    }
    /// Moves the virtual clock to `seconds` after `origin` (media time).
    static void advanceTo(CFTimeInterval origin, double seconds) {
        LSPlatformAdvanceClock(origin + seconds - CACurrentMediaTime());
    }

    CGImageRef poster;
    std::vector<CGImageRef> frames;
    Strong<CALayer> root, layer;
};

} // namespace

TEST_F(ContentsAnimationTest, DiscreteFramesFollowTheKeyTimesAndLoop) {
    struct Sample {
        double at;
        int frame;
    };
    // Dyadic times keep the clock exact, so a frame is checked right at the key time it starts.
    const std::vector<Sample> samples{
        {0, 0},    {0.875, 0}, {1, 1},   {1.25, 1},   {1.5, 2},       {1.75, 2},
        {2, 0},    {2.5, 0},   {3.25, 1}, {3.5, 2},   {101.75, 2},    {102, 0},
    };
    // Start times only, as a GIF player writes them, and with the closing 1.
    const std::vector<std::vector<double>> keyTimeForms{{0, 0.5, 0.75}, {0, 0.5, 0.75, 1}};
    for (const auto& keyTimes : keyTimeForms) {
        SCOPED_TRACE(std::to_string(keyTimes.size()) + " key times");
        layer->removeAllAnimations();
        const CFTimeInterval added = CACurrentMediaTime();
        layer->addAnimation(frameAnimation(keyTimes), "frames");
        for (const Sample& s : samples) {
            advanceTo(added, s.at);
            SCOPED_TRACE("at " + std::to_string(s.at) + " s");
            EXPECT_EQ(presentedFrame(), s.frame);
            EXPECT_EQ(renderedFrame(), s.frame);
        }
        EXPECT_EQ(frameIndexOf(layer->contents()), kShowsPoster);
        EXPECT_TRUE(layer->animationForKey("frames"));
    }
}

TEST_F(ContentsAnimationTest, APausedLayerClockHoldsItsFrameAndResumesFromIt) {
    const CFTimeInterval added = CACurrentMediaTime();
    layer->addAnimation(frameAnimation(), "frames");
    advanceTo(added, 1.25);
    ASSERT_EQ(renderedFrame(), 1);

    // Paused as a GIF player pauses: the layer's clock stopped at its time now.
    const CFTimeInterval pausedAt = layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr);
    layer->setSpeed(0);
    layer->setTimeOffset(pausedAt);
    for (double at : {1.5, 5.75, 60.0}) {
        advanceTo(added, at);
        EXPECT_EQ(presentedFrame(), 1) << "at " << at;
        EXPECT_EQ(renderedFrame(), 1) << "at " << at;
    }

    // Resumed: the loop goes on from 1.25 s into it, not from where it would be had it run on.
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    layer->setBeginTime(0);
    layer->setBeginTime(layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr) - pausedAt);
    const CFTimeInterval resumed = CACurrentMediaTime();
    EXPECT_EQ(renderedFrame(), 1);
    advanceTo(resumed, 0.25);
    EXPECT_EQ(renderedFrame(), 2);
    advanceTo(resumed, 0.75);
    EXPECT_EQ(renderedFrame(), 0);

    // Removed for good: the model's own contents show again.
    layer->removeAnimationForKey("frames");
    EXPECT_EQ(renderedFrame(), kShowsPoster);
}

TEST_F(ContentsAnimationTest, TheAnimationsOwnTimingPicksTheFrame) {
    struct Case {
        const char* name;
        float speed;
        double timeOffset;
        double beginsAfter;  // 0: when added
        const char* fillMode;
        double at;  // seconds after adding
        int frame;
    };
    const std::vector<Case> cases{
        {"frozen by speed 0 at an offset", 0, 1.25, 0, kCAFillModeForwards, 7, 1},
        {"frozen past a loop", 0, 3.75, 0, kCAFillModeForwards, 0, 2},
        {"double speed", 2, 0, 0, kCAFillModeForwards, 0.75, 2},
        {"offset into the loop", 1, 1, 0, kCAFillModeForwards, 0.25, 1},
        {"not begun, filling forwards only", 1, 0, 1, kCAFillModeForwards, 0.5, kShowsPoster},
        {"not begun, filling backwards", 1, 0, 1, kCAFillModeBoth, 0.5, 0},
        {"begun later", 1, 0, 1, kCAFillModeForwards, 2.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->removeAllAnimations();
        auto a = frameAnimation();
        a->setSpeed(c.speed);
        a->setTimeOffset(c.timeOffset);
        a->setFillMode(c.fillMode);
        const CFTimeInterval added = CACurrentMediaTime();
        if (c.beginsAfter > 0) a->setBeginTime(layer->convertTimeFromLayer(added, nullptr) + c.beginsAfter);
        layer->addAnimation(a, "frames");
        advanceTo(added, c.at);
        EXPECT_EQ(presentedFrame(), c.frame);
        EXPECT_EQ(renderedFrame(), c.frame);
    }
}

TEST_F(ContentsAnimationTest, ContentsAreBoxedImagesForKeyValueCoding) {
    auto boxed = objc::as<CGImageObject>(layer->valueForKey("contents"));
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->image(), poster);

    layer->setValueForKey(CGImageObjectMake(frames[2]), "contents");
    EXPECT_EQ(frameIndexOf(layer->contents()), 2);
    EXPECT_EQ(renderedFrame(), 2);

    // Objects that are not images leave the contents as they are.
    for (const Strong<NSObject>& other : {CANumber(1), CGColorObjectMake(CGColorCreateGenericRGB(1, 0, 0, 1))}) {
        layer->applyValueForKeyPath("contents", other);
        EXPECT_EQ(frameIndexOf(layer->contents()), 2);
        EXPECT_FALSE(CGImageFromObject(other));
    }

    layer->setValueForKey(nullptr, "contents");
    EXPECT_FALSE(layer->contents());
    EXPECT_FALSE(layer->valueForKey("contents"));
    EXPECT_FALSE(CGImageObjectMake(nullptr));
}
