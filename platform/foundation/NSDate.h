#pragma once
// Points in time, and the wall clock they are read from.

#include "platform/foundation/NSString.h"

#include <functional>

using NSTimeInterval = double;

/// Seconds from 1970-01-01 00:00:00 UTC to 2001-01-01 00:00:00 UTC, the
/// reference date of NSDate and of property lists.
inline constexpr NSTimeInterval NSTimeIntervalSince1970 = 978307200.0;

/// The current wall-clock time in seconds since 1970. The real clock unless an
/// override is installed (the virtual clock of tests installs one).
double LSPlatformWallClock();
/// Replaces the wall clock; an empty function restores the real one.
void LSPlatformSetWallClock(std::function<double()> clock);

class NSDate : public NSObject {
    OBJC_CLASS(NSDate)
public:
    NSDate() = default;
    explicit NSDate(NSTimeInterval since1970) : m_t(since1970) {}

    /// Now, from LSPlatformWallClock.
    static Strong<NSDate> date();
    static Strong<NSDate> now() { return date(); }
    static Strong<NSDate> dateWithTimeIntervalSince1970(NSTimeInterval t) { return objc::make<NSDate>(t); }
    static Strong<NSDate> dateWithTimeIntervalSinceReferenceDate(NSTimeInterval t) {
        return objc::make<NSDate>(t + NSTimeIntervalSince1970);
    }
    static Strong<NSDate> dateWithTimeIntervalSinceNow(NSTimeInterval t);
    static Strong<NSDate> distantPast();
    static Strong<NSDate> distantFuture();

    NSTimeInterval timeIntervalSince1970() const { return m_t; }
    NSTimeInterval timeIntervalSinceReferenceDate() const { return m_t - NSTimeIntervalSince1970; }
    NSTimeInterval timeIntervalSinceNow() const;
    NSTimeInterval timeIntervalSinceDate(const NSDate* other) const { return m_t - (other ? other->m_t : 0); }
    Strong<NSDate> dateByAddingTimeInterval(NSTimeInterval t) const { return objc::make<NSDate>(m_t + t); }
    NSComparisonResult compare(const NSDate* other) const;
    bool isEqualToDate(const NSDate* other) const { return other && other->m_t == m_t; }
    Strong<NSDate> earlierDate(const NSDate* other) const;
    Strong<NSDate> laterDate(const NSDate* other) const;

private:
    NSTimeInterval m_t = 0;
};
