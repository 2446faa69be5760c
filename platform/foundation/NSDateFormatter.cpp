/*
 * Wraps ICU locales, time zones and date patterns in Foundation-style classes. NSLocale and
 * NSTimeZone keep only an identifier string, from which ICU objects are created when needed.
 * Process-wide defaults for both sit behind one mutex, and a new formatter takes its locale and
 * zone from them. Each formatter has its own mutex and a cached ICU formatter, which setters
 * discard and the next format or parse call rebuilds.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>

namespace {

// Guards the locale identifier and the default zone below. It isn't recursive, so code holding it
// must not call currentLocale or defaultTimeZone.
std::mutex& globalsMutex() {
    static std::mutex m;
    return m;
}

// Allocated once and never freed, so it remains usable while other static objects are destroyed at
// exit. The default zone is kept the same way.
Strong<NSString>& currentLocaleIdentifier() {
    static Strong<NSString>* s = new Strong<NSString>(NSString::make("zh_CN"));
    return *s;
}

Strong<NSTimeZone>& defaultZone() {
    static Strong<NSTimeZone>* s = new Strong<NSTimeZone>();
    return *s;
}

std::string toUTF8(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

// The caller owns the result: secondsFromGMTForDate puts it in a unique_ptr, and the formatter
// hands it to adoptTimeZone. A null or nameless zone means ICU's own default.
icu::TimeZone* icuZone(const NSTimeZone* zone) {
    if (!zone || !zone->name()) return icu::TimeZone::createDefault();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone->name()->str()));
}

} // namespace

// ---------------------------------------------------------------------------
// NSLocale.

Strong<NSLocale> NSLocale::localeWithLocaleIdentifier(NSStringArg identifier) {
    auto l = objc::make<NSLocale>();
    l->m_identifier = NSString::make(identifier.view());
    return l;
}

Strong<NSLocale> NSLocale::currentLocale() {
    std::lock_guard<std::mutex> lock(globalsMutex());
    // Builds a new object on each call, so a locale already handed out keeps its identifier when
    // the current one is changed.
    return localeWithLocaleIdentifier(currentLocaleIdentifier());
}

Strong<NSString> NSLocale::languageCode() const {
    icu::Locale loc(m_identifier ? m_identifier->UTF8String() : "");
    // Only the language part is returned: "zh_CN" gives "zh".
    return NSString::make(loc.getLanguage());
}

void LSPlatformSetCurrentLocaleIdentifier(NSStringArg identifier) {
    std::lock_guard<std::mutex> lock(globalsMutex());
    currentLocaleIdentifier() = NSString::make(identifier.view());
}

namespace {
bool NSLocale_isEqual(NSLocale* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSLocale*>(other);
    return o && o->localeIdentifier()->isEqual(self->localeIdentifier());
}
} // namespace

OBJC_CLASS_IMPL(NSLocale, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSLocale_isEqual);
}

// ---------------------------------------------------------------------------
// NSTimeZone.

Strong<NSTimeZone> NSTimeZone::timeZoneWithName(NSStringArg name) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name.str())));
    // For a name it doesn't know, ICU returns its "unknown" zone instead of null, so that result
    // has to be compared and turned into nil.
    if (!tz || *tz == icu::TimeZone::getUnknown()) return nullptr;
    icu::UnicodeString id;
    tz->getID(id);
    auto z = objc::make<NSTimeZone>();
    z->m_name = NSString::make(toUTF8(id));
    return z;
}

Strong<NSTimeZone> NSTimeZone::timeZoneForSecondsFromGMT(NSInteger seconds) {
    // Offsets up to 18 hours either way, 64800 seconds, are accepted.
    if (std::labs(seconds) > 18 * 3600) return nullptr;
    if (seconds == 0) return timeZoneWithName("GMT");
    char buf[32];
    long a = std::labs(seconds);
    // The sign is printed apart from the absolute value: 28800 gives "GMT+08:00" and -12600 gives
    // "GMT-03:30".
    snprintf(buf, sizeof buf, "GMT%c%02ld:%02ld", seconds < 0 ? '-' : '+', a / 3600, (a / 60) % 60);
    return timeZoneWithName(buf);
}

Strong<NSTimeZone> NSTimeZone::timeZoneWithAbbreviation(NSStringArg abbreviation) {
    std::string a = abbreviation.str();
    if (a == "UTC" || a == "GMT") return timeZoneWithName(a);
    // CST stands for China here, not for US Central time. The comparison is case-sensitive, and
    // anything not listed is looked up as a zone name.
    if (a == "CST" || a == "HKT") return timeZoneWithName(a == "CST" ? "Asia/Shanghai" : "Asia/Hong_Kong");
    if (a == "JST") return timeZoneWithName("Asia/Tokyo");
    if (a == "KST") return timeZoneWithName("Asia/Seoul");
    return timeZoneWithName(a);
}

Strong<NSTimeZone> NSTimeZone::systemTimeZone() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    tz->getID(id);
    auto z = objc::make<NSTimeZone>();
    z->m_name = NSString::make(toUTF8(id));
    return z;
}

// The host zone is detected on first use and then kept, so a later change on the host goes
// unnoticed until setDefaultTimeZone(null) clears it. Calling systemTimeZone under the lock is
// fine, as it doesn't take the mutex.
Strong<NSTimeZone> NSTimeZone::defaultTimeZone() {
    std::lock_guard<std::mutex> lock(globalsMutex());
    if (!defaultZone()) defaultZone() = systemTimeZone();
    return defaultZone();
}

void NSTimeZone::setDefaultTimeZone(Arg<const NSTimeZone> zone) {
    std::lock_guard<std::mutex> lock(globalsMutex());
    defaultZone() = const_cast<NSTimeZone*>(zone.get());
}

// Uses the offset in force now, as told by LSPlatformWallClock, so an installed clock override
// affects it.
NSInteger NSTimeZone::secondsFromGMT() const { return secondsFromGMTForDate(NSDate::date()); }

NSInteger NSTimeZone::secondsFromGMTForDate(Arg<const NSDate> date) const {
    std::unique_ptr<icu::TimeZone> tz(icuZone(this));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds. The false argument says the time is UTC, not local. Raw offset
    // and daylight saving are added: 28800000 + 0 gives 28800 seconds. A null date means 1970.
    tz->getOffset((date ? date->timeIntervalSince1970() : 0) * 1000.0, false, raw, dst, status);
    return (raw + dst) / 1000;
}

namespace {
bool NSTimeZone_isEqual(NSTimeZone* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSTimeZone*>(other);
    return o && o->name()->isEqual(self->name());
}
Strong<NSString> NSTimeZone_description(NSTimeZone* self, SEL) { return Strong<NSString>(self->name()); }
} // namespace

OBJC_CLASS_IMPL(NSTimeZone, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSTimeZone_isEqual);
    objc::class_addMethod(cls, SEL_("description"), &NSTimeZone_description);
}

// ---------------------------------------------------------------------------
// NSDateFormatter.

struct NSDateFormatter::Impl {
    // Covers the settings and the cached formatter alike. Even const calls need it, since they may
    // build the cache and ICU formatters must not be used by several threads at once.
    mutable std::mutex mutex;
    Strong<NSString> format = NSString::make("");
    Strong<NSLocale> locale;
    Strong<NSTimeZone> zone;
    bool lenient = false;
    mutable std::unique_ptr<icu::SimpleDateFormat> icu;  // rebuilt after a change

    // The caller must hold the mutex, and the pointer may be used only while it does, because a
    // setter can destroy the object. If ICU rejects the pattern, the result is null and nothing is
    // cached, so the next call tries again.
    icu::SimpleDateFormat* formatter() const {
        if (icu) return icu.get();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale loc(locale && locale->localeIdentifier() ? locale->localeIdentifier()->UTF8String() : "");
        auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(format->str()), loc, status);
        if (U_FAILURE(status)) return nullptr;
        // ICU takes ownership of the zone here, so it must not be deleted.
        f->adoptTimeZone(icuZone(zone));
        // With lenient off, the default, parsing refuses impossible dates such as 30 February
        // instead of rolling them into March.
        f->setLenient(lenient);
        icu = std::move(f);
        return icu.get();
    }
};

// The defaults are read once, at construction. Later changes to the current locale or default zone
// don't reach this formatter unless setLocale or setTimeZone is called with null.
NSDateFormatter::NSDateFormatter() : m_impl(std::make_unique<Impl>()) {
    m_impl->locale = NSLocale::currentLocale();
    m_impl->zone = NSTimeZone::defaultTimeZone();
}

// Defined here because unique_ptr can delete Impl only where the struct is complete.
NSDateFormatter::~NSDateFormatter() = default;

Strong<NSString> NSDateFormatter::dateFormat() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->format;
}

void NSDateFormatter::setDateFormat(NSStringArg format) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->format = NSString::make(format.view());
    // Without this reset the formatter would go on using the old pattern; the other setters drop
    // the cache for the same reason.
    m_impl->icu.reset();
}

Strong<NSLocale> NSDateFormatter::locale() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->locale;
}

void NSDateFormatter::setLocale(Arg<const NSLocale> locale) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // currentLocale takes the globals mutex while this formatter's is held. Nothing here locks the
    // two in the opposite order, and that must stay so to avoid deadlock.
    m_impl->locale = locale ? Strong<NSLocale>(const_cast<NSLocale*>(locale.get())) : NSLocale::currentLocale();
    m_impl->icu.reset();
}

Strong<NSTimeZone> NSDateFormatter::timeZone() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->zone;
}

void NSDateFormatter::setTimeZone(Arg<const NSTimeZone> zone) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Null selects the default zone at this moment, with the same lock order as in setLocale.
    m_impl->zone = zone ? Strong<NSTimeZone>(const_cast<NSTimeZone*>(zone.get())) : NSTimeZone::defaultTimeZone();
    m_impl->icu.reset();
}

bool NSDateFormatter::isLenient() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->lenient;
}

void NSDateFormatter::setLenient(bool lenient) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lenient = lenient;
    m_impl->icu.reset();
}

// A null date or an unusable pattern yields an empty string, not nil, whereas dateFromString
// reports failure with nil.
Strong<NSString> NSDateFormatter::stringFromDate(const NSDate* date) const {
    if (!date) return NSString::make("");
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    icu::SimpleDateFormat* f = m_impl->formatter();
    if (!f) return NSString::make("");
    icu::UnicodeString out;
    f->format(static_cast<UDate>(date->timeIntervalSince1970() * 1000.0), out);
    return NSString::make(toUTF8(out));
}

Strong<NSDate> NSDateFormatter::dateFromString(NSStringArg s) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    icu::SimpleDateFormat* f = m_impl->formatter();
    if (!f) return nullptr;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(s.str());
    icu::ParsePosition pos(0);
    UDate d = f->parse(text, pos);
    // The text must be consumed to its end: with the pattern "yyyy", "2024x" stops at index 4 of 5
    // and gives nil. Empty text is refused separately, since an empty pattern would otherwise
    // accept it.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != text.length() || text.length() == 0) return nullptr;
    return NSDate::dateWithTimeIntervalSince1970(d / 1000.0);
}

OBJC_CLASS_IMPL(NSDateFormatter, NSObject) {}
