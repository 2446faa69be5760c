/*
 * Drives the theme centre by looking at what is on screen rather than calling the extension
 * directly. The two functions for the centre share offeredThemes, which opens the "themes" screen
 * anew and pairs theme ids with their enable buttons; the buttons are plain pointers into the
 * views on show, so they are used before another screen is opened. HostReadThemeShown leaves the
 * centre alone and compares drawn views with the host's colour table. No state is kept here
 * between calls.
 */
#include "apps/lustrine-host/HostCentre.h"

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <cmath>
#include <functional>

namespace {

/// The switch ends the host within this many seconds of the confirmation.
constexpr double kSwitchHorizonSeconds = 8.0;
// HostFirstOfferedTheme passes over this id; HostTapThemeInCentre still accepts it when the centre
// offers it.
constexpr const char* kBuiltInId = "lustrine.default";

// The constant false lets a caller record the reason and leave in one statement; with a null
// `error` the message is dropped.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Follows key window, tab controller, selected navigation controller and top page. A missing link,
// or one of another class, ends in null, so one check by the caller covers them all.
UIViewController* visiblePage() {
    UIWindow* window = HostKeyWindow();
    auto* tabs = window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr;
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    return nav ? nav->topViewController() : nullptr;
}

// Parents come before their children, and `root` itself is visited too, so it must not be null.
void walk(UIView* root, const std::function<void(UIView*)>& visit) {
    visit(root);
    for (const Strong<UIView>& s : root->subviews()) walk(s.get(), visit);
}

// Compares by runtime name, so the extension's and the host's classes need no header here. The
// match is exact: a subclass has a name of its own.
std::string className(const NSObject* object) { return objc::class_getName(objc::object_getClass(object)); }

// Tags of the theme centre's views that the runner looks for.
constexpr NSInteger kThemeCardTag = 5000;

/// An object instance variable of the extension's screen, by name.
NSObject* ivar(NSObject* object, const char* name) {
    // Null stands both for a variable the class does not have and for one that holds nothing.
    const objc::Ivar* iv = objc::class_getInstanceVariable(objc::object_getClass(object), name);
    return iv ? objc::object_getIvar(object, iv) : nullptr;
}

/// The "启用" buttons of the centre's local list by theme id, in its order:
/// the i-th shown theme's card carries tag 5000 + i.
std::vector<std::pair<std::string, UIButton*>> offeredThemes(std::string* error) {
    std::vector<std::pair<std::string, UIButton*>> out;
    std::string reason;
    // The comma records the reason and then returns the list, which is still empty at this point.
    if (!HostShowScreen("themes", &reason)) return fail(error, reason), out;
    UIViewController* centre = visiblePage();
    if (!centre || className(centre) != "LSThemeCenterVC") return fail(error, "the theme card did not open the theme centre"), out;
    // If either variable is missing or of another class, the loop below does not run and the list
    // comes back empty with `error` untouched.
    auto* shown = objc::as<NSArray>(ivar(centre, "_filteredThemes"));
    auto* scroll = objc::as<UIView>(ivar(centre, "_scroll"));
    for (NSUInteger i = 0; shown && scroll && i < shown->count(); ++i) {
        Strong<NSString> themeId = objc::send<Strong<NSString>>(shown->objectAtIndex(i), SEL_("themeId"));
        // The tag follows the position in the shown list: index 2 looks for 5002. A theme that is
        // skipped still uses up its index, so the cards after it stay matched.
        UIView* card = scroll->viewWithTag(kThemeCardTag + NSInteger(i));
        if (!themeId || !card) continue;
        walk(card, [&](UIView* v) {
            auto* button = objc::as<UIButton>(v);
            NSString* title = button ? button->titleForState(UIControlStateNormal) : nullptr;
            // Only the title tells the enable button from the card's others; a card without that
            // title adds no entry.
            if (title && title->isEqualToString(kLSCentreActivate)) out.emplace_back(themeId->str(), button);
        });
    }
    return out;
}

/// 0...255 components of a colour resolved for `view`'s traits.
bool components(UIColor* colour, UIView* view, int rgb[3]) {
    if (!colour) return false;
    // A dynamic colour has one value for light and another for dark; the view's own traits pick
    // the one it is drawn with.
    Strong<UIColor> resolved = colour->resolvedColorWithTraitCollection(view->traitCollection());
    CGFloat r = 0, g = 0, b = 0, a = 0;
    if (!resolved || !resolved->getRed(&r, &g, &b, &a)) return false;
    // Rounds to the nearest step, so 0.5 becomes 128. `rgb` is left as it was whenever the answer
    // is false.
    rgb[0] = int(std::lround(r * 255)), rgb[1] = int(std::lround(g * 255)), rgb[2] = int(std::lround(b * 255));
    return true;
}

/// The "Brand" entry of the host's colour table when the theme put a hex
/// colour there; empty otherwise.
std::string themedBrand() {
    Class mgrClass = objc::objc_getClass("WCColorMgr");
    NSObject* mgr = mgrClass ? objc::send<id>(mgrClass, SEL_("sharedInstance")) : nullptr;
    auto* table = mgr ? objc::as<NSDictionary>(objc::send<id>(mgr, SEL_("colorDic"))) : nullptr;
    // An entry of another class than a string reads as no theme colour.
    auto* brand = table ? objc::as<NSString>(table->objectForKey("Brand")) : nullptr;
    return brand ? brand->str() : std::string();
}

} // namespace

