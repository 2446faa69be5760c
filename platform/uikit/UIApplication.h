#pragma once
// The application, its one window scene, and the system appearance.
//
// UIApplication::setUp() makes the shared application with its scene (the
// host's launcher calls it; sharedApplication() makes it on first use too).
// The appearance is a platform setting: UIApplication::setSystemAppearance
// switches light/dark, updates the application's trait collection and
// delivers traitCollectionDidChange: over every window's tree, top-down
// (views re-resolve their dynamic background colours first).
//
// State transitions post their notifications synchronously, in UIKit's
// order: to the background, willResignActive (state inactive) then
// didEnterBackground (background); back, willEnterForeground (inactive)
// then didBecomeActive (active).
//
// URLs opened through openURL are recorded, not opened; the completion runs
// on the main queue with whether the scheme can be opened.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class UIWindow;

enum UIApplicationState : NSInteger {
    UIApplicationStateActive = 0,
    UIApplicationStateInactive = 1,
    UIApplicationStateBackground = 2,
};

enum UIStatusBarStyle : NSInteger {
    UIStatusBarStyleDefault = 0,
    UIStatusBarStyleLightContent = 1,
    UIStatusBarStyleDarkContent = 3,
};

enum UISceneActivationState : NSInteger {
    UISceneActivationStateUnattached = -1,
    UISceneActivationStateForegroundActive = 0,
    UISceneActivationStateForegroundInactive = 1,
    UISceneActivationStateBackground = 2,
};

/// The status bar as the scene reports it.
class UIStatusBarManager : public NSObject {
    OBJC_CLASS(UIStatusBarManager)
public:
    UIStatusBarManager() = default;
    /// (0, 0, 393, 54) while shown, zero while hidden.
    CGRect statusBarFrame() const { return m_hidden ? CGRectZero : CGRectMake(0, 0, 393, 54); }
    bool isStatusBarHidden() const { return m_hidden; }
    UIStatusBarStyle statusBarStyle() const { return m_style; }
    /// What the application's status bar calls and the controllers' preferred style set.
    void LSSetStatusBarHidden(bool hidden) { m_hidden = hidden; }
    void LSSetStatusBarStyle(UIStatusBarStyle style) { m_style = style; }

private:
    friend struct UIApplicationImpl;

    bool m_hidden = false;
    UIStatusBarStyle m_style = UIStatusBarStyleDefault;
};

class UIWindowScene : public UIResponder {
    OBJC_CLASS(UIWindowScene)
public:
    UIWindowScene() = default;

    /// The windows attached to the scene that are still alive, in attachment order.
    std::vector<Strong<UIWindow>> windows() const;
    Strong<NSArray> windowsArray() const;
    UIScreen* screen() const { return UIScreen::mainScreen(); }
    UITraitCollection* traitCollection() const { return LSApplicationTraitCollection(); }
    UIStatusBarManager* statusBarManager() const { return m_statusBarManager.get(); }
    UISceneActivationState activationState() const { return m_activationState; }
    /// The application moves its scene through the states with it.
    void LSSetActivationState(UISceneActivationState state) { m_activationState = state; }
    /// The scene's key window, or null.
    UIWindow* keyWindow() const;

    /// Window bookkeeping (UIWindow calls these).
    void attachWindow(UIWindow* window);
    void detachWindow(UIWindow* window);

private:
    friend struct UIApplicationImpl;

    std::vector<Weak<UIWindow>> m_windows;
    Strong<UIStatusBarManager> m_statusBarManager = objc::make<UIStatusBarManager>();
    UISceneActivationState m_activationState = UISceneActivationStateForegroundActive;
};

class UIApplication : public UIResponder {
    OBJC_CLASS(UIApplication)
public:
    UIApplication() = default;

    /// Makes the shared application and its scene (idempotent), active, in
    /// the light appearance unless `dark`.
    static UIApplication* setUp(bool dark = false);
    static UIApplication* sharedApplication();
    /// The system appearance switch (see above).
    static void setSystemAppearance(bool dark);
    static bool systemAppearanceIsDark();

    NSObject* delegate() const { return m_delegate.get(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    /// The one scene.
    UIWindowScene* mainScene() const { return m_scene.get(); }
    Strong<NSArray> connectedScenes() const;
    /// Every window of every scene.
    std::vector<Strong<UIWindow>> allWindows() const;
    Strong<NSArray> windows() const;
    UIWindow* keyWindow() const { return m_keyWindow.borrow(); }
    /// Window bookkeeping (UIWindow's makeKeyWindow calls it).
    void setKeyWindow(UIWindow* window);

    UIApplicationState applicationState() const {
        return static_cast<UIApplicationState>(objc::send<NSInteger>(this, SEL_("applicationState")));
    }
    /// Moves through the states, posting each notification on the way.
    void setApplicationState(UIApplicationState state);
    void enterBackground() { setApplicationState(UIApplicationStateBackground); }
    void enterForeground() { setApplicationState(UIApplicationStateActive); }

    /// Records the URL (see openedURLs) and calls the completion on the main queue.
    void openURL(Arg<NSURL> url, NSDictionary* options, std::function<void(bool success)> completion) {
        Strong<NSObject> block;
        if (completion) block = objc::makeBlock<void(bool)>(std::move(completion));
        objc::send<void>(this, SEL_("openURL:options:completionHandler:"), url, options, block.get());
    }
    bool canOpenURL(Arg<NSURL> url) const { return objc::send<bool>(this, SEL_("canOpenURL:"), url); }
    /// The URLs opened so far, oldest first.
    const std::vector<Strong<NSURL>>& openedURLs() const { return m_openedURLs; }
    void clearOpenedURLs() { m_openedURLs.clear(); }
    /// Schemes canOpenURL: answers YES for: http, https, tel, mailto and
    /// weixin until changed.
    void setOpenableSchemes(std::set<std::string> schemes) { m_openableSchemes = std::move(schemes); }

    UIStatusBarStyle statusBarStyle() const { return m_scene->statusBarManager()->statusBarStyle(); }
    void setStatusBarStyle(UIStatusBarStyle s) { m_scene->statusBarManager()->LSSetStatusBarStyle(s); }
    bool isStatusBarHidden() const { return m_scene->statusBarManager()->isStatusBarHidden(); }
    void setStatusBarHidden(bool h) { m_scene->statusBarManager()->LSSetStatusBarHidden(h); }
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool d) { m_idleTimerDisabled = d; }
    NSInteger applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(NSInteger n) { m_badge = n; }

private:
    friend struct UIApplicationImpl;

    UIApplicationState m_state = UIApplicationStateActive;
    Strong<UIWindowScene> m_scene = objc::make<UIWindowScene>();
    Weak<UIWindow> m_keyWindow;
    Strong<NSObject> m_delegate;
    std::vector<Strong<NSURL>> m_openedURLs;
    std::set<std::string> m_openableSchemes{"http", "https", "tel", "mailto", "weixin"};
    bool m_idleTimerDisabled = false;
    NSInteger m_badge = 0;
};
