// Switching the active theme from the theme centre. Hooks, bar images and
// launch snapshots are laid at start-up only, so the switch activates the
// theme, prepares its launch image, makes sure the mirror file of the
// active id holds it and ends the host; the next launch draws the theme.
//
// With a key window the switch runs behind a black overlay with the app's
// icon, a progress bar and a status line, on a fixed timeline measured from
// its start: activation at 0.5 s, "切换完成" at 1.8 s, "正在重启..." at 2.2 s,
// the fade-out at 2.8 s and the exit 0.2 s after it, or 2.2 s after it while
// the launch image is still being built. A theme that cannot be activated
// (deleted since the list was drawn) stops the switch: the overlay goes,
// an alert says why, and nothing else changes.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/settings/LSHostExit.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/settings/LSRestartSequence.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIButton.h"

#include <memory>

using namespace lscentre;

namespace {

/// Seconds without a window before a switch exits in any case.
constexpr double kNoWindowExitDelay = 5.0;
/// The extra wait of the exit while the launch image is not written yet.
constexpr double kLateLaunchImageWait = 2.0;

LSThemeSwitchRebuilder s_rebuilder = nullptr;

void rebuildLaunchImage(std::function<void()> done) {
    if (s_rebuilder) {
        s_rebuilder(std::move(done));
        return;
    }
    Strong<LSLaunchCompletion> completion = objc::makeBlock<void()>(std::move(done));
    LSRebuildLaunchImageThen(completion.get());
}

/// Activates `themeId` and loads it; on refusal says why on `screen` and
/// answers NO with nothing changed.
BOOL activate(LSThemeCenterVC* screen, NSString* themeId) {
    Strong<NSError> error;
    if (!LSThemeRegistry::shared()->activateThemeWithId(themeId, &error)) {
        Strong<NSString> why = error ? error->localizedDescription() : nullptr;
        Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
            kLSCentreSwitchFailed, why.get(), UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle(kLSCentreOK, UIAlertActionStyleDefault, nullptr));
        if (screen) screen->presentViewController(alert.get(), true);
        return NO;
    }
    LSThemeResourceStore::shared()->reloadActiveTheme();
    return YES;
}

/// Makes sure the mirror file holds the active id, so that the next start
/// reads the theme even when the settings store's own write did not reach
/// it. File errors change nothing.
void syncMirrorFile() {
    Strong<NSString> active = LSSettings::shared()->activeThemeId();
    if (!active) return;
    try {
        Strong<NSString> path = LSActiveThemeIdPath();
        Strong<NSString> stored = NSString::stringWithContentsOfFile(path.get(), NSUTF8StringEncoding);
        if (stored && LSTrimmedString(stored.get())->isEqualToString(active.get())) return;
        active->writeToFile(path.get(), true, NSUTF8StringEncoding);
    } catch (const NSException&) {
    }
}

void switchWithoutWindow(LSThemeCenterVC* self, NSString* themeId, BOOL builtIn) {
    if (!activate(self, themeId)) return;
    if (builtIn) {
        LSDeleteSnapshots();
        LSExitHostForRestart();
        return;
    }
    auto exitOnce = std::make_shared<LSExitOnce>();
    rebuildLaunchImage([exitOnce] { (*exitOnce)(); });
    LSAfter(kNoWindowExitDelay, [exitOnce] { (*exitOnce)(); });
}

void Switch_switchToTheme(LSThemeCenterVC* self, SEL, NSString* themeIdArg, BOOL builtIn) {
    Strong<NSString> themeId = themeIdArg ? Strong<NSString>(themeIdArg) : NSStr("");
    UIWindow* window = LSKeyWindow();
    if (!window) {
        switchWithoutWindow(self, themeId.get(), builtIn);
        return;
    }

    LSRestartSequence sequence;
    sequence.iconName = kLSCentreAppIcon;
    sequence.statusText = kLSCentreSwitching;
    sequence.doneText = kLSCentreSwitchDone;
    sequence.restartingText = kLSCentreRestarting;
    sequence.overlayTag = kLSCentreSwitchOverlayTag;
    sequence.lateLaunchImageWait = kLateLaunchImageWait;
    Weak<LSThemeCenterVC> weak(self);
    sequence.activate = [weak, themeId, builtIn](std::function<void()> launchReady) {
        Strong<LSThemeCenterVC> screen = weak.lock();
        if (!activate(screen.get(), themeId.get())) return false;
        if (builtIn) {
            // No launch image to wait for: the exit takes the longer wait.
            LSDeleteSnapshots();
        } else {
            rebuildLaunchImage(std::move(launchReady));
        }
        syncMirrorFile();
        return true;
    };
    LSRunRestartSequence(window, std::move(sequence));
}

void Switch_activateThemeTap(LSThemeCenterVC* self, SEL, UIView* sender) {
    auto* themeId = sender ? objc::as<NSString>(objc::objc_getAssociatedObject(sender, kLSCentreThemeIdKey)) : nullptr;
    if (!themeId || themeId->length() == 0) return;
    auto* flag = objc::as<NSNumber>(objc::objc_getAssociatedObject(sender, kLSCentreBuiltInKey));
    const BOOL builtIn = flag && flag->boolValue();
    Strong<NSString> chosen(themeId);
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(
        kLSCentreActivateTitle, kLSCentreActivateMessage, UIAlertControllerStyleAlert);
    Weak<LSThemeCenterVC> weak(self);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreActivateAndRestart, UIAlertActionStyleDefault,
                                                    [weak, chosen, builtIn](UIAlertAction*) {
                                                        if (Strong<LSThemeCenterVC> screen = weak.lock())
                                                            screen->switchToTheme(chosen.get(), builtIn);
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreCancel, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

} // namespace

void LSSetThemeSwitchRebuilderForTesting(LSThemeSwitchRebuilder rebuilder) { s_rebuilder = rebuilder; }

void LSThemeCenterRegisterSwitch(Class cls) {
    objc::class_addMethod(cls, SEL_("activateThemeTap:"), &Switch_activateThemeTap);
    objc::class_addMethod(cls, SEL_("switchToTheme:builtIn:"), &Switch_switchToTheme);
}
