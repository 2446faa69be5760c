#pragma once
// A timer bound to the display's frames: once added to the run loop it sends
// its selector to its target every frame (1/preferredFramesPerSecond s of
// platform clock) on the main thread, with the link as the argument when
// the method takes one. It retains its target until invalidated, as
// CADisplayLink does (code that must not be kept alive passes a weak proxy).

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

class NSRunLoop;

class CADisplayLink : public NSObject {
    OBJC_CLASS(CADisplayLink)
public:
    CADisplayLink() = default;
    CADisplayLink(NSObject* target, SEL selector);
    ~CADisplayLink() override;

    static Strong<CADisplayLink> displayLinkWithTarget(Arg<NSObject> target, SEL selector);

    /// Starts the ticks; modes are recorded, every mode fires alike. Adding twice ticks once.
    void addToRunLoop(NSRunLoop* runLoop, NSStringArg mode);
    void removeFromRunLoop(NSRunLoop* runLoop, NSStringArg mode);
    /// Stops for good and releases the target.
    void invalidate();
    bool isValid() const { return m_valid; }

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    /// 0 (the default) means the display's maximum rate.
    NSInteger preferredFramesPerSecond() const { return m_preferredFramesPerSecond; }
    void setPreferredFramesPerSecond(NSInteger fps);
    /// The frame being delivered (media time), 0 before the first.
    CFTimeInterval timestamp() const { return m_timestamp; }
    /// When the next frame is due.
    CFTimeInterval targetTimestamp() const { return m_timestamp + duration(); }
    /// Seconds per frame at the current rate.
    CFTimeInterval duration() const;

    NSObject* target() const { return m_target.get(); }
    SEL selector() const { return m_selector; }
    /// Ticks delivered so far.
    uint64_t tickCount() const { return m_ticks; }

private:
    void tick(CFTimeInterval timestamp);
    int effectiveRate() const;

    Strong<NSObject> m_target;
    SEL m_selector = nullptr;
    bool m_valid = true;
    bool m_paused = false;
    NSInteger m_preferredFramesPerSecond = 0;
    CFTimeInterval m_timestamp = 0;
    uint64_t m_ticks = 0;
    uint64_t m_handle = 0;
};
