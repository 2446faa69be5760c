/*
 * Runs widget scripts in a JavaScript context and collects their drawing calls as a list of
 * dictionaries; it also builds the script text that declares the same data for a page. Both routes
 * start from currentData, which takes one snapshot of clock, calendar, battery, screen, storage
 * and memory. runScript registers the drawing functions and the data as globals, evaluates the
 * script under a time limit and returns what the functions gathered. Scripts that ran out of time
 * are remembered by hash and skipped later. That memory and the music address outlive a call, each
 * behind its own mutex.
 */
#include "lustrine/widgets/LSWidgetEngine.h"

#include "lustrine/widgets/LSSecretStore.h"
#include "lustrine/widgets/LSWidgetLocation.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "lustrine/widgets/LSWidgetTemplates.h"
#include "lustrine/core/LSSettings.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSValue.h"
#include "platform/javascriptcore/JSContext.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>

namespace {

// NSCalendar numbers the weekdays from Sunday as 1, so both weekday tables must begin with Sunday.
constexpr const char* kWeekdayNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
constexpr const char* kWeekdayEN[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr const char* kMonthEN[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kLunarMonths[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                        "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr const char* kLunarDays[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                                      "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                                      "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// Looks up a number that counts from 1: month 3 reads index 2 and gives "MAR". Anything outside
// 1...N gives an empty string instead of reading past the table.
template <size_t N>
std::string nameAt(const char* const (&table)[N], long oneBased) {
    return oneBased >= 1 && oneBased <= static_cast<long>(N) ? table[oneBased - 1] : "";
}

// Writes a number as JavaScript source with six significant digits, so 121.473701 becomes 121.474.
// NaN and infinity become 0, because the "nan" or "inf" that printf makes is no JavaScript number.
std::string formatG(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", std::isfinite(v) ? v : 0.0);
    return buf;
}

// ---------------------------------------------------------------------------
// Scripts that ran out of time, by the SHA-256 of their text. A few are
// remembered; an editor that keeps making new endless scripts costs one
// time limit per new text.

struct TimedOutScripts {
    // Guards both containers, which must hold the same keys: the set answers lookups, the queue
    // knows which key came first.
    std::mutex mutex;
    std::set<std::string> keys;
    std::deque<std::string> order;
};

TimedOutScripts& timedOut() {
    // Never destroyed, so it stays usable for a script that is still running while the process
    // exits.
    static TimedOutScripts* s = new TimedOutScripts;
    return *s;
}

bool hasTimedOut(const std::string& key) {
    TimedOutScripts& t = timedOut();
    std::lock_guard lock(t.mutex);
    return t.keys.count(key) > 0;
}

void rememberTimedOut(const std::string& key) {
    TimedOutScripts& t = timedOut();
    std::lock_guard lock(t.mutex);
    // A key already known is not queued again; a duplicate in the queue would later evict a key
    // from the set while another entry for it remained.
    if (!t.keys.insert(key).second) return;
    t.order.push_back(key);
    // The 65th key pushes out the oldest. Lookups do not renew a key, so the order is that of the
    // first timeout.
    if (t.order.size() > 64) {
        t.keys.erase(t.order.front());
        t.order.pop_front();
    }
}

// ---------------------------------------------------------------------------
// Drawing functions.

Strong<NSNumber> num(double v) { return NSNumber::numberWithDouble(v); }

// Gives the argument as a string, or the fallback when it yields none, so that the dictionary
// always has an object for the key.
Strong<NSString> text(const JSArguments& a, size_t i, const char* fallback) {
    std::optional<std::string> s = a.string(i);
    return NSStr(s ? *s : std::string(fallback));
}

using Builder = Strong<NSDictionary> (*)(const JSArguments&);

// Positional arguments become the named keys that LSWidgetCanvasView reads, so key names must stay
// the same on both sides. Numbers pass without a range test; the canvas skips unusable geometry.
Strong<NSDictionary> makeRect(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("rect")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"color", text(a, 4, "clear")},
                                    {"cr", num(a.number(5))}});
}
// The font size is stored as given: 500 stays 500 here and is drawn at 200 by the canvas. The
// addLabel wrapper in runScript hands on these nine arguments in the same order, so the two must
// change together.
Strong<NSDictionary> makeLabel(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("label")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"text", text(a, 4, "")},
                                    {"fontSize", num(a.number(5))}, {"weight", text(a, 6, "regular")},
                                    {"color", text(a, 7, "label")}, {"align", text(a, 8, "left")}});
}
Strong<NSDictionary> makeCircle(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("circle")}, {"cx", num(a.number(0))}, {"cy", num(a.number(1))},
                                    {"r", num(a.number(2))}, {"color", text(a, 3, "label")}});
}
Strong<NSDictionary> makeLine(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("line")}, {"x1", num(a.number(0))}, {"y1", num(a.number(1))},
                                    {"x2", num(a.number(2))}, {"y2", num(a.number(3))}, {"color", text(a, 4, "separator")},
                                    {"lineW", num(a.number(5))}, {"dashed", NSNumber::numberWithBool(a.boolean(6))}});
}
Strong<NSDictionary> makeGradient(const JSArguments& a) {
    // 1.9 becomes 1 and -0.5 becomes 0, while 2e9 falls back to 0. The size is tested before the
    // cast because converting a double that does not fit in a long is undefined.
    double dir = a.number(6);
    // Truncated toward zero; what is not a number (or too large to be a
    // direction) is the horizontal one.
    long direction = std::isfinite(dir) && std::fabs(dir) < 1e9 ? static_cast<long>(std::trunc(dir)) : 0;
    return NSDictionary::fromPairs({{"type", NSStr("gradient")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"c1", text(a, 4, "systemBlue")},
                                    {"c2", text(a, 5, "systemPurple")}, {"dir", NSNumber::numberWithInteger(direction)},
                                    {"cr", num(a.number(7))}});
}
Strong<NSDictionary> makeProgress(const JSArguments& a) {
    double val = a.number(4);
    // Only NaN differs from itself. It has to be replaced before the clamp, which would return it
    // unchanged; 1.7 then becomes 1 and -0.2 becomes 0.
    if (!(val == val)) val = 0;
    val = std::clamp(val, 0.0, 1.0);
    return NSDictionary::fromPairs({{"type", NSStr("progress")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"val", num(val)},
                                    {"fg", text(a, 5, "label")}, {"bg", text(a, 6, "fill")}, {"cr", num(a.number(7))}});
}
// start and end are angles in radians, handed on without being wrapped to one turn.
Strong<NSDictionary> makeArc(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("arc")}, {"cx", num(a.number(0))}, {"cy", num(a.number(1))},
                                    {"r", num(a.number(2))}, {"start", num(a.number(3))}, {"end", num(a.number(4))},
                                    {"color", text(a, 5, "label")}, {"lineW", num(a.number(6))}});
}
Strong<NSDictionary> makeSymbol(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("symbol")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"size", num(a.number(2))}, {"name", text(a, 3, "star")}, {"color", text(a, 4, "label")}});
}
Strong<NSDictionary> makeImage(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("image")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"path", text(a, 4, "")},
                                    {"cr", num(a.number(5))}});
}
// Takes no geometry, because the canvas stretches the picture over its own bounds.
Strong<NSDictionary> makeBackground(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("background")}, {"path", text(a, 0, "")}});
}
Strong<NSDictionary> makeBlur(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("blur")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"style", text(a, 4, "regular")},
                                    {"cr", num(a.number(5))}});
}
Strong<NSDictionary> makeBorder(const JSArguments& a) {
    return NSDictionary::fromPairs({{"type", NSStr("border")}, {"x", num(a.number(0))}, {"y", num(a.number(1))},
                                    {"w", num(a.number(2))}, {"h", num(a.number(3))}, {"color", text(a, 4, "label")},
                                    {"borderW", num(a.number(5))}, {"cr", num(a.number(6))}});
}

