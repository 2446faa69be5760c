// NSTimer, delayed performs and operation queues on the virtual clock.

#include "platform/foundation/NSOperation.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

// Records what it is sent, with the media time.
class TimerTestTarget : public NSObject {
    OBJC_CLASS(TimerTestTarget)
public:
    std::vector<std::string> calls;
    std::vector<double> times;
    // These references are strong, and a timer passes itself as the argument. Target and timer
    // therefore hold each other until args is cleared or the timer is invalidated.
    std::vector<Strong<NSObject>> args;
};

static void TimerTestTarget_tick(TimerTestTarget* self, SEL, NSObject* arg) {
    self->calls.push_back("tick:");
    self->times.push_back(CACurrentMediaTime() - kLSVirtualClockStart);
    self->args.emplace_back(arg);
}
static void TimerTestTarget_refresh(TimerTestTarget* self, SEL) {
    self->calls.push_back("refresh");
    self->times.push_back(CACurrentMediaTime() - kLSVirtualClockStart);
}

// Both selectors must be registered here, because timers and delayed performs find the functions
// by selector at run time, not through C++ members.
OBJC_CLASS_IMPL(TimerTestTarget, NSObject) {
    objc::class_addMethod(cls, SEL_("tick:"), &TimerTestTarget_tick);
    objc::class_addMethod(cls, SEL_("refresh"), &TimerTestTarget_refresh);
}

namespace {

class TimerTest : public ::testing::Test {
protected:
    // The tests count on the clock standing at kLSVirtualClockStart after this call, since they
    // compare times as offsets from it. From then on time moves only when a test advances it.
    void SetUp() override { LSPlatformUseVirtualClock(); }
};

} // namespace

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalUntilInvalidatedFromItsBlock) {
    std::vector<double> fires;
    Weak<NSTimer> weakTimer;
    {
        auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer* t) {
            fires.push_back(CACurrentMediaTime() - kLSVirtualClockStart);
            if (fires.size() == 5) t->invalidate();
        });
        // Only a weak reference leaves this scope, so a timer still alive afterwards is held by
        // the run loop alone.
        weakTimer = timer.get();
        EXPECT_NEAR(timer->nextFireTime() - kLSVirtualClockStart, 0.1, 1e-9);
        EXPECT_DOUBLE_EQ(timer->timeInterval(), 0.1);
    }
    // Advancing by 0.35 passes the due times 0.1, 0.2 and 0.3 and stops short of 0.4. Each block
    // sees the clock at its own due time, not at the end of the advance.
    LSPlatformAdvanceClock(0.35);
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_NEAR(fires[2], 0.3, 1e-9);
    ASSERT_TRUE(weakTimer.lock()) << "the run loop keeps a scheduled timer";
    EXPECT_NEAR(weakTimer.lock()->nextFireTime() - kLSVirtualClockStart, 0.4, 1e-9);

    // The clock reaches 1.35, which would allow thirteen fires, but the block invalidates the
    // timer at the fifth, at 0.5.
    LSPlatformAdvanceClock(1.0);
    ASSERT_EQ(fires.size(), 5u);
    EXPECT_NEAR(fires[4], 0.5, 1e-9);
    EXPECT_TRUE(weakTimer.expired()) << "an invalidated timer is let go";
}

TEST_F(TimerTest, TargetTimerSendsItselfRetainsTargetAndUserInfoUntilInvalidated) {
    Weak<TimerTestTarget> weakTarget;
    Weak<NSObject> weakInfo;
    Strong<NSTimer> timer;
    {
        auto target = objc::make<TimerTestTarget>();
        auto info = objc::make<NSObject>();
        weakTarget = target.get();
        weakInfo = info.get();
        // The local references to target and info end with this scope, so the timer must keep both
        // alive. The timer itself is held outside, so that it can still be asked for its state
        // after invalidation.
        timer = NSTimer::scheduledTimerWithTimeInterval(0.2, target, SEL_("tick:"), info, true);
    }
    // Fires at 0.2 and 0.4: a timer due exactly at the end of the advance is included.
    LSPlatformAdvanceClock(0.4);
    auto target = weakTarget.lock();
    ASSERT_TRUE(target);
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->args[0].get(), timer.get());
    EXPECT_EQ(timer->userInfo(), weakInfo.borrow());
    // The recorded arguments hold the timer, and the timer holds the target. Clearing them and
    // then dropping the local reference leaves the timer as the target's last owner, so the expiry
    // checks below measure invalidate() alone.
    target->args.clear();
    target = nullptr;

    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_TRUE(weakInfo.expired());
    EXPECT_EQ(timer->userInfo(), nullptr);
}

