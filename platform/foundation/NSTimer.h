#pragma once
// Timers on the main run loop, driven by the platform clock (Clock.h).
//
// A scheduled timer is retained by the run loop until it is invalidated; it
// retains its target and user info until then. A one-shot timer invalidates
// itself after it fires. A repeating timer fires every interval after its
// first fire date; on the real clock fires that were missed while the main
// thread was busy are skipped, as NSTimer does.

#include "platform/foundation/NSRunLoop.h"

#include <cstdint>
#include <functional>

class NSTimer : public NSObject {
    OBJC_CLASS(NSTimer)
public:
    using Block = std::function<void(NSTimer*)>;

    NSTimer() = default;

    /// Made and scheduled on the main run loop in the default mode.
    static Strong<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);
    static Strong<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL sel,
                                                          NSObject* userInfo, bool repeats);
    /// Made but not scheduled; NSRunLoop::addTimer schedules it (its first
    /// fire comes one interval after that).
    static Strong<NSTimer> timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);
    static Strong<NSTimer> timerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL sel, NSObject* userInfo,
                                                 bool repeats);

    /// Stops the timer for good and lets go of its target, user info and block.
    void invalidate() { objc::send<void>(this, SEL_("invalidate")); }
    bool isValid() const { return objc::send<bool>(this, SEL_("isValid")); }
    /// Fires now: a one-shot timer is then invalidated; a repeating one keeps
    /// its schedule. Does nothing on an invalid timer.
    void fire() { objc::send<void>(this, SEL_("fire")); }
    NSObject* userInfo() const { return m_userInfo.get(); }
    NSTimeInterval timeInterval() const { return m_repeats ? m_interval : 0; }
    bool repeats() const { return m_repeats; }
    /// Media time (CACurrentMediaTime) of the next fire; 0 when not scheduled.
    CFTimeInterval nextFireTime() const;
    NSTimeInterval tolerance() const { return m_tolerance; }
    void setTolerance(NSTimeInterval t) { m_tolerance = t; }

    /// Timer internals, used by NSRunLoop and the runtime methods.
    void scheduleOnMainLoop();
    void invalidateNow();
    bool validNow() const { return m_valid.load(); }
    void fireNow();

private:
    static Strong<NSTimer> make(NSTimeInterval interval, bool repeats);
    void runCallback();

    NSTimeInterval m_interval = 0;
    NSTimeInterval m_tolerance = 0;
    bool m_repeats = false;
    Strong<NSObject> m_target;
    SEL m_selector = nullptr;
    Strong<NSObject> m_userInfo;
    Block m_block;
    std::atomic<bool> m_valid{true};
    uint64_t m_timedId = 0;
    int64_t m_nextFire = 0;
};
