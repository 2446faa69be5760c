// Queues, the worker pool, groups, semaphores, timer sources, once and apply.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DispatchInternal.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Bounds all pool threads, blocked ones included. The width limits only threads that are not
// blocked, so without this cap a chain of blocking jobs could keep adding workers.
constexpr unsigned kPoolHardCap = 512;
constexpr auto kSpareWorkerIdle = std::chrono::seconds(10);
// Blocks a serial queue runs before it goes to the back of the pool's line. With 130 pending it
// takes three pool jobs, running 64, 64 and 2.
constexpr int kSerialBatch = 64;

// Zero means no size was asked for, and workers start with the default stack.
std::atomic<size_t> g_workerStackSize{0};

// Set through CurrentQueueScope; null while the thread runs no queue's block. dispatch_sync
// compares against it to see that it is already on a serial queue.
thread_local OS_dispatch_queue* t_currentQueue = nullptr;
// Set once when a worker starts. BlockingScope and waitUntil use it to leave threads outside the
// pool uncounted.
thread_local bool t_isPoolThread = false;

/// A worker waiting in a dispatch wait under the lockstep clock.
struct Waiter {
    int64_t deadline;          // clock nanoseconds; INT64_MAX for none
    uint64_t checked;          // the activity count when it last found its condition false
    std::condition_variable* cv;
};

/// What the lockstep clock's wait for quiet watches: a count of everything
/// that may let a waiting worker go on, the waiting workers, and a count of
/// every change at all.
struct Activity {
    // A step here makes the `checked` value of the waiters out of date, so they must look again
    // before they count as waiting. `changes` also moves for events that cannot satisfy a
    // condition, and is guarded by the mutex.
    std::atomic<uint64_t> count{0};
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t changes = 0;
    std::vector<Waiter*> waiters;
    unsigned outside = 0;  // outside work under way
};

Activity& activity() {
    // Never deleted, because detached workers may still use it while static objects are destroyed
    // at exit.
    static auto* a = new Activity();
    return *a;
}

void addWaiter(Waiter* w) {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    a.waiters.push_back(w);
}

// Must run before the Waiter leaves its owner's stack, and the Waiter must be in the list. The
// lock is dropped before noteChange, which takes the same mutex.
void removeWaiter(Waiter* w) {
    {
        Activity& a = activity();
        std::lock_guard lock(a.mutex);
        a.waiters.erase(std::find(a.waiters.begin(), a.waiters.end(), w));
    }
    // The worker runs again.
    lsdispatch::noteChange();
}

// Raises `changes` but not `count`. Raising `count` would make the other waiters' checks out of
// date, and workers that merely looked again would keep each other from ever counting as waiting.
void markChecked(Waiter* w, uint64_t seen) {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    w->checked = seen;
    ++a.changes;
    a.changed.notify_all();
}

/// The worker pool: up to `width` threads run jobs; threads blocked in a
/// dispatch wait do not count, so more may be started while they wait.
class Pool {
public:
    Pool() : m_width(lsdispatch::processorCount()) {}

    void submit(dispatch_block_t job) {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Compares the whole backlog with the idle workers: with one idle and two jobs queued, a
        // second worker is started. At full width the notify may reach no one, and the job is
        // taken when a busy worker comes back to the list.
        if (m_jobs.size() > m_idle && canGrowLocked()) spawnLocked();
        else m_cv.notify_one();
    }

    // Blocking frees a place in the width. If jobs are already queued, a replacement starts here,
    // since no later submit may come and the blocked worker may be waiting for one of those very
    // jobs.
    void enterBlocking() {
        std::lock_guard lock(m_mutex);
        ++m_blocked;
        if (!m_jobs.empty() && m_jobs.size() > m_idle && canGrowLocked()) spawnLocked();
    }

    // Stops no thread, so for a while more than `m_width` may run. The surplus retires through the
    // idle timeout in workerMain.
    void leaveBlocking() {
        std::lock_guard lock(m_mutex);
        --m_blocked;
    }

    /// Jobs waiting for a worker, and workers not idle (running a job or
    /// waiting inside one).
    std::pair<size_t, unsigned> load() {
        std::lock_guard lock(m_mutex);
        return {m_jobs.size(), m_threads - m_idle};
    }

private:
    // With a width of 4, six threads of which three are blocked leave three running, so one more
    // may start. Call with `m_mutex` held.
    bool canGrowLocked() const { return m_threads - m_blocked < m_width && m_threads < kPoolHardCap; }

