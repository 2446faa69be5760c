// Queues, apply, groups, semaphores, once and timer sources.

#include "platform/foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override { LSPlatformUseVirtualClock(); }
    // A deadline relative to now, for use as a timeout or as a timer's start.
    static dispatch_time_t inMillis(int64_t ms) { return dispatch_time(DISPATCH_TIME_NOW, ms * NSEC_PER_MSEC); }
};

} // namespace

TEST_F(DispatchTest, GlobalQueueWorkRunsOffTheMainThreadAndReportsBackOnTheMainQueue) {
    // Atomic because a worker writes it. The two plain flags below are written and read on the
    // main thread only. The first two flags start with the opposite of the expected value, so a
    // block that never ran cannot pass.
    std::atomic<bool> workerOnMain{true};
    bool reportOnMain = false;
    bool reported = false;
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [&] {
        workerOnMain = NSThread::isMainThread();
        dispatch_async(dispatch_get_main_queue(), [&] {
            reportOnMain = NSThread::isMainThread();
            reported = true;
        });
    });
    // Turning the main loop is what lets the inner block run; a plain blocking wait here would
    // never see `reported` change.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return reported; }, 5.0));
    EXPECT_FALSE(workerOnMain.load());
    EXPECT_TRUE(reportOnMain);
}

TEST_F(DispatchTest, GlobalQueuesAreSharedPerQualityOfService) {
    EXPECT_EQ(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0));
    // The older priority constant and the quality-of-service class lead to the same queue object,
    // not merely to an equal one.
    EXPECT_EQ(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0));
    EXPECT_NE(dispatch_get_global_queue(QOS_CLASS_BACKGROUND, 0), dispatch_get_global_queue(QOS_CLASS_USER_INTERACTIVE, 0));
    EXPECT_STREQ(dispatch_queue_get_label(dispatch_get_main_queue()), "com.apple.main-thread");
}

TEST_F(DispatchTest, SerialQueueRunsOneBlockAtATimeInOrder) {
    dispatch_queue_t queue = dispatch_queue_create("com.lustrine.test.serial", DISPATCH_QUEUE_SERIAL);
    std::vector<int> order;  // no lock: the queue itself must serialise
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    for (int i = 0; i < 300; ++i) {
        dispatch_async(queue, [&, i] {
            // `fetch_add` returns the count before the addition, so anything but 0 means another
            // block is still between its add and its subtract.
            if (inside.fetch_add(1) != 0) ++overlaps;
            order.push_back(i);
            inside.fetch_sub(1);
        });
    }
    // An empty synchronous block works as a barrier: the queue is first in, first out, so this
    // returns only after the 300 blocks before it. From then on `order` can be read without a
    // lock.
    dispatch_sync(queue, [] {});
    ASSERT_EQ(order.size(), 300u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_STREQ(dispatch_queue_get_label(queue), "com.lustrine.test.serial");
}

TEST_F(DispatchTest, SyncRunsInPlaceWhereLibdispatchWouldDeadlock) {
    bool ranMain = false;
    // The test itself runs on the main thread, so this targets the queue it is already on. The
    // block runs in place, and the current queue is still reported as the main queue.
    dispatch_sync(dispatch_get_main_queue(), [&] {
        ranMain = true;
        EXPECT_EQ(LSDispatchCurrentQueue(), dispatch_get_main_queue());
    });
    EXPECT_TRUE(ranMain);

    dispatch_queue_t queue = dispatch_queue_create("re-entrant", DISPATCH_QUEUE_SERIAL);
    int depth = 0;
    dispatch_sync(queue, [&] {
        EXPECT_EQ(LSDispatchCurrentQueue(), queue.get());
        // The outer block occupies the serial queue, so waiting for a free turn would never end;
        // the inner block runs at once, inside the outer one.
        dispatch_sync(queue, [&] { depth = 2; });
    });
    EXPECT_EQ(depth, 2);
}

TEST_F(DispatchTest, SyncToTheMainQueueFromAWorkerWaitsForTheLoopAndPassesExceptionsOn) {
    // Goes 0, then 1 if the first block ran on the main thread, then 1 * 10 = 10. From a wrong
    // thread it would go to -1 and -10, and the wait below would time out.
    std::atomic<int> stage{0};
    std::atomic<bool> caught{false};
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&] {
        dispatch_sync(dispatch_get_main_queue(), [&] { stage = NSThread::isMainThread() ? 1 : -1; });
        try {
            // The exception is raised on the main thread but comes out of `dispatch_sync` on the
            // worker, where it can be caught.
            dispatch_sync(dispatch_get_main_queue(), [] { NSException::raise("LSTestException", "from main"); });
        } catch (const NSException& e) {
            caught = e.name() == "LSTestException";
        }
        stage = stage * 10;
    });
    // The worker is blocked until the main thread turns its loop, which happens in this wait.
    // `stage` is written last, so `caught` is settled when it reaches 10.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return stage.load() == 10; }, 5.0));
    EXPECT_TRUE(caught.load());
}