struct DrawingFunction {
    const char* name;
    Builder build;
};

// runScript makes one global function per row. Scripts call these names, so renaming one breaks
// existing scripts, and a new row needs an element type that drawElement knows, or its elements
// are skipped.
constexpr DrawingFunction kDrawingFunctions[] = {
    {"addRect", &makeRect},         {"addLabel", &makeLabel},       {"addCircle", &makeCircle},
    {"addLine", &makeLine},         {"addGradient", &makeGradient}, {"addProgress", &makeProgress},
    {"addArc", &makeArc},           {"addSFSymbol", &makeSymbol},   {"addImage", &makeImage},
    {"setBackground", &makeBackground}, {"addBlur", &makeBlur},     {"setBorder", &makeBorder},
};

std::string timeText(const NSDate* date) {
    auto formatter = objc::make<NSDateFormatter>();
    // The POSIX locale keeps the pattern fixed; with a user's locale the 12/24-hour setting could
    // change it. Five past nine in the morning is "09:05".
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter->setDateFormat("HH:mm");
    return formatter->stringFromDate(date)->str();
}

std::string music_base = "https://music.lustrine.invalid/api/meting/";
// Guards music_base, which can be replaced while another thread builds a page script.
std::mutex music_mutex;

} // namespace

// ---------------------------------------------------------------------------

