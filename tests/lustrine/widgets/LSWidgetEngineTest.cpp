// The widget script engine: data globals, calendar values, the SYSTEM.TIME
// marker, exceptions, the time limit and element cap, the injection script
// and the templates.

#include "WidgetTestSupport.h"
#include "lustrine/widgets/LSWidgetEngine.h"
#include "platform/javascriptcore/JSContext.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct CalendarCase {
    const char* what;
    double when;
    const char* zone;
    long year, month, day, weekday, dayOfYear, daysInMonth;
    bool leap;
    double yearProgress, monthProgress;
    const char* weekdayName;
    const char* weekdayEN;
    const char* monthEN;
    const char* lunarMonth;
    const char* lunarDay;
};

TEST(WidgetEngineData, CalendarValuesInTheDeviceZone) {
    const CalendarCase cases[] = {
        {"last day of a leap year", WidgetUTC(2024, 12, 31, 4), "Asia/Shanghai", 2024, 12, 31, 3, 366, 31, true, 1.0,
         1.0, "周二", "TUE", "DEC", "腊月", "初一"},
        {"first day of a common year", WidgetUTC(2025, 1, 1, 0), "Asia/Shanghai", 2025, 1, 1, 4, 1, 31, false,
         1.0 / 365, 1.0 / 31, "周三", "WED", "JAN", "腊月", "初二"},
        {"the zone decides the day", WidgetUTC(2024, 12, 31, 16, 30), "Asia/Shanghai", 2025, 1, 1, 4, 1, 31, false,
         1.0 / 365, 1.0 / 31, "周三", "WED", "JAN", "腊月", "初二"},
        {"same instant in UTC", WidgetUTC(2024, 12, 31, 16, 30), "UTC", 2024, 12, 31, 3, 366, 31, true, 1.0, 1.0,
         "周二", "TUE", "DEC", "腊月", "初一"},
        {"new year of the Chinese calendar", WidgetUTC(2025, 1, 29, 2), "Asia/Shanghai", 2025, 1, 29, 4, 29, 31, false,
         29.0 / 365, 29.0 / 31, "周三", "WED", "JAN", "正月", "初一"},
        {"15th of a 30-day month", WidgetUTC(2025, 6, 15, 2), "Asia/Shanghai", 2025, 6, 15, 1, 166, 30, false,
         166.0 / 365, 0.5, "周日", "SUN", "JUN", "五月", "二十"},
        {"a leap month shows the month it repeats", WidgetUTC(2025, 7, 25, 2), "Asia/Shanghai", 2025, 7, 25, 6, 206,
         31, false, 206.0 / 365, 25.0 / 31, "周五", "FRI", "JUL", "六月", "初一"},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetClock clock(c.when, c.zone);
        const LSWidgetData d = LSWidgetEngine::currentData(375, 130);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.weekday, c.weekday);
        EXPECT_EQ(d.dayOfYear, c.dayOfYear);
        EXPECT_EQ(d.daysInMonth, c.daysInMonth);
        EXPECT_EQ(d.isLeapYear, c.leap);
        EXPECT_EQ(d.totalDaysInYear, c.leap ? 366 : 365);
        EXPECT_DOUBLE_EQ(d.yearProgress, c.yearProgress);
        EXPECT_DOUBLE_EQ(d.monthProgress, c.monthProgress);
        EXPECT_EQ(d.weekdayName, c.weekdayName);
        EXPECT_EQ(d.weekdayEN, c.weekdayEN);
        EXPECT_EQ(d.monthEN, c.monthEN);
        EXPECT_EQ(d.lunarMonth, c.lunarMonth);
        EXPECT_EQ(d.lunarDay, c.lunarDay);
    }
}