    void spawnLocked() {
        // Counted before the thread exists, so that the next check under the lock already sees it.
        ++m_threads;
        size_t stack = g_workerStackSize.load();
        if (stack > 0) {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
            pthread_attr_setstacksize(&attr, stack);
            pthread_t thread;
            bool started = pthread_create(&thread, &attr, [](void* pool) -> void* {
                static_cast<Pool*>(pool)->workerMain();
                return nullptr;
            }, this) == 0;
            pthread_attr_destroy(&attr);
            // If the thread could not be started with the requested stack size, control falls
            // through to a plain std::thread with the default one.
            if (started) return;
        }
        std::thread([this] { workerMain(); }).detach();
    }

    // Holds `m_mutex` except while a job runs or the worker sleeps on the condition variable, so
    // the counters and the job list change together.
    void workerMain() {
        t_isPoolThread = true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_jobs.empty()) {
                dispatch_block_t job = std::move(m_jobs.front());
                m_jobs.pop_front();
                lock.unlock();
                job();
                // Destroys the captures while the lock is free. A captured object's destructor may
                // submit more work, which would deadlock on `m_mutex` if it were held here.
                job = nullptr;
                if (lsdispatch::lockstep()) lsdispatch::noteActivity();
                lock.lock();
                continue;
            }
            ++m_idle;
            // Called with the pool's mutex held, which fixes the lock order: pool first, then
            // activity. Code holding the activity mutex must therefore not call into the pool.
            if (lsdispatch::lockstep()) lsdispatch::noteChange();
            bool got = m_cv.wait_for(lock, kSpareWorkerIdle, [this] { return !m_jobs.empty(); });
            --m_idle;
            // A worker retires only when it timed out with no job and the pool is over its width;
            // otherwise it waits again. Up to `m_width` threads thus stay for reuse.
            if (!got && m_threads > m_width) {
                --m_threads;
                return;
            }
        }
    }

    const unsigned m_width;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<dispatch_block_t> m_jobs;
    unsigned m_threads = 0;
    unsigned m_idle = 0;
    unsigned m_blocked = 0;
};

Pool& pool() {
    // Kept for the life of the process, since detached workers hold a pointer to it.
    static Pool* p = new Pool();
    return *p;
}

// Turns a time on the lsdispatch clock into one on the steady clock. With the clock at 2000 and a
// timeout of 5000, the result is 3000 ns from now; a time already past becomes now. An empty
// result means no limit.
std::optional<std::chrono::steady_clock::time_point> deadlineFor(dispatch_time_t timeout) {
    if (timeout == DISPATCH_TIME_FOREVER) return std::nullopt;
    auto now = std::chrono::steady_clock::now();
    if (timeout == DISPATCH_TIME_NOW) return now;
    int64_t rel = static_cast<int64_t>(timeout) - lsdispatch::nowNanos();
    if (rel < 0) rel = 0;
    return now + std::chrono::nanoseconds(rel);
}

/// A worker's wait under the lockstep clock: the timeout is on the clock,
/// and the wait tells the clock's wait for quiet each time it has found its
/// condition false, so that the clock knows the worker is waiting on
/// something else rather than still working.
template <class Pred>
bool waitInLockstep(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, dispatch_time_t timeout,
                    Pred pred) {
    if (pred()) return true;
    // Declared before the wait begins so that the worker's place in the pool is free for the whole
    // wait, and is given back after the Waiter is removed.
    lsdispatch::BlockingScope blocking;
    // `checked` starts at a value the activity count does not reach in practice, so the worker
    // still counts as busy until markChecked records a real look.
    Waiter w{timeout == DISPATCH_TIME_FOREVER ? INT64_MAX : static_cast<int64_t>(timeout), ~uint64_t{0}, &cv};
    addWaiter(&w);
    bool met = false;
    for (;;) {
        // Read before the condition: whatever makes it hold is noted after
        // it changed, so a count seen here that is still current means the
        // condition was false with everything noted so far.
        const uint64_t seen = activity().count.load(std::memory_order_acquire);
        if (pred()) {
            met = true;
            break;
        }
        // Tested after the condition, so a condition that holds right at the deadline still counts
        // as met.
        if (lsdispatch::nowNanos() >= w.deadline) break;
        markChecked(&w, seen);
        // Woken by each noted activity; the slice covers one noted between
        // the look and the wait.
        cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    removeWaiter(&w);
    return met;
}

// Returns true if the condition holds and false on timeout, with `lock` held again in both cases.
// Only pool threads take the lockstep path; other threads wait in real time even under the
// lockstep clock.
template <class Pred>
bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, dispatch_time_t timeout, Pred pred) {
    if (t_isPoolThread && lsdispatch::lockstep()) return waitInLockstep(cv, lock, timeout, pred);
    auto deadline = deadlineFor(timeout);
    if (pred()) return true;
    lsdispatch::BlockingScope blocking;
    if (!deadline) {
        cv.wait(lock, pred);
        return true;
    }
    return cv.wait_until(lock, *deadline, pred);
}

