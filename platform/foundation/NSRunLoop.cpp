/*
 * Keeps delayed performs in one mutex-guarded registry, keyed by a counter, and sends selectors to
 * targets with or without an argument. Scheduling stores a perform and hands the timer queue a
 * closure that holds just the key; when the closure runs, it takes the entry out of the registry
 * and sends. Cancelling takes the entry out the same way, so whichever side removes it first
 * decides whether the send happens. The run loop object itself holds no state and passes work to
 * the platform clock functions and to the timers.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/DispatchInternal.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimer.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct PendingPerform {
    uint64_t timedId = 0;
    Strong<NSObject> target;
    SEL sel = nullptr;
    Strong<NSObject> object;
};

struct PerformRegistry {
    std::mutex mutex;
    uint64_t nextKey = 1;
    std::unordered_map<uint64_t, std::shared_ptr<PendingPerform>> pending;
};

// Allocated once and never destroyed, so a perform that fires or is cancelled during process exit
// still finds a live registry.
PerformRegistry& performs() {
    static auto* r = new PerformRegistry();
    return *r;
}

// Finding and erasing under one lock gives a key to a single caller; a later caller with the same
// key gets null and must do nothing.
std::shared_ptr<PendingPerform> takePerform(uint64_t key) {
    PerformRegistry& r = performs();
    std::lock_guard lock(r.mutex);
    auto it = r.pending.find(key);
    if (it == r.pending.end()) return nullptr;
    auto p = std::move(it->second);
    r.pending.erase(it);
    return p;
}

// Cancels the pending performs that `matches` picks. The comparison sends
// isEqual:, so it runs outside the registry's lock.
template <class Match>
void cancelMatching(NSObject* target, Match matches) {
    if (!target) return;
    PerformRegistry& r = performs();
    // The shared pointers keep each perform, and with it the target and argument, alive after the
    // lock is dropped, even if it fires meanwhile.
    std::vector<std::pair<uint64_t, std::shared_ptr<PendingPerform>>> candidates;
    {
        std::lock_guard lock(r.mutex);
        for (auto& [key, p] : r.pending)
            if (p->target.get() == target) candidates.emplace_back(key, p);
    }
    std::vector<std::shared_ptr<PendingPerform>> cancelled;
    for (auto& [key, p] : candidates) {
        if (!matches(*p)) continue;
        // A perform may have fired since the list was built; takePerform then answers null and it
        // is left out.
        if (auto taken = takePerform(key)) cancelled.push_back(std::move(taken));
    }
    for (auto& p : cancelled) lsdispatch::cancelTimed(p->timedId);
}

void NSObject_performSelectorAfterDelay(NSObject* self, SEL, SEL sel, NSObject* object, double delay) {
    LSPerformSelectorAfterDelay(self, sel, object, delay);
}
void NSObject_cancelPerformsSelector(NSObject*, SEL, NSObject* target, SEL sel, NSObject* object) {
    LSCancelPreviousPerformRequests(target, sel, object);
}
void NSObject_cancelPerforms(NSObject*, SEL, NSObject* target) { LSCancelPreviousPerformRequests(target); }

// The initializer runs for its side effect during static initialization. Class methods go on the
// metaclass, where a send to the class looks them up.
[[maybe_unused]] const bool s_performMethodsRegistered = [] {
    Class root = NSObject::class_();
    objc::class_addMethod(root, SEL_("performSelector:withObject:afterDelay:"), &NSObject_performSelectorAfterDelay);
    Class meta = objc::object_getClass(root);
    objc::class_addMethod(meta, SEL_("cancelPreviousPerformRequestsWithTarget:selector:object:"),
                          &NSObject_cancelPerformsSelector);
    objc::class_addMethod(meta, SEL_("cancelPreviousPerformRequestsWithTarget:"), &NSObject_cancelPerforms);
    return true;
}();

} // namespace

OBJC_CLASS_IMPL(NSRunLoop, NSObject) {}

NSRunLoop* NSRunLoop::mainRunLoop() {
    static NSRunLoop* loop = [] {
        auto* l = new NSRunLoop();
        l->makeImmortal();
        return l;
    }();
    return loop;
}

void NSRunLoop::addTimer(NSTimer* timer, NSStringArg) {
    if (timer) timer->scheduleOnMainLoop();
}

NSString* NSRunLoop::currentMode() const {
    static NSString* mode = [] {
        NSString* s = NSString::make(NSDefaultRunLoopMode).leak();
        s->makeImmortal();
        return s;
    }();
    return mode;
}

void NSRunLoop::runUntilDate(const NSDate* date) {
    if (LSPlatformClockIsVirtual() || !date) {
        LSPlatformDrainMainQueue();
        return;
    }
    // The platform call takes seconds from now, not a point in time: a date at 105 with the wall
    // clock at 100 gives 5.
    LSPlatformRunMainLoop(date->timeIntervalSince1970() - LSPlatformWallClock());
}

void LSSendWithOptionalObject(NSObject* target, SEL sel, NSObject* object) {
    if (!target || !sel) return;
    // Retained for the whole call, since the method may drop the last other reference to its
    // target.
    Strong<NSObject> receiver(target);
    const objc::Imp* imp = objc::lookupImp(receiver->isa(), sel);
    // Each hop asks the current receiver for a forwarding target and looks the selector up again.
    // The limit of 8 ends a cycle of objects that forward to each other; the send then raises as
    // unrecognized.
    for (int hops = 0; !imp && hops < 8; ++hops) {
        bool swallowed = false;
        receiver = objc::forwardingTargetOrSwallow(receiver.get(), sel, &swallowed);
        if (swallowed || !receiver) return;
        imp = objc::lookupImp(receiver->isa(), sel);
    }
    if (!imp) objc::raiseUnrecognizedSelector(receiver.get(), sel);
    if (imp->argCount == 0) {
        objc::sendBoxed(receiver.get(), sel, {});
        return;
    }
    NSObject* args[1] = {object};
    objc::sendBoxed(receiver.get(), sel, std::span<NSObject* const>(args, 1));
}

void LSPerformSelectorAfterDelay(NSObject* target, SEL sel, Arg<NSObject> object, NSTimeInterval delay) {
    if (!target || !sel) return;
    PerformRegistry& r = performs();
    auto p = std::make_shared<PendingPerform>();
    p->target = target;
    p->sel = sel;
    p->object = object;
    // The lock is held until the entry is stored. With a short delay the closure may run on
    // another thread at once; it then waits in takePerform instead of finding no entry and losing
    // the send.
    std::lock_guard lock(r.mutex);
    uint64_t key = r.nextKey++;
    p->timedId = lsdispatch::scheduleTimed(lsdispatch::nowNanos() + lsdispatch::secondsToNanos(delay), nullptr, [key] {
        auto perform = takePerform(key);
        if (perform) LSSendWithOptionalObject(perform->target.get(), perform->sel, perform->object.get());
    });
    r.pending.emplace(key, std::move(p));
}

void LSCancelPreviousPerformRequests(NSObject* target, SEL sel, Arg<NSObject> object) {
    cancelMatching(target, [&](const PendingPerform& p) {
        if (p.sel != sel) return false;
        // Nil matches only nil; isEqual: is sent only when both sides are objects.
        if (!p.object || !object) return !p.object && !object;
        return p.object->isEqual(object);
    });
}

void LSCancelPreviousPerformRequests(NSObject* target) {
    cancelMatching(target, [](const PendingPerform&) { return true; });
}

size_t LSPendingPerformRequestCount() {
    PerformRegistry& r = performs();
    std::lock_guard lock(r.mutex);
    return r.pending.size();
}
