// The platform clock, the timed-item scheduler and the main loop.
//
// Every timed thing (dispatch_after, timers, timer sources, display links,
// delayed performs) is one entry in a single ordered table keyed by fire time
// and then by a sequence number, so items due at the same time run in the
// order they were scheduled. On the real clock a timer thread hands due items
// to their queues; on the virtual clock nothing moves until a test advances
// time, and the advancing loop runs main-queue items itself.

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchInternal.h"
#include "platform/foundation/NSDate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

constexpr int64_t kVirtualStartNanos = static_cast<int64_t>(kLSVirtualClockStart * 1e9);
constexpr size_t kDrainLimit = 100000;

int64_t realNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One entry of the timed table. Copies share the work through its pointer, so a repeating item can
// go back into the table while an earlier fire of it is still waiting or running.
struct TimedItem {
    uint64_t id = 0;
    dispatch_queue_t queue;  // null: the main queue
    std::shared_ptr<dispatch_block_t> work;
    int64_t repeat = 0;
    // Real clock, main queue: set while a fire waits in the main queue, so a
    // busy main thread does not pile up fires of one repeating item.
    std::shared_ptr<std::atomic<bool>> inMainQueue;
};

using TimedKey = std::pair<int64_t, uint64_t>;

// The table `timed` and the index `keys` change together under `mutex`: each id in `keys` names
// the present key of its entry. The main queue has its own lock, so posting a block does not
// contend with the table. Where frameMutex and `mutex` are both held, frameMutex is taken first.
struct ClockState {
    std::mutex mutex;  // the timed table and the clock mode
    std::condition_variable timerCv;
    std::map<TimedKey, TimedItem> timed;
    std::unordered_map<uint64_t, TimedKey> keys;
    // The sequence number is new at each insertion and breaks ties in fire time; the id stays with
    // an item for its whole life, so callers can cancel or reschedule it after any number of
    // repeats.
    uint64_t nextSeq = 1;
    uint64_t nextId = 1;
    bool timerThreadStarted = false;
    std::atomic<bool> virtualMode{false};
    std::atomic<bool> lockstep{false};
    std::atomic<int64_t> virtualNow{kVirtualStartNanos};

    std::mutex mainMutex;
    std::condition_variable mainCv;
    std::deque<dispatch_block_t> mainQueue;
    std::atomic<bool> stopRequested{false};

    std::mutex frameMutex;
};

// Never destroyed: pool and timer threads may still touch it while the
// process exits.
ClockState& state() {
    static ClockState* s = new ClockState();
    return *s;
}

std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

void claimMainThread() { g_mainThread.store(std::this_thread::get_id()); }

// The caller holds the clock's lock. A repeated or rescheduled item gets a fresh sequence number,
// so it runs after items already due at the same time, and its index entry is overwritten with the
// new key.
void insertLocked(ClockState& s, int64_t fire, TimedItem item) {
    TimedKey key{fire, s.nextSeq++};
    s.keys[item.id] = key;
    s.timed.emplace(key, std::move(item));
}

// The next fire of a repeating item on the real clock: one period after the
// last, skipping fires that were missed while the process was busy.
int64_t nextRealFire(int64_t fire, int64_t repeat, int64_t now) {
    int64_t next = fire + repeat;
    // With fire 100, repeat 10 and now 135, next starts at 110 and (25 / 10 + 1) * 10 adds 30,
    // giving 140. The result is strictly later than now and stays on the original beat.
    if (next <= now) next += ((now - next) / repeat + 1) * repeat;
    return next;
}

