#pragma once
// The platform clock and the main run loop behind every timed thing: the
// main queue, dispatch_after, NSTimer, dispatch timer sources, display links
// and performSelector:afterDelay:.
//
// Programs run on the real clock. Tests switch to a virtual clock first
// (LSPlatformUseVirtualClock); then time stands still until the test advances
// it, and everything that falls due runs in time order, on the calling (main)
// thread for main-queue work.
//
// How tests pump:
// - LSPlatformDrainMainQueue() runs pending main-queue work without moving time.
// - LSPlatformAdvanceClock(s) moves virtual time forward by s seconds, firing
//   each due item with the clock set to its fire time.
// - LSPlatformRunMainLoopUntil(pred, maxRealSeconds) waits for background work
//   (threads, network) that reports back on the main queue.

#include <cstdint>
#include <functional>

using CFTimeInterval = double;

/// Seconds on the platform clock: monotonic, the same time base as
/// dispatch_time, timers and display links. Under the virtual clock it starts
/// at kLSVirtualClockStart and moves only when a test advances it.
CFTimeInterval CACurrentMediaTime();

/// Where virtual media time starts.
inline constexpr CFTimeInterval kLSVirtualClockStart = 1000.0;
/// The wall-clock time (seconds since 1970) that virtual time starts at:
/// 2025-01-01 00:00:00 UTC.
inline constexpr double kLSVirtualWallClockStart = 1735689600.0;

/// Switches to the virtual clock (tests call it first). Media time becomes
/// kLSVirtualClockStart; work already scheduled keeps its remaining delay.
/// The wall clock (LSPlatformWallClock in NSDate.h) then reads
/// kLSVirtualWallClockStart plus the virtual time that has passed. The
/// calling thread becomes the main thread.
void LSPlatformUseVirtualClock();
bool LSPlatformClockIsVirtual();

/// Switches to the virtual clock in lockstep with background work, for a
/// program that drives the clock itself and whose output must not depend on
/// the speed of the machine (the host runner). On top of the virtual clock:
/// LSPlatformAdvanceClock lets background work finish
/// (LSPlatformWaitForBackgroundWork) before time moves to each next item and
/// at the end; and a dispatch wait with a timeout on a worker thread ends
/// when the virtual clock reaches the timeout, the clock stopping there on
/// its way. Waits on other threads keep real timeouts.
void LSPlatformUseLockstepClock();
bool LSPlatformClockIsLockstep();

/// Runs main-queue work until no background work is queued or running, so
/// that the clock can move on with nothing left behind. Under the lockstep
/// clock a worker waiting in a dispatch wait (semaphore, group, sync, apply)
/// whose condition it has found false since anything last happened counts
/// as done, as the clock or another job has to move first; elsewhere a
/// waiting worker counts as busy. Gives up after `maxRealSeconds` of real
/// time, a bound for a job that never ends; answers whether the background
/// became quiet.
bool LSPlatformWaitForBackgroundWork(double maxRealSeconds = 60.0);

/// The clock time at which the earliest pending item that fires once
/// (dispatch_after, a one-shot timer or timer source) falls due; repeating
/// timers and display links are left out. Infinity when there is none.
CFTimeInterval LSPlatformNextOneShotFireTime();

/// Virtual clock only: moves time forward by `seconds`, running every item that
/// falls due on the way in time order (same fire time: the order it was
/// scheduled), with the clock set to that item's fire time while it runs.
/// Items scheduled meanwhile that fall inside the window run too, and the main
/// queue is drained before each item and at the end. Work due on other queues
/// is handed to them when time reaches it. Call on the main thread.
void LSPlatformAdvanceClock(double seconds);

/// Runs every pending main-queue block on the calling (main) thread, including
/// blocks enqueued meanwhile, without moving time. Stops after 100000 blocks
/// so that a block that re-posts itself cannot hang a test. Answers how many
/// ran.
size_t LSPlatformDrainMainQueue();

/// A count that moves on whenever the main loop turns: at each drain of the
/// main queue and before each main-queue block or timer it runs. A reading
/// kept "for the rest of this turn" stays good while the count is the same,
/// so work on the main thread sees what changed outside at its next turn.
/// Never 0. Lock-free; any thread may read it.
uint64_t LSPlatformMainLoopTurn();

/// Runs the main loop on the real clock for `seconds` of real time (programs).
/// Under the virtual clock it only drains the main queue as blocks arrive.
void LSPlatformRunMainLoop(double seconds);
/// Runs the main loop until LSPlatformStopMainLoop is called.
void LSPlatformRunMainLoopForever();
void LSPlatformStopMainLoop();
/// Work that another event loop living on the main thread needs done (the
/// web engine's): while one is installed, every turn of the main loop calls
/// it and the loop waits at most a few milliseconds between turns. The
/// function answers whether it did anything. An empty one removes it.
/// `busy`, when given, answers whether that loop still owes answers (a page
/// loading, a script or a picture asked for): until it answers false,
/// LSPlatformWaitForBackgroundWork pumps and counts it as background work.
void LSPlatformSetMainLoopPump(std::function<bool()> pump, std::function<bool()> busy = nullptr);
/// Runs the main loop until `predicate` holds (checked after each turn) or
/// `maxRealSeconds` of real time have passed; answers whether it holds. Under
/// the virtual clock time does not move: only main-queue work runs.
bool LSPlatformRunMainLoopUntil(const std::function<bool()>& predicate, double maxRealSeconds);

/// Whether the caller runs on the main thread: the thread that loaded the
/// platform, or the one that last claimed it through the calls above.
bool LSPlatformIsMainThread();

/// A callback that the main loop runs once per frame: the scheduling
/// primitive under CADisplayLink. The argument is the frame's timestamp
/// (media time of the tick).
using LSFrameCallback = std::function<void(CFTimeInterval timestamp)>;
using LSFrameCallbackHandle = uint64_t;
/// Default frame rate of the main screen.
inline constexpr int kLSMaximumFramesPerSecond = 60;

/// Ticks `callback` on the main thread every 1/fps seconds of clock time,
/// first one frame from now. fps <= 0 or above the maximum means the maximum.
/// The callback may remove its own handle.
LSFrameCallbackHandle LSPlatformAddFrameCallback(LSFrameCallback callback, int framesPerSecond);
/// Stops the ticks; the callback is destroyed. Unknown handles are ignored.
void LSPlatformRemoveFrameCallback(LSFrameCallbackHandle handle);
/// A paused callback keeps its cadence but is not called.
void LSPlatformSetFrameCallbackPaused(LSFrameCallbackHandle handle, bool paused);
/// Changes the rate; the next tick comes one new frame from now.
void LSPlatformSetFrameCallbackRate(LSFrameCallbackHandle handle, int framesPerSecond);
