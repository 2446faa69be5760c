#pragma once
// The library's start-up: checks that it runs inside the host, handles the
// build marker, installs every hook and added method, loads the active theme
// and registers its observers and delayed jobs.

#include "platform/foundation/NSString.h"

class NSNotification;

/// The library's only static initialiser. Runs once per process; a second
/// call does nothing.
extern "C" void LSStartup();

/// The build marker. A library update changes it, and the first start after
/// an update shows the host-settings entry again.
inline constexpr const char* kLSBuildMarker = "rescue.v2-1.6.0";

/// Whether a bundle identifier is the host's: it contains "tencent", "xin",
/// "wechat" or "wx", compared case-sensitively. Nil counts as "".
bool LSIsHostBundleIdentifier(NSStringArg identifier);

/// When the stored lastLoadedVersion is not the build marker, resets an
/// entryMode of 2 (plugin manager only) to 0 and stores the marker.
void LSApplyBuildMarker();

/// The ready flag of the theming gate: set once start-up has loaded the active
/// theme; until then, and after it is cleared again, every hook behaves as the
/// host's original.
bool LSStartupReady();
void LSSetStartupReady(bool ready);

/// The jobs that start-up runs, schedules and registers as observers, each
/// read from this table when start-up reaches it. The library never changes
/// an entry; a program that brings the library up itself may put its own
/// function in an entry before LSStartup, for example one that notes the run
/// and then calls the job it replaced.
struct LSStartupJobs {
    /// LSClearIconCaches, once the theme is loaded.
    void (*clearIconCaches)();
    /// Runs LSApplyWeUIColorsBlock, 0.5 s after the theme is loaded.
    void (*applyWeUIColors)();
    /// LSDelayedStartupCheck, 2 s after start-up.
    void (*delayedStartupCheck)();
    /// LSRefreshLiquidBarForTopController, on coming to the foreground and on
    /// becoming active.
    void (*refreshLiquidBar)();
    /// The watermark observers.
    void (*screenshotTaken)(NSNotification*);
    void (*screenCaptureChanged)(NSNotification*);
};

LSStartupJobs& LSStartupJobTable();
