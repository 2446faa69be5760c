#include "lustrine/launch/LSLaunchImage.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"

namespace {

Strong<NSString> snapshotsPath() {
    return NSHomeDirectory()->stringByAppendingPathComponent("Library/SplashBoard/Snapshots");
}

Strong<NSString> launchCacheRoot() {
    return LSDocumentsPath()->stringByAppendingPathComponent("Lustrine")->stringByAppendingPathComponent("launch_cache");
}

} // namespace

extern "C" void LSResetLaunchImage() {
    NSFileManager* files = NSFileManager::defaultManager();
    // Nothing may stop the host from starting: a folder that is missing or
    // cannot be removed is left as it is.
    files->removeItemAtPath(snapshotsPath());
    files->removeItemAtPath(launchCacheRoot());
}

extern "C" void LSRecordInterfaceStyle() {
    UIScreen* screen = UIScreen::mainScreen();
    UITraitCollection* traits = screen ? screen->traitCollection() : nullptr;
    const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(dark, kLSLaunchStyleKey);
    defaults->synchronize();
}

extern "C" void LSSyncLaunchImage() {}