// Passes a due item to its queue. Both callers release the clock's lock first.
void hand(TimedItem item) {
    auto work = item.work;
    if (!item.queue) {
        if (item.inMainQueue) {
            // The flag was already set, so an earlier fire still waits in the main queue and this
            // one is dropped.
            if (item.inMainQueue->exchange(true)) return;
            auto flag = item.inMainQueue;
            lsdispatch::mainEnqueue([work, flag] {
                // Cleared before the work runs, so a fire that falls due during long work can
                // still be queued.
                flag->store(false);
                (*work)();
            });
            return;
        }
        lsdispatch::mainEnqueue([work] { (*work)(); });
        return;
    }
    item.queue->enqueue([work] { (*work)(); });
}

void timerThreadMain() {
    ClockState& s = state();
    std::unique_lock lock(s.mutex);
    for (;;) {
        // On the virtual clock LSPlatformAdvanceClock fires the items, so this thread only sleeps.
        // Each wake-up starts the loop over and reads the mode and the table again, which makes
        // spurious wake-ups harmless.
        if (s.virtualMode.load() || s.timed.empty()) {
            s.timerCv.wait(lock);
            continue;
        }
        auto it = s.timed.begin();
        int64_t now = realNanos();
        if (it->first.first > now) {
            // The wait gives up the lock, so an earlier item can be inserted meanwhile; its notify
            // wakes the thread to look at the new front.
            s.timerCv.wait_for(lock, std::chrono::nanoseconds(it->first.first - now));
            continue;
        }
        // A copy, because the same item may be inserted again below. That happens before the work
        // is handed over, so the work can already cancel or reschedule its own id.
        TimedItem item = it->second;
        int64_t fire = it->first.first;
        s.keys.erase(item.id);
        s.timed.erase(it);
        if (item.repeat > 0) insertLocked(s, nextRealFire(fire, item.repeat, now), item);
        lock.unlock();
        hand(std::move(item));
        lock.lock();
    }
}

void startTimerThreadLocked(ClockState& s) {
    if (s.timerThreadStarted) return;
    s.timerThreadStarted = true;
    std::thread(timerThreadMain).detach();
}

bool popMain(dispatch_block_t& out) {
    ClockState& s = state();
    std::lock_guard lock(s.mainMutex);
    if (s.mainQueue.empty()) return false;
    out = std::move(s.mainQueue.front());
    s.mainQueue.pop_front();
    return true;
}

std::atomic<uint64_t> g_mainLoopTurn{1};

void nextTurn() { g_mainLoopTurn.fetch_add(1, std::memory_order_acq_rel); }

// Runs main-queue blocks until the queue is empty or the limit is reached, including blocks that
// the running ones post. The queue's lock is held only while a block is taken out, so a block may
// post more work.
size_t drainMain() {
    size_t ran = 0;
    dispatch_block_t block;
    nextTurn();
    while (ran < kDrainLimit && popMain(block)) {
        nextTurn();
        lsdispatch::CurrentQueueScope scope(dispatch_get_main_queue());
        // Moved into a variable of this pass so that the block and what it captured are destroyed
        // before the next one is taken, while the main queue still counts as current.
        dispatch_block_t run = std::move(block);
        block = nullptr;
        run();
        ++ran;
    }
    return ran;
}

// Shared by the handle table and the scheduled tick, so pausing needs no change to the timed item
// and a running tick outlives the removal of its handle.
struct FrameState {
    LSFrameCallback callback;
    std::atomic<bool> paused{false};
};

// Guarded by frameMutex.
std::unordered_map<LSFrameCallbackHandle, std::shared_ptr<FrameState>>& frameStates() {
    static auto* m = new std::unordered_map<LSFrameCallbackHandle, std::shared_ptr<FrameState>>();
    return *m;
}

int64_t framePeriod(int fps) {
    if (fps <= 0 || fps > kLSMaximumFramesPerSecond) fps = kLSMaximumFramesPerSecond;
    // Whole nanoseconds, rounded down: 60 frames per second gives 16666666.
    return NSEC_PER_SEC / fps;
}

} // namespace

