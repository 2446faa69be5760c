#include "lustrine/hooks/loader/LSStartup.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "lustrine/hooks/loader/LSInstallTable.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "lustrine/hooks/loader/LSStartupCheck.h"
#include "lustrine/hooks/loader/LSWatermark.h"
#include "lustrine/hooks/pages/LSWeUIColors.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/widgets/LSWidgetLocation.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSOperation.h"
#include "platform/uikit/UIImage.h"

#include <atomic>

namespace {

std::atomic<bool> s_started{false};
std::atomic<bool> s_ready{false};

// Kept so that each watermark observer is registered only once.
Strong<NSObject> s_screenshotObserver;
Strong<NSObject> s_screenCaptureObserver;

constexpr double kWeUIColorsDelay = 0.5;
constexpr double kStartupCheckDelay = 2.0;

// A 1x1 PNG of one red pixel. Decoding it first brings up the image decoders
// before any theme image needs them.
uint8_t kWarmUpPNG[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
    0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};
static_assert(sizeof(kWarmUpPNG) == 69);

void afterDelay(double seconds, dispatch_block_t work) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(work));
}

Strong<NSObject> observe(NSNotificationName name, NSNotificationCenter::Block block) {
    return NSNotificationCenter::defaultCenter()->addObserverForName(name, nullptr, NSOperationQueue::mainQueue(),
                                                                    std::move(block));
}

/// Loads the active theme and sets the ready flag. An exception from the
/// theme data leaves the flag unset: every hook then passes straight through
/// to the host's original for the rest of the process.
void warmUpTheme() {
    try {
        Strong<NSData> png = NSData::dataWithBytesNoCopy(kWarmUpPNG, sizeof(kWarmUpPNG), false);
        (void)UIImage::imageWithData(png.get());
        LSThemeResourceStore* store = LSThemeResourceStore::shared();
        LSThemeRegistry::shared();
        store->reloadActiveTheme();
        LSStartupJobTable().clearIconCaches();
    } catch (const NSException&) {
        return;
    }
    LSSetStartupReady(true);
    afterDelay(kWeUIColorsDelay, [merge = LSStartupJobTable().applyWeUIColors] { merge(); });
}

void registerObservers() {
    const LSStartupJobs& jobs = LSStartupJobTable();
    if (!s_screenshotObserver)
        s_screenshotObserver = observe(UIApplicationUserDidTakeScreenshotNotification, jobs.screenshotTaken);
    if (!s_screenCaptureObserver)
        s_screenCaptureObserver = observe(UIScreenCapturedDidChangeNotification, jobs.screenCaptureChanged);

    LSStartWidgetLocation();

    if (LSStartupReady()) {
        Strong<objc::Block<void(NSNotification*)>> record(LSRecordStyleOnBackgroundBlock);
        observe(UIApplicationDidEnterBackgroundNotification, [record](NSNotification* n) { (*record)(n); });
    }
    auto refreshGlassBar = [refresh = jobs.refreshLiquidBar](NSNotification*) { refresh(); };
    observe(UIApplicationWillEnterForegroundNotification, refreshGlassBar);
    observe(UIApplicationDidBecomeActiveNotification, refreshGlassBar);
}

} // namespace

bool LSIsHostBundleIdentifier(NSStringArg identifier) {
    const std::string_view text = identifier.view();
    for (std::string_view word : {"tencent", "xin", "wechat", "wx"}) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

void LSApplyBuildMarker() {
    LSSettings* settings = LSSettings::shared();
    Strong<NSString> stored = settings->lastLoadedVersion();
    if (stored && stored->isEqualToString(kLSBuildMarker)) return;
    // After an update the entry in the host's settings shows again, also for
    // a user who had chosen to reach the extension through the plugin manager.
    if (settings->entryMode() == 2) settings->setEntryMode(0);
    settings->setLastLoadedVersion(kLSBuildMarker);
}

bool LSStartupReady() { return s_ready.load(std::memory_order_acquire); }

void LSSetStartupReady(bool ready) { s_ready.store(ready, std::memory_order_release); }

LSStartupJobs& LSStartupJobTable() {
    // Made on first use, after every global of the library (the WeUI block
    // among them) has been made.
    static LSStartupJobs s_jobs = {
        .clearIconCaches = &LSClearIconCaches,
        .applyWeUIColors = [] { (*LSApplyWeUIColorsBlock)(); },
        .delayedStartupCheck = &LSDelayedStartupCheck,
        .refreshLiquidBar = &LSRefreshLiquidBarForTopController,
        .screenshotTaken = &LSHandleScreenshotTaken,
        .screenCaptureChanged = &LSHandleScreenCaptureChanged,
    };
    return s_jobs;
}

extern "C" void LSStartup() {
    if (s_started.exchange(true)) return;

    Strong<NSString> bundleIdentifier = NSBundle::mainBundle()->bundleIdentifier();
    if (!LSIsHostBundleIdentifier(bundleIdentifier)) return;

    LSApplyBuildMarker();

    // The way into the settings stays, also with the extension switched off,
    // so that the user can switch it on again.
    LSInstallRows(1, kLSSettingsEntryLastRow);

    if (!LSSettings::shared()->pluginEnabled()) {
        LSResetLaunchImage();
        return;
    }

    LSInstallRows(kLSSettingsEntryLastRow + 1, static_cast<int>(LSInstallTable().size()));
    warmUpTheme();
    registerObservers();
    afterDelay(kStartupCheckDelay, [check = LSStartupJobTable().delayedStartupCheck] { check(); });
}