TEST_F(DispatchTest, ApplyRunsEveryIndexExactlyOnceOnSeveralThreads) {
    constexpr size_t kCount = 500;
    // Sized once at construction, since atomics can be neither copied nor moved and the vector
    // could not grow.
    std::vector<std::atomic<int>> hits(kCount);
    std::mutex m;
    std::set<std::thread::id> threads;
    // Returns only when all indexes are finished, which is why `hits` and `threads` are read
    // without a lock afterwards.
    dispatch_apply(kCount, dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [&](size_t i) {
        hits[i].fetch_add(1);
        {
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
        }
        // The first index waits (bounded) for a second thread to show up, so
        // a single-threaded apply fails instead of passing by luck.
        if (i != 0) return;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard lock(m);
                if (threads.size() > 1) return;
            }
            std::this_thread::yield();
        }
    });
    for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(hits[i].load(), 1) << i;
    EXPECT_GT(threads.size(), 1u);
    // `hardware_concurrency` may return 0 when the number is unknown, hence the floor of 2.
    EXPECT_LE(threads.size(), static_cast<size_t>(std::max(2u, std::thread::hardware_concurrency())));
}

TEST_F(DispatchTest, ApplyPassesAnExceptionOnAfterEveryIndexRan) {
    std::atomic<int> ran{0};
    // Index 10 counts itself before it raises, and the exception does not cancel the other
    // indexes, so the total is still 64. The exception reaches the caller after that.
    EXPECT_THROW(dispatch_apply(64, nullptr, [&](size_t i) {
        ++ran;
        if (i == 10) NSException::raise("LSTestException", "index 10");
    }), NSException);
    EXPECT_EQ(ran.load(), 64);
}

TEST_F(DispatchTest, GroupNotifiesOnTheMainQueueOnceAllWorkIsDone) {
    dispatch_group_t group = dispatch_group_create();
    std::atomic<int> done{0};
    for (int i = 0; i < 16; ++i)
        dispatch_group_async(group, dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&] { ++done; });
    // Holds the group open by hand, whether or not the 16 blocks have finished, until the matching
    // leave below.
    dispatch_group_enter(group);
    // -1 stands for "not notified yet", as any real count is 0 or more.
    int notifiedWith = -1;
    bool notifiedOnMain = false;
    dispatch_group_notify(group, dispatch_get_main_queue(), [&] {
        notifiedWith = done.load();
        notifiedOnMain = NSThread::isMainThread();
    });
    // The manual enter keeps the group open.
    EXPECT_NE(dispatch_group_wait(group, inMillis(20)), 0);
    // Draining shows that no notification was even queued; without it, an early one could be
    // waiting unnoticed.
    LSPlatformDrainMainQueue();
    EXPECT_EQ(notifiedWith, -1);

    dispatch_async(dispatch_get_global_queue(QOS_CLASS_BACKGROUND, 0), [&] {
        // Counted before the leave, so the notification sees 16 + 1 = 17.
        ++done;
        dispatch_group_leave(group);
    });
    // This blocks the main thread without turning its loop, so the notification on the main queue
    // needs the separate wait that follows.
    EXPECT_EQ(dispatch_group_wait(group, DISPATCH_TIME_FOREVER), 0);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return notifiedWith >= 0; }, 5.0));
    EXPECT_EQ(notifiedWith, 17);
    EXPECT_TRUE(notifiedOnMain);

    // An empty group notifies at once (on the next turn) and waits succeed.
    bool again = false;
    dispatch_group_notify(group, dispatch_get_main_queue(), [&] { again = true; });
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(again);
    EXPECT_EQ(dispatch_group_wait(group, DISPATCH_TIME_NOW), 0);
}

TEST_F(DispatchTest, UnbalancedGroupLeaveRaises) {
    dispatch_group_t group = dispatch_group_create();
    // The new group has had no enter, so there is nothing for this leave to balance.
    EXPECT_THROW(dispatch_group_leave(group), NSException);
}

TEST_F(DispatchTest, SemaphoreWaitTimesOutOrTakesASignal) {
    dispatch_semaphore_t sem = dispatch_semaphore_create(0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_NE(dispatch_semaphore_wait(sem, inMillis(20)), 0);
    // The virtual clock is not advanced here, so this timeout passes in real time. One millisecond
    // of slack allows for rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    EXPECT_NE(dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW), 0);

    // The two waits that timed out left the count at 0. With nobody waiting, the signal returns 0
    // and raises the count to 1, which the next wait takes without blocking.
    EXPECT_EQ(dispatch_semaphore_signal(sem), 0) << "nobody waited";
    EXPECT_EQ(dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW), 0);

    // -1 means the worker has no answer yet; a successful wait stores 0.
    std::atomic<long> workerResult{-1};
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&] {
        workerResult = dispatch_semaphore_wait(sem, DISPATCH_TIME_FOREVER);
    });
    // Until the worker waits, a signal finds nobody: take the count back and
    // try again. The worker may also take such a count itself between the
    // signal and the take-back, and then it has its answer already.
    while (workerResult.load() == -1 && dispatch_semaphore_signal(sem) == 0) {
        dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW);
        std::this_thread::yield();
    }
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return workerResult.load() != -1; }, 5.0));
    EXPECT_EQ(workerResult.load(), 0);

    // Starts with two to take: the first two waits bring the count to 0 and the third finds
    // nothing.
    dispatch_semaphore_t counted = dispatch_semaphore_create(2);
    EXPECT_EQ(dispatch_semaphore_wait(counted, DISPATCH_TIME_NOW), 0);
    EXPECT_EQ(dispatch_semaphore_wait(counted, DISPATCH_TIME_NOW), 0);
    EXPECT_NE(dispatch_semaphore_wait(counted, DISPATCH_TIME_NOW), 0);
    // A negative starting count gives a null handle.
    EXPECT_FALSE(dispatch_semaphore_create(-1));
}