namespace lsdispatch {

int64_t nowNanos() {
    ClockState& s = state();
    return s.virtualMode.load() ? s.virtualNow.load() : realNanos();
}

int64_t secondsToNanos(double seconds) {
    // Written as a negation so that NaN also becomes 0, along with zero and negative delays.
    if (!(seconds > 0)) return 0;
    // Larger values would come close to or pass the int64_t range once multiplied by 1e9. A
    // quarter of that range is about 73 years and leaves room to add the present time.
    if (seconds > 9e9) return INT64_MAX / 4;
    return std::llround(seconds * 1e9);
}

void mainEnqueue(dispatch_block_t block) {
    ClockState& s = state();
    {
        std::lock_guard lock(s.mainMutex);
        s.mainQueue.push_back(std::move(block));
    }
    s.mainCv.notify_all();
    if (s.lockstep.load()) noteChange();
}

bool lockstep() { return state().lockstep.load(std::memory_order_relaxed); }

uint64_t scheduleTimed(int64_t fireNanos, OS_dispatch_queue* queue, dispatch_block_t work, int64_t repeatNanos) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    int64_t now = s.virtualMode.load() ? s.virtualNow.load() : realNanos();
    TimedItem item;
    item.id = s.nextId++;
    // The main queue is stored as null, the one form that the firing code tests for.
    if (queue && queue != dispatch_get_main_queue()) item.queue = queue;
    item.work = std::make_shared<dispatch_block_t>(std::move(work));
    item.repeat = std::max<int64_t>(repeatNanos, 0);
    // Only a repeating item can pile up in the main queue, so a one-shot needs no flag.
    if (!item.queue && item.repeat > 0) item.inMainQueue = std::make_shared<std::atomic<bool>>(false);
    uint64_t id = item.id;
    // A fire time in the past becomes now, so such an item queues behind those already due at this
    // moment.
    insertLocked(s, std::max(fireNanos, now), std::move(item));
    // On the virtual clock no thread is needed, as items wait for time to be advanced.
    if (!s.virtualMode.load()) {
        startTimerThreadLocked(s);
        s.timerCv.notify_all();
    }
    return id;
}

// Answers false for an unknown id and for a one-shot that has already been taken out to fire. A
// fire of a repeating item that was already handed to its queue is not called back.
bool cancelTimed(uint64_t id) {
    ClockState& s = state();
    TimedItem doomed;  // destroyed outside the lock: its work may own objects
    {
        std::lock_guard lock(s.mutex);
        auto k = s.keys.find(id);
        if (k == s.keys.end()) return false;
        auto it = s.timed.find(k->second);
        doomed = std::move(it->second);
        s.timed.erase(it);
        s.keys.erase(k);
    }
    return true;
}

// Keeps the id but gives the item a new key, so handles stay valid. Answers false once a one-shot
// has been taken out to fire; it cannot be revived this way.
bool rescheduleTimed(uint64_t id, int64_t fireNanos, int64_t repeatNanos) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    auto k = s.keys.find(id);
    if (k == s.keys.end()) return false;
    auto it = s.timed.find(k->second);
    TimedItem item = std::move(it->second);
    s.timed.erase(it);
    item.repeat = std::max<int64_t>(repeatNanos, 0);
    int64_t now = s.virtualMode.load() ? s.virtualNow.load() : realNanos();
    insertLocked(s, std::max(fireNanos, now), std::move(item));
    s.timerCv.notify_all();
    return true;
}

} // namespace lsdispatch

CFTimeInterval CACurrentMediaTime() { return static_cast<double>(lsdispatch::nowNanos()) / 1e9; }

