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
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIViewAnimation.h"

#include <atomic>
#include <memory>

using namespace lscentre;

namespace {

/// Seconds without a window before a switch exits in any case.
constexpr double kNoWindowExitDelay = 5.0;
/// The extra wait of the exit while the launch image is not written yet.
constexpr double kLateLaunchImageWait = 2.0;

void after(double seconds, dispatch_block_t work) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(work));
}

LSThemeSwitchRebuilder s_rebuilder = nullptr;

void rebuildLaunchImage(std::function<void()> done) {
    if (s_rebuilder) {
        s_rebuilder(std::move(done));
        return;
    }
    Strong<LSLaunchCompletion> completion = objc::makeBlock<void()>(std::move(done));
    LSRebuildLaunchImageThen(completion.get());
}

/// Ends the host once, however many of a switch's ways reach it.
struct ExitOnce {
    std::atomic<bool> done{false};
    void operator()() {
        if (!done.exchange(true)) LSExitHostForRestart();
    }
};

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

/// The state one switch's steps share; touched on the main queue only,
/// except the launch-ready flag, which the rebuild may set from its queue.
struct SwitchRun {
    std::atomic<bool> launchReady{false};
    bool stopped = false;
};

Strong<UILabel> statusLabel(const CGRect& frame) {
    Strong<UILabel> l = label(frame, kLSCentreSwitching, font(13, UIFontWeightMedium),
                              UIColor::colorWithWhite(1, 0.6), NSTextAlignmentCenter);
    l->setAlpha(0);
    return l;
}

void switchWithoutWindow(LSThemeCenterVC* self, NSString* themeId, BOOL builtIn) {
    if (!activate(self, themeId)) return;
    if (builtIn) {
        LSDeleteSnapshots();
        LSExitHostForRestart();
        return;
    }
    auto exitOnce = std::make_shared<ExitOnce>();
    rebuildLaunchImage([exitOnce] { (*exitOnce)(); });
    after(kNoWindowExitDelay, [exitOnce] { (*exitOnce)(); });
}

void Switch_switchToTheme(LSThemeCenterVC* self, SEL, NSString* themeIdArg, BOOL builtIn) {
    Strong<NSString> themeId = themeIdArg ? Strong<NSString>(themeIdArg) : NSStr("");
    UIWindow* window = LSKeyWindow();
    if (!window) {
        switchWithoutWindow(self, themeId.get(), builtIn);
        return;
    }

    Strong<UIView> overlay = UIView::make(window->bounds());
    overlay->setTag(kLSCentreSwitchOverlayTag);
    overlay->setBackgroundColor(UIColor::blackColor());
    overlay->setAlpha(0);
    window->addSubview(overlay.get());
    const CGPoint centre = overlay->center();
    Strong<UIImageView> icon = UIView::make<UIImageView>(CGRectMake(centre.x - 30, centre.y - 40 - 30, 60, 60));
    icon->setImage(UIImage::imageNamed(kLSCentreAppIcon));
    icon->layer()->setCornerRadius(13);
    icon->setClipsToBounds(true);
    icon->setAlpha(0);
    overlay->addSubview(icon.get());
    Strong<UIView> track = UIView::make(CGRectMake(centre.x - 100, CGRectGetMaxY(icon->frame()) + 24, 200, 4));
    track->setBackgroundColor(UIColor::colorWithWhite(1, 0.15));
    track->layer()->setCornerRadius(2);
    track->setClipsToBounds(true);
    track->setAlpha(0);
    Strong<UIView> fill = UIView::make(CGRectMake(0, 0, 0, 4));
    fill->setBackgroundColor(UIColor::whiteColor());
    fill->layer()->setCornerRadius(2);
    track->addSubview(fill.get());
    overlay->addSubview(track.get());
    Strong<UILabel> status =
        statusLabel(CGRectMake(0, CGRectGetMaxY(track->frame()) + 16, overlay->bounds().size.width, 20));
    overlay->addSubview(status.get());

    auto run = std::make_shared<SwitchRun>();
    auto exitOnce = std::make_shared<ExitOnce>();
    auto grow = [fill](CGFloat width, double duration, UIViewAnimationOptions options) {
        UIViewAnimation::animateWithDuration(duration, 0, options, [fill, width] { fill->setFrame(CGRectMake(0, 0, width, 4)); },
                                             nullptr);
    };
    // Each step runs only while the switch goes on.
    auto step = [run](double at, std::function<void()> work) {
        after(at, [run, work = std::move(work)] {
            if (!run->stopped) work();
        });
    };

    UIViewAnimation::animateWithDuration(0.3, [overlay, icon, track, status] {
        overlay->setAlpha(1);
        icon->setAlpha(1);
        track->setAlpha(1);
        status->setAlpha(1);
    });
    step(0.1, [grow] { grow(60, 0.5, UIViewAnimationOptionCurveEaseOut); });
    Weak<LSThemeCenterVC> weak(self);
    step(0.5, [weak, themeId, builtIn, run, overlay, grow] {
        Strong<LSThemeCenterVC> screen = weak.lock();
        if (!activate(screen.get(), themeId.get())) {
            run->stopped = true;
            overlay->removeFromSuperview();
            return;
        }
        if (builtIn) {
            // No launch image to wait for: the exit takes the longer wait.
            LSDeleteSnapshots();
        } else {
            rebuildLaunchImage([run] { run->launchReady.store(true); });
        }
        syncMirrorFile();
        grow(140, 0.5, 0);
    });
    step(1.2, [grow] { grow(200, 0.4, 0); });
    step(1.8, [status] { status->setText(kLSCentreSwitchDone); });
    step(2.2, [status, track] {
        status->setText(kLSCentreRestarting);
        UIViewAnimation::animateWithDuration(0.3, [track] { track->setAlpha(0); });
    });
    step(2.8, [icon, status, run, exitOnce] {
        UIViewAnimation::animateWithDuration(
            0.3,
            [icon, status] {
                icon->setAlpha(0);
                status->setAlpha(0);
            },
            [run, exitOnce](bool) {
                // A launch image still being built is abandoned after the
                // longer wait; the next start brings it in line.
                const double wait = run->launchReady.load() ? 0 : kLateLaunchImageWait;
                after(wait + 0.2, [exitOnce] { (*exitOnce)(); });
            });
    });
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
