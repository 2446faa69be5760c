#pragma once
// The main run loop as Foundation shows it, and delayed performs.
//
// There is one run loop, the main one (see Clock.h for how it turns). Modes
// are accepted and recorded but all behave alike: a timer or display link
// added in any mode fires while the loop turns, as it would in the common
// modes.
//
// Delayed performs (`performSelector:withObject:afterDelay:`) are also
// registered on the root class under their selectors, so they can be sent
// through the runtime:
//   "performSelector:withObject:afterDelay:"          (instance, SEL, id, double)
//   "cancelPreviousPerformRequestsWithTarget:selector:object:"  (class method)
//   "cancelPreviousPerformRequestsWithTarget:"                  (class method)

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"

using NSTimeInterval = double;
using NSRunLoopMode = const char*;

inline const char* const NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
inline const char* const NSRunLoopCommonModes = "kCFRunLoopCommonModes";
inline const char* const UITrackingRunLoopMode = "UITrackingRunLoopMode";

class NSTimer;
class NSDate;

class NSRunLoop : public NSObject {
    OBJC_CLASS(NSRunLoop)
public:
    static NSRunLoop* mainRunLoop();
    /// The main run loop: background threads have no run loop of their own
    /// here, and nothing added to one would fire.
    static NSRunLoop* currentRunLoop() { return mainRunLoop(); }

    /// Schedules a timer made with timerWithTimeInterval; a timer that is
    /// already scheduled or invalid is left alone.
    void addTimer(NSTimer* timer, NSStringArg mode);
    /// The mode the loop runs in: always the default mode.
    NSString* currentMode() const;
    /// Turns the main loop until the date (real clock) or, on the virtual
    /// clock, drains the main queue once.
    void runUntilDate(const NSDate* date);
};

/// `[target performSelector:sel withObject:object afterDelay:delay]`: sends
/// `sel` to `target` on the main thread once the clock has moved on by
/// `delay` seconds (zero: at the next turn of the loop). A selector that
/// takes no argument is sent without one. The target and the object are
/// retained until the send or its cancellation.
void LSPerformSelectorAfterDelay(NSObject* target, SEL sel, Arg<NSObject> object, NSTimeInterval delay);
/// `[NSObject cancelPreviousPerformRequestsWithTarget:selector:object:]`:
/// cancels pending performs with this target (same object), selector and an
/// argument equal to `object` (isEqual:; nil matches nil).
void LSCancelPreviousPerformRequests(NSObject* target, SEL sel, Arg<NSObject> object);
/// `[NSObject cancelPreviousPerformRequestsWithTarget:]`: every pending
/// perform of the target.
void LSCancelPreviousPerformRequests(NSObject* target);
/// Pending performs (tests).
size_t LSPendingPerformRequestCount();

/// Sends `sel` to `target` with `object` as its argument, or with none when
/// the implementation takes none (as timers, performs and notification
/// observers send their selectors). Forwarding targets are followed.
void LSSendWithOptionalObject(NSObject* target, SEL sel, NSObject* object);