LSWidgetData LSWidgetEngine::currentData(double cardWidth, double cardHeight) {
    LSWidgetData d;
    d.cardWidth = cardWidth;
    d.cardHeight = cardHeight;
    // One instant serves all the date fields, so they cannot disagree when midnight passes during
    // the call.
    Strong<NSDate> now = NSDate::date();
    Strong<NSCalendar> cal = NSCalendar::currentCalendar();
    Strong<NSDateComponents> c =
        cal->components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                            NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday | NSCalendarUnitWeekOfYear,
                        now);
    d.year = c->year();
    d.month = c->month();
    d.day = c->day();
    d.hour = c->hour();
    d.minute = c->minute();
    d.second = c->second();
    d.weekday = c->weekday();
    d.weekOfYear = c->weekOfYear();
    d.weekdayName = nameAt(kWeekdayNames, d.weekday);
    d.weekdayEN = nameAt(kWeekdayEN, d.weekday);
    d.monthEN = nameAt(kMonthEN, d.month);

    // The leap-month flag is not read: a leap month shows the name of the
    // month it repeats.
    Strong<NSCalendar> chinese = NSCalendar::calendarWithIdentifier(NSCalendarIdentifierChinese);
    // Uses the same time zone as the main calendar, so the lunar day changes at the same midnight
    // as the ordinary one.
    chinese->setTimeZone(cal->timeZone());
    Strong<NSDateComponents> lunar = chinese->components(NSCalendarUnitMonth | NSCalendarUnitDay, now);
    d.lunarMonth = nameAt(kLunarMonths, lunar->month());
    d.lunarDay = nameAt(kLunarDays, lunar->day());

    d.dayOfYear = static_cast<long>(cal->ordinalityOfUnit(NSCalendarUnitDay, NSCalendarUnitYear, now));
    // Years divisible by 100 are leap years only when 400 divides them too: 2000 is one, 1900 is
    // not.
    d.isLeapYear = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    d.totalDaysInYear = d.isLeapYear ? 366 : 365;
    // dayOfYear counts from 1, so day 73 of 365 gives 0.2 and the last day gives exactly 1.
    d.yearProgress = static_cast<double>(d.dayOfYear) / static_cast<double>(d.totalDaysInYear);
    NSRange monthDays = cal->rangeOfUnit(NSCalendarUnitDay, NSCalendarUnitMonth, now);
    // Falls back to 30 when the calendar cannot tell the length of the month.
    d.daysInMonth = monthDays.location == NSNotFound ? 30 : static_cast<long>(monthDays.length);
    d.monthProgress = d.daysInMonth > 0 ? static_cast<double>(d.day) / static_cast<double>(d.daysInMonth) : 0;

    UIDevice* device = UIDevice::currentDevice();
    // Without monitoring the device reports a level of -1 and an unknown state, so this must come
    // before both reads.
    device->setBatteryMonitoringEnabled(true);
    const float level = device->batteryLevel();
    // A negative level means unknown and is shown as full. Otherwise the fraction becomes a whole
    // percentage: 0.5 gives 50.
    d.batteryLevel = level < 0 ? 100 : static_cast<long>(level * 100.0f);
    const UIDeviceBatteryState state = device->batteryState();
    d.batteryCharging = state == UIDeviceBatteryStateCharging || state == UIDeviceBatteryStateFull;
    d.deviceName = device->name().empty() ? "iPhone" : device->name();

    UIScreen* screen = UIScreen::mainScreen();
    d.screenW = static_cast<long>(screen->bounds().size.width);
    d.screenH = static_cast<long>(screen->bounds().size.height);
    // Truncated, not rounded: a brightness of 0.456 gives 45.
    d.screenBrightness = static_cast<long>(std::clamp(screen->brightness(), 0.0, 1.0) * 100.0);

    if (Strong<NSDictionary> fs = NSFileManager::defaultManager()->attributesOfFileSystemForPath(NSHomeDirectory())) {
        NSNumber* size = NSTyped::numberFor(fs, NSFileSystemSize);
        NSNumber* free = NSTyped::numberFor(fs, NSFileSystemFreeSize);
        // The three storage fields are set together or not at all; runScript relies on this when
        // it tests only storageTotal.
        if (size && free) {
            const unsigned long long total = size->unsignedLongLongValue(), avail = free->unsignedLongLongValue();
            // Shifting by 30 gives whole GiB and drops the rest: 128,000,000,000 bytes become 119.
            // The memory figures below shift by 20 for MiB.
            d.storageTotal = static_cast<long>(total >> 30);
            d.storageFree = static_cast<long>(avail >> 30);
            // The values are unsigned, so a free size above the total would wrap round to a huge
            // number without this test.
            d.storageUsed = static_cast<long>((total > avail ? total - avail : 0) >> 30);
        }
    }
    NSProcessInfo* process = NSProcessInfo::processInfo();
    d.memoryTotal = static_cast<long>(process->physicalMemory() >> 20);
    d.memoryUsed = static_cast<long>(process->residentMemory() >> 20);
    d.time = timeText(now);
    return d;
}

