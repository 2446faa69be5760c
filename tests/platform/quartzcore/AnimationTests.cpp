// Animations held by layers: records, removal on the virtual clock, the
// delegate calls, sampling of basic, keyframe, spring and group animations,
// presentation values, CATransaction completion, and animations on a layer
// whose time stands still.

#include "support/TurnBound.h"

#include "platform/quartzcore/QuartzCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Delegate that logs what it is told as a word and the milliseconds since the virtual clock
// started: start, stop for an animation that ran to its end, cut for one that was taken off early.
class AnimationRecorder : public NSObject {
    OBJC_CLASS(AnimationRecorder)
public:
    std::vector<std::string> events;
};

void AnimationRecorder_didStart(AnimationRecorder* self, SEL, CAAnimation*) {
    self->events.push_back("start@" + std::to_string(std::lround((CACurrentMediaTime() - kLSVirtualClockStart) * 1000)));
}
void AnimationRecorder_didStop(AnimationRecorder* self, SEL, CAAnimation*, bool finished) {
    self->events.push_back(std::string(finished ? "stop" : "cut") + "@" +
                           std::to_string(std::lround((CACurrentMediaTime() - kLSVirtualClockStart) * 1000)));
}

// Gives each test a layer and a recorder on a virtual clock, so time moves when a test advances it
// and the expected values can be exact.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the times the layer and its animations take are virtual ones and
        // now() starts at 0.
        LSPlatformUseVirtualClock();
        layer = CALayer::layer();
        layer->setFrame(CGRectMake(0, 0, 100, 100));
        recorder = objc::make<AnimationRecorder>();
        LSPlatformDrainMainQueue();
    }
    /// Seconds since the test started.
    static double now() { return CACurrentMediaTime() - kLSVirtualClockStart; }
    static Strong<CABasicAnimation> basic(const char* keyPath, Strong<NSObject> from, Strong<NSObject> to, double duration) {
        auto a = CABasicAnimation::animationWithKeyPath(keyPath);
        a->setFromValue(from);
        a->setToValue(to);
        a->setDuration(duration);
        return a;
    }
    /// Advances the clock; false when the paused end of an animation of
    /// `layer` kept the main loop turning, its animations then taken off.
    static bool advanceWithinTurns(CALayer* layer, double seconds) {
        // The strong reference captured by the callback keeps the layer alive while the clock
        // runs.
        Strong<CALayer> keep(layer);
        return turnbound::advanceClock(seconds, [keep] { keep->removeAllAnimations(); });
    }
    double presented(const char* keyPath) {
        // Stays NAN when the key path gives no number; a comparison with NAN fails, so such a case
        // cannot pass for a real value.
        double d = NAN;
        CAValueGetDouble(layer->presentationLayer()->valueForAnimatableKeyPath(keyPath), &d);
        return d;
    }

    Strong<CALayer> layer;
    Strong<AnimationRecorder> recorder;
};

} // namespace

OBJC_CLASS_IMPL(AnimationRecorder, NSObject) {
    objc::class_addMethod(cls, SEL_("animationDidStart:"), &AnimationRecorder_didStart);
    objc::class_addMethod(cls, SEL_("animationDidStop:finished:"), &AnimationRecorder_didStop);
}

TEST_F(AnimationTest, AddingRecordsACopyWithItsBeginTimeResolved) {
    auto a = basic("opacity", CANumber(0), CANumber(1), 2);
    layer->addAnimation(a, "fade");
    // Changing the original after adding it must not reach the layer's copy, which keeps 2
    // seconds. The begin time shows the reverse: 0 is replaced by the current time in the copy
    // only.
    a->setDuration(9);
    CAAnimation* held = layer->animationForKey("fade");
    ASSERT_TRUE(held);
    EXPECT_NE(held, a.get());
    EXPECT_EQ(held->duration(), 2);
    EXPECT_DOUBLE_EQ(held->beginTime(), CACurrentMediaTime());
    EXPECT_EQ(a->beginTime(), 0);
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"fade"}));
    EXPECT_THROW(layer->addAnimation(nullptr, "x"), NSException);
}

