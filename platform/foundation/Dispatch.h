#pragma once
// Grand Central Dispatch in the shape of libdispatch: C functions over queue,
// group, semaphore and source objects, with std::function in place of blocks.
//
// The main queue runs on the main thread when the main loop turns (see
// Clock.h: programs run the loop, tests drain it or advance the virtual
// clock). Global and private queues run on a pool of real threads sized to
// the processor count; a worker that blocks in a dispatch wait (semaphore,
// group, dispatch_sync) lends its place to a new worker, so waiting on work
// that needs a worker of its own cannot starve the pool.
//
// Dispatch objects are runtime objects: dispatch_queue_create and friends
// answer an owning reference; the main and global queues live for ever.

#include "platform/foundation/Clock.h"
#include "platform/objc/Runtime.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using dispatch_block_t = std::function<void()>;
/// Nanoseconds on the platform clock (CACurrentMediaTime × 10⁹).
using dispatch_time_t = uint64_t;
/// Waits answer 0 on success and this on time-out, as libdispatch does.
inline constexpr long KERN_OPERATION_TIMED_OUT = 49;

inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
inline constexpr int64_t NSEC_PER_SEC = 1000000000ll;
inline constexpr int64_t NSEC_PER_MSEC = 1000000ll;
inline constexpr int64_t USEC_PER_SEC = 1000000ll;
inline constexpr int64_t NSEC_PER_USEC = 1000ll;

/// `when` (or now for DISPATCH_TIME_NOW) plus `delta` nanoseconds. FOREVER
/// stays FOREVER.
dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta);

// ---------------------------------------------------------------------------
// Objects

class OS_dispatch_object : public NSObject {
    OBJC_CLASS(OS_dispatch_object)
};

enum class DispatchQueueKind { Main, Global, Serial, Concurrent };

/// A queue. Serial queues run one block at a time in FIFO order; concurrent
/// ones (global queues included) start blocks in FIFO order and run them in
/// parallel.
class OS_dispatch_queue : public OS_dispatch_object {
    OBJC_CLASS(OS_dispatch_queue)
public:
    OS_dispatch_queue() = default;
    OS_dispatch_queue(std::string label, DispatchQueueKind kind);
    ~OS_dispatch_queue() override;

    const std::string& label() const { return m_label; }
    DispatchQueueKind kind() const { return m_kind; }
    bool isSerial() const { return m_kind == DispatchQueueKind::Serial || m_kind == DispatchQueueKind::Main; }

    /// Queue internals, used by the dispatch functions.
    void enqueue(dispatch_block_t block);

private:
    void drainSerial();

    std::string m_label;
    DispatchQueueKind m_kind = DispatchQueueKind::Concurrent;
    std::mutex m_mutex;
    std::deque<dispatch_block_t> m_pending;
    bool m_draining = false;
};

using dispatch_queue_t = Strong<OS_dispatch_queue>;

/// A count of outstanding work with blocks to run when it reaches zero.
class OS_dispatch_group : public OS_dispatch_object {
    OBJC_CLASS(OS_dispatch_group)
public:
    void enter();
    void leave();
    void notify(OS_dispatch_queue* queue, dispatch_block_t block);
    long wait(dispatch_time_t timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_count = 0;
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> m_notify;
};

using dispatch_group_t = Strong<OS_dispatch_group>;

/// A counting semaphore.
class OS_dispatch_semaphore : public OS_dispatch_object {
    OBJC_CLASS(OS_dispatch_semaphore)
public:
    OS_dispatch_semaphore() = default;
    explicit OS_dispatch_semaphore(long value) : m_value(value) {}
    long wait(dispatch_time_t timeout);
    long signal();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_value = 0;
    long m_waiters = 0;
};

using dispatch_semaphore_t = Strong<OS_dispatch_semaphore>;

/// A timer source: created suspended, fires its handler on its queue at the
/// start time and then every interval until cancelled.
class OS_dispatch_source : public OS_dispatch_object {
    OBJC_CLASS(OS_dispatch_source)
public:
    OS_dispatch_source() = default;
    explicit OS_dispatch_source(OS_dispatch_queue* queue) : m_queue(queue) {}
    ~OS_dispatch_source() override;

    void setTimer(dispatch_time_t start, uint64_t interval);
    void setEventHandler(dispatch_block_t handler);
    void setCancelHandler(dispatch_block_t handler);
    void resume();
    void suspend();
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

private:
    void reschedule();
    void fire();

