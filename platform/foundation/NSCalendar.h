#pragma once
// Calendars: date components of an instant in the Gregorian or the Chinese
// calendar, in a time zone (the process's default unless set), with the week
// rules of a locale (the current one unless set). Computed by ICU.

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

#include <memory>

inline const char* const NSCalendarIdentifierGregorian = "gregorian";
inline const char* const NSCalendarIdentifierChinese = "chinese";

using NSCalendarUnit = NSUInteger;
inline constexpr NSCalendarUnit NSCalendarUnitEra = 1u << 1;
inline constexpr NSCalendarUnit NSCalendarUnitYear = 1u << 2;
inline constexpr NSCalendarUnit NSCalendarUnitMonth = 1u << 3;
inline constexpr NSCalendarUnit NSCalendarUnitDay = 1u << 4;
inline constexpr NSCalendarUnit NSCalendarUnitHour = 1u << 5;
inline constexpr NSCalendarUnit NSCalendarUnitMinute = 1u << 6;
inline constexpr NSCalendarUnit NSCalendarUnitSecond = 1u << 7;
inline constexpr NSCalendarUnit NSCalendarUnitWeekday = 1u << 9;
inline constexpr NSCalendarUnit NSCalendarUnitWeekOfYear = 1u << 13;

/// NSDateComponentUndefined: a component that was not asked for.
inline constexpr NSInteger NSDateComponentUndefined = INT64_MAX;

class NSDateComponents : public NSObject {
    OBJC_CLASS(NSDateComponents)
public:
    NSDateComponents() = default;
    NSInteger era() const { return m_era; }
    NSInteger year() const { return m_year; }
    NSInteger month() const { return m_month; }
    NSInteger day() const { return m_day; }
    NSInteger hour() const { return m_hour; }
    NSInteger minute() const { return m_minute; }
    NSInteger second() const { return m_second; }
    /// 1 = Sunday … 7 = Saturday.
    NSInteger weekday() const { return m_weekday; }
    NSInteger weekOfYear() const { return m_weekOfYear; }
    /// Whether the month is a leap month (Chinese calendar).
    bool isLeapMonth() const { return m_leapMonth; }

    void setEra(NSInteger v) { m_era = v; }
    void setYear(NSInteger v) { m_year = v; }
    void setMonth(NSInteger v) { m_month = v; }
    void setDay(NSInteger v) { m_day = v; }
    void setHour(NSInteger v) { m_hour = v; }
    void setMinute(NSInteger v) { m_minute = v; }
    void setSecond(NSInteger v) { m_second = v; }
    void setWeekday(NSInteger v) { m_weekday = v; }
    void setWeekOfYear(NSInteger v) { m_weekOfYear = v; }
    void setLeapMonth(bool v) { m_leapMonth = v; }

private:
    NSInteger m_era = NSDateComponentUndefined, m_year = NSDateComponentUndefined, m_month = NSDateComponentUndefined;
    NSInteger m_day = NSDateComponentUndefined, m_hour = NSDateComponentUndefined, m_minute = NSDateComponentUndefined;
    NSInteger m_second = NSDateComponentUndefined, m_weekday = NSDateComponentUndefined;
    NSInteger m_weekOfYear = NSDateComponentUndefined;
    bool m_leapMonth = false;
};

class NSCalendar : public NSObject {
    OBJC_CLASS(NSCalendar)
public:
    NSCalendar() = default;
    /// Nil for an identifier other than the two above.
    static Strong<NSCalendar> calendarWithIdentifier(NSStringArg identifier);
    /// The device's calendar: Gregorian, in the current locale and the
    /// default time zone as they are when it is asked for.
    static Strong<NSCalendar> currentCalendar();

    NSString* calendarIdentifier() const { return m_identifier.get(); }
    Strong<NSTimeZone> timeZone() const;
    void setTimeZone(Arg<const NSTimeZone> zone) { m_zone = const_cast<NSTimeZone*>(zone.get()); }
    void setLocale(const NSLocale* locale) { m_locale = const_cast<NSLocale*>(locale); }
    /// The locale set, else the current one.
    Strong<NSLocale> locale() const { return m_locale ? m_locale : NSLocale::currentLocale(); }
    /// 1 = Sunday; from the locale.
    NSUInteger firstWeekday() const;

    /// The asked-for components of the date; the others stay undefined.
    Strong<NSDateComponents> components(NSCalendarUnit units, const NSDate* date) const;
    NSInteger component(NSCalendarUnit unit, const NSDate* date) const;
    /// Day in month or year, month in year; NSNotFound for other pairs.
    NSUInteger ordinalityOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, const NSDate* date) const;
    /// Days in the month or year holding the date, months in the year; a
    /// location of NSNotFound for other pairs.
    NSRange rangeOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, const NSDate* date) const;

private:
    Strong<NSString> m_identifier;
    Strong<NSTimeZone> m_zone;
    Strong<NSLocale> m_locale;
};