TEST(WidgetEngineData, DeviceFigures) {
    FreshContainer container("widget-engine");
    WidgetClock clock(WidgetUTC(2025, 3, 1, 1, 5, 9));
    UIDevice* device = UIDevice::currentDevice();
    device->setBatteryLevel(0.426f);
    device->setBatteryState(UIDeviceBatteryStateFull);
    device->setBatteryMonitoringEnabled(false);
    const LSWidgetData d = LSWidgetEngine::currentData(375, 130);
    EXPECT_TRUE(device->isBatteryMonitoringEnabled()) << "monitoring is switched on before the battery is read";
    EXPECT_EQ(d.batteryLevel, 42);
    EXPECT_TRUE(d.batteryCharging);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 5);
    EXPECT_EQ(d.second, 9);
    EXPECT_EQ(d.time, "09:05");
    EXPECT_EQ(d.screenW, 393);
    EXPECT_EQ(d.screenH, 852);
    EXPECT_EQ(d.screenBrightness, static_cast<long>(UIScreen::mainScreen()->brightness() * 100));
    ASSERT_TRUE(d.storageTotal);
    EXPECT_GT(*d.storageTotal, 0);
    // Used space is the difference in bytes, truncated once, so it is the
    // difference of the truncated figures or one less, as the free space's
    // fraction of a GiB falls; the free space is other programs' to change.
    EXPECT_LE(*d.storageUsed, *d.storageTotal - *d.storageFree);
    EXPECT_GE(*d.storageUsed, *d.storageTotal - *d.storageFree - 1);
    EXPECT_GT(d.memoryTotal, 0);
    EXPECT_GT(d.memoryUsed, 0);
    EXPECT_LT(d.memoryUsed, d.memoryTotal);
    EXPECT_EQ(d.deviceName, "iPhone");
}

// Every global of the data model reaches a native script with its type.
TEST(WidgetEngineScript, EveryGlobalIsVisibleToScripts) {
    FreshContainer container("widget-engine");
    WidgetClock clock(WidgetUTC(2025, 3, 1, 1, 5));
    UIDevice::currentDevice()->setBatteryState(UIDeviceBatteryStateUnplugged);
    const char* script = R"JS(
var numbers = ['cardWidth','cardHeight','year','month','day','hour','minute','second','weekday','weekOfYear',
  'dayOfYear','totalDaysInYear','yearProgress','monthProgress','daysInMonth','batteryLevel','batteryCharging',
  'screenW','screenH','storageTotal','storageFree','storageUsed','memoryTotal','memoryUsed','screenBrightness'];
var strings = ['weekdayName','weekdayEN','monthEN','lunarMonth','lunarDay','deviceName'];
var wrong = [];
numbers.forEach(function(n){ if (typeof this[n] !== 'number') wrong.push(n); });
strings.forEach(function(n){ if (typeof this[n] !== 'string') wrong.push(n); });
if (typeof isLeapYear !== 'boolean') wrong.push('isLeapYear');
if (typeof SYSTEM.TIME !== 'string') wrong.push('SYSTEM');
addLabel(0, 0, 10, 10, wrong.join(','));
addLabel(0, 0, 10, 10, cardWidth + 'x' + cardHeight + ' ' + weekdayEN + ' ' + batteryCharging);
)JS";
    Strong<NSArray> e = LSWidgetEngine::executeScript(script, 320.5, 140);
    ASSERT_EQ(e->count(), 2u);
    EXPECT_EQ(WidgetElementText(e, 0, "text"), "");
    EXPECT_EQ(WidgetElementText(e, 1, "text"), "320.5x140 SAT 0");
}

TEST(WidgetEngineScript, OnlyTheFirstTimeMarkerIsReplaced) {
    WidgetClock clock(WidgetUTC(2025, 3, 1, 1, 5));
    Strong<NSArray> e = LSWidgetEngine::executeScript("addLabel(0,0,100,20,'SYSTEM.TIME / SYSTEM.TIME $&',14)", 375, 130);
    ASSERT_EQ(e->count(), 1u);
    EXPECT_EQ(WidgetElementText(e, 0, "text"), "09:05 / SYSTEM.TIME $&");
}

TEST(WidgetEngineScript, ElementsBeforeAnExceptionAreKept) {
    Strong<NSArray> e = LSWidgetEngine::executeScript("addRect(0,0,1,1); addRect(1,1,2,2); throw 'x'; addRect(3,3,3,3)", 375, 130);
    ASSERT_EQ(e->count(), 2u);
    EXPECT_EQ(WidgetElementNumber(e, 1, "x"), 1);
    EXPECT_EQ(LSWidgetEngine::executeScript("addRect(0,0,", 375, 130)->count(), 0u) << "a syntax error draws nothing";
    EXPECT_EQ(LSWidgetEngine::executeScript("", 375, 130)->count(), 0u);
}