void LSPlatformUseVirtualClock() {
    claimMainThread();
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    // A second call leaves the time and the table as they are.
    if (s.virtualMode.load()) return;
    int64_t now = realNanos();
    std::map<TimedKey, TimedItem> rebased;
    for (auto& [key, item] : s.timed) {
        // An item due in 2 s moves to 1002 s of virtual time and an overdue one to the start
        // itself. Keeping the sequence number preserves the scheduling order among items that now
        // share a time.
        TimedKey nk{kVirtualStartNanos + std::max<int64_t>(0, key.first - now), key.second};
        s.keys[item.id] = nk;
        rebased.emplace(nk, std::move(item));
    }
    s.timed = std::move(rebased);
    s.virtualNow.store(kVirtualStartNanos);
    s.virtualMode.store(true);
    // Wakes the timer thread from a timed wait so that it notices the new mode.
    s.timerCv.notify_all();
    LSPlatformSetWallClock([] {
        return kLSVirtualWallClockStart + static_cast<double>(state().virtualNow.load() - kVirtualStartNanos) / 1e9;
    });
}

bool LSPlatformClockIsVirtual() { return state().virtualMode.load(); }

void LSPlatformUseLockstepClock() {
    LSPlatformUseVirtualClock();
    state().lockstep.store(true);
}

bool LSPlatformClockIsLockstep() { return state().lockstep.load(); }

namespace {

bool mainQueueEmpty() {
    ClockState& s = state();
    std::lock_guard lock(s.mainMutex);
    return s.mainQueue.empty();
}

/// Moves virtual time to `nanos` if that is later; called with the clock's
/// lock held. Answers whether it moved.
bool moveVirtualToLocked(ClockState& s, int64_t nanos) {
    if (nanos <= s.virtualNow.load()) return false;
    s.virtualNow.store(nanos);
    return true;
}

} // namespace

namespace {
std::function<bool()>& mainLoopPump() {
    static std::function<bool()>* s_pump = new std::function<bool()>();
    return *s_pump;
}
std::function<bool()>& mainLoopBusy() {
    static std::function<bool()>* s_busy = new std::function<bool()>();
    return *s_busy;
}
} // namespace

// Each round asks the outside loop, pumps it if it is busy, drains the main queue and only then
// asks about the workers, because a worker may be blocked on main-queue work.
bool LSPlatformWaitForBackgroundWork(double maxRealSeconds) {
    claimMainThread();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::nanoseconds(lsdispatch::secondsToNanos(maxRealSeconds));
    for (;;) {
        // An event loop of its own on the main thread (the web engine's)
        // answers only while it is turned.
        const std::function<bool()>& busy = mainLoopBusy();
        const bool outsideBusy = busy && busy();
        const bool pumped = outsideBusy && mainLoopPump() && mainLoopPump()();
        // Workers may wait for main-queue work (a dispatch_sync to the main
        // queue), so the main queue keeps running meanwhile.
        const size_t ran = drainMain();
        uint64_t seen = 0;
        const bool quiet = lsdispatch::backgroundQuiet(&seen);
        // All four must hold in one round: a worker that has just finished may have left a block
        // in the main queue, and a block that has just run may have started new work.
        if (quiet && !outsideBusy && ran == 0 && mainQueueEmpty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Goes round again at once after progress, or when only freshly queued main-queue work
        // stands in the way. Sleeping is for when someone else has to act.
        if (ran > 0 || pumped || (quiet && !outsideBusy)) continue;
        lsdispatch::waitForChange(seen, (outsideBusy ? 1 : 5) * NSEC_PER_MSEC);
    }
}

CFTimeInterval LSPlatformNextOneShotFireTime() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    // The table is sorted by fire time, so the first item that does not repeat is the earliest.
    for (const auto& [key, item] : s.timed) {
        if (item.repeat == 0) return static_cast<double>(key.first) / 1e9;
    }
    return INFINITY;
}