TEST_F(AnimationTest, FinishedAnimationsLeaveTheLayerAndTellTheDelegate) {
    auto a = basic("opacity", CANumber(0), CANumber(1), 2);
    a->setDelegate(recorder);
    layer->addAnimation(a, "fade");
    auto kept = basic("position.x", CANumber(0), CANumber(10), 1);
    kept->setRemovedOnCompletion(false);
    kept->setFillMode(kCAFillModeForwards);
    layer->addAnimation(kept, "kept");
    auto forever = basic("opacity", CANumber(0), CANumber(1), 0.5);
    forever->setRepeatCount(HUGE_VALF);
    layer->addAnimation(forever, "forever");

    LSPlatformAdvanceClock(1.999);
    EXPECT_TRUE(layer->animationForKey("fade"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0"}));
    // The clock ends at 2.001 s, yet the entry says 2000: the delegate is called as the clock
    // passes the end time, not after the whole step.
    LSPlatformAdvanceClock(0.002);
    EXPECT_FALSE(layer->animationForKey("fade"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0", "stop@2000"}));
    // Kept with a forward fill, it holds its end value.
    EXPECT_TRUE(layer->animationForKey("kept"));
    EXPECT_DOUBLE_EQ(presented("position.x"), 10);
    LSPlatformAdvanceClock(100);
    EXPECT_TRUE(layer->animationForKey("forever"));
}

TEST_F(AnimationTest, RemovedOrReplacedAnimationsStopUnfinished) {
    auto a = basic("opacity", CANumber(0), CANumber(1), 2);
    a->setDelegate(recorder);
    layer->addAnimation(a, "fade");
    LSPlatformAdvanceClock(0.5);
    // Adding under a key in use cuts the old animation at once. The new one's start is logged only
    // when the clock next advances, though stamped 500, which is why it is missing from the first
    // list and present in the second.
    layer->addAnimation(a, "fade");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0", "cut@500"}));
    LSPlatformAdvanceClock(0.5);
    layer->removeAnimationForKey("fade");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0", "cut@500", "start@500", "cut@1000"}));
    // Its end time passing later changes nothing.
    LSPlatformAdvanceClock(5);
    EXPECT_EQ(recorder->events.size(), 4u);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(AnimationTest, LayerSpeedScalesAnimationTime) {
    auto parent = CALayer::layer();
    // Time in the parent and below it runs twice as fast, so the animation of 1 s lasts 0.5 s on
    // the clock. After 0.25 s it is halfway, and it stops at 500 ms.
    parent->setSpeed(2);
    parent->addSublayer(layer);
    auto a = basic("opacity", CANumber(0), CANumber(1), 1);
    a->setDelegate(recorder);
    layer->addAnimation(a, "fast");
    // The begin time is kept in the layer's own time. Converting that to a null layer gives the
    // global time again.
    EXPECT_DOUBLE_EQ(layer->animationForKey("fast")->beginTime(), layer->localTime());
    EXPECT_DOUBLE_EQ(layer->convertTimeToLayer(layer->localTime(), nullptr), CACurrentMediaTime());
    LSPlatformAdvanceClock(0.25);
    EXPECT_NEAR(presented("opacity"), 0.5, 1e-9);
    LSPlatformAdvanceClock(0.26);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0", "stop@500"}));
}

TEST_F(AnimationTest, FutureBeginTimeStartsLater) {
    auto a = basic("opacity", CANumber(0.2), CANumber(0.8), 1);
    a->setBeginTime(CACurrentMediaTime() + 2);
    a->setDelegate(recorder);
    layer->addAnimation(a, "later");
    EXPECT_FLOAT_EQ(static_cast<float>(presented("opacity")), 1);  // not begun: the model value
    LSPlatformAdvanceClock(2.5);
    // 2.5 s is 0.5 s after the begin, halfway from 0.2 to 0.8.
    EXPECT_NEAR(presented("opacity"), 0.5, 1e-9);
    LSPlatformAdvanceClock(1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@2000", "stop@3000"}));
}

TEST_F(AnimationTest, PresentationSamplesBasicAnimations) {
    layer->setPosition({50, 50});
    auto move = basic("position", CAValueWithPoint({0, 0}), CAValueWithPoint({100, 200}), 2);
    layer->addAnimation(move, "move");
    auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
    grow->setToValue(CANumber(3));  // from the model value, 1
    grow->setDuration(2);
    layer->addAnimation(grow, "grow");
    auto tint = basic("backgroundColor", CGColorObjectMake(CGColorCreateGenericRGB(1, 0, 0, 1)),
                      CGColorObjectMake(CGColorCreateGenericRGB(0, 0, 1, 1)), 2);
    layer->addAnimation(tint, "tint");

    // A quarter of the 2 s passes: x is 25 and y is 50, the scale is 1 + 2 * 0.25 = 1.5, and red
    // has given a quarter to blue.
    LSPlatformAdvanceClock(0.5);
    Strong<CALayer> p = layer->presentationLayer();
    EXPECT_EQ(p->modelLayer(), layer.get());
    EXPECT_EQ(p->position(), CGPointMake(25, 50));
    EXPECT_NEAR(CATransform3DDecompose(p->transform()).scaleX, 1.5, 1e-9);
    EXPECT_NEAR(p->backgroundColor()->red(), 0.75, 1e-9);
    EXPECT_NEAR(p->backgroundColor()->blue(), 0.25, 1e-9);
    // The model keeps its own values.
    EXPECT_EQ(layer->position(), CGPointMake(50, 50));
    EXPECT_TRUE(CATransform3DIsIdentity(layer->transform()));
}

TEST_F(AnimationTest, RepeatAutoreverseAndTimingFunction) {
    auto a = basic("opacity", CANumber(0), CANumber(1), 1);
    // A cycle of 1 s forward and 1 s back, run twice, takes 4 s. At 3.75 s the second way back has
    // 0.25 s left, so the opacity is 0.25.
    a->setAutoreverses(true);
    a->setRepeatCount(2);
    layer->addAnimation(a, "pulse");
    struct Case {
        double at;
        double opacity;
    };
    for (Case c : {Case{0.25, 0.25}, Case{1.0, 1.0}, Case{1.5, 0.5}, Case{2.25, 0.25}, Case{3.75, 0.25}}) {
        // Times in the table count from the start of the test, hence the step is the difference to
        // now(); they have to be in ascending order.
        LSPlatformAdvanceClock(c.at - now());
        EXPECT_NEAR(presented("opacity"), c.opacity, 1e-9) << "at " << c.at;
    }
    LSPlatformAdvanceClock(4.01 - now());
    EXPECT_FALSE(layer->animationForKey("pulse"));

    auto eased = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    EXPECT_NEAR(eased->evaluate(0.5), 0.5, 1e-6);
    EXPECT_LT(eased->evaluate(0.25), 0.2);
    EXPECT_GT(eased->evaluate(0.75), 0.8);
    auto easedIn = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
    EXPECT_LT(easedIn->evaluate(0.5), 0.4);
}

TEST_F(AnimationTest, KeyframesSampleLinearAndDiscrete) {
    struct Case {
        const char* mode;
        std::vector<double> keyTimes;
        double at;
        double expected;
    };
    // `at` is seconds into a 2 s animation.
    const std::vector<Case> cases = {
        {kCAAnimationLinear, {0, 0.25, 0.5, 0.75, 1}, 0.75, 0.45},   // halfway from 0.7 to 0.2
        {kCAAnimationLinear, {0, 0.25, 0.5, 0.75, 1}, 1.75, 0.3},    // halfway from 0.6 to 0
        {kCAAnimationLinear, {}, 0.75, 0.45},                        // even spacing: the same key times
        {kCAAnimationLinear, {0, 0.1, 0.2, 0.3, 1}, 1.2, 0.6 * 4 / 7}, // 3/7 of the way from 0.6 to 0
        {kCAAnimationDiscrete, {0, 0.25, 0.5, 0.75, 1}, 0.8, 0.7},
        {kCAAnimationDiscrete, {0, 0.25, 0.5, 0.75, 1}, 1.6, 0.6},
        {kCAAnimationDiscrete, {}, 1.3, 0.6},                        // five equal steps of 0.4 s: the fourth value
    };
    for (const Case& c : cases) {
        auto glow = CAKeyframeAnimation::animationWithKeyPath("shadowOpacity");
        glow->setValues({CANumber(0), CANumber(0.7), CANumber(0.2), CANumber(0.6), CANumber(0)});
        glow->setKeyTimes(c.keyTimes);
        glow->setCalculationMode(c.mode);
        glow->setDuration(2);
        // Setting the begin time back by c.at samples the animation at that point without moving
        // the clock. Adding under the same key replaces the previous case. In the discrete mode a
        // value holds until the next key time: 0.8 s of 2 s is 0.4, past 0.25 and short of 0.5, so
        // the second value, 0.7, applies.
        glow->setBeginTime(CACurrentMediaTime() - c.at);
        layer->addAnimation(glow, "dblGlow");
        EXPECT_NEAR(presented("shadowOpacity"), c.expected, 1e-6) << c.mode << " at " << c.at;
    }
}

TEST_F(AnimationTest, KeyframesOfColourListsAndTransforms) {
    auto gradient = CAGradientLayer::layer();
    auto colors = CAKeyframeAnimation::animationWithKeyPath("colors");
    auto red = CGColorObjectMake(CGColorCreateGenericRGB(1, 0, 0, 1));
    auto blue = CGColorObjectMake(CGColorCreateGenericRGB(0, 0, 1, 1));
    // Lists are blended entry by entry: after a quarter of the time the first entry has gone a
    // quarter of the way from red to blue and the second the reverse, so the stronger component of
    // each is 0.75.
    colors->setValues({NSArray::arrayWithObjects({red, blue}), NSArray::arrayWithObjects({blue, red})});
    colors->setDuration(4);
    gradient->addAnimation(colors, "ac");
    auto jelly = CAKeyframeAnimation::animationWithKeyPath("transform");
    jelly->setValues({CAValueWithTransform(CATransform3DIdentity), CAValueWithTransform(CATransform3DMakeScale(1.06, 0.94, 1))});
    jelly->setDuration(4);
    gradient->addAnimation(jelly, "lsFxBody");
    LSPlatformAdvanceClock(1);
    auto p = objc::as<CAGradientLayer>(gradient->presentationLayer());
    ASSERT_TRUE(p);
    ASSERT_EQ(p->colors().size(), 2u);
    EXPECT_NEAR(p->colors()[0]->red(), 0.75, 1e-9);
    EXPECT_NEAR(p->colors()[1]->blue(), 0.75, 1e-9);
    CATransformComponents c = CATransform3DDecompose(p->transform());
    EXPECT_NEAR(c.scaleX, 1.015, 1e-9);
    EXPECT_NEAR(c.scaleY, 0.985, 1e-9);
}

TEST_F(AnimationTest, GroupsTimeTheirChildrenAndSpringsSettle) {
    auto group = CAAnimationGroup::animation();
    auto fade = basic("opacity", CANumber(0), CANumber(1), 1);
    auto slide = basic("position.x", CANumber(0), CANumber(100), 1);
    // Within a group a begin time counts from the group's start, so the slide runs from second 1
    // to second 2, after the fade.
    slide->setBeginTime(1);
    group->setAnimations({fade, slide});
    group->setDuration(2);
    layer->addAnimation(group, "both");
    LSPlatformAdvanceClock(0.5);
    EXPECT_NEAR(presented("opacity"), 0.5, 1e-9);
    // The 100 by 100 frame centres the layer's position at 50.
    EXPECT_NEAR(presented("position.x"), 50, 1e-9);  // slide not begun: the model value
    LSPlatformAdvanceClock(1);
    EXPECT_NEAR(presented("opacity"), 1, 1e-9);      // fade over: the model value again
    EXPECT_NEAR(presented("position.x"), 50, 1e-9);  // halfway through the slide

    auto spring = CASpringAnimation::animationWithKeyPath("position.y");
    // With mass 1 and stiffness 100 the critical damping is 2 * sqrt(100) = 20. A damping of 10 is
    // half of that, so the spring overshoots, in theory to about 1.16, and then settles at 1.
    spring->setDamping(10);
    spring->setStiffness(100);
    spring->setMass(1);
    EXPECT_DOUBLE_EQ(spring->springValue(0), 0);
    double settle = spring->settlingDuration();
    EXPECT_GT(settle, 0.5);
    EXPECT_LT(settle, 2);
    EXPECT_NEAR(spring->springValue(settle), 1, 0.001);
    // Underdamped: it overshoots on the way.
    double peak = 0;
    for (double t = 0; t < settle; t += 0.01) peak = std::max(peak, spring->springValue(t));
    EXPECT_GT(peak, 1.1);
}

TEST_F(AnimationTest, FadeTransitionRaisesOpacity) {
    auto t = CATransition::animation();
    t->setDuration(0.4);
    layer->addAnimation(t, "lsPageBgFade");
    LSPlatformAdvanceClock(0.1);
    // No type is set and the transition fades; a quarter of 0.4 s gives 0.25.
    EXPECT_NEAR(presented("opacity"), 0.25, 1e-9);
    LSPlatformAdvanceClock(0.31);
    EXPECT_FALSE(layer->animationForKey("lsPageBgFade"));
}

TEST_F(AnimationTest, TransactionCompletionWaitsForItsAnimations) {
    std::vector<std::string> log;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    EXPECT_TRUE(CATransaction::disableActions());
    // With no animation to wait for, the block runs inside commit, so its time is 0.
    CATransaction::setCompletionBlock([&] { log.push_back("empty@" + std::to_string(now())); });
    CATransaction::commit();
    EXPECT_EQ(log, (std::vector<std::string>{"empty@" + std::to_string(0.0)}));

    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("outer"); });
    // The inner transaction owns a, the outer one b, so their completions come apart: inner after
    // 1.5 s, outer when b is gone.
    CATransaction::begin();
    CATransaction::setAnimationDuration(1.5);
    CATransaction::setCompletionBlock([&] { log.push_back("inner"); });
    auto a = CABasicAnimation::animationWithKeyPath("opacity");  // no duration: the transaction's
    a->setToValue(CANumber(0));
    layer->addAnimation(a, "a");
    CATransaction::commit();
    auto b = basic("opacity", CANumber(0), CANumber(1), 3);
    layer->addAnimation(b, "b");
    CATransaction::commit();
    EXPECT_EQ(layer->animationForKey("a")->duration(), 1.5);
    EXPECT_EQ(log.size(), 1u);
    LSPlatformAdvanceClock(1.6);
    EXPECT_EQ(log, (std::vector<std::string>{"empty@" + std::to_string(0.0), "inner"}));
    // Removing b ends the outer wait at once, without the clock reaching 3 s. A removed animation
    // counts as done.
    layer->removeAnimationForKey("b");
    EXPECT_EQ(log.back(), "outer");
}

// A paused layer (speed 0, its time kept in the offset, as a view that left
// the window pauses its animation) holds a finite animation where it is: it
// neither ends nor keeps the clock busy, and it ends on time once the layer
// runs again.
TEST_F(AnimationTest, PausedLayerHoldsItsAnimationUntilResumed) {
    auto a = basic("opacity", CANumber(0), CANumber(1), 0.3);
    a->setDelegate(recorder);
    layer->addAnimation(a, "fade");
    LSPlatformAdvanceClock(0.1);
    // Read before the speed changes, because setting the speed to 0 alters the local time. With
    // speed 0 the local time is just the offset, so storing this value there freezes the layer
    // where it was.
    const CFTimeInterval pausedAt = layer->localTime();
    layer->setSpeed(0);
    layer->setTimeOffset(pausedAt);

    ASSERT_TRUE(advanceWithinTurns(layer.get(), 1)) << "the paused animation's end kept the main loop turning";
    EXPECT_TRUE(layer->animationForKey("fade"));
    EXPECT_NEAR(presented("opacity"), 1.0 / 3, 1e-6);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0"}));
    EXPECT_EQ(LSPlatformNextOneShotFireTime(), INFINITY);

    // Resumed from where it stopped, at 1.1 s: 0.2 s of the animation are left.
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    // The begin time has to be zeroed before the conversion, which takes the layer's own begin
    // time into account. The clock then reads 1.1 s and the paused time was 0.1 s, so the layer
    // begins 1.0 s late and goes on at 0.1 s.
    layer->setBeginTime(0);
    layer->setBeginTime(layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr) - pausedAt);
    // 0.199 s more is just short of the end at 1.3 s, and another 0.002 s passes it.
    LSPlatformAdvanceClock(0.199);
    EXPECT_TRUE(layer->animationForKey("fade"));
    LSPlatformAdvanceClock(0.002);
    EXPECT_FALSE(layer->animationForKey("fade"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start@0", "stop@1300"}));
}

// Under a stopped parent the same: the animation ends once its layer is in
// a running tree again, moved there or with the parent resumed.
TEST_F(AnimationTest, AnimationUnderAStoppedParentEndsOnceItsTimeRuns) {
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "moved to a running parent" : "parent resumed");
        // The recorder is shared by both rounds, so the first round's entries have to go.
        recorder->events.clear();
        auto stopped = CALayer::layer();
        stopped->setSpeed(0);
        stopped->addSublayer(layer);
        auto a = basic("opacity", CANumber(0), CANumber(1), 0.5);
        a->setDelegate(recorder);
        layer->addAnimation(a, "fade");
        ASSERT_TRUE(advanceWithinTurns(layer.get(), 2));
        EXPECT_TRUE(layer->animationForKey("fade"));
        if (move) {
            auto running = CALayer::layer();
            running->addSublayer(layer);
        } else {
            stopped->setSpeed(1);
        }
        ASSERT_TRUE(advanceWithinTurns(layer.get(), 3));
        EXPECT_FALSE(layer->animationForKey("fade"));
        // Exactly one start and one end are expected. Only the prefix of the second is compared,
        // so the time of the stop is left open, while a cut would fail.
        ASSERT_EQ(recorder->events.size(), 2u);
        EXPECT_EQ(recorder->events[1].rfind("stop@", 0), 0u) << recorder->events[1];
        layer->removeFromSuperlayer();
    }
}
