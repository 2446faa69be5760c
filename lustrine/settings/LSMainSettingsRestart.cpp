// The main screen's flows that end in a restart: the main switch, enabling
// the chosen theme with its progress overlay, the restart prompt and the
// short overlay shown before the host exits.

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/settings/LSHostExit.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/settings/LSRestartSequence.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UIViewAnimation.h"

#include <memory>

namespace {

/// Seconds without a window before the enable sequence exits in any case.
constexpr double kNoWindowExitDelay = 5.0;

void synchroniseDefaults() { NSUserDefaults::standardUserDefaults()->synchronize(); }

/// Reloads the registry and the active theme, then rebuilds the launch image
/// and runs `done` once that is written (on whatever queue it finishes).
void reloadThemeAndRebuildLaunchImage(std::function<void()> done) {
    LSThemeRegistry::shared()->reload();
    LSThemeResourceStore::shared()->reloadActiveTheme();
    Strong<LSLaunchCompletion> completion = objc::makeBlock<void()>(std::move(done));
    LSRebuildLaunchImageThen(completion.get());
}

// Null stands for the real rebuild. A test can put its own function here, and both enable paths go
// through rebuild() and so pick it up.
LSThemeEnableRebuilder s_rebuilder = nullptr;

void rebuild(std::function<void()> done) {
    if (s_rebuilder) s_rebuilder(std::move(done));
    else reloadThemeAndRebuildLaunchImage(std::move(done));
}

// Saves the defaults, then fades the overlay in over 0.25 s, holds it 0.8 s, fades icon and label
// out over 0.3 s and waits 0.2 s more, so the exit comes about 1.55 s after the call. Each step
// starts from the completion of the one before, and a missing window skips the show and exits
// directly.
void restartOverlay() {
    synchroniseDefaults();
    UIWindow* window = LSKeyWindow();
    if (!window) {
        LSExitHostForRestart();
        return;
    }
    Strong<UIView> overlay = LSRestartOverlay(window);
    const CGPoint centre = overlay->center();
    Strong<UIImageView> icon = LSRestartIcon(kLSAppIconName, CGPointMake(centre.x, centre.y - 20));
    overlay->addSubview(icon.get());
    const CGFloat iconBottom = CGRectGetMaxY(icon->frame());
    Strong<UILabel> label =
        LSRestartStatusLabel(CGRectMake(0, iconBottom + 18, overlay->bounds().size.width, 20), kLSRestarting);
    overlay->addSubview(label.get());

    UIViewAnimation::animateWithDuration(
        0.25,
        [overlay, icon, label] {
            overlay->setAlpha(1);
            icon->setAlpha(1);
            label->setAlpha(1);
        },
        [icon, label](bool) {
            LSAfter(0.8, [icon, label] {
                UIViewAnimation::animateWithDuration(
                    0.3,
                    [icon, label] {
                        // The overlay itself keeps its alpha of 1, so the host's screen does not
                        // show again before the exit.
                        icon->setAlpha(0);
                        label->setAlpha(0);
                    },
                    [](bool) {
                        // Saved again, since defaults can change while the overlay is up.
                        synchroniseDefaults();
                        LSAfter(0.2, [] { LSExitHostForRestart(); });
                    });
            });
        });
}

void Main_showRestartPrompt(LSMainSettingsVC* self, SEL) {
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSRestartPromptTitle, kLSRestartPromptMessage, UIAlertControllerStyleAlert);
    // The handler captures nothing, so it works even if the screen that showed the alert is gone.
    alert->addAction(UIAlertAction::actionWithTitle(kLSRestartNow, UIAlertActionStyleDestructive,
                                                    [](UIAlertAction*) { restartOverlay(); })
                         );
    alert->addAction(UIAlertAction::actionWithTitle(kLSLater, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

void Main_mainSwitchChanged(LSMainSettingsVC* self, SEL, UISwitch* sender) {
    LSSettings* settings = LSSettings::shared();
    // A missing sender counts as off.
    if (!sender || !sender->isOn()) {
        // The setting is stored before anything is asked, so choosing to wait keeps the change for
        // the next start.
        settings->setPluginEnabled(NO);
        // The next start shows the host's own launch screen, whether the
        // user restarts now or later.
        LSResetLaunchImage();
        self->showRestartPrompt();
        return;
    }
    settings->setPluginEnabled(YES);
    Strong<NSString> themeId = settings->activeThemeId();
    // Without a chosen theme to load there is nothing to rebuild, so the plain prompt is enough.
    if (!themeId || themeId->length() == 0 || themeId->isEqualToString(kLSBuiltInThemeId)) {
        self->showRestartPrompt();
        return;
    }
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSEnableThemeTitle, kLSEnableThemeMessage, UIAlertControllerStyleAlert);
    // The handler must not keep the screen alive; if the screen is gone by then, the tap does
    // nothing. The theme id is held strongly, so it outlives this call.
    Weak<LSMainSettingsVC> weak(self);
    alert->addAction(UIAlertAction::actionWithTitle(kLSEnableNow, UIAlertActionStyleDefault,
                                                    [weak, themeId](UIAlertAction*) {
                                                        if (Strong<LSMainSettingsVC> screen = weak.lock())
                                                            screen->enableThemeAndRestart(themeId.get());
                                                    })
                         );
    alert->addAction(UIAlertAction::actionWithTitle(kLSLater, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

void Main_enableThemeAndRestart(LSMainSettingsVC*, SEL, NSString*) {
    UIWindow* window = LSKeyWindow();
    if (!window) {
        // The rebuild and the timer share one object, so whichever comes first exits, and a
        // rebuild that never finishes still ends after 5 seconds.
        auto exitOnce = std::make_shared<LSExitOnce>();
        rebuild([exitOnce] { (*exitOnce)(); });
        LSAfter(kNoWindowExitDelay, [exitOnce] { (*exitOnce)(); });
        return;
    }
    LSRestartSequence sequence;
    sequence.iconName = kLSAppIconName;
    sequence.statusText = kLSEnablingTheme;
    sequence.doneText = kLSEnableDone;
    sequence.restartingText = kLSRestarting;
    // Passes the ready callback on to the rebuild, so with the default rebuilder it runs when the
    // launch image is written and not when this function returns.
    sequence.activate = [](std::function<void()> launchReady) {
        rebuild(std::move(launchReady));
        return true;
    };
    sequence.beforeExit = synchroniseDefaults;
    LSRunRestartSequence(window, std::move(sequence));
}

} // namespace

// Passing null brings back the real rebuild.
void LSSetThemeEnableRebuilderForTesting(LSThemeEnableRebuilder rebuilder) { s_rebuilder = rebuilder; }

// Called from the main screen's class setup. The functions must keep the argument count of their
// selectors: one colon means one argument after self and the selector.
void LSMainSettingsRegisterRestartMethods(Class cls) {
    objc::class_addMethod(cls, SEL_("mainSwitchChanged:"), &Main_mainSwitchChanged);
    objc::class_addMethod(cls, SEL_("enableThemeAndRestart:"), &Main_enableThemeAndRestart);
    objc::class_addMethod(cls, SEL_("showRestartPrompt"), &Main_showRestartPrompt);
}
