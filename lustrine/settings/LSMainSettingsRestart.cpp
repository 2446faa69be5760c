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
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UIViewAnimation.h"

#include <atomic>
#include <memory>

namespace {

/// Seconds without a window before the enable sequence exits in any case.
constexpr double kNoWindowExitDelay = 5.0;

void after(double seconds, dispatch_block_t work) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(work));
}

void synchroniseDefaults() { NSUserDefaults::standardUserDefaults()->synchronize(); }

/// Ends the host once, however many of a sequence's ways reach it.
struct ExitOnce {
    std::atomic<bool> done{false};
    void operator()() {
        if (!done.exchange(true)) LSExitHostForRestart();
    }
};

Strong<UIImageView> appIcon(CGPoint centre) {
    Strong<UIImageView> icon = UIView::make<UIImageView>(CGRectMake(centre.x - 30, centre.y - 30, 60, 60));
    icon->setImage(UIImage::imageNamed(kLSAppIconName));
    icon->layer()->setCornerRadius(13);
    icon->setClipsToBounds(true);
    icon->setAlpha(0);
    return icon;
}

Strong<UILabel> statusLabel(const CGRect& frame, const char* text) {
    Strong<UILabel> label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(13, UIFontWeightMedium));
    label->setTextColor(UIColor::colorWithWhite(1, 0.6));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setAlpha(0);
    return label;
}

Strong<UIView> blackOverlay(UIWindow* window) {
    Strong<UIView> overlay = UIView::make(window->bounds());
    overlay->setBackgroundColor(UIColor::blackColor());
    overlay->setAlpha(0);
    window->addSubview(overlay.get());
    return overlay;
}

/// Reloads the registry and the active theme, then rebuilds the launch image
/// and runs `done` once that is written (on whatever queue it finishes).
void reloadThemeAndRebuildLaunchImage(std::function<void()> done) {
    LSThemeRegistry::shared()->reload();
    LSThemeResourceStore::shared()->reloadActiveTheme();
    Strong<LSLaunchCompletion> completion = objc::makeBlock<void()>(std::move(done));
    LSRebuildLaunchImageThen(completion.get());
}

LSThemeEnableRebuilder s_rebuilder = nullptr;

void rebuild(std::function<void()> done) {
    if (s_rebuilder) s_rebuilder(std::move(done));
    else reloadThemeAndRebuildLaunchImage(std::move(done));
}

void restartOverlay() {
    synchroniseDefaults();
    UIWindow* window = LSKeyWindow();
    if (!window) {
        LSExitHostForRestart();
        return;
    }
    Strong<UIView> overlay = blackOverlay(window);
    const CGPoint centre = overlay->center();
    Strong<UIImageView> icon = appIcon(CGPointMake(centre.x, centre.y - 20));
    overlay->addSubview(icon.get());
    const CGFloat iconBottom = CGRectGetMaxY(icon->frame());
    Strong<UILabel> label = statusLabel(CGRectMake(0, iconBottom + 18, overlay->bounds().size.width, 20), kLSRestarting);
    overlay->addSubview(label.get());

    UIViewAnimation::animateWithDuration(
        0.25,
        [overlay, icon, label] {
            overlay->setAlpha(1);
            icon->setAlpha(1);
            label->setAlpha(1);
        },
        [icon, label](bool) {
            after(0.8, [icon, label] {
                UIViewAnimation::animateWithDuration(
                    0.3,
                    [icon, label] {
                        icon->setAlpha(0);
                        label->setAlpha(0);
                    },
                    [](bool) {
                        synchroniseDefaults();
                        after(0.2, [] { LSExitHostForRestart(); });
                    });
            });
        });
}

