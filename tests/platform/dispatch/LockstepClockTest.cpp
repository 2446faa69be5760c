// The lockstep clock: background work finishes before time moves on, and a
// worker's wait with a timeout ends on the clock, so that what a program
// driving the clock produces does not depend on how fast the machine is.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class LockstepClockTest : public ::testing::Test {
protected:
    void SetUp() override { LSPlatformUseLockstepClock(); }
    static dispatch_time_t after(double seconds) {
        return dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC));
    }
    static double elapsed() { return CACurrentMediaTime() - kLSVirtualClockStart; }
    /// Real work that takes longer than a timed item's turn.
    static void slowWork() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
};

} // namespace

TEST_F(LockstepClockTest, BackgroundWorkOfEveryKindIsDoneBeforeTheNextItemRuns) {
    // Each starts at once and reports through `done`; the item due a
    // millisecond later must find all of them done.
    std::atomic<int> done{0};
    dispatch_queue_t global = dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0);
    dispatch_queue_t serial = dispatch_queue_create("lockstep.serial", DISPATCH_QUEUE_SERIAL);
    // Plain work on a global queue.
    dispatch_async(global, [&] {
        slowWork();
        ++done;
    });
    // Work that goes to the main queue and back before it is done.
    dispatch_async(global, [&, global] {
        slowWork();
        dispatch_async(dispatch_get_main_queue(), [&, global] {
            dispatch_async(global, [&] {
                slowWork();
                ++done;
            });
        });
    });
    // A serial queue whose job spreads work over the pool and waits for it.
    dispatch_async(serial, [&] {
        std::atomic<int> parts{0};
        dispatch_apply(8, global, [&](size_t) {
            slowWork();
            ++parts;
        });
        if (parts == 8) ++done;
    });
    // A worker waiting for the main thread.
    dispatch_async(global, [&] {
        int onMain = 0;
        dispatch_sync(dispatch_get_main_queue(), [&] { onMain = 1; });
        slowWork();
        done += onMain;
    });
    // Work handed to a background queue by a timed item.
    dispatch_after(after(0.0005), global, [&] {
        slowWork();
        ++done;
    });
    int seen = -1;
    dispatch_after(after(0.001), dispatch_get_main_queue(), [&] { seen = done.load(); });

    LSPlatformAdvanceClock(0.01);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(done.load(), 5);
}

TEST_F(LockstepClockTest, AWorkersTimedWaitEndsWhenTheClockReachesItsTimeout) {
    dispatch_semaphore_t never = dispatch_semaphore_create(0);
    std::atomic<long> result{-1};
    std::atomic<double> endedAt{0};
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&, never] {
        result = dispatch_semaphore_wait(never, after(0.5));
        endedAt = elapsed();
    });
    // A waiting worker does not hold the clock up, nor does real time end
    // its wait.
    ASSERT_TRUE(LSPlatformWaitForBackgroundWork(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    LSPlatformAdvanceClock(0.2);
    EXPECT_EQ(result.load(), -1);

    // The clock stops at the timeout on its way to the next item, so the
    // worker sees the time it asked for.
    double itemAt = 0;
    dispatch_after(after(1.0), dispatch_get_main_queue(), [&] { itemAt = elapsed(); });
    LSPlatformAdvanceClock(2.0);
    EXPECT_NE(result.load(), 0);
    EXPECT_NEAR(endedAt.load(), 0.5, 1e-9);
    EXPECT_NEAR(itemAt, 1.2, 1e-9);
}

TEST_F(LockstepClockTest, AWorkerWaitingForALaterItemGoesOnWhenTheItemHasRun) {
    dispatch_semaphore_t go = dispatch_semaphore_create(0);
    dispatch_group_t group = dispatch_group_create();
    dispatch_group_enter(group);
    std::vector<double> finished;
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&, go] {
        dispatch_semaphore_wait(go, DISPATCH_TIME_FOREVER);
        slowWork();
        dispatch_async(dispatch_get_main_queue(), [&] { finished.push_back(elapsed()); });
    });
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&, group] {
        dispatch_group_wait(group, DISPATCH_TIME_FOREVER);
        slowWork();
        dispatch_async(dispatch_get_main_queue(), [&] { finished.push_back(elapsed()); });
    });
    dispatch_after(after(0.3), dispatch_get_main_queue(), [go] { dispatch_semaphore_signal(go); });
    dispatch_after(after(0.4), dispatch_get_main_queue(), [group] { dispatch_group_leave(group); });
    // Each worker is done, and has reported back, before time moves past
    // the item that let it go on.
    double nextAt = 0;
    dispatch_after(after(0.35), dispatch_get_main_queue(), [&] { nextAt = elapsed(); });
    LSPlatformAdvanceClock(1.0);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_NEAR(finished[0], 0.3, 1e-9);
    EXPECT_NEAR(nextAt, 0.35, 1e-9);
    EXPECT_NEAR(finished[1], 0.4, 1e-9);
}

TEST_F(LockstepClockTest, TheNextOneShotFireTimeLeavesRepeatingItemsOut) {
    EXPECT_TRUE(std::isinf(LSPlatformNextOneShotFireTime()));
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [](NSTimer*) {});
    EXPECT_TRUE(std::isinf(LSPlatformNextOneShotFireTime()));
    dispatch_after(after(0.5), dispatch_get_main_queue(), [] {});
    auto once = NSTimer::scheduledTimerWithTimeInterval(0.25, false, [](NSTimer*) {});
    EXPECT_DOUBLE_EQ(LSPlatformNextOneShotFireTime(), kLSVirtualClockStart + 0.25);
    LSPlatformAdvanceClock(0.3);
    EXPECT_DOUBLE_EQ(LSPlatformNextOneShotFireTime(), kLSVirtualClockStart + 0.5);
    LSPlatformAdvanceClock(0.3);
    EXPECT_TRUE(std::isinf(LSPlatformNextOneShotFireTime()));
    repeating->invalidate();
}

// An event loop of its own on the main thread (the web engine's) that still
// owes answers holds the clock like background work, and is turned meanwhile.
TEST_F(LockstepClockTest, AnOutsideLoopThatIsBusyIsTurnedBeforeTimeMovesOn) {
    int owed = 5, turns = 0;
    LSPlatformSetMainLoopPump([&] { return ++turns, owed > 0 ? (--owed, true) : false; }, [&] { return owed > 0; });
    std::vector<int> seen;
    dispatch_after(after(0.01), dispatch_get_main_queue(), [&] { seen.push_back(owed); });
    LSPlatformAdvanceClock(0.02);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_GE(turns, 5);
    // Once it owes nothing it is no longer turned by the wait.
    const int before = turns;
    EXPECT_TRUE(LSPlatformWaitForBackgroundWork());
    EXPECT_EQ(turns, before);
    LSPlatformSetMainLoopPump(nullptr);
}