TEST_F(DispatchTest, WorkersWaitingOnEachOtherDoNotStarveThePool) {
    // More blocked waiters than processors, each released by a block queued
    // after them: only works if blocked workers make room for new ones.
    const unsigned n = std::max(2u, std::thread::hardware_concurrency()) + 4;
    dispatch_semaphore_t sem = dispatch_semaphore_create(0);
    dispatch_group_t group = dispatch_group_create();
    // With 8 processors this queues 12 waiters, and none can finish before a signal block has run.
    // Only the waiters belong to the group.
    for (unsigned i = 0; i < n; ++i)
        dispatch_group_async(group, dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [sem] {
            dispatch_semaphore_wait(sem, DISPATCH_TIME_FOREVER);
        });
    for (unsigned i = 0; i < n; ++i)
        dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [sem] { dispatch_semaphore_signal(sem); });
    // The ten-second limit turns a starved pool into a failed test instead of one that hangs.
    EXPECT_EQ(dispatch_group_wait(group, dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_SEC)), 0);
}

TEST_F(DispatchTest, OnceRunsTheBlockOnceAcrossRacingThreads) {
    // Static because `dispatch_once` needs a token in static storage that starts at zero; the
    // token is what remembers that the block has run.
    static dispatch_once_t token = 0;
    std::atomic<int> runs{0};
    std::atomic<int> sawDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            dispatch_once(&token, [&] {
                // Gives the other threads a chance to arrive while the block is still unfinished.
                std::this_thread::yield();
                ++runs;
            });
            // Checked right after the call returns: a thread let through too early would read 0
            // here and leave `sawDone` below 8.
            if (runs.load() == 1) ++sawDone;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sawDone.load(), 8) << "every caller returns only after the block ran";
    dispatch_once(&token, [&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(DispatchTest, MainQueueTimerSourceTicksEvery16msUntilCancelled) {
    dispatch_source_t timer = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, dispatch_get_main_queue());
    double deadline = 0;
    std::vector<double> ticks;
    bool cancelled = false;
    dispatch_source_set_timer(timer, DISPATCH_TIME_NOW, 16 * NSEC_PER_MSEC, 0);
    // The handler holds `timer` by reference, so it does not itself keep the source alive. It
    // reads `deadline` at each tick, which lets the test set the value later.
    dispatch_source_set_event_handler(timer, [&] {
        if (CACurrentMediaTime() >= deadline) {
            dispatch_source_cancel(timer);
            return;
        }
        ticks.push_back(CACurrentMediaTime() - kLSVirtualClockStart);
    });
    dispatch_source_set_cancel_handler(timer, [&] { cancelled = true; });
    LSPlatformAdvanceClock(0.5);
    EXPECT_TRUE(ticks.empty()) << "a source starts suspended";

    // The clock stands at 0.5, so the deadline is 0.6. Ticks fall at 0.5, 0.516 and so on up to
    // 0.596, which makes seven; the eighth, at 0.612, cancels the source without being recorded.
    deadline = CACurrentMediaTime() + 0.1;
    dispatch_resume(timer);
    LSPlatformAdvanceClock(1.0);
    // Armed at 0.5 with a start time already passed: first tick at once.
    ASSERT_EQ(ticks.size(), 7u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.5 + 0.016 * static_cast<double>(i), 1e-9);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dispatch_source_testcancel(timer), 1);
}

TEST_F(DispatchTest, ReleasedSourceStopsAndSuspendedSourceSkips) {
    int ticks = 0;
    dispatch_source_t timer = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, dispatch_get_main_queue());
    dispatch_source_set_timer(timer, dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC), 100 * NSEC_PER_MSEC, 0);
    dispatch_source_set_event_handler(timer, [&] { ++ticks; });
    dispatch_resume(timer);
    // The first tick is due after 100 ms and then one every 100 ms, so 0.25 seconds covers those
    // at 0.1 and 0.2.
    LSPlatformAdvanceClock(0.25);
    EXPECT_EQ(ticks, 2);
    dispatch_suspend(timer);
    LSPlatformAdvanceClock(0.5);
    EXPECT_EQ(ticks, 2);
    dispatch_resume(timer);
    // Drops the test's handle while the source is running again. No time passes between the resume
    // and this line, so the unchanged count shows that the release stops it, not the earlier
    // suspension.
    timer = nullptr;
    LSPlatformAdvanceClock(0.5);
    EXPECT_EQ(ticks, 2);
}