void LSPlatformAdvanceClock(double seconds) {
    claimMainThread();
    ClockState& s = state();
    // On the real clock this only drains the main queue; `seconds` is ignored.
    if (!s.virtualMode.load()) {
        drainMain();
        return;
    }
    // Fixed at the start, so items scheduled by running work fire only if they fall due by this
    // time.
    const int64_t target = s.virtualNow.load() + lsdispatch::secondsToNanos(seconds);
    const bool lockstep = s.lockstep.load();
    for (;;) {
        drainMain();
        // In lockstep nothing moves while background work is still going.
        if (lockstep) LSPlatformWaitForBackgroundWork();
        // A worker's timeout before the next item: time stops there first.
        const int64_t waitDeadline = lockstep ? lsdispatch::earliestWaitDeadline() : INT64_MAX;
        // Its work stays null in a round that only moves time to a worker's timeout, which is how
        // the code below tells the two kinds of round apart.
        TimedItem item;
        bool moved = false;
        {
            std::lock_guard lock(s.mutex);
            auto it = s.timed.begin();
            const int64_t next = it == s.timed.end() ? INT64_MAX : it->first.first;
            // With the time at 1000, the target 1005, the next item at 1003 and a worker's timeout
            // at 1002, the clock stops at 1002 first and takes the item in a later round. On a tie
            // the item goes first. A timeout that is not later than now is passed over, as
            // stopping there would make no progress.
            if (waitDeadline <= target && waitDeadline < next && waitDeadline > s.virtualNow.load()) {
                moveVirtualToLocked(s, waitDeadline);
            } else {
                if (it == s.timed.end() || next > target) break;
                int64_t fire = it->first.first;
                item = it->second;
                s.keys.erase(item.id);
                s.timed.erase(it);
                // No fires are skipped here, unlike on the real clock: a 60 fps tick added just
                // before an advance of 0.05 s runs three times, the last at 49999998 ns.
                if (item.repeat > 0) insertLocked(s, fire + item.repeat, item);
                moved = moveVirtualToLocked(s, fire);
            }
        }
        // Waiting workers look at their timeouts once time moved.
        if (lockstep && (moved || !item.work)) lsdispatch::noteActivity();
        if (!item.work) continue;
        if (item.queue) {
            hand(std::move(item));
            continue;
        }
        // Main-queue items run right here instead of being queued, so the clock still reads their
        // fire time while they run.
        nextTurn();
        lsdispatch::CurrentQueueScope scope(dispatch_get_main_queue());
        auto work = item.work;
        // Drops the other references held here. The local `work` keeps the block alive even if it
        // cancels its own id while running.
        item = TimedItem();
        (*work)();
    }
    {
        std::lock_guard lock(s.mutex);
        // Time only moves forward: work that advanced the clock itself may already have passed
        // this target.
        if (target > s.virtualNow.load()) s.virtualNow.store(target);
    }
    // The final step may have reached workers' timeouts, so they are told and left to finish; the
    // last drain then runs what they posted.
    if (lockstep) {
        lsdispatch::noteActivity();
        LSPlatformWaitForBackgroundWork();
    }
    drainMain();
}

uint64_t LSPlatformMainLoopTurn() { return g_mainLoopTurn.load(std::memory_order_acquire); }

size_t LSPlatformDrainMainQueue() {
    claimMainThread();
    return drainMain();
}

void LSPlatformSetMainLoopPump(std::function<bool()> pump, std::function<bool()> busy) {
    mainLoopPump() = std::move(pump);
    // Without a pump nothing could turn the outside loop, so `busy` is dropped as well.
    mainLoopBusy() = mainLoopPump() ? std::move(busy) : nullptr;
}