OS_dispatch_queue* makeRootQueue(const char* label, DispatchQueueKind kind) {
    auto* q = new OS_dispatch_queue(label, kind);
    // The getters keep root queues in statics and hand them out as bare pointers, so the queues
    // must outlive every user.
    q->makeImmortal();
    return q;
}

// Waits for a block handed to another thread and passes its exception on.
void runElsewhereAndWait(OS_dispatch_queue* queue, const dispatch_block_t& block) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    // Capturing locals by reference works because the wait below has no time limit: this frame
    // stays until `done` is set.
    queue->enqueue([&] {
        try {
            block();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m);
            done = true;
            // Notified under the lock, so the waiter cannot return and destroy `cv` while the call
            // is still using it. After the lock is released, the block touches no local of the
            // waiting frame.
            cv.notify_all();
        }
        if (lsdispatch::lockstep()) lsdispatch::noteActivity();
    });
    {
        std::unique_lock lock(m);
        waitUntil(cv, lock, DISPATCH_TIME_FOREVER, [&] { return done; });
    }
    if (error) std::rethrow_exception(error);
}

} // namespace

namespace lsdispatch {

void poolSubmit(dispatch_block_t job) { pool().submit(std::move(job)); }

BlockingScope::BlockingScope() {
    if (!t_isPoolThread) return;
    // Remembered so that the destructor undoes exactly what the constructor counted.
    m_counted = true;
    pool().enterBlocking();
}

BlockingScope::~BlockingScope() {
    if (m_counted) pool().leaveBlocking();
}

// Saves the previous queue, so nested scopes, such as a sync onto a concurrent queue from within a
// serial one, restore it on the way out.
CurrentQueueScope::CurrentQueueScope(OS_dispatch_queue* queue) : m_previous(t_currentQueue) { t_currentQueue = queue; }
CurrentQueueScope::~CurrentQueueScope() { t_currentQueue = m_previous; }

unsigned processorCount() {
    // hardware_concurrency may answer 0 when the number is not known. The floor of two gives the
    // pool at least two workers and dispatch_apply a helper.
    static const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    return n;
}

// Call after the state a waiter looks at has changed, not before, or the waiter could record a
// stale look as current. Holding the mutex keeps each `cv` alive during the loop, since
// removeWaiter needs it too.
void noteActivity() {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    a.count.fetch_add(1, std::memory_order_acq_rel);
    ++a.changes;
    for (Waiter* w : a.waiters) w->cv->notify_all();
    a.changed.notify_all();
}

// For changes that matter to the wait for quiet but cannot satisfy a worker's condition: the
// waiters are not woken and their checks stay valid.
void noteChange() {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    ++a.changes;
    a.changed.notify_all();
}

// True when no job is queued, no outside work is open and each busy worker is accounted for by a
// waiter. With three busy workers and two up-to-date waiters the answer is false. `seen` is filled
// in either way, for waitForChange.
bool backgroundQuiet(uint64_t* seen) {
    Activity& a = activity();
    const uint64_t count = a.count.load(std::memory_order_acquire);
    // Read before the activity mutex is taken. Taking the two the other way round could deadlock
    // with a worker going idle, which holds the pool's mutex when it calls noteChange.
    const auto [queued, busy] = pool().load();
    std::lock_guard lock(a.mutex);
    *seen = a.changes;
    // Something happened while the pool was read: look again.
    if (a.count.load(std::memory_order_acquire) != count) return false;
    const int64_t now = nowNanos();
    unsigned waiting = 0;
    for (const Waiter* w : a.waiters) {
        // A waiter that has not looked since the latest activity may be about to go on, and one
        // whose deadline has passed is about to time out. Both count as still working.
        if (w->checked == count && w->deadline > now) ++waiting;
    }
    return queued == 0 && busy <= waiting && a.outside == 0;
}

// Needs a matching endOutsideWork. No change is noted, because more work can only make quiet
// false.
void beginOutsideWork() {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    ++a.outside;
}

void endOutsideWork() {
    {
        Activity& a = activity();
        std::lock_guard lock(a.mutex);
        --a.outside;
    }
    // Outside the block above, because noteActivity locks the same mutex. The waiters must look
    // again, as the finished work may have met their conditions.
    noteActivity();
}

// `seen` comes from backgroundQuiet. A change made between the two calls already differs from it,
// so the wait returns at once and the change is not missed.
void waitForChange(uint64_t seen, int64_t sliceNanos) {
    Activity& a = activity();
    std::unique_lock lock(a.mutex);
    a.changed.wait_for(lock, std::chrono::nanoseconds(sliceNanos), [&] { return a.changes != seen; });
}

// INT64_MAX when no worker waits or none of them has a time limit.
int64_t earliestWaitDeadline() {
    Activity& a = activity();
    std::lock_guard lock(a.mutex);
    int64_t earliest = INT64_MAX;
    for (const Waiter* w : a.waiters) earliest = std::min(earliest, w->deadline);
    return earliest;
}

} // namespace lsdispatch

