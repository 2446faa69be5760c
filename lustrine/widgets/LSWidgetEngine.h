#pragma once
// The widget script engine: runs a native widget script in a fresh script
// context and returns the drawing elements it made, computes the device and
// calendar values that scripts read as globals, writes the data-injection
// script of HTML widgets, and holds the four built-in templates.
//
// A script runs on the calling (main) thread, so it is bounded: at most
// kLSWidgetScriptTimeLimit seconds per run and kLSWidgetMaxElements elements.
// A script that ran out of time draws nothing, and is not run again until its
// text changes.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

#include <optional>
#include <string>

inline constexpr double kLSWidgetScriptTimeLimit = 0.05;
inline constexpr size_t kLSWidgetMaxElements = 512;

/// Every global of the data model, read at one moment.
struct LSWidgetData {
    double cardWidth = 0, cardHeight = 0;
    long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    long weekday = 0, weekOfYear = 0;
    std::string weekdayName, weekdayEN, monthEN, lunarMonth, lunarDay;
    long dayOfYear = 0;
    bool isLeapYear = false;
    long totalDaysInYear = 365;
    double yearProgress = 0, monthProgress = 0;
    long daysInMonth = 30;
    long batteryLevel = 100;
    bool batteryCharging = false;
    std::string deviceName = "iPhone";
    long screenW = 0, screenH = 0;
    /// Nothing when the file system's figures cannot be read.
    std::optional<long> storageTotal, storageFree, storageUsed;
    long memoryTotal = 0, memoryUsed = 0;
    long screenBrightness = 0;
    /// "HH:mm".
    std::string time;
};

/// What one run of a script gave.
struct LSWidgetScriptRun {
    Strong<NSArray> elements;
    bool timedOut = false;
    /// The run was skipped: this script ran out of time before.
    bool skipped = false;
};

class LSWidgetEngine {
public:
    /// The elements the script draws on a card of that size; empty for an
    /// empty script, one that timed out (now or before), and none after an
    /// exception beyond those added before it.
    static Strong<NSArray> executeScript(NSStringArg script, double cardWidth, double cardHeight);
    static LSWidgetScriptRun runScript(NSStringArg script, double cardWidth, double cardHeight);
    /// Forgets the scripts that timed out (tests).
    static void forgetTimedOutScripts();

    /// The values of now, in the current calendar and time zone.
    static LSWidgetData currentData(double cardWidth, double cardHeight);

    static NSInteger templateCount() { return 4; }
    /// "" out of range.
    static std::string templateNameAtIndex(NSInteger index);
    /// "star" out of range.
    static std::string templateIconAtIndex(NSInteger index);
    /// 1, 2 and 3 give those templates; any other index the dashboard.
    static std::string templateScriptAtIndex(NSInteger index);
    static bool templateIsHTMLAtIndex(NSInteger index) { return index >= 1 && index <= 3; }

    /// The whole script an HTML widget's document starts with: the data
    /// declarations, the bridge ("LS", its callback table, the input-focus
    /// listeners), the position and the weather settings, and the music
    /// functions.
    static std::string dataInjectionJSForWidth(double width, double height);
    /// The data declarations alone: what a refresh assigns in the page.
    static std::string dataDeclarationsJS(double width, double height);
    static std::string bridgeJS();
    static std::string positionAndWeatherJS();
    static std::string musicJS();

    /// The base address of the music API (its path ends in "/meting/").
    static std::string musicAPIBase();
    /// Points the music functions elsewhere (tests, a local server).
    static void setMusicAPIBase(const std::string& base);

    /// A script string literal of the text that also cannot end the
    /// document's script element: JSON with "<" written as \u003c.
    static std::string scriptLiteral(std::string_view text);
};
