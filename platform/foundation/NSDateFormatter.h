#pragma once
// Locales, time zones and date formatting with ICU patterns ("HH:mm",
// "h:mm a", "yyyy-MM-dd", "M月d日", ...). Day-period and month names are
// ICU's for the locale.

#include "platform/foundation/NSDate.h"

#include <memory>
#include <mutex>

/// A locale by identifier ("zh_CN", "en_US", "ja_JP", "ko_KR", ...).
class NSLocale : public NSObject {
    OBJC_CLASS(NSLocale)
public:
    NSLocale() = default;
    static Strong<NSLocale> localeWithLocaleIdentifier(NSStringArg identifier);
    /// The device's locale: "zh_CN" unless the host sets another.
    static Strong<NSLocale> currentLocale();
    static Strong<NSLocale> systemLocale() { return localeWithLocaleIdentifier("en_US_POSIX"); }
    NSString* localeIdentifier() const { return m_identifier.get(); }
    /// "zh", "en", ...
    Strong<NSString> languageCode() const;

private:
    Strong<NSString> m_identifier;
};

/// Sets the identifier currentLocale answers.
void LSPlatformSetCurrentLocaleIdentifier(NSStringArg identifier);

class NSTimeZone : public NSObject {
    OBJC_CLASS(NSTimeZone)
public:
    NSTimeZone() = default;
    /// An Olson name ("Asia/Shanghai") or "UTC"/"GMT"; nil when unknown.
    static Strong<NSTimeZone> timeZoneWithName(NSStringArg name);
    /// A fixed offset; nil beyond ±18 hours.
    static Strong<NSTimeZone> timeZoneForSecondsFromGMT(NSInteger seconds);
    static Strong<NSTimeZone> timeZoneWithAbbreviation(NSStringArg abbreviation);
    /// The process's zone: the system's, unless setDefaultTimeZone replaced it.
    static Strong<NSTimeZone> defaultTimeZone();
    static Strong<NSTimeZone> localTimeZone() { return defaultTimeZone(); }
    static Strong<NSTimeZone> systemTimeZone();
    static void setDefaultTimeZone(Arg<const NSTimeZone> zone);

    /// The ICU identifier ("Asia/Shanghai", "GMT+08:00").
    NSString* name() const { return m_name.get(); }
    NSInteger secondsFromGMT() const;
    NSInteger secondsFromGMTForDate(Arg<const NSDate> date) const;

private:
    Strong<NSString> m_name;
};

class NSDateFormatter : public NSObject {
    OBJC_CLASS(NSDateFormatter)
public:
    NSDateFormatter();
    ~NSDateFormatter() override;

    Strong<NSString> dateFormat() const;
    void setDateFormat(NSStringArg format);
    /// Default: currentLocale at creation.
    Strong<NSLocale> locale() const;
    void setLocale(Arg<const NSLocale> locale);
    /// Default: NSTimeZone.defaultTimeZone at creation.
    Strong<NSTimeZone> timeZone() const;
    void setTimeZone(Arg<const NSTimeZone> zone);
    bool isLenient() const;
    void setLenient(bool lenient);

    /// "" for a nil date.
    Strong<NSString> stringFromDate(const NSDate* date) const;
    /// Nil unless the whole string matches the format. Fields the format
    /// lacks take ICU's defaults (1970-01-01 00:00 in the formatter's zone).
    Strong<NSDate> dateFromString(NSStringArg s) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