// ---------------------------------------------------------------------------
// Objects

OBJC_CLASS_IMPL(OS_dispatch_object, NSObject) {}
OBJC_CLASS_IMPL(OS_dispatch_queue, OS_dispatch_object) {}
OBJC_CLASS_IMPL(OS_dispatch_group, OS_dispatch_object) {}
OBJC_CLASS_IMPL(OS_dispatch_semaphore, OS_dispatch_object) {}
OBJC_CLASS_IMPL(OS_dispatch_source, OS_dispatch_object) {}

OS_dispatch_queue::OS_dispatch_queue(std::string label, DispatchQueueKind kind)
    : m_label(std::move(label)), m_kind(kind) {}

OS_dispatch_queue::~OS_dispatch_queue() = default;

void OS_dispatch_queue::enqueue(dispatch_block_t block) {
    switch (m_kind) {
    case DispatchQueueKind::Main:
        lsdispatch::mainEnqueue(std::move(block));
        return;
    case DispatchQueueKind::Global:
    case DispatchQueueKind::Concurrent: {
        // Keeps the queue alive until the block has run, even if the caller lets go of it first.
        // Each block is its own pool job, so blocks of one concurrent queue may overlap.
        Strong<OS_dispatch_queue> self(this);
        lsdispatch::poolSubmit([self, block = std::move(block)] {
            lsdispatch::CurrentQueueScope scope(self.get());
            block();
        });
        return;
    }
    case DispatchQueueKind::Serial: {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(block));
        // At most one drain job exists per queue, which is what keeps blocks in order and apart.
        // The active drain will find this block, because it tests for an empty list under the same
        // mutex.
        if (m_draining) return;
        m_draining = true;
        Strong<OS_dispatch_queue> self(this);
        lsdispatch::poolSubmit([self] { self->drainSerial(); });
        return;
    }
    }
}

void OS_dispatch_queue::drainSerial() {
    lsdispatch::CurrentQueueScope scope(this);
    for (int i = 0; i < kSerialBatch; ++i) {
        dispatch_block_t block;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) {
                // Cleared under the same lock as the empty test. Otherwise an enqueue in between
                // could see a drain still active and leave its block with no one to run it.
                m_draining = false;
                return;
            }
            block = std::move(m_pending.front());
            m_pending.pop_front();
        }
        // Runs with the mutex free, so the block may enqueue onto its own queue.
        block();
    }
    // Give other queues a turn on this worker; the queue stays marked as
    // draining so its order holds.
    Strong<OS_dispatch_queue> self(this);
    lsdispatch::poolSubmit([self] { self->drainSerial(); });
}

// ---------------------------------------------------------------------------
// Queues

dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) {
    // Forever stays forever, whatever the delta. Any other `when` except now is taken as absolute
    // nanoseconds on the lsdispatch clock, and `delta` may be negative.
    if (when == DISPATCH_TIME_FOREVER) return DISPATCH_TIME_FOREVER;
    int64_t base = when == DISPATCH_TIME_NOW ? lsdispatch::nowNanos() : static_cast<int64_t>(when);
    int64_t t = base + delta;
    // Keeps the result positive: a base of 1000 with a delta of -3000 gives 1, not -2000.
    if (t <= 0) return 1;
    return static_cast<dispatch_time_t>(t);
}

OS_dispatch_queue* dispatch_get_main_queue() {
    static OS_dispatch_queue* q = makeRootQueue("com.apple.main-thread", DispatchQueueKind::Main);
    return q;
}

