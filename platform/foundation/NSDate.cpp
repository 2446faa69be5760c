/*
 * Represents instants as seconds since 1970 in a double, and supplies the clock behind "now".
 * Calls that need the current time go through LSPlatformWallClock, so one installed override moves
 * them all together. The override is the only shared state and is guarded by a mutex; the
 * comparison methods read just the two dates.
 */
#include "platform/foundation/NSDate.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {
// Function-local statics are created on first use, so the clock also works when called from
// another file's static initialiser.
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
std::function<double()>& clockOverride() {
    static std::function<double()> f;
    return f;
}
} // namespace

double LSPlatformWallClock() {
    // The override is copied under the lock and called after its release. A clock function that
    // itself calls LSPlatformSetWallClock would otherwise deadlock on the non-recursive mutex.
    std::function<double()> f;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        f = clockOverride();
    }
    if (f) return f();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void LSPlatformSetWallClock(std::function<double()> clock) {
    std::lock_guard<std::mutex> lock(clockMutex());
    clockOverride() = std::move(clock);
}

Strong<NSDate> NSDate::date() { return objc::make<NSDate>(LSPlatformWallClock()); }

Strong<NSDate> NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval t) { return objc::make<NSDate>(LSPlatformWallClock() + t); }

// The values NSDate uses: about 2000 years before and after the reference date.
Strong<NSDate> NSDate::distantPast() { return dateWithTimeIntervalSinceReferenceDate(-63114076800.0); }
Strong<NSDate> NSDate::distantFuture() { return dateWithTimeIntervalSinceReferenceDate(63113904000.0); }

NSTimeInterval NSDate::timeIntervalSinceNow() const { return m_t - LSPlatformWallClock(); }

NSComparisonResult NSDate::compare(const NSDate* other) const {
    // A null date compares as 1970-01-01, the same as in timeIntervalSinceDate.
    double o = other ? other->m_t : 0;
    return m_t < o ? NSOrderedAscending : (m_t > o ? NSOrderedDescending : NSOrderedSame);
}

Strong<NSDate> NSDate::earlierDate(const NSDate* other) const {
    // On a tie, or with null, the receiver is returned; laterDate does the same.
    if (!other || m_t <= other->m_t) return Strong<NSDate>(const_cast<NSDate*>(this));
    return Strong<NSDate>(const_cast<NSDate*>(other));
}

Strong<NSDate> NSDate::laterDate(const NSDate* other) const {
    if (!other || m_t >= other->m_t) return Strong<NSDate>(const_cast<NSDate*>(this));
    return Strong<NSDate>(const_cast<NSDate*>(other));
}

namespace {
bool NSDate_isEqual(NSDate* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSDate*>(other);
    return o && self->isEqualToDate(o);
}
NSUInteger NSDate_hash(NSDate* self, SEL) {
    // Equal dates share a whole second and so a hash. Dates 10.2 and 10.9 seconds after the
    // reference date both hash to 10, and isEqual tells them apart.
    return static_cast<NSUInteger>(static_cast<long long>(std::floor(self->timeIntervalSinceReferenceDate())));
}
// floor, unlike a cast alone, rounds towards the past: half a second before 1970 becomes -1 and
// prints 23:59:59.
Strong<NSString> NSDate_description(NSDate* self, SEL) {
    // "2024-05-01 13:04:05 +0000", in UTC as NSDate prints itself.
    time_t t = static_cast<time_t>(std::floor(self->timeIntervalSince1970()));
    struct tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S +0000", &tm);
    return NSString::make(buf);
}
Strong<NSObject> NSDate_init(NSDate*, SEL) {
    // [[NSDate alloc] init] and +new give the current time.
    return NSDate::date();
}
} // namespace

OBJC_CLASS_IMPL(NSDate, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSDate_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSDate_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSDate_description);
    objc::class_addMethod(cls, SEL_("init"), &NSDate_init);
}
