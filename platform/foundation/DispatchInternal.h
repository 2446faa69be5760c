#pragma once
// Internals shared by the clock, dispatch, timers and the URL session: the
// timed-item scheduler, the main queue and the worker pool.

#include "platform/foundation/Dispatch.h"

#include <cstdint>
#include <functional>

namespace lsdispatch {

/// Clock time in nanoseconds.
int64_t nowNanos();
int64_t secondsToNanos(double seconds);

/// Appends a block to the main queue and wakes the main loop.
void mainEnqueue(dispatch_block_t block);

/// Schedules `work` to be handed to `queue` (null: the main queue) at clock
/// time `fireNanos` (clamped to now), and again every `repeatNanos` after
/// when that is positive. Main-queue work under the virtual clock runs
/// directly from the advancing loop. Answers an id for cancelTimed.
uint64_t scheduleTimed(int64_t fireNanos, OS_dispatch_queue* queue, dispatch_block_t work, int64_t repeatNanos = 0);
/// Removes a pending item (its work is destroyed at once); false if unknown.
bool cancelTimed(uint64_t id);
/// Moves a pending item to a new fire time and period.
bool rescheduleTimed(uint64_t id, int64_t fireNanos, int64_t repeatNanos);

/// Runs `job` on a pool thread.
void poolSubmit(dispatch_block_t job);

/// Marks the current thread as blocked in a wait; on a pool thread the pool
/// may start another worker meanwhile.
class BlockingScope {
public:
    BlockingScope();
    ~BlockingScope();
    BlockingScope(const BlockingScope&) = delete;
    BlockingScope& operator=(const BlockingScope&) = delete;

private:
    bool m_counted = false;
};

/// The queue whose block the current thread is running.
class CurrentQueueScope {
public:
    explicit CurrentQueueScope(OS_dispatch_queue* queue);
    ~CurrentQueueScope();
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    OS_dispatch_queue* m_previous;
};

/// The processor count used to size the pool (at least 2).
unsigned processorCount();

// Background work under the lockstep clock (see LSPlatformUseLockstepClock).

bool lockstep();
/// Something happened that may let a waiting worker go on: each one looks
/// at its condition again, and the clock's wait for quiet is woken.
void noteActivity();
/// A change that only the clock's wait for quiet needs to see (a worker gone
/// idle, work for the main queue).
void noteChange();
/// Whether no pool work is queued or running, a worker waiting as
/// LSPlatformWaitForBackgroundWork describes counting as done. `seen` is set
/// to the count of changes it saw, for waitForChange.
bool backgroundQuiet(uint64_t* seen);
/// Waits until a change after `seen` is noted, or `slice` of real time passes.
void waitForChange(uint64_t seen, int64_t sliceNanos);
/// The earliest timeout on the clock of a waiting worker, or INT64_MAX.
int64_t earliestWaitDeadline();
/// Work outside the pool that the lockstep clock waits for as it waits for
/// the pool's: a URL transfer, from its start until its completion is
/// queued. Each begin is ended once.
void beginOutsideWork();
void endOutsideWork();

} // namespace lsdispatch