// Accepts both QoS classes and the older priorities; an unknown identifier gets the default queue.
// The queues differ by label only, since enqueue sends them all to the same pool in the same way.
OS_dispatch_queue* dispatch_get_global_queue(long identifier, unsigned long) {
    static OS_dispatch_queue* interactive = makeRootQueue("com.apple.root.user-interactive-qos", DispatchQueueKind::Global);
    static OS_dispatch_queue* initiated = makeRootQueue("com.apple.root.user-initiated-qos", DispatchQueueKind::Global);
    static OS_dispatch_queue* standard = makeRootQueue("com.apple.root.default-qos", DispatchQueueKind::Global);
    static OS_dispatch_queue* utility = makeRootQueue("com.apple.root.utility-qos", DispatchQueueKind::Global);
    static OS_dispatch_queue* background = makeRootQueue("com.apple.root.background-qos", DispatchQueueKind::Global);
    switch (identifier) {
    case QOS_CLASS_USER_INTERACTIVE: return interactive;
    case QOS_CLASS_USER_INITIATED:
    case DISPATCH_QUEUE_PRIORITY_HIGH: return initiated;
    case QOS_CLASS_UTILITY:
    case DISPATCH_QUEUE_PRIORITY_LOW: return utility;
    case QOS_CLASS_BACKGROUND:
    case DISPATCH_QUEUE_PRIORITY_BACKGROUND: return background;
    default: return standard;
    }
}

// A null label becomes an empty one, and any attribute other than DISPATCH_QUEUE_CONCURRENT gives
// a serial queue.
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr) {
    return objc::make<OS_dispatch_queue>(label ? label : "",
                                         attr == DISPATCH_QUEUE_CONCURRENT ? DispatchQueueKind::Concurrent
                                                                           : DispatchQueueKind::Serial);
}

const char* dispatch_queue_get_label(OS_dispatch_queue* queue) {
    // Null asks for the queue the calling thread is on; outside any queue the label is empty.
    if (!queue) queue = t_currentQueue;
    return queue ? queue->label().c_str() : "";
}

void dispatch_async(OS_dispatch_queue* queue, dispatch_block_t block) {
    if (!queue || !block) return;
    queue->enqueue(std::move(block));
}

void dispatch_sync(OS_dispatch_queue* queue, const dispatch_block_t& block) {
    if (!queue || !block) return;
    switch (queue->kind()) {
    case DispatchQueueKind::Main:
        if (LSPlatformIsMainThread()) {
            lsdispatch::CurrentQueueScope scope(queue);
            block();
            return;
        }
        runElsewhereAndWait(queue, block);
        return;
    case DispatchQueueKind::Serial:
        // Already on this queue: the drain running the caller cannot reach a new block until the
        // caller returns, so waiting for one would never end. The block runs in place.
        if (t_currentQueue == queue) {
            block();
            return;
        }
        runElsewhereAndWait(queue, block);
        return;
    case DispatchQueueKind::Global:
    case DispatchQueueKind::Concurrent: {
        // A concurrent queue promises no order, so the block runs on the calling thread and needs
        // no worker. An exception reaches the caller directly.
        lsdispatch::CurrentQueueScope scope(queue);
        block();
        return;
    }
    }
}

void dispatch_after(dispatch_time_t when, OS_dispatch_queue* queue, dispatch_block_t block) {
    // A block due at forever is dropped here and never scheduled.
    if (!queue || !block || when == DISPATCH_TIME_FOREVER) return;
    int64_t fire = when == DISPATCH_TIME_NOW ? lsdispatch::nowNanos() : static_cast<int64_t>(when);
    lsdispatch::scheduleTimed(fire, queue, std::move(block));
}

