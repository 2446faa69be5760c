#include "platform/foundation/NSCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

std::unique_ptr<icu::Calendar> makeCalendar(const NSCalendar& cal, const NSDate* date) {
    Strong<NSTimeZone> zone = cal.timeZone();
    std::unique_ptr<icu::TimeZone> tz(
        zone && zone->name() ? icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone->name()->str()))
                             : icu::TimeZone::createDefault());
    std::string locale = cal.locale()->localeIdentifier()->str();
    if (cal.calendarIdentifier() && cal.calendarIdentifier()->isEqualToString(NSCalendarIdentifierChinese))
        locale += "@calendar=chinese";
    else locale += "@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(icu::Calendar::createInstance(tz.release(), icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !c) return nullptr;
    if (date) c->setTime(date->timeIntervalSince1970() * 1000.0, status);
    if (U_FAILURE(status)) return nullptr;
    return c;
}

NSInteger field(icu::Calendar& c, UCalendarDateFields f) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t v = c.get(f, status);
    return U_FAILURE(status) ? NSDateComponentUndefined : v;
}

} // namespace

OBJC_CLASS_IMPL(NSDateComponents, NSObject) {}
OBJC_CLASS_IMPL(NSCalendar, NSObject) {}

Strong<NSCalendar> NSCalendar::calendarWithIdentifier(NSStringArg identifier) {
    if (identifier.view() != NSCalendarIdentifierGregorian && identifier.view() != NSCalendarIdentifierChinese)
        return nullptr;
    auto cal = objc::make<NSCalendar>();
    cal->m_identifier = NSString::make(identifier.view());
    return cal;
}

Strong<NSCalendar> NSCalendar::currentCalendar() {
    Strong<NSCalendar> cal = calendarWithIdentifier(NSCalendarIdentifierGregorian);
    cal->m_zone = NSTimeZone::defaultTimeZone();
    cal->m_locale = NSLocale::currentLocale();
    return cal;
}

Strong<NSTimeZone> NSCalendar::timeZone() const { return m_zone ? m_zone : NSTimeZone::defaultTimeZone(); }

NSUInteger NSCalendar::firstWeekday() const {
    std::unique_ptr<icu::Calendar> c = makeCalendar(*this, nullptr);
    return c ? static_cast<NSUInteger>(c->getFirstDayOfWeek()) : 1;
}

Strong<NSDateComponents> NSCalendar::components(NSCalendarUnit units, const NSDate* date) const {
    auto out = objc::make<NSDateComponents>();
    std::unique_ptr<icu::Calendar> c = makeCalendar(*this, date);
    if (!c || !date) return out;
    if (units & NSCalendarUnitEra) out->setEra(field(*c, UCAL_ERA));
    if (units & NSCalendarUnitYear) out->setYear(field(*c, UCAL_YEAR));
    if (units & NSCalendarUnitMonth) {
        NSInteger month = field(*c, UCAL_MONTH);
        // ICU counts months from 0.
        out->setMonth(month != NSDateComponentUndefined ? month + 1 : month);
        out->setLeapMonth(field(*c, UCAL_IS_LEAP_MONTH) == 1);
    }
    if (units & NSCalendarUnitDay) out->setDay(field(*c, UCAL_DATE));
    if (units & NSCalendarUnitHour) out->setHour(field(*c, UCAL_HOUR_OF_DAY));
    if (units & NSCalendarUnitMinute) out->setMinute(field(*c, UCAL_MINUTE));
    if (units & NSCalendarUnitSecond) out->setSecond(field(*c, UCAL_SECOND));
    if (units & NSCalendarUnitWeekday) out->setWeekday(field(*c, UCAL_DAY_OF_WEEK));
    if (units & NSCalendarUnitWeekOfYear) out->setWeekOfYear(field(*c, UCAL_WEEK_OF_YEAR));
    return out;
}

NSInteger NSCalendar::component(NSCalendarUnit unit, const NSDate* date) const {
    Strong<NSDateComponents> c = components(unit, date);
    switch (unit) {
    case NSCalendarUnitEra: return c->era();
    case NSCalendarUnitYear: return c->year();
    case NSCalendarUnitMonth: return c->month();
    case NSCalendarUnitDay: return c->day();
    case NSCalendarUnitHour: return c->hour();
    case NSCalendarUnitMinute: return c->minute();
    case NSCalendarUnitSecond: return c->second();
    case NSCalendarUnitWeekday: return c->weekday();
    case NSCalendarUnitWeekOfYear: return c->weekOfYear();
    default: return NSDateComponentUndefined;
    }
}

NSUInteger NSCalendar::ordinalityOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, const NSDate* date) const {
    std::unique_ptr<icu::Calendar> c = makeCalendar(*this, date);
    if (!c || !date) return NSNotFound;
    if (smaller == NSCalendarUnitDay && larger == NSCalendarUnitYear) return static_cast<NSUInteger>(field(*c, UCAL_DAY_OF_YEAR));
    if (smaller == NSCalendarUnitDay && larger == NSCalendarUnitMonth) return static_cast<NSUInteger>(field(*c, UCAL_DATE));
    if (smaller == NSCalendarUnitMonth && larger == NSCalendarUnitYear) return static_cast<NSUInteger>(field(*c, UCAL_MONTH) + 1);
    return NSNotFound;
}

NSRange NSCalendar::rangeOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, const NSDate* date) const {
    std::unique_ptr<icu::Calendar> c = makeCalendar(*this, date);
    if (!c || !date) return NSMakeRange(NSNotFound, 0);
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = -1;
    if (smaller == NSCalendarUnitDay && larger == NSCalendarUnitMonth) count = c->getActualMaximum(UCAL_DATE, status);
    else if (smaller == NSCalendarUnitDay && larger == NSCalendarUnitYear) count = c->getActualMaximum(UCAL_DAY_OF_YEAR, status);
    else if (smaller == NSCalendarUnitMonth && larger == NSCalendarUnitYear) count = c->getActualMaximum(UCAL_MONTH, status) + 1;
    if (count < 0 || U_FAILURE(status)) return NSMakeRange(NSNotFound, 0);
    return NSMakeRange(1, static_cast<NSUInteger>(count));
}