// Each turn pumps, drains and then tests the predicate, so even with no time allowed one full turn
// runs. A null predicate never holds, which leaves only a stop or the deadline to end the loop.
bool LSPlatformRunMainLoopUntil(const std::function<bool()>& predicate, double maxRealSeconds) {
    claimMainThread();
    ClockState& s = state();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::nanoseconds(lsdispatch::secondsToNanos(maxRealSeconds));
    for (;;) {
        const std::function<bool()>& pump = mainLoopPump();
        if (pump) pump();
        drainMain();
        if (predicate && predicate()) return true;
        if (s.stopRequested.load()) return predicate ? predicate() : false;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return predicate ? predicate() : false;
        // Background work may change what a predicate reads without posting
        // to the main queue, so with a predicate the wait is short; without
        // one only new work or a stop can end it.
        auto slice = deadline - now;
        if (predicate) slice = std::min<std::chrono::nanoseconds>(slice, std::chrono::milliseconds(2));
        if (pump) slice = std::min<std::chrono::nanoseconds>(slice, std::chrono::milliseconds(4));
        // mainEnqueue adds blocks under this same lock, so one that arrives after the drain is
        // seen by the wait's condition and not slept through.
        std::unique_lock lock(s.mainMutex);
        s.mainCv.wait_for(lock, slice, [&] { return !s.mainQueue.empty() || s.stopRequested.load(); });
    }
}

void LSPlatformRunMainLoop(double seconds) {
    // A stop left over from before would otherwise end this run after its first turn.
    state().stopRequested.store(false);
    LSPlatformRunMainLoopUntil(nullptr, seconds);
    state().stopRequested.store(false);
}

// The inner loop needs a deadline, so it runs in slices of an hour until a stop is requested.
void LSPlatformRunMainLoopForever() {
    state().stopRequested.store(false);
    while (!state().stopRequested.load()) LSPlatformRunMainLoopUntil(nullptr, 3600.0);
    state().stopRequested.store(false);
}

void LSPlatformStopMainLoop() {
    ClockState& s = state();
    {
        // Setting the flag under the lock keeps it from slipping in between the loop's check of
        // its condition and its sleep, where the notify would be lost.
        std::lock_guard lock(s.mainMutex);
        s.stopRequested.store(true);
    }
    s.mainCv.notify_all();
}

bool LSPlatformIsMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

LSFrameCallbackHandle LSPlatformAddFrameCallback(LSFrameCallback callback, int framesPerSecond) {
    auto st = std::make_shared<FrameState>();
    st->callback = std::move(callback);
    int64_t period = framePeriod(framesPerSecond);
    ClockState& s = state();
    // Held until the handle is in the table. The timer thread may fire the first tick before that,
    // and a callback that removes itself then waits here and finds its entry.
    std::lock_guard lock(s.frameMutex);
    LSFrameCallbackHandle handle = lsdispatch::scheduleTimed(
        lsdispatch::nowNanos() + period, nullptr,
        [st] {
            if (!st->paused.load()) st->callback(CACurrentMediaTime());
        },
        period);
    frameStates()[handle] = st;
    return handle;
}

void LSPlatformRemoveFrameCallback(LSFrameCallbackHandle handle) {
    // Outlives the lock, so destroying the callback and what it captured cannot re-enter while
    // frameMutex is held.
    std::shared_ptr<FrameState> doomed;
    {
        std::lock_guard lock(state().frameMutex);
        auto it = frameStates().find(handle);
        if (it == frameStates().end()) return;
        doomed = std::move(it->second);
        frameStates().erase(it);
    }
    // A frame handle is the id of its timed item.
    lsdispatch::cancelTimed(handle);
}

void LSPlatformSetFrameCallbackPaused(LSFrameCallbackHandle handle, bool paused) {
    std::lock_guard lock(state().frameMutex);
    auto it = frameStates().find(handle);
    if (it != frameStates().end()) it->second->paused.store(paused);
}

void LSPlatformSetFrameCallbackRate(LSFrameCallbackHandle handle, int framesPerSecond) {
    {
        std::lock_guard lock(state().frameMutex);
        // Ids of ordinary timers come from the same counter, so this check keeps a handle that is
        // not a frame callback from rescheduling one of them.
        if (!frameStates().count(handle)) return;
    }
    int64_t period = framePeriod(framesPerSecond);
    lsdispatch::rescheduleTimed(handle, lsdispatch::nowNanos() + period, period);
}