// The caller works through the iterations too, so the call makes progress even if no pool worker
// is free. Indexes are handed out in rising order but may finish in any order.
void dispatch_apply(size_t iterations, OS_dispatch_queue*, const std::function<void(size_t)>& block) {
    if (iterations == 0 || !block) return;
    struct Shared {
        std::atomic<size_t> next{0};
        std::mutex m;
        std::condition_variable cv;
        size_t finished = 0;
        unsigned active = 0;
        bool done = false;
        std::exception_ptr error;
        const std::function<void(size_t)>* block = nullptr;
        size_t count = 0;
    };
    // Shared ownership, since a helper may start only after the caller has returned and must still
    // be able to read `done`.
    auto shared = std::make_shared<Shared>();
    shared->block = &block;
    shared->count = iterations;
    auto work = [](Shared& s) {
        size_t ran = 0;
        // Each fetch_add hands out an index once. Every participant ends by drawing one index at
        // or past `count`, which it does not run.
        for (size_t i; (i = s.next.fetch_add(1)) < s.count;) {
            try {
                (*s.block)(i);
            } catch (...) {
                std::lock_guard lock(s.m);
                // Only the first exception is kept, and the other iterations still run. The failed
                // one is counted as well, or `finished` would never reach the total.
                if (!s.error) s.error = std::current_exception();
            }
            ++ran;
        }
        std::lock_guard lock(s.m);
        s.finished += ran;
        s.cv.notify_all();
    };
    // The caller is one of the participants: 3 iterations on 8 processors need 2 helpers, and a
    // single iteration needs none.
    const size_t helpers = std::min<size_t>(iterations, lsdispatch::processorCount()) - 1;
    for (size_t h = 0; h < helpers; ++h) {
        lsdispatch::poolSubmit([shared, work] {
            {
                std::lock_guard lock(shared->m);
                // Joining and the caller's final check use the same mutex, so a helper is either
                // counted in `active` before the caller leaves or sees `done`.
                if (shared->done) return;
                ++shared->active;
            }
            work(*shared);
            std::lock_guard lock(shared->m);
            --shared->active;
            shared->cv.notify_all();
        });
    }
    work(*shared);
    std::unique_lock lock(shared->m);
    waitUntil(shared->cv, lock, DISPATCH_TIME_FOREVER,
              [&] { return shared->finished == iterations && shared->active == 0; });
    // Helpers that start from now on find nothing to do and never touch the
    // caller's block.
    shared->done = true;
    if (shared->error) std::rethrow_exception(shared->error);
}

OS_dispatch_queue* LSDispatchCurrentQueue() { return t_currentQueue; }

// The predicate goes from 0 to running to done. One caller runs the block while the others sleep
// on the value. The block must not come back here with the same predicate, as it would wait for
// its own end.
void dispatch_once(dispatch_once_t* predicate, const dispatch_block_t& block) {
    constexpr long kDone = -1, kRunning = 1;
    std::atomic_ref<long> state(*predicate);
    // Acquire pairs with the release store of kDone, so a caller that skips the block sees
    // everything the block wrote.
    if (state.load(std::memory_order_acquire) == kDone) return;
    long expected = 0;
    if (state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) {
        try {
            block();
        } catch (...) {
            // Back to 0, so that a failed run does not count and one of the woken callers can try
            // again.
            state.store(0, std::memory_order_release);
            state.notify_all();
            throw;
        }
        state.store(kDone, std::memory_order_release);
        state.notify_all();
        return;
    }
    for (;;) {
        long v = state.load(std::memory_order_acquire);
        if (v == kDone) return;
        if (v == 0) return dispatch_once(predicate, block);
        lsdispatch::BlockingScope blocking;
        // Sleeps while the value is still `v`; the loop then reads it anew to tell done from
        // failed.
        state.wait(v, std::memory_order_acquire);
    }
}

// ---------------------------------------------------------------------------
// Groups

void OS_dispatch_group::enter() {
    std::lock_guard lock(m_mutex);
    ++m_count;
}

// The notify blocks are swapped out under the lock, so each is queued once, and are enqueued after
// it is released.
void OS_dispatch_group::leave() {
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> ready;
    {
        std::lock_guard lock(m_mutex);
        // Checked before the decrement, so the count does not go below zero, where wait's test for
        // exactly zero would fail.
        if (m_count <= 0) NSException::raise(NSInternalInconsistencyException, "unbalanced call to dispatch_group_leave()");
        if (--m_count > 0) return;
        ready.swap(m_notify);
        m_cv.notify_all();
    }
    if (lsdispatch::lockstep()) lsdispatch::noteActivity();
    for (auto& [queue, block] : ready) queue->enqueue(std::move(block));
}