LSWidgetScriptRun LSWidgetEngine::runScript(NSStringArg script, double cardWidth, double cardHeight) {
    LSWidgetScriptRun run;
    run.elements = NSArray::array();
    if (script.isNil() || script.view().empty()) return run;
    // Only the script's own text is hashed. The source evaluated below also contains the current
    // time, which would give the same script a new key each minute. The card size is left out too,
    // so a script that timed out is skipped at all sizes.
    const std::string key = LSWidgetSHA256Hex(script.view());
    if (hasTimedOut(key)) {
        run.skipped = true;
        return run;
    }

    // A fresh context for each run, so globals set by one script are not seen by the next.
    JSContext ctx;
    ctx.setExecutionTimeLimit(kLSWidgetScriptTimeLimit);
    Strong<NSMutableArray> elements = NSMutableArray::array();
    for (const DrawingFunction& f : kDrawingFunctions) {
        Builder build = f.build;
        // Each function holds its own strong reference to the shared array, so calls to different
        // functions land in one list in the order they were made.
        ctx.setFunction(f.name, [elements, build](const JSArguments& args) {
            // Further calls are dropped silently and the script runs on, so it still ends normally
            // with the elements gathered so far.
            if (elements->count() >= kLSWidgetMaxElements) return;
            elements->addObject(build(args));
        });
    }

    const LSWidgetData d = currentData(cardWidth, cardHeight);
    ctx.setNumber("cardWidth", d.cardWidth);
    ctx.setNumber("cardHeight", d.cardHeight);
    const std::pair<const char*, long> integers[] = {
        {"year", d.year},       {"month", d.month},           {"day", d.day},
        {"hour", d.hour},       {"minute", d.minute},         {"second", d.second},
        {"weekday", d.weekday}, {"weekOfYear", d.weekOfYear}, {"dayOfYear", d.dayOfYear},
        {"daysInMonth", d.daysInMonth}, {"totalDaysInYear", d.totalDaysInYear}, {"batteryLevel", d.batteryLevel},
        {"screenW", d.screenW}, {"screenH", d.screenH},       {"memoryTotal", d.memoryTotal},
        {"memoryUsed", d.memoryUsed}, {"screenBrightness", d.screenBrightness},
    };
    for (const auto& [name, value] : integers) ctx.setNumber(name, static_cast<double>(value));
    ctx.setString("weekdayName", d.weekdayName);
    ctx.setString("weekdayEN", d.weekdayEN);
    ctx.setString("monthEN", d.monthEN);
    ctx.setString("lunarMonth", d.lunarMonth);
    ctx.setString("lunarDay", d.lunarDay);
    ctx.setBool("isLeapYear", d.isLeapYear);
    ctx.setNumber("yearProgress", d.yearProgress);
    ctx.setNumber("monthProgress", d.monthProgress);
    // A number here but a boolean in dataDeclarationsJS, so a strict comparison in a script gives
    // different results on the two routes.
    ctx.setNumber("batteryCharging", d.batteryCharging ? 1 : 0);
    ctx.setString("deviceName", d.deviceName);
    // When the sizes could not be read, the three names stay undeclared here, whereas
    // dataDeclarationsJS declares them as 0.
    if (d.storageTotal) {
        ctx.setNumber("storageTotal", static_cast<double>(*d.storageTotal));
        ctx.setNumber("storageFree", static_cast<double>(*d.storageFree));
        ctx.setNumber("storageUsed", static_cast<double>(*d.storageUsed));
    }

    // The prelude wraps addLabel so that text containing SYSTEM.TIME shows the time: "Now
    // SYSTEM.TIME" becomes "Now 09:05". Only the first occurrence is replaced. The original
    // function is saved before the name is reassigned, as the wrapper would otherwise call itself
    // without end. It must come before the script, which then finds the wrapped version.
    std::string source = "var SYSTEM={TIME:" + scriptLiteral(d.time) + "};\n"
                         "var _origAddLabel=addLabel;\n"
                         "addLabel=function(x,y,w,h,text,fontSize,weight,color,align){"
                         "if(typeof text==='string'){text=text.replace('SYSTEM.TIME',function(){return SYSTEM.TIME;});}"
                         "_origAddLabel(x,y,w,h,text,fontSize,weight,color,align);};\n";
    source += script.view();
    ctx.evaluateScript(source);
    // A timeout discards the elements already gathered and leaves the empty array set at the
    // start, so callers never get half a drawing from it.
    if (ctx.timedOut()) {
        rememberTimedOut(key);
        run.timedOut = true;
        return run;
    }
    // Copied because the context's functions still hold the mutable array.
    run.elements = NSArray::arrayWithArray(elements);
    return run;
}

