#pragma once
// Shared by the widget tests: a fixed clock and zone, and small readers of
// element lists.

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSTypedAccess.h"

#include <ctime>
#include <string>

/// Seconds since 1970 of a UTC date and time.
inline double WidgetUTC(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<double>(timegm(&tm));
}

/// Holds the wall clock at `t` and the default zone at `zone` while alive.
class WidgetClock {
public:
    WidgetClock(double t, const char* zone = "Asia/Shanghai") : m_t(t) {
        m_previousZone = NSTimeZone::defaultTimeZone();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(zone));
        LSPlatformSetWallClock([this] { return m_t; });
    }
    ~WidgetClock() {
        LSPlatformSetWallClock(nullptr);
        NSTimeZone::setDefaultTimeZone(m_previousZone.get());
    }
    void set(double t) { m_t = t; }

private:
    double m_t;
    Strong<NSTimeZone> m_previousZone;
};

inline std::string WidgetElementType(const NSArray* elements, NSUInteger i) {
    auto* e = objc::as<NSDictionary>(elements->objectAtIndex(i));
    NSString* t = e ? NSTyped::stringFor(e, "type") : nullptr;
    return t ? t->str() : std::string();
}

inline std::string WidgetElementText(const NSArray* elements, NSUInteger i, const char* key) {
    auto* e = objc::as<NSDictionary>(elements->objectAtIndex(i));
    NSString* t = e ? NSTyped::stringFor(e, key) : nullptr;
    return t ? t->str() : std::string("<missing>");
}

inline double WidgetElementNumber(const NSArray* elements, NSUInteger i, const char* key) {
    auto* e = objc::as<NSDictionary>(elements->objectAtIndex(i));
    return e ? NSTyped::doubleFor(e, key, -12345) : -12345;
}
