// The virtual clock: ordering of everything timed on the main loop.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Event {
    std::string what;
    double at;
};

class ClockTest : public ::testing::Test {
protected:
    // Each test relies on the clock standing at `kLSVirtualClockStart` here, since recorded times
    // and deadlines are measured from that point.
    void SetUp() override { LSPlatformUseVirtualClock(); }

    /// Records an event at the current media time, relative to the start.
    void record(const std::string& what) { events.push_back({what, CACurrentMediaTime() - kLSVirtualClockStart}); }
    // The deadline counts from the virtual time at the moment of the call, so a block that calls
    // this while it runs at 0.1 with 0.05 gets 0.15. The cast drops any fraction of a nanosecond.
    dispatch_time_t after(double seconds) { return dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)); }

    std::vector<Event> events;
};

} // namespace

// A test object that records the selectors sent to it.
class ClockTestTarget : public NSObject {
    OBJC_CLASS(ClockTestTarget)
public:
    // Not owned: the vector must outlive every call of `ping`. While it is null, `ping` records
    // nothing.
    std::vector<Event>* log = nullptr;
};

// Has the shape of a method without arguments as the runtime calls it: the receiver, then the
// selector.
static void ClockTestTarget_ping(ClockTestTarget* self, SEL) {
    if (self->log) self->log->push_back({"perform", CACurrentMediaTime() - kLSVirtualClockStart});
}

// Adds `ping` to the class by name, which is how the delayed perform finds it.
OBJC_CLASS_IMPL(ClockTestTarget, NSObject) { objc::class_addMethod(cls, SEL_("ping"), &ClockTestTarget_ping); }

TEST_F(ClockTest, VirtualTimeStandsStillUntilAdvanced) {
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), kLSVirtualClockStart);
    EXPECT_DOUBLE_EQ(NSDate::date()->timeIntervalSince1970(), kLSVirtualWallClockStart);
    // One advance moves the media time and the wall clock by the same amount.
    LSPlatformAdvanceClock(1.5);
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), kLSVirtualClockStart + 1.5);
    EXPECT_DOUBLE_EQ(NSDate::date()->timeIntervalSince1970(), kLSVirtualWallClockStart + 1.5);
    EXPECT_TRUE(LSPlatformIsMainThread());
}

// Mixes four ways of scheduling in one window to show that they share a single timeline. The calls
// are deliberately not in time order: 0.2, 0.15, 0.2, 0.1 and then 0.3.
TEST_F(ClockTest, TimedItemsOfEveryKindFireInTimeOrderAtTheirOwnTime) {
    auto target = objc::make<ClockTestTarget>();
    target->log = &events;
    dispatch_after(after(0.2), dispatch_get_main_queue(), [&] {
        record("after0.2");
        // Main-queue work posted by a fired item runs before the next item.
        dispatch_async(dispatch_get_main_queue(), [&] { record("async-from-after0.2"); });
    });
    NSTimer::scheduledTimerWithTimeInterval(0.15, false, [&](NSTimer*) { record("timer0.15"); });
    LSPerformSelectorAfterDelay(target, SEL_("ping"), nullptr, 0.2);
    dispatch_after(after(0.1), dispatch_get_main_queue(), [&] {
        record("after0.1");
        // Scheduled during the advance and due inside the window: runs too,
        // after the timer that was already due at the same time.
        dispatch_after(after(0.05), dispatch_get_main_queue(), [&] { record("nested0.15"); });
    });
    dispatch_after(after(0.3), dispatch_get_main_queue(), [&] { record("after0.3"); });

    // The window ends at 0.25, so the item due at 0.3 must stay pending. At 0.2 the block
    // scheduled first runs, then the async block it posted, and only then the perform due at the
    // same time.
    LSPlatformAdvanceClock(0.25);
    const std::vector<Event> expected = {
        {"after0.1", 0.1}, {"timer0.15", 0.15}, {"nested0.15", 0.15}, {"after0.2", 0.2},
        {"async-from-after0.2", 0.2}, {"perform", 0.2},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].what, expected[i].what) << i;
        EXPECT_NEAR(events[i].at, expected[i].at, 1e-9) << i;
    }
    // The clock ends at the end of the window, not at the last item that ran at 0.2.
    EXPECT_NEAR(CACurrentMediaTime() - kLSVirtualClockStart, 0.25, 1e-9);

    // 0.25 + 0.05 lands on 0.3, and an item due exactly at the end of the window still runs.
    LSPlatformAdvanceClock(0.05);
    ASSERT_EQ(events.size(), expected.size() + 1);
    EXPECT_EQ(events.back().what, "after0.3");
    EXPECT_NEAR(events.back().at, 0.3, 1e-9);
}

