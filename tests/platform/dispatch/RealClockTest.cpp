// The real clock, as programs run it: a few milliseconds of real time only.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

TEST(RealClockTest, DelayedWorkAndTimersFireWhileTheMainLoopRuns) {
    ASSERT_FALSE(LSPlatformClockIsVirtual());
    const double start = CACurrentMediaTime();
    std::vector<std::string> log;
    std::atomic<bool> background{false};
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 4 * NSEC_PER_MSEC), dispatch_get_main_queue(), [&] {
        log.push_back("after4ms");
    });
    // This block runs on a worker thread, so its flag is atomic. The other blocks run on the main
    // loop, the same thread as the test, so log and ticks can stay plain.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 1 * NSEC_PER_MSEC), dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0),
                   [&] { background = true; });
    int ticks = 0;
    NSTimer::scheduledTimerWithTimeInterval(0.002, true, [&](NSTimer* t) {
        if (++ticks == 3) t->invalidate();
    });
    // All blocks capture locals by reference, so the loop must run until each has done its work
    // before the test returns. The 5.0 is only a limit for a hang.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return !log.empty() && ticks == 3 && background.load(); }, 5.0));
    EXPECT_EQ(log, std::vector<std::string>{"after4ms"});
    // Only a lower bound holds on real time: a 4 ms delay may end late but not early.
    EXPECT_GE(CACurrentMediaTime() - start, 0.004);
    EXPECT_TRUE(LSPlatformIsMainThread());
}

TEST(RealClockTest, StopEndsARunningLoop) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 2 * NSEC_PER_MSEC), dispatch_get_main_queue(), [] {
        LSPlatformStopMainLoop();
    });
    const double start = CACurrentMediaTime();
    LSPlatformRunMainLoopForever();
    // The loop has no condition of its own, so only the stop sent after 2 ms ends it. The bound is
    // wide to allow for a busy machine.
    EXPECT_LT(CACurrentMediaTime() - start, 5.0);
}