    dispatch_queue_t m_queue;
    std::mutex m_mutex;
    dispatch_block_t m_handler;
    dispatch_block_t m_cancelHandler;
    dispatch_time_t m_start = DISPATCH_TIME_FOREVER;
    uint64_t m_interval = 0;
    uint64_t m_timedId = 0;
    int m_suspendCount = 1;
    std::atomic<bool> m_cancelled{false};
};

using dispatch_source_t = Strong<OS_dispatch_source>;

// ---------------------------------------------------------------------------
// Queues

/// Quality-of-service classes (the values libdispatch uses).
enum qos_class_t : long {
    QOS_CLASS_USER_INTERACTIVE = 0x21,
    QOS_CLASS_USER_INITIATED = 0x19,
    QOS_CLASS_DEFAULT = 0x15,
    QOS_CLASS_UTILITY = 0x11,
    QOS_CLASS_BACKGROUND = 0x09,
    QOS_CLASS_UNSPECIFIED = 0x00,
};
inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

/// Attributes of dispatch_queue_create.
enum dispatch_queue_attr_t { DISPATCH_QUEUE_SERIAL = 0, DISPATCH_QUEUE_CONCURRENT = 1 };

OS_dispatch_queue* dispatch_get_main_queue();
/// One concurrent queue per quality of service (or legacy priority); all of
/// them share the worker pool. Unknown identifiers answer the default queue.
OS_dispatch_queue* dispatch_get_global_queue(long identifier, unsigned long flags);
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr);
const char* dispatch_queue_get_label(OS_dispatch_queue* queue);

/// Enqueues and returns at once.
void dispatch_async(OS_dispatch_queue* queue, dispatch_block_t block);
/// Runs `block` on `queue` and waits for it; exceptions reach the caller.
/// Deadlock-safe where libdispatch would hang: on the main thread with the
/// main queue, or on a serial queue's own thread with that queue, the block
/// runs at once in place. A concurrent queue runs the block on the calling
/// thread. From another thread to the main queue it waits for the main loop
/// to turn.
void dispatch_sync(OS_dispatch_queue* queue, const dispatch_block_t& block);
/// Enqueues `block` on `queue` when the clock reaches `when`. Under the
/// virtual clock that happens while a test advances time.
void dispatch_after(dispatch_time_t when, OS_dispatch_queue* queue, dispatch_block_t block);
/// Runs block(0..n-1), each index exactly once, in parallel on up to the
/// processor count of threads (the caller's thread among them), and returns
/// when all are done. The queue argument is accepted for shape; the work
/// always spreads over the pool.
void dispatch_apply(size_t iterations, OS_dispatch_queue* queue, const std::function<void(size_t)>& block);
/// The queue that runs the current block, or null outside any.
OS_dispatch_queue* LSDispatchCurrentQueue();

/// The stack size of the pool's worker threads started from now on; 0 (the
/// start) gives the system's default. Background threads on the phone have
/// 512 KB, so a test of what a background queue may have to walk sets that
/// before any worker starts.
void LSPlatformSetWorkerStackSize(size_t bytes);

/// Zero-initialise as a static; the block runs exactly once across threads,
/// and callers that race wait for it.
using dispatch_once_t = long;
void dispatch_once(dispatch_once_t* predicate, const dispatch_block_t& block);

// ---------------------------------------------------------------------------
// Groups

dispatch_group_t dispatch_group_create();
void dispatch_group_enter(OS_dispatch_group* group);
void dispatch_group_leave(OS_dispatch_group* group);
void dispatch_group_async(OS_dispatch_group* group, OS_dispatch_queue* queue, dispatch_block_t block);
/// Enqueues `block` on `queue` once the group is empty (at once when it is).
void dispatch_group_notify(OS_dispatch_group* group, OS_dispatch_queue* queue, dispatch_block_t block);
/// 0 when the group emptied, non-zero on time-out.
long dispatch_group_wait(OS_dispatch_group* group, dispatch_time_t timeout);

// ---------------------------------------------------------------------------
// Semaphores

dispatch_semaphore_t dispatch_semaphore_create(long value);
/// 0 when it got the semaphore, non-zero (KERN_OPERATION_TIMED_OUT) on time-out.
long dispatch_semaphore_wait(OS_dispatch_semaphore* semaphore, dispatch_time_t timeout);
/// Non-zero when it woke a waiter.
long dispatch_semaphore_signal(OS_dispatch_semaphore* semaphore);

// ---------------------------------------------------------------------------
// Timer sources

enum dispatch_source_type_t { DISPATCH_SOURCE_TYPE_TIMER = 1 };

dispatch_source_t dispatch_source_create(dispatch_source_type_t type, uintptr_t handle, unsigned long mask,
                                         OS_dispatch_queue* queue);
/// First fire at `start`, then every `interval` ns (0 or FOREVER: once).
/// Leeway is ignored: the platform clock fires on time.
void dispatch_source_set_timer(OS_dispatch_source* source, dispatch_time_t start, uint64_t interval, uint64_t leeway);
void dispatch_source_set_event_handler(OS_dispatch_source* source, dispatch_block_t handler);
void dispatch_source_set_cancel_handler(OS_dispatch_source* source, dispatch_block_t handler);
void dispatch_resume(OS_dispatch_source* source);
void dispatch_suspend(OS_dispatch_source* source);
/// Stops further fires (a handler already running finishes) and enqueues the
/// cancel handler.
void dispatch_source_cancel(OS_dispatch_source* source);
long dispatch_source_testcancel(OS_dispatch_source* source);

// ---------------------------------------------------------------------------
// Threads

/// NSThread's class-level questions.
class NSThread {
public:
    static bool isMainThread() { return LSPlatformIsMainThread(); }
    /// Blocks the calling thread in real time.
    static void sleepForTimeInterval(double seconds);
};