TEST_F(ClockTest, ItemsDueAtTheSameTimeRunInTheOrderTheyWereScheduled) {
    // `i` is captured by value because the blocks run long after the loop has ended.
    for (int i = 0; i < 4; ++i) dispatch_after(after(0.5), dispatch_get_main_queue(), [this, i] { record("after" + std::to_string(i)); });
    NSTimer::scheduledTimerWithTimeInterval(0.5, false, [&](NSTimer*) { record("timer"); });
    dispatch_after(after(0.5), dispatch_get_main_queue(), [&] { record("after4"); });
    // Posted last but expected first: plain main-queue work is due now and so runs before time
    // moves to 0.5.
    dispatch_async(dispatch_get_main_queue(), [&] { record("async"); });

    LSPlatformAdvanceClock(0.5);
    std::vector<std::string> order;
    for (auto& e : events) order.push_back(e.what);
    EXPECT_EQ(order, (std::vector<std::string>{"async", "after0", "after1", "after2", "after3", "timer", "after4"}));
}

TEST_F(ClockTest, DrainRunsMainQueueWorkWithoutMovingTime) {
    int ran = 0;
    dispatch_async(dispatch_get_main_queue(), [&] {
        ++ran;
        dispatch_async(dispatch_get_main_queue(), [&] { ++ran; });
    });
    // Adds 100 so that a drain that ran this timed block would show up as 102 instead of 2.
    dispatch_after(after(0.01), dispatch_get_main_queue(), [&] { ran += 100; });
    EXPECT_EQ(ran, 0) << "dispatch_async never runs synchronously";
    // The result counts the blocks that ran, including the one posted by the first block during
    // the drain.
    EXPECT_EQ(LSPlatformDrainMainQueue(), 2u);
    EXPECT_EQ(ran, 2);
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), kLSVirtualClockStart);
}

TEST_F(ClockTest, DrainStopsAtItsBoundWhenABlockKeepsRepostingItself) {
    std::function<void()> repost;
    size_t runs = 0;
    // Captures itself by reference, so each run posts whatever `repost` holds at that moment.
    repost = [&] {
        ++runs;
        dispatch_async(dispatch_get_main_queue(), repost);
    };
    dispatch_async(dispatch_get_main_queue(), repost);
    EXPECT_EQ(LSPlatformDrainMainQueue(), 100000u);
    EXPECT_EQ(runs, 100000u);
    // Emptying the function ends the chain, since the next post through `repost` does nothing. The
    // second drain clears what the bounded one left queued, as those blocks refer to locals of
    // this test.
    repost = [] {};
    LSPlatformDrainMainQueue();
}

TEST_F(ClockTest, DispatchAfterOnAGlobalQueueIsHandedOverWhenTimeReachesIt) {
    std::atomic<bool> ran{false};
    // Starts as true so that only the block, running off the main thread, can turn it false. The
    // block sets it before `ran`, so it is settled once the wait sees `ran`.
    std::atomic<bool> onMain{true};
    dispatch_after(after(1.0), dispatch_get_global_queue(QOS_CLASS_UTILITY, 0), [&] {
        onMain = LSPlatformIsMainThread();
        ran = true;
    });
    LSPlatformAdvanceClock(0.999);
    // The 0.02 of this wait does not move the virtual clock: otherwise 0.999 + 0.02 would pass 1.0
    // and the block would run.
    EXPECT_FALSE(LSPlatformRunMainLoopUntil([&] { return ran.load(); }, 0.02));
    LSPlatformAdvanceClock(0.001);
    EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return ran.load(); }, 5.0));
    EXPECT_FALSE(onMain.load());
}

TEST_F(ClockTest, FrameCallbacksTickAtTheirRateAndCanPauseAndStop) {
    std::vector<double> ticks;
    LSFrameCallbackHandle handle = LSPlatformAddFrameCallback(
        [&](CFTimeInterval t) { ticks.push_back(t - kLSVirtualClockStart); }, 4);
    // Four ticks a second puts them at 0.25, 0.5, 0.75 and 1.0: the first comes one interval after
    // the callback was added, and the one at the end of the window counts.
    LSPlatformAdvanceClock(1.0);
    ASSERT_EQ(ticks.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ticks[i], 0.25 * static_cast<double>(i + 1), 1e-9);

    LSPlatformSetFrameCallbackPaused(handle, true);
    LSPlatformAdvanceClock(1.0);
    EXPECT_EQ(ticks.size(), 4u);
    // Ticks missed during the pause are not made up: half a second after resuming adds two, 4 + 2
    // = 6.
    LSPlatformSetFrameCallbackPaused(handle, false);
    LSPlatformAdvanceClock(0.5);
    EXPECT_EQ(ticks.size(), 6u);

    LSPlatformRemoveFrameCallback(handle);
    LSPlatformAdvanceClock(1.0);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(ClockTest, FrameCallbackRateDefaultsToTheScreenAndCanRemoveItselfWhileTicking) {
    int ticks = 0;
    LSFrameCallbackHandle handle = 0;
    // The callback reads `handle` by reference, because the value is assigned only after this call
    // returns.
    handle = LSPlatformAddFrameCallback([&](CFTimeInterval) {
        if (++ticks == 3) LSPlatformRemoveFrameCallback(handle);
    }, 0);
    // A rate of 0 means `kLSMaximumFramesPerSecond`, so three frames fit here. The extra
    // microsecond keeps rounding from leaving the third tick just outside the window.
    LSPlatformAdvanceClock(3.0 / kLSMaximumFramesPerSecond + 1e-6);
    EXPECT_EQ(ticks, 3);
    LSPlatformAdvanceClock(1.0);
    EXPECT_EQ(ticks, 3);
}