// An endless script costs one time limit, draws nothing, and is not run
// again until its text changes.
TEST(WidgetEngineScript, EndlessScriptIsStoppedAndNotRunAgain) {
    LSWidgetEngine::forgetTimedOutScripts();
    const char* endless = "addRect(0,0,1,1); for(;;){}";
    auto t0 = std::chrono::steady_clock::now();
    LSWidgetScriptRun first = LSWidgetEngine::runScript(endless, 375, 130);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(first.timedOut);
    EXPECT_EQ(first.elements->count(), 0u);
    // Stopped, not left running: the bound is for a hang, as starting the
    // script engine alone takes seconds on a busy machine.
    EXPECT_LT(seconds, 60.0);
    LSWidgetScriptRun again = LSWidgetEngine::runScript(endless, 375, 130);
    EXPECT_TRUE(again.skipped);
    EXPECT_EQ(again.elements->count(), 0u);
    EXPECT_EQ(LSWidgetEngine::executeScript("addRect(0,0,1,1)", 375, 130)->count(), 1u);
}

TEST(WidgetEngineScript, ElementCountIsCapped) {
    Strong<NSArray> e = LSWidgetEngine::executeScript("for (var i = 0; i < 5000; i++) addCircle(i, 0, 1)", 375, 130);
    EXPECT_EQ(e->count(), kLSWidgetMaxElements);
}

TEST(WidgetEngineScript, DefaultsAndNormalisedValues) {
    Strong<NSArray> e = LSWidgetEngine::executeScript(
        "addRect(1,2,3,4); addLabel(0,0,1,1,null); addProgress(0,0,1,1,1.7); addProgress(0,0,1,1,-2);"
        "addProgress(0,0,1,1,'x'); addGradient(0,0,1,1,undefined,undefined,1.9); addGradient(0,0,1,1,'a','b',-1.5);"
        "addLine(0,0,1,1); addSFSymbol(0,0,10); setBackground(); addBlur(0,0,1,1); setBorder(0,0,1,1); addImage(0,0,1,1)",
        375, 130);
    ASSERT_EQ(e->count(), 13u);
    EXPECT_EQ(WidgetElementText(e, 0, "color"), "clear");
    EXPECT_TRUE(std::isnan(WidgetElementNumber(e, 0, "cr"))) << "a left-out number is not a number";
    EXPECT_EQ(WidgetElementText(e, 1, "text"), "");
    EXPECT_EQ(WidgetElementText(e, 1, "weight"), "regular");
    EXPECT_EQ(WidgetElementText(e, 1, "color"), "label");
    EXPECT_EQ(WidgetElementText(e, 1, "align"), "left");
    EXPECT_EQ(WidgetElementNumber(e, 2, "val"), 1);
    EXPECT_EQ(WidgetElementNumber(e, 3, "val"), 0);
    EXPECT_EQ(WidgetElementNumber(e, 4, "val"), 0);
    EXPECT_EQ(WidgetElementText(e, 2, "fg"), "label");
    EXPECT_EQ(WidgetElementText(e, 2, "bg"), "fill");
    EXPECT_EQ(WidgetElementNumber(e, 5, "dir"), 1);
    EXPECT_EQ(WidgetElementText(e, 5, "c1"), "systemBlue");
    EXPECT_EQ(WidgetElementText(e, 5, "c2"), "systemPurple");
    EXPECT_EQ(WidgetElementNumber(e, 6, "dir"), -1);
    EXPECT_EQ(WidgetElementText(e, 7, "color"), "separator");
    EXPECT_EQ(WidgetElementText(e, 8, "name"), "star");
    EXPECT_EQ(WidgetElementText(e, 9, "type"), "background");
    EXPECT_EQ(WidgetElementText(e, 9, "path"), "");
    EXPECT_EQ(WidgetElementText(e, 10, "style"), "regular");
    EXPECT_EQ(WidgetElementText(e, 11, "color"), "label");
    EXPECT_EQ(WidgetElementText(e, 12, "path"), "");
}