std::string HostFirstOfferedTheme(std::string* error) {
    for (const auto& [themeId, button] : offeredThemes(error)) {
        if (themeId != kBuiltInId) return themeId;
    }
    return {};
}

bool HostTapThemeInCentre(const std::string& themeId, std::string* error) {
    UIButton* button = nullptr;
    // Should an id turn up more than once, the last button wins.
    for (const auto& [id, b] : offeredThemes(error)) {
        if (id == themeId) button = b;
    }
    if (!button) return fail(error, "the theme centre offers no theme \"" + themeId + "\" to enable");
    button->simulateTap();
    HostRunUntilIdle();
    UIAlertController* alert = UIAlertController::presentedAlert();
    // The title check keeps the runner from confirming some other alert that happens to be up.
    if (!alert || !alert->title() || !alert->title()->isEqualToString(kLSCentreActivateTitle))
        return fail(error, "the 启用 button brought up no confirmation");
    if (!alert->triggerAction(kLSCentreActivateAndRestart)) return fail(error, "the confirmation has no 启用并重启");
    // The exit is asked for some time after the confirmation, so the host has to run before the
    // request is read.
    HostRunUntilSettled(kSwitchHorizonSeconds);
    if (!HostPendingExitRequest().requested) return fail(error, "the host did not ask to exit");
    return true;
}

bool HostReadThemeShown(HostThemeShown* shown, std::string* error) {
    std::string reason;
    // The theme's colours join the host's table shortly after start-up.
    HostRunUntilSettled();
    if (!HostShowScreen("sessions", &reason)) return fail(error, reason);
    HostRunUntilSettled();
    const std::string brand = themedBrand();
    // The other two fields are only ever raised to true here, so the caller passes a fresh
    // HostThemeShown.
    shown->themeHasNoColours = brand.empty();
    if (!brand.empty()) {
        Strong<UIColor> expected = UIColor::colorWithRed(0, 0, 0, 1);
        unsigned value = 0;
        const std::string hex = brand[0] == '#' ? brand.substr(1) : brand;
        // Reads the first six digits and ignores the rest: "#07C160" gives 0x07C160. With fewer
        // than six, `parsed` is false and no label can match.
        const bool parsed = hex.size() >= 6 && std::sscanf(hex.substr(0, 6).c_str(), "%x", &value) == 1;
        walk(HostKeyWindow(), [&](UIView* v) {
            auto* l = objc::as<UILabel>(v);
            // One matching tab title is enough, since the unselected tabs have another colour;
            // after a match the remaining labels are passed over.
            if (!parsed || shown->sessionListColours || !l || !l->superview() || className(l->superview()) != "MMTabBarItemView")
                return;
            int rgb[3];
            if (!components(l->textColor(), l, rgb)) return;
            const int want[3] = {int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)};
            // Two steps of tolerance per channel absorb rounding: 0x07C160 is 7, 193, 96, and a
            // label drawn as 9, 191, 96 still counts.
            shown->sessionListColours = std::abs(rgb[0] - want[0]) <= 2 && std::abs(rgb[1] - want[1]) <= 2 &&
                                        std::abs(rgb[2] - want[2]) <= 2;
        });
    }
    if (!HostShowScreen("chat", &reason)) return fail(error, reason);
    HostRunUntilSettled();
    UIViewController* chat = visiblePage();
    if (!chat) return fail(error, "the chat did not open");
    const CGSize page = chat->view()->bounds().size;
    for (const Strong<UIView>& v : chat->view()->subviews()) {
        // An image view without an image does not count, as it would show no background.
        const bool picture = className(v.get()) == "LSGIFView" ||
                             (objc::as<UIImageView>(v.get()) && objc::as<UIImageView>(v.get())->image());
        // Only direct subviews covering nine tenths of both sides qualify: on a page of 390 × 844
        // points, at least 351 × 759.6. This keeps smaller pictures from passing as the
        // background.
        if (picture && v->frame().size.width >= page.width * 0.9 && v->frame().size.height >= page.height * 0.9)
            shown->chatBackground = true;
    }
    return true;
}