void OS_dispatch_group::notify(OS_dispatch_queue* queue, dispatch_block_t block) {
    {
        std::lock_guard lock(m_mutex);
        // Tested under the mutex that leave holds when it takes the list, so a block cannot be
        // added just after the last leave and be forgotten. With nothing outstanding it is queued
        // at once.
        if (m_count > 0) {
            m_notify.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue->enqueue(std::move(block));
}

long OS_dispatch_group::wait(dispatch_time_t timeout) {
    std::unique_lock lock(m_mutex);
    return waitUntil(m_cv, lock, timeout, [this] { return m_count == 0; }) ? 0 : KERN_OPERATION_TIMED_OUT;
}

dispatch_group_t dispatch_group_create() { return objc::make<OS_dispatch_group>(); }
void dispatch_group_enter(OS_dispatch_group* group) {
    if (group) group->enter();
}
void dispatch_group_leave(OS_dispatch_group* group) {
    if (group) group->leave();
}

void dispatch_group_async(OS_dispatch_group* group, OS_dispatch_queue* queue, dispatch_block_t block) {
    if (!group || !queue || !block) return;
    // Entered before the block is queued, so a wait made right after this call cannot find the
    // group empty.
    group->enter();
    Strong<OS_dispatch_group> held(group);
    queue->enqueue([held, block = std::move(block)] {
        // The group is left even when the block raises, so waiters wake.
        struct Leave {
            OS_dispatch_group* g;
            ~Leave() { g->leave(); }
        } leave{held.get()};
        block();
    });
}

void dispatch_group_notify(OS_dispatch_group* group, OS_dispatch_queue* queue, dispatch_block_t block) {
    if (!group || !queue || !block) return;
    group->notify(queue, std::move(block));
}

long dispatch_group_wait(OS_dispatch_group* group, dispatch_time_t timeout) {
    return group ? group->wait(timeout) : 0;
}

// ---------------------------------------------------------------------------
// Semaphores

long OS_dispatch_semaphore::wait(dispatch_time_t timeout) {
    std::unique_lock lock(m_mutex);
    if (m_value > 0) {
        --m_value;
        return 0;
    }
    // Counted only once the quick path has failed; signal uses this to tell whether anyone may
    // need waking.
    ++m_waiters;
    bool got = waitUntil(m_cv, lock, timeout, [this] { return m_value > 0; });
    --m_waiters;
    if (!got) return KERN_OPERATION_TIMED_OUT;
    // The waiter takes the unit itself. A newcomer may take it first through the quick path, in
    // which case the condition fails again and this waiter sleeps on.
    --m_value;
    return 0;
}

long OS_dispatch_semaphore::signal() {
    {
        std::lock_guard lock(m_mutex);
        ++m_value;
        // With no waiter there is no condition to recheck, so nothing is woken or noted and the
        // answer is 0. With one waiter and a value of 0, the value becomes 1, the answer is 1, and
        // the waiter brings it back to 0.
        if (m_waiters == 0) return 0;
        m_cv.notify_one();
    }
    if (lsdispatch::lockstep()) lsdispatch::noteActivity();
    return 1;
}

dispatch_semaphore_t dispatch_semaphore_create(long value) {
    if (value < 0) return nullptr;
    return objc::make<OS_dispatch_semaphore>(value);
}

long dispatch_semaphore_wait(OS_dispatch_semaphore* semaphore, dispatch_time_t timeout) {
    return semaphore ? semaphore->wait(timeout) : 0;
}

long dispatch_semaphore_signal(OS_dispatch_semaphore* semaphore) { return semaphore ? semaphore->signal() : 0; }

// ---------------------------------------------------------------------------
// Timer sources

OS_dispatch_source::~OS_dispatch_source() {
    if (m_timedId) lsdispatch::cancelTimed(m_timedId);
}

// Replaces the pending fire with one that matches the current state. `m_timedId` is 0 when nothing
// is pending, and it stays 0 for a source that is cancelled, suspended or without a start time.
void OS_dispatch_source::reschedule() {
    uint64_t old = 0;
    {
        std::lock_guard lock(m_mutex);
        old = std::exchange(m_timedId, 0);
        if (!m_cancelled.load() && m_suspendCount == 0 && m_start != DISPATCH_TIME_FOREVER) {
            // The pending fire holds the source weakly: like libdispatch, a
            // source whose last owner lets go stops.
            Weak<OS_dispatch_source> weak(this);
            int64_t start = m_start == DISPATCH_TIME_NOW ? lsdispatch::nowNanos() : static_cast<int64_t>(m_start);
            // An interval of forever is passed on as a repeat of 0.
            int64_t repeat = m_interval == DISPATCH_TIME_FOREVER ? 0 : static_cast<int64_t>(m_interval);
            m_timedId = lsdispatch::scheduleTimed(start, m_queue.get(), [weak] {
                if (auto self = weak.lock()) self->fire();
            }, repeat);
        }
    }
    if (old) lsdispatch::cancelTimed(old);
}

void OS_dispatch_source::fire() {
    dispatch_block_t handler;
    {
        std::lock_guard lock(m_mutex);
        // Checked again here, because a fire may already be on its way to the queue when the
        // source is suspended or cancelled.
        if (m_cancelled.load() || m_suspendCount > 0) return;
        handler = m_handler;
    }
    // Works on a copy with the mutex free, so the handler may set the timer, suspend or cancel its
    // own source without deadlocking.
    if (handler) handler();
}

// The times are stored even while the source is suspended, and take effect on the resume that
// brings the count to zero.
void OS_dispatch_source::setTimer(dispatch_time_t start, uint64_t interval) {
    {
        std::lock_guard lock(m_mutex);
        m_start = start;
        m_interval = interval;
    }
    reschedule();
}

void OS_dispatch_source::setEventHandler(dispatch_block_t handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void OS_dispatch_source::setCancelHandler(dispatch_block_t handler) {
    std::lock_guard lock(m_mutex);
    m_cancelHandler = std::move(handler);
}

void OS_dispatch_source::resume() {
    {
        std::lock_guard lock(m_mutex);
        if (m_suspendCount == 0) NSException::raise(NSInternalInconsistencyException, "over-resume of a dispatch source");
        // Suspends nest: after two of them, the first resume only lowers the count and the second
        // schedules the timer.
        if (--m_suspendCount > 0) return;
    }
    reschedule();
}

void OS_dispatch_source::suspend() {
    uint64_t old = 0;
    {
        std::lock_guard lock(m_mutex);
        // Only the first suspend has a timer to take away; further ones just count. A handler
        // already running is not waited for.
        if (m_suspendCount++ > 0) return;
        old = std::exchange(m_timedId, 0);
    }
    if (old) lsdispatch::cancelTimed(old);
}

void OS_dispatch_source::cancel() {
    uint64_t old = 0;
    dispatch_block_t handler, cancelHandler;
    {
        std::lock_guard lock(m_mutex);
        // Lets only the first cancel through, so the cancel handler is queued at most once.
        if (m_cancelled.exchange(true)) return;
        old = std::exchange(m_timedId, 0);
        // Moved into a local so that its captures are released after the mutex is free, and so
        // that a handler holding its own source does not keep it alive after cancelling.
        handler = std::move(m_handler);
        cancelHandler = std::move(m_cancelHandler);
        m_handler = nullptr;
        m_cancelHandler = nullptr;
    }
    if (old) lsdispatch::cancelTimed(old);
    if (cancelHandler && m_queue) m_queue->enqueue(std::move(cancelHandler));
}

dispatch_source_t dispatch_source_create(dispatch_source_type_t type, uintptr_t, unsigned long, OS_dispatch_queue* queue) {
    // Timers are the only kind supported. The calls below accept the null returned for other types
    // and do nothing with it.
    if (type != DISPATCH_SOURCE_TYPE_TIMER) return nullptr;
    return objc::make<OS_dispatch_source>(queue ? queue : dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0));
}

// The last argument, the leeway, is ignored.
void dispatch_source_set_timer(OS_dispatch_source* source, dispatch_time_t start, uint64_t interval, uint64_t) {
    if (source) source->setTimer(start, interval);
}
void dispatch_source_set_event_handler(OS_dispatch_source* source, dispatch_block_t handler) {
    if (source) source->setEventHandler(std::move(handler));
}
void dispatch_source_set_cancel_handler(OS_dispatch_source* source, dispatch_block_t handler) {
    if (source) source->setCancelHandler(std::move(handler));
}
void dispatch_resume(OS_dispatch_source* source) {
    if (source) source->resume();
}
void dispatch_suspend(OS_dispatch_source* source) {
    if (source) source->suspend();
}
void dispatch_source_cancel(OS_dispatch_source* source) {
    if (source) source->cancel();
}
long dispatch_source_testcancel(OS_dispatch_source* source) { return source && source->isCancelled() ? 1 : 0; }

void NSThread::sleepForTimeInterval(double seconds) {
    // A sleeping worker gives up its place in the pool, so queued jobs can go on. It is not
    // registered as a Waiter, so backgroundQuiet still sees it as busy.
    lsdispatch::BlockingScope blocking;
    std::this_thread::sleep_for(std::chrono::nanoseconds(lsdispatch::secondsToNanos(seconds)));
}

// Read when a worker is started, so threads already running keep their stack.
void LSPlatformSetWorkerStackSize(size_t bytes) { g_workerStackSize = bytes; }