TEST_F(TimerTest, OneShotTimerInvalidatesAfterFiringAndManualFireKeepsARepeatingSchedule) {
    int oneShot = 0;
    auto once = NSTimer::scheduledTimerWithTimeInterval(0.5, false, [&](NSTimer*) { ++oneShot; });
    std::vector<double> repeats;
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(0.3, true, [&](NSTimer*) {
        repeats.push_back(CACurrentMediaTime() - kLSVirtualClockStart);
    });
    LSPlatformAdvanceClock(0.1);
    // A fire by hand at 0.1 is an extra one and does not shift the schedule. By 1.1 the repeats
    // are 0.1, 0.3, 0.6 and 0.9, with the next due at 1.2; a schedule restarted at 0.1 would have
    // given 0.4 and 0.7 instead.
    repeating->fire();
    LSPlatformAdvanceClock(1.0);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    once->fire();
    EXPECT_EQ(oneShot, 1) << "an invalid timer does not fire";
    ASSERT_EQ(repeats.size(), 4u);
    EXPECT_NEAR(repeats[0], 0.1, 1e-9);
    EXPECT_NEAR(repeats[1], 0.3, 1e-9);
    EXPECT_NEAR(repeats[3], 0.9, 1e-9);
    // The run loop still holds this timer, and its block refers to the local vector, so it must be
    // stopped before the test returns.
    repeating->invalidate();
}

TEST_F(TimerTest, UnscheduledTimerStartsWhenAddedToTheRunLoop) {
    int fires = 0;
    auto timer = NSTimer::timerWithTimeInterval(0.25, false, [&](NSTimer*) { ++fires; });
    LSPlatformAdvanceClock(1.0);
    EXPECT_EQ(fires, 0);
    // The interval counts from this call, not from the timer's creation. Added at 1.0, it is due
    // at 1.25, so 0.2 more is too early and the last 0.05 reaches it.
    NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
    LSPlatformAdvanceClock(0.2);
    EXPECT_EQ(fires, 0);
    LSPlatformAdvanceClock(0.05);
    EXPECT_EQ(fires, 1);
}

TEST_F(TimerTest, DelayedPerformSendsWithOrWithoutTheArgumentAndHoldsItsTarget) {
    Weak<TimerTestTarget> weak;
    auto arg = NSString::make("payload");
    {
        auto target = objc::make<TimerTestTarget>();
        weak = target.get();
        // Two performs of different shape are pending at once: this one with an argument at 0.3,
        // and one with none at 0.1. The target may go only after the later one is sent.
        LSPerformSelectorAfterDelay(target, SEL_("tick:"), arg, 0.3);
        // The root class answers the selector too.
        objc::send<void>(target.get(), SEL_("performSelector:withObject:afterDelay:"), SEL_("refresh"),
                         static_cast<NSObject*>(nullptr), 0.1);
    }
    ASSERT_FALSE(weak.expired()) << "a pending perform retains its target";
    LSPlatformAdvanceClock(0.3);
    ASSERT_TRUE(weak.expired()) << "and lets it go after the send";
}

TEST_F(TimerTest, DelayedPerformRunsInOrderAtItsTime) {
    auto target = objc::make<TimerTestTarget>();
    LSPerformSelectorAfterDelay(target, SEL_("tick:"), nullptr, 0.3);
    LSPerformSelectorAfterDelay(target, SEL_("refresh"), nullptr, 0.1);
    // A delay of zero is still queued, and goes out at time 0.0 when the clock is next advanced.
    // It overtakes the two requests made before it, since due time decides and not the order of
    // the calls.
    LSPerformSelectorAfterDelay(target, SEL_("refresh"), nullptr, 0);
    LSPlatformAdvanceClock(0.29);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"refresh", "refresh"}));
    LSPlatformAdvanceClock(0.01);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"refresh", "refresh", "tick:"}));
    EXPECT_NEAR(target->times[0], 0.0, 1e-9);
    EXPECT_NEAR(target->times[1], 0.1, 1e-9);
    EXPECT_NEAR(target->times[2], 0.3, 1e-9);
}