TEST(WidgetEngineTemplates, Accessors) {
    EXPECT_EQ(LSWidgetEngine::templateCount(), 4);
    EXPECT_EQ(LSWidgetEngine::templateNameAtIndex(0), "仪表盘");
    EXPECT_EQ(LSWidgetEngine::templateNameAtIndex(3), "在线音乐");
    EXPECT_EQ(LSWidgetEngine::templateNameAtIndex(4), "");
    EXPECT_EQ(LSWidgetEngine::templateIconAtIndex(1), "sparkles");
    EXPECT_EQ(LSWidgetEngine::templateIconAtIndex(-1), "star");
    EXPECT_EQ(LSWidgetEngine::templateScriptAtIndex(7), LSWidgetEngine::templateScriptAtIndex(0));
    EXPECT_EQ(LSWidgetEngine::templateScriptAtIndex(-1), LSWidgetEngine::templateScriptAtIndex(0));
    const std::pair<NSInteger, bool> html[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {7, false}, {-1, false}};
    for (const auto& [i, isHTML] : html) EXPECT_EQ(LSWidgetEngine::templateIsHTMLAtIndex(i), isHTML) << i;
    for (NSInteger i : {1, 2}) EXPECT_NE(LSWidgetEngine::templateScriptAtIndex(i).find("function __lsRefresh"), std::string::npos);
    for (const char* key : {"wm_pid", "wm_srv", "wm_last", "LS.loadPlaylist"})
        EXPECT_NE(LSWidgetEngine::templateScriptAtIndex(3).find(key), std::string::npos) << key;
}

TEST(WidgetEngineTemplates, DashboardDrawsThreeColumnsAndATimeLine) {
    WidgetClock clock(WidgetUTC(2025, 3, 1, 1, 5));
    Strong<NSArray> e = LSWidgetEngine::executeScript(LSWidgetEngine::templateScriptAtIndex(0), 393, 130);
    std::vector<std::string> types;
    for (NSUInteger i = 0; i < e->count(); ++i) types.push_back(WidgetElementType(e, i));
    EXPECT_EQ(std::count(types.begin(), types.end(), "progress"), 3);
    EXPECT_EQ(std::count(types.begin(), types.end(), "line"), 1);
    EXPECT_EQ(WidgetElementText(e, e->count() - 1, "text"), "09:05  ·  3/1  ·  SAT");
}

// Text from the device and the settings cannot end a string or the page's
// script element.
TEST(WidgetEngineInjection, HostileTextStaysInsideItsString) {
    FreshContainer container("widget-engine");
    WidgetClock clock(WidgetUTC(2025, 3, 1, 1, 5));
    const std::string name = "Bob's \"phone\"\\\n</script><img src=x onerror=alert(1)>\xe2\x80\xa8";
    UIDevice::currentDevice()->setName(name);
    const std::string js = LSWidgetEngine::dataDeclarationsJS(375.25, 130);
    UIDevice::currentDevice()->setName("iPhone");
    EXPECT_EQ(js.find('<'), std::string::npos);
    EXPECT_NE(js.find("var cardWidth=375.25;"), std::string::npos);
    EXPECT_NE(js.find("var yearProgress=0.164384;"), std::string::npos) << "six significant digits";
    EXPECT_NE(js.find("var isLeapYear=false;"), std::string::npos);
    JSContext ctx;
    ASSERT_TRUE(ctx.evaluateScript(js)) << ctx.exceptionMessage();
    EXPECT_EQ(ctx.globalString("deviceName"), name);
    EXPECT_EQ(ctx.globalNumber("year"), 2025);
    EXPECT_EQ(ctx.globalNumber("dayOfYear"), 60);
}

TEST(WidgetEngineInjection, MusicFunctionsBuildTheirAddresses) {
    FreshContainer container("widget-engine");
    LSWidgetEngine::setMusicAPIBase("http://127.0.0.1:9/meting/");
    JSContext ctx;
    ASSERT_TRUE(ctx.evaluateScript("var window=this; var document={addEventListener:function(){}};" +
                                   LSWidgetEngine::bridgeJS() + LSWidgetEngine::musicJS() +
                                   "var a=LS.getSongUrl(42); var b=LS.getSongUrl('7','qq'); var c=LS.getSongUrl(1,'tencent');"
                                   "var d=LS.getFilePath(undefined,'x.png'); var e=typeof LS.loadPlaylist;"))
        << ctx.exceptionMessage();
    EXPECT_EQ(ctx.globalString("a"), "http://127.0.0.1:9/meting/?type=url&id=42");
    EXPECT_EQ(ctx.globalString("b"), "http://127.0.0.1:9/meting/?type=url&id=7&server=tencent");
    EXPECT_EQ(ctx.globalString("c"), "http://127.0.0.1:9/meting/?type=url&id=1&server=tencent");
    EXPECT_EQ(ctx.globalString("d"), "assets/misc/x.png");
    EXPECT_EQ(ctx.globalString("e"), "function");
}

} // namespace
