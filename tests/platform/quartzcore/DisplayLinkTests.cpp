// CADisplayLink on the virtual clock: cadence, timestamps, pause, rate
// changes and invalidation (which releases the target).

#include "platform/foundation/NSRunLoop.h"
#include "platform/quartzcore/CADisplayLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what each tick reports so that a test can read it after advancing the clock. The fields
// are public because the tick handler is a free function, registered under the selector the links
// are created with.
class TickTarget : public NSObject {
    OBJC_CLASS(TickTarget)
public:
    std::vector<double> stamps;
    std::vector<double> durations;
    bool invalidateOnThird = false;
};

void TickTarget_tick(TickTarget* self, SEL, CADisplayLink* link) {
    // Stamps count from the start of the virtual clock, so a test can compare them with the
    // seconds it has advanced in total.
    self->stamps.push_back(link->timestamp() - kLSVirtualClockStart);
    self->durations.push_back(link->duration());
    // The stamp is stored before the count is checked, so the third tick is recorded and then ends
    // the link from inside its own callback.
    if (self->invalidateOnThird && self->stamps.size() == 3) link->invalidate();
}

class DisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override { LSPlatformUseVirtualClock(); }
};

} // namespace

OBJC_CLASS_IMPL(TickTarget, NSObject) { objc::class_addMethod(cls, SEL_("tick:"), &TickTarget_tick); }

TEST_F(DisplayLinkTest, TicksAtThePreferredRate) {
    auto target = objc::make<TickTarget>();
    auto link = CADisplayLink::displayLinkWithTarget(target, SEL_("tick:"));
    link->setPreferredFramesPerSecond(4);
    LSPlatformAdvanceClock(1);
    EXPECT_TRUE(target->stamps.empty());  // not on a run loop yet
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    // The link joins at 1 s with a 0.25 s period, so ticks fall at 1.25, 1.5, 1.75 and 2 s. The
    // extra 0.01 s keeps the fourth clear of rounding, and the fifth, at 2.25 s, stays out of
    // reach.
    LSPlatformAdvanceClock(1.01);
    ASSERT_EQ(target->stamps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(target->stamps[i], 1.25 + 0.25 * double(i), 1e-6);
        EXPECT_DOUBLE_EQ(target->durations[i], 0.25);
    }
    EXPECT_NEAR(link->targetTimestamp() - link->timestamp(), 0.25, 1e-12);
    link->invalidate();
}

TEST_F(DisplayLinkTest, DefaultsToTheScreenRateAndPauses) {
    auto target = objc::make<TickTarget>();
    auto link = CADisplayLink::displayLinkWithTarget(target, SEL_("tick:"));
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
    // No rate is set here, so 30 ticks in half a second means 60 a second.
    LSPlatformAdvanceClock(0.5 + 1e-6);
    EXPECT_EQ(target->stamps.size(), 30u);
    link->setPaused(true);
    LSPlatformAdvanceClock(0.5);
    EXPECT_EQ(target->stamps.size(), 30u);
    link->setPaused(false);
    link->setPreferredFramesPerSecond(10);
    // Ten a second for half a second adds 5 to the 30, which also shows that ticks missed during
    // the pause are not made up.
    LSPlatformAdvanceClock(0.5 + 1e-6);
    EXPECT_EQ(target->stamps.size(), 35u);
    link->invalidate();
}

TEST_F(DisplayLinkTest, InvalidateStopsTicksAndReleasesTheTarget) {
    Weak<TickTarget> weakTarget;
    Weak<CADisplayLink> weakLink;
    {
        auto target = objc::make<TickTarget>();
        target->invalidateOnThird = true;
        weakTarget = target.get();
        auto link = CADisplayLink::displayLinkWithTarget(target, SEL_("tick:"));
        weakLink = link.get();
        link->setPreferredFramesPerSecond(20);
        link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    }
    // The run loop keeps the link, and the link its target.
    ASSERT_TRUE(weakTarget.lock());
    // At 20 ticks a second the third comes after 0.15 s, well inside this step.
    LSPlatformAdvanceClock(1);
    EXPECT_EQ(weakTarget.expired(), true);
    EXPECT_EQ(weakLink.expired(), true);
}