TEST_F(TimerTest, CancelMatchesTargetSelectorAndAnEqualArgument) {
    auto target = objc::make<TimerTestTarget>();
    auto other = objc::make<TimerTestTarget>();
    LSPerformSelectorAfterDelay(target, SEL_("tick:"), NSString::make("a"), 0.3);
    LSPerformSelectorAfterDelay(target, SEL_("tick:"), NSString::make("b"), 0.3);
    LSPerformSelectorAfterDelay(target, SEL_("tick:"), nullptr, 0.3);
    LSPerformSelectorAfterDelay(target, SEL_("refresh"), nullptr, 0.3);
    LSPerformSelectorAfterDelay(other, SEL_("refresh"), nullptr, 0.3);
    EXPECT_EQ(LSPendingPerformRequestCount(), 5u);

    // An equal string that is another object still matches.
    LSCancelPreviousPerformRequests(target, SEL_("tick:"), NSString::make("a"));
    // A null argument is matched like a value and is no wildcard: it removes the request made with
    // null and leaves the one with "b". Together the two cancels take the count from 5 to 3.
    LSCancelPreviousPerformRequests(target, SEL_("tick:"), nullptr);
    EXPECT_EQ(LSPendingPerformRequestCount(), 3u);
    LSPlatformAdvanceClock(0.3);
    ASSERT_EQ(target->calls, (std::vector<std::string>{"tick:", "refresh"}));
    EXPECT_TRUE(target->args[0]->isEqual(NSString::make("b")));
    // The other target had a request with the same selector, which none of the cancels may touch.
    EXPECT_EQ(other->calls.size(), 1u);
}

TEST_F(TimerTest, CancelAllForATargetReleasesIt) {
    Weak<TimerTestTarget> weak;
    {
        auto target = objc::make<TimerTestTarget>();
        weak = target.get();
        LSPerformSelectorAfterDelay(target, SEL_("refresh"), nullptr, 1.0);
        // Here the target is also the argument, so this request holds it twice. Cancelling has to
        // release both references or the target would never expire.
        LSPerformSelectorAfterDelay(target, SEL_("tick:"), target, 2.0);
    }
    ASSERT_FALSE(weak.expired());
    // The message goes to the class, not to an instance. borrow() hands over the target without
    // leaving a strong reference behind in the test, which would spoil the expiry check that
    // follows.
    objc::send<void>(NSObject::class_(), SEL_("cancelPreviousPerformRequestsWithTarget:"), weak.borrow());
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(LSPendingPerformRequestCount(), 0u);
    // This passes both former due times, 1.0 and 2.0, so a request left behind would be sent to a
    // target that is gone.
    LSPlatformAdvanceClock(3.0);
}

TEST_F(TimerTest, OperationQueueWithLimitOneRunsInOrderOffTheMainThread) {
    auto queue = NSOperationQueue::serialQueue("com.lustrine.test.ops");
    // The vector needs no lock only because the queue runs one block at a time, and the test reads
    // it after waiting for them all.
    std::vector<int> order;
    std::atomic<int> finished{0};
    std::atomic<bool> sawQueue{true};
    for (int i = 0; i < 50; ++i) {
        // The index is copied because it changes with each turn of the loop. The rest is captured
        // by reference, which holds because the test waits for the queue before leaving. The queue
        // goes in as a plain pointer, used only for comparison.
        queue->addOperationWithBlock([&, i, q = queue.get()] {
            // The flag starts true and is only ever cleared, so a single block on the wrong queue
            // or thread is enough to fail the test.
            if (NSOperationQueue::currentQueue() != q || NSThread::isMainThread()) sawQueue = false;
            order.push_back(i);
            ++finished;
        });
    }
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(finished.load(), 50);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_TRUE(sawQueue.load());
    EXPECT_EQ(queue->operationCount(), 0u);
}

TEST_F(TimerTest, MainOperationQueueRunsBlocksOnTheNextTurn) {
    bool ran = false;
    NSOperationQueue::mainQueue()->addOperationWithBlock([&] {
        ran = NSOperationQueue::currentQueue() == NSOperationQueue::mainQueue() && NSThread::isMainThread();
    });
    // Adding a block from the main thread must not run it on the spot; it waits until the main
    // queue is drained.
    EXPECT_FALSE(ran);
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(ran);
}
