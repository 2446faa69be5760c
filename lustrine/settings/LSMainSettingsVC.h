#pragma once
// The extension's home screen inside WeChat: the account header with the
// main switch of the whole extension, the current theme, a dock that opens
// the theme centre and the personalisation hub, the colour card, the entry
// card, the notice card with the usage notice and the changelog, and a
// version footer. It keeps no state: every build reads the settings, the
// theme registry and the own account afresh, and the content is built again
// each time the screen appears and whenever light/dark mode changes.
//
// Switching the extension on or off, enabling a chosen theme and changing
// the entry mode take effect at the next start; those flows end with the
// host exiting (LSMainSettingsRestart.cpp).
//
// The screens behind the dock and the colour card are found by their class
// names at the time of the tap, so they open as soon as they exist; until
// then the tap shows a short notice.

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIViewController.h"

#include <functional>
#include <string>

/// What the entry shows in the host: its title and version.
inline constexpr const char* kLSEntryTitle = "Lus";
inline constexpr const char* kLSEntryVersion = "1.6.2";

// View tags of the screen.
inline constexpr NSInteger kLSMainSwitchTag = 99;
inline constexpr NSInteger kLSDockThemeTag = 600;
inline constexpr NSInteger kLSDockPersonaliseTag = 601;
inline constexpr NSInteger kLSEntryCardTag = 900;
inline constexpr NSInteger kLSNoticeRowTag = 700;
inline constexpr NSInteger kLSChangelogRowTag = 701;
/// The current-theme row and the colour card (tags of this build, so that a
/// test or a person can find them).
inline constexpr NSInteger kLSThemeRowTag = 800;
inline constexpr NSInteger kLSColourCardTag = 901;
/// The toast of a copied account id.
inline constexpr NSInteger kLSCopyToastTag = 910;

// Class names of the screens that the main screen opens.
inline constexpr const char* kLSThemeCenterClassName = "LSThemeCenterVC";
inline constexpr const char* kLSPersonaliseClassName = "LSPersonalizeVC";
inline constexpr const char* kLSColourEditorClassName = "LSWeUIColorEditorVC";

/// The name of an entry mode as the screen shows it; the value is clamped to 0...2.
const char* LSEntryModeName(NSInteger mode);
/// The stored entry mode held to 0...2: a value written outside the range
/// (by an older build, or by hand) reads as the nearest mode.
NSInteger LSCurrentEntryMode();

class LSMainSettingsVC : public UIViewController {
    OBJC_CLASS(LSMainSettingsVC)
public:
    LSMainSettingsVC() = default;

    /// A new screen, made with the plain initialiser.
    static Strong<LSMainSettingsVC> make() { return UIViewController::create<LSMainSettingsVC>(); }

    UIScrollView* mainScroll() const { return m_mainScroll.get(); }

    void buildBackground() { objc::send<void>(this, SEL_("buildBackground")); }
    void buildMainUI() { objc::send<void>(this, SEL_("buildMainUI")); }
    void openThemeCenter() { objc::send<void>(this, SEL_("openThemeCenter")); }
    void showColorEditor() { objc::send<void>(this, SEL_("showColorEditor")); }
    void showRestartPrompt() { objc::send<void>(this, SEL_("showRestartPrompt")); }
    void enableThemeAndRestart(Arg<NSString> themeId) { objc::send<void>(this, SEL_("enableThemeAndRestart:"), themeId); }
    void showFreeThemePromo() { objc::send<void>(this, SEL_("showFreeThemePromo")); }

    /// The card width of the last build (the view's width − 32).
    CGFloat cardWidth() const { return m_cardWidth; }

private:
    friend struct LSMainSettingsVCImpl;

    Strong<UIScrollView> m_mainScroll;
    CGFloat m_cardWidth = 0;
};

/// The wrapper that the outside plugin manager creates by name: it embeds a
/// main settings screen as its child.
class LSMainWrapperVC : public UIViewController {
    OBJC_CLASS(LSMainWrapperVC)
public:
    LSMainWrapperVC() = default;
};

/// Pushes `screen` on the navigation controller of `from`, animated; without
/// one, nothing happens.
void LSPushScreen(UIViewController* from, Arg<UIViewController> screen);

/// Opens the screen whose class is named `className`, made with the plain
/// initialiser and pushed animated; a screen this build does not have yet
/// shows a short notice naming `what`. Answers whether the screen opened.
bool LSOpenScreenNamed(UIViewController* from, const char* className, const std::string& what);

// The restart flows of the screen, registered with its class.
void LSMainSettingsRegisterRestartMethods(Class cls);

/// How enabling a theme reloads it and rebuilds the launch image: `done`
/// runs, on any queue, once the launch image is written. A test puts in its
/// own to hold the rebuild back; null restores the real one.
using LSThemeEnableRebuilder = void (*)(std::function<void()> done);
void LSSetThemeEnableRebuilderForTesting(LSThemeEnableRebuilder rebuilder);