// Drops the skipped and timedOut flags; callers who need to tell an empty drawing from a stopped
// script use runScript.
Strong<NSArray> LSWidgetEngine::executeScript(NSStringArg script, double cardWidth, double cardHeight) {
    return runScript(script, cardWidth, cardHeight).elements;
}

// Both containers are cleared under one lock so they stay in step. Scripts that were being skipped
// get a full run again.
void LSWidgetEngine::forgetTimedOutScripts() {
    TimedOutScripts& t = timedOut();
    std::lock_guard lock(t.mutex);
    t.keys.clear();
    t.order.clear();
}

// ---------------------------------------------------------------------------
// Templates.

std::string LSWidgetEngine::templateNameAtIndex(NSInteger index) {
    // An index out of range gives an empty name, while the icon lookup below gives "star", so
    // neither reads past the table.
    return index >= 0 && index < templateCount() ? kLSWidgetTemplates[index].name : "";
}

std::string LSWidgetEngine::templateIconAtIndex(NSInteger index) {
    return index >= 0 && index < templateCount() ? kLSWidgetTemplates[index].icon : "star";
}

std::string LSWidgetEngine::templateScriptAtIndex(NSInteger index) {
    // An index for which templateIsHTMLAtIndex says no gets the first template's script, so the
    // table must not be empty.
    return templateIsHTMLAtIndex(index) ? kLSWidgetTemplates[index].script : kLSWidgetTemplates[0].script;
}

// ---------------------------------------------------------------------------
// The injection script.

std::string LSWidgetEngine::scriptLiteral(std::string_view text) {
    // Invalid UTF-8 becomes U+FFFD rather than failing the whole script.
    std::string json = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        // Escaped so that text holding a closing script tag cannot end the script element it is
        // placed in. The JSON here is a single string, so a "<" can only stand inside the quotes,
        // where the escape means the same character.
        if (c == '<') out += "\\u003c";
        else out += c;
    }
    return out;
}

