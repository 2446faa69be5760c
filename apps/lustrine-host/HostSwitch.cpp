/*
 * Drives the extension's main switch through the host's own screens and reports what they show.
 * Both entry points find the switch through one lookup, which opens the extension's screen and
 * picks the control by its view tag. Reading only looks; tapping also answers the alert that
 * follows and runs the host until it asks to exit. The lookups work on whichever page is on top at
 * that moment, so the order in which screens are opened matters.
 */
#include "apps/lustrine-host/HostSwitch.h"

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITabBarController.h"

namespace {

// Tags of the extension's views that the runner looks for.
constexpr NSInteger kMainSwitchTag = 99;
constexpr NSInteger kSettingsBarImageTag = 91703;
/// A restart's overlay and the enable sequence end within this many seconds.
constexpr double kRestartHorizonSeconds = 8.0;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

UIViewController* visiblePage() {
    UIWindow* window = HostKeyWindow();
    auto* tabs = window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr;
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    return nav ? nav->topViewController() : nullptr;
}

// Leaves the extension's screen on top when it could be opened. Null means that the screen did not
// open or that it holds no switch with the tag; `error` tells which.
UISwitch* mainSwitch(std::string* error) {
    std::string reason;
    if (!HostShowScreen("lus", &reason)) return fail(error, reason), nullptr;
    UIViewController* page = visiblePage();
    auto* toggle = page ? objc::as<UISwitch>(page->view()->viewWithTag(kMainSwitchTag)) : nullptr;
    if (!toggle) fail(error, "the extension's screen has no main switch");
    return toggle;
}

} // namespace

bool HostReadEntryState(HostEntryState* state, std::string* error) {
    std::string reason;
    if (!HostShowScreen("settings", &reason)) return fail(error, reason);
    UIViewController* settings = visiblePage();
    // Read before the switch is looked up, because that lookup opens another screen over the
    // settings page.
    state->themed = settings && settings->view()->viewWithTag(kSettingsBarImageTag);
    // Without the row there is no way further: that is what the state says.
    UISwitch* toggle = mainSwitch(&reason);
    state->rowShown = toggle != nullptr;
    state->switchOn = toggle && toggle->isOn();
    return true;
}

bool HostTapMainSwitch(bool on, std::string* error) {
    UISwitch* toggle = mainSwitch(error);
    if (!toggle) return false;
    // A tap only flips the switch, so tapping one that already stands as asked would turn it the
    // wrong way.
    if (toggle->isOn() == on) return fail(error, std::string("the main switch is already ") + (on ? "on" : "off"));
    toggle->simulateTap();
    HostRunUntilIdle();
    UIAlertController* alert = UIAlertController::presentedAlert();
    NSString* title = alert ? alert->title() : nullptr;
    if (!title) return fail(error, "the switch brought up no alert");
    // The title decides which button is pressed; any other title leaves `answer` null and is
    // reported with its text.
    const char* answer = title->isEqualToString(kLSEnableThemeTitle)       ? kLSEnableNow
                         : title->isEqualToString(kLSRestartPromptTitle) ? kLSRestartNow
                                                                         : nullptr;
    if (!answer || !alert->triggerAction(answer)) return fail(error, "unexpected alert \"" + title->str() + "\"");
    HostRunUntilSettled(kRestartHorizonSeconds);
    if (!HostPendingExitRequest().requested) return fail(error, "the host did not ask to exit");
    return true;
}
