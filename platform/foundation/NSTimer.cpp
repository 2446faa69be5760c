#include "platform/foundation/NSTimer.h"
#include "platform/foundation/DispatchInternal.h"

#include <algorithm>

namespace {

// NSTimer clamps non-positive intervals to this.
constexpr NSTimeInterval kMinimumInterval = 0.0001;

void NSTimer_invalidate(NSTimer* self, SEL) { self->invalidateNow(); }
bool NSTimer_isValid(NSTimer* self, SEL) { return self->validNow(); }
void NSTimer_fire(NSTimer* self, SEL) { self->fireNow(); }

} // namespace

OBJC_CLASS_IMPL(NSTimer, NSObject) {
    objc::class_addMethod(cls, SEL_("invalidate"), &NSTimer_invalidate);
    objc::class_addMethod(cls, SEL_("isValid"), &NSTimer_isValid);
    objc::class_addMethod(cls, SEL_("fire"), &NSTimer_fire);
}

Strong<NSTimer> NSTimer::make(NSTimeInterval interval, bool repeats) {
    auto timer = objc::make<NSTimer>();
    timer->m_interval = std::max(interval, kMinimumInterval);
    timer->m_repeats = repeats;
    return timer;
}

Strong<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block) {
    auto timer = make(interval, repeats);
    timer->m_block = std::move(block);
    return timer;
}

Strong<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL sel, NSObject* userInfo,
                                               bool repeats) {
    auto timer = make(interval, repeats);
    timer->m_target = target;
    timer->m_selector = sel;
    timer->m_userInfo = userInfo;
    return timer;
}

Strong<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block) {
    auto timer = timerWithTimeInterval(interval, repeats, std::move(block));
    timer->scheduleOnMainLoop();
    return timer;
}

Strong<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL sel,
                                                        NSObject* userInfo, bool repeats) {
    auto timer = timerWithTimeInterval(interval, target, sel, userInfo, repeats);
    timer->scheduleOnMainLoop();
    return timer;
}

void NSTimer::scheduleOnMainLoop() {
    if (!m_valid.load() || m_timedId) return;
    const int64_t period = lsdispatch::secondsToNanos(m_interval);
    m_nextFire = lsdispatch::nowNanos() + period;
    // The pending fire holds the timer: the run loop retains its timers.
    Strong<NSTimer> self(this);
    m_timedId = lsdispatch::scheduleTimed(
        m_nextFire, nullptr,
        [self, period] {
            if (!self->m_valid.load()) return;
            if (self->m_repeats) {
                int64_t now = lsdispatch::nowNanos();
                do self->m_nextFire += period;
                while (self->m_nextFire <= now);
            }
            self->runCallback();
            if (!self->m_repeats) self->invalidateNow();
        },
        m_repeats ? period : 0);
}

void NSTimer::runCallback() {
    // Copies: the callback may invalidate the timer, which drops these.
    Block block = m_block;
    Strong<NSObject> target = m_target;
    if (block) {
        block(this);
        return;
    }
    if (target && m_selector) LSSendWithOptionalObject(target.get(), m_selector, this);
}

void NSTimer::fireNow() {
    if (!m_valid.load()) return;
    Strong<NSTimer> keep(this);
    runCallback();
    if (!m_repeats) invalidateNow();
}

void NSTimer::invalidateNow() {
    if (!m_valid.exchange(false)) return;
    uint64_t id = std::exchange(m_timedId, 0);
    m_nextFire = 0;
    Block block = std::move(m_block);
    Strong<NSObject> target = std::move(m_target);
    Strong<NSObject> userInfo = std::move(m_userInfo);
    m_block = nullptr;
    if (id) lsdispatch::cancelTimed(id);
}

CFTimeInterval NSTimer::nextFireTime() const {
    return m_valid.load() && m_timedId ? static_cast<double>(m_nextFire) / 1e9 : 0;
}
