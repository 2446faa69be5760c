/*
 * Connects a target and selector to a platform frame callback. Adding the link to a run loop
 * registers the callback and stores its handle; a non-zero handle means scheduled, and the setters
 * use it to decide whether the platform must be told of a change. The callback owns a reference to
 * the link, so a scheduled link lives until it is removed or invalidated.
 */
#include "platform/quartzcore/CADisplayLink.h"

#include "platform/foundation/NSRunLoop.h"

OBJC_CLASS_IMPL(CADisplayLink, NSObject) {
    // The unary plus turns the captureless lambda into a plain function pointer.
    objc::class_addMethod(cls, SEL_("invalidate"), +[](CADisplayLink* self, SEL) { self->invalidate(); });
    objc::class_addMethod(cls, SEL_("isPaused"), +[](CADisplayLink* self, SEL) -> bool { return self->isPaused(); });
    objc::class_addMethod(cls, SEL_("setPaused:"), +[](CADisplayLink* self, SEL, bool p) { self->setPaused(p); });
    objc::class_addMethod(cls, SEL_("timestamp"), +[](CADisplayLink* self, SEL) -> double { return self->timestamp(); });
    objc::class_addMethod(cls, SEL_("duration"), +[](CADisplayLink* self, SEL) -> double { return self->duration(); });
    objc::class_addMethod(cls, SEL_("targetTimestamp"),
                          +[](CADisplayLink* self, SEL) -> double { return self->targetTimestamp(); });
    objc::class_addMethod(cls, SEL_("preferredFramesPerSecond"),
                          +[](CADisplayLink* self, SEL) -> NSInteger { return self->preferredFramesPerSecond(); });
    objc::class_addMethod(cls, SEL_("setPreferredFramesPerSecond:"),
                          +[](CADisplayLink* self, SEL, NSInteger fps) { self->setPreferredFramesPerSecond(fps); });
}

CADisplayLink::CADisplayLink(NSObject* target, SEL selector) : m_target(target), m_selector(selector) {}

CADisplayLink::~CADisplayLink() {
    if (m_handle) LSPlatformRemoveFrameCallback(m_handle);
}

Strong<CADisplayLink> CADisplayLink::displayLinkWithTarget(Arg<NSObject> target, SEL selector) {
    return objc::make<CADisplayLink>(target, selector);
}

int CADisplayLink::effectiveRate() const {
    // Zero, negative and too large rates all become the maximum, so the division in duration()
    // never sees zero. A preferred 30, if within the maximum, gives 1/30, about 0.0333 s.
    if (m_preferredFramesPerSecond <= 0 || m_preferredFramesPerSecond > kLSMaximumFramesPerSecond)
        return kLSMaximumFramesPerSecond;
    return static_cast<int>(m_preferredFramesPerSecond);
}

CFTimeInterval CADisplayLink::duration() const { return 1.0 / effectiveRate(); }

void CADisplayLink::addToRunLoop(NSRunLoop*, NSStringArg) {
    // A removed link can be added again, an invalidated one cannot.
    if (!m_valid || m_handle) return;
    // The run loop holds the link while it is scheduled, as Core Animation's does.
    Strong<CADisplayLink> self(this);
    m_handle = LSPlatformAddFrameCallback([self](CFTimeInterval timestamp) { self->tick(timestamp); }, effectiveRate());
    // A pause requested before scheduling had no handle to act on, so it is applied now.
    if (m_paused) LSPlatformSetFrameCallbackPaused(m_handle, true);
}

void CADisplayLink::removeFromRunLoop(NSRunLoop*, NSStringArg) {
    if (!m_handle) return;
    // Dropping the callback may release the last other reference to this link; keep delays
    // destruction until the method ends. The handle is cleared first so that neither the
    // destructor nor a nested call removes it twice.
    Strong<CADisplayLink> keep(this);
    uint64_t handle = m_handle;
    m_handle = 0;
    LSPlatformRemoveFrameCallback(handle);
}

void CADisplayLink::invalidate() {
    if (!m_valid) return;
    m_valid = false;
    Strong<CADisplayLink> keep(this);
    // The target is released on return, before keep, so the link still exists if that release runs
    // code that calls back into it; such a nested invalidate() stops at the m_valid check.
    Strong<NSObject> target = std::move(m_target);
    m_target = nullptr;
    removeFromRunLoop(nullptr, NSDefaultRunLoopMode);
}

void CADisplayLink::setPaused(bool paused) {
    m_paused = paused;
    if (m_handle) LSPlatformSetFrameCallbackPaused(m_handle, paused);
}

void CADisplayLink::setPreferredFramesPerSecond(NSInteger fps) {
    m_preferredFramesPerSecond = fps;
    if (m_handle) LSPlatformSetFrameCallbackRate(m_handle, effectiveRate());
}

void CADisplayLink::tick(CFTimeInterval timestamp) {
    if (!m_valid || m_paused) return;
    // The selector may invalidate the link, which drops the callback's reference and m_target;
    // these locals keep both objects alive through the send.
    Strong<CADisplayLink> keep(this);
    Strong<NSObject> target = m_target;
    // Updated before the send so the target reads this frame's time and count.
    m_timestamp = timestamp;
    ++m_ticks;
    if (target && m_selector) LSSendWithOptionalObject(target.get(), m_selector, this);
}