void Main_showRestartPrompt(LSMainSettingsVC* self, SEL) {
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSRestartPromptTitle, kLSRestartPromptMessage, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(kLSRestartNow, UIAlertActionStyleDestructive,
                                                    [](UIAlertAction*) { restartOverlay(); })
                         );
    alert->addAction(UIAlertAction::actionWithTitle(kLSLater, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

void Main_mainSwitchChanged(LSMainSettingsVC* self, SEL, UISwitch* sender) {
    LSSettings* settings = LSSettings::shared();
    if (!sender || !sender->isOn()) {
        settings->setPluginEnabled(NO);
        // The next start shows the host's own launch screen, whether the
        // user restarts now or later.
        LSResetLaunchImage();
        self->showRestartPrompt();
        return;
    }
    settings->setPluginEnabled(YES);
    Strong<NSString> themeId = settings->activeThemeId();
    if (!themeId || themeId->length() == 0 || themeId->isEqualToString(kLSBuiltInThemeId)) {
        self->showRestartPrompt();
        return;
    }
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSEnableThemeTitle, kLSEnableThemeMessage, UIAlertControllerStyleAlert);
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
    auto exitOnce = std::make_shared<ExitOnce>();
    UIWindow* window = LSKeyWindow();
    if (!window) {
        rebuild([exitOnce] { (*exitOnce)(); });
        after(kNoWindowExitDelay, [exitOnce] { (*exitOnce)(); });
        return;
    }

    Strong<UIView> overlay = blackOverlay(window);
    const CGRect bounds = overlay->bounds();
    const CGPoint centre = overlay->center();
    Strong<UIImageView> icon = appIcon(CGPointMake(centre.x, centre.y - 40));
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
    Strong<UILabel> label =
        statusLabel(CGRectMake(0, CGRectGetMaxY(track->frame()) + 16, bounds.size.width, 20), kLSEnablingTheme);
    overlay->addSubview(label.get());

    auto launchImageDone = std::make_shared<std::atomic<bool>>(false);
    auto grow = [fill](CGFloat width, double duration, UIViewAnimationOptions options) {
        UIViewAnimation::animateWithDuration(duration, 0, options, [fill, width] { fill->setFrame(CGRectMake(0, 0, width, 4)); },
                                             nullptr);
    };

    UIViewAnimation::animateWithDuration(0.3, [overlay, icon, track, label] {
        overlay->setAlpha(1);
        icon->setAlpha(1);
        track->setAlpha(1);
        label->setAlpha(1);
    });
    after(0.1, [grow] { grow(60, 0.5, UIViewAnimationOptionCurveEaseOut); });
    after(0.5, [grow, launchImageDone] {
        rebuild([launchImageDone] { launchImageDone->store(true); });
        grow(140, 0.5, 0);
    });
    after(1.2, [grow] { grow(200, 0.4, 0); });
    after(1.8, [label] { label->setText(kLSEnableDone); });
    after(2.2, [label, track] {
        label->setText(kLSRestarting);
        UIViewAnimation::animateWithDuration(0.3, [track] { track->setAlpha(0); });
    });
    after(2.8, [icon, label, launchImageDone, exitOnce] {
        UIViewAnimation::animateWithDuration(
            0.3,
            [icon, label] {
                icon->setAlpha(0);
                label->setAlpha(0);
            },
            [launchImageDone, exitOnce](bool) {
                // A rebuild still running delays the exit by 2 s only.
                const double wait = launchImageDone->load() ? 0 : 2.0;
                after(wait, [exitOnce] {
                    synchroniseDefaults();
                    after(0.2, [exitOnce] { (*exitOnce)(); });
                });
            });
    });
}

} // namespace

void LSSetThemeEnableRebuilderForTesting(LSThemeEnableRebuilder rebuilder) { s_rebuilder = rebuilder; }

void LSMainSettingsRegisterRestartMethods(Class cls) {
    objc::class_addMethod(cls, SEL_("mainSwitchChanged:"), &Main_mainSwitchChanged);
    objc::class_addMethod(cls, SEL_("enableThemeAndRestart:"), &Main_enableThemeAndRestart);
    objc::class_addMethod(cls, SEL_("showRestartPrompt"), &Main_showRestartPrompt);
}