std::string LSWidgetEngine::dataDeclarationsJS(double width, double height) {
    const LSWidgetData d = currentData(width, height);
    std::string s;
    // Appends one statement such as "var month=3;". The value is pasted as source, so text has to
    // pass through scriptLiteral first, which also adds the quotes.
    auto var = [&s](const char* name, const std::string& value) { s += std::string("var ") + name + "=" + value + ";\n"; };
    auto integer = [](long v) { return std::to_string(v); };
    auto boolean = [](bool v) { return std::string(v ? "true" : "false"); };
    var("cardWidth", formatG(d.cardWidth));
    var("cardHeight", formatG(d.cardHeight));
    var("year", integer(d.year));
    var("month", integer(d.month));
    var("day", integer(d.day));
    var("hour", integer(d.hour));
    var("minute", integer(d.minute));
    var("second", integer(d.second));
    var("weekday", integer(d.weekday));
    var("weekOfYear", integer(d.weekOfYear));
    var("weekdayName", scriptLiteral(d.weekdayName));
    var("weekdayEN", scriptLiteral(d.weekdayEN));
    var("monthEN", scriptLiteral(d.monthEN));
    var("lunarMonth", scriptLiteral(d.lunarMonth));
    var("lunarDay", scriptLiteral(d.lunarDay));
    var("dayOfYear", integer(d.dayOfYear));
    var("isLeapYear", boolean(d.isLeapYear));
    var("totalDaysInYear", integer(d.totalDaysInYear));
    // Six significant digits are kept: day 45 of 366 is written as 0.122951.
    var("yearProgress", formatG(d.yearProgress));
    var("monthProgress", formatG(d.monthProgress));
    var("daysInMonth", integer(d.daysInMonth));
    var("batteryLevel", integer(d.batteryLevel));
    var("batteryCharging", boolean(d.batteryCharging));
    var("deviceName", scriptLiteral(d.deviceName));
    var("screenW", integer(d.screenW));
    var("screenH", integer(d.screenH));
    var("storageTotal", integer(d.storageTotal.value_or(0)));
    var("storageFree", integer(d.storageFree.value_or(0)));
    var("storageUsed", integer(d.storageUsed.value_or(0)));
    var("memoryTotal", integer(d.memoryTotal));
    var("memoryUsed", integer(d.memoryUsed));
    var("screenBrightness", integer(d.screenBrightness));
    // An object rather than a plain value, so that a page reads SYSTEM.TIME just as a script does.
    var("SYSTEM", "{TIME:" + scriptLiteral(d.time) + "}");
    return s;
}

std::string LSWidgetEngine::bridgeJS() { return kLSWidgetBridgeScript; }

std::string LSWidgetEngine::positionAndWeatherJS() {
    LSSettings* settings = LSSettings::shared();
    Strong<NSString> host = settings ? settings->widgetWeatherHost() : nullptr;
    // More than a read: a key still in the user defaults is moved to the secret store during this
    // call, which may write a file.
    Strong<NSString> key = LSWidgetWeatherKey();
    // The test for window.LS makes the statement do nothing on a page without the bridge, where
    // the assignments would throw.
    return "if(window.LS){LS.lat=" + formatG(LSWidgetLatitude()) + ";LS.lng=" + formatG(LSWidgetLongitude()) +
           ";LS.weatherKey=" + scriptLiteral(key ? key->view() : "") +
           ";LS.weatherHost=" + scriptLiteral(host ? host->view() : "") + ";}\n";
}

// The music script runs inside a function of its own, so names it declares with var stay out of
// the page. LS._mAPI doubles as the mark that it has run: a second injection returns at once, and
// so keeps the first address even if setMusicAPIBase was called in between.
std::string LSWidgetEngine::musicJS() {
    return "(function(){if(!window.LS||LS._mAPI){return;}LS._mAPI=" + scriptLiteral(musicAPIBase()) + ";\n" +
           kLSWidgetMusicScript + "})();\n";
}

std::string LSWidgetEngine::dataInjectionJSForWidth(double width, double height) {
    // The order matters: the position and music parts do nothing unless window.LS exists, so the
    // bridge has to come before them.
    return dataDeclarationsJS(width, height) + bridgeJS() + positionAndWeatherJS() + musicJS();
}

std::string LSWidgetEngine::musicAPIBase() {
    // Returns a copy made under the lock, so the caller's string is unaffected by a later change.
    std::lock_guard lock(music_mutex);
    return music_base;
}

void LSWidgetEngine::setMusicAPIBase(const std::string& base) {
    // Affects only script text built afterwards; text already returned keeps the old address.
    std::lock_guard lock(music_mutex);
    music_base = base;
}
