#pragma once
// Windows: the roots of view trees. A window's frame is in screen
// coordinates; its trait collection is the application's (the system
// appearance) with its own overrideUserInterfaceStyle applied.
//
// Root controllers plug in here: setRootViewController: (runtime) keeps the
// controller and calls the installer that the controller layer registers
// with LSSetRootViewControllerInstaller (it puts the controller's view into
// the window). Without an installer only the reference is kept.

#include "platform/uikit/UIView.h"

#include <functional>

class UIWindowScene;
class UIScreen;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
    OBJC_CLASS(UIWindow)
public:
    UIWindow() = default;
    ~UIWindow() override;

    /// "initWithWindowScene:": a window of the screen's size attached to the scene.
    static Strong<UIWindow> makeWithScene(UIWindowScene* scene);
    /// A window of the screen's bounds, attached to the application's scene.
    static Strong<UIWindow> makeFullScreen();

    UIWindowScene* windowScene() const;
    void setWindowScene(UIWindowScene* scene);
    UIScreen* screen() const;

    UIResponder* rootViewController() const { return objc::send<UIResponder*>(this, SEL_("rootViewController")); }
    void setRootViewController(Arg<UIResponder> controller) { objc::send<void>(this, SEL_("setRootViewController:"), controller); }

    UIWindowLevel windowLevel() const { return m_windowLevel; }
    void setWindowLevel(UIWindowLevel level) { m_windowLevel = level; }

    /// Shows the window and makes it the key window.
    void makeKeyAndVisible() { objc::send<void>(this, SEL_("makeKeyAndVisible")); }
    void makeKeyWindow() { objc::send<void>(this, SEL_("makeKeyWindow")); }
    /// Sent to the window that becomes key (after the old one got resignKeyWindow).
    void becomeKeyWindow() { objc::send<void>(this, SEL_("becomeKeyWindow")); }
    void resignKeyWindow() { objc::send<void>(this, SEL_("resignKeyWindow")); }
    bool isKeyWindow() const { return objc::send<bool>(this, SEL_("isKeyWindow")); }

private:
    friend struct UIWindowImpl;

    Strong<UIResponder> m_rootViewController;
    Weak<UIWindowScene> m_windowScene;
    UIWindowLevel m_windowLevel = UIWindowLevelNormal;
};

/// Called by setRootViewController: with the window, the previous and the new controller.
using LSRootViewControllerInstaller = std::function<void(UIWindow* window, UIResponder* previous, UIResponder* controller)>;
void LSSetRootViewControllerInstaller(LSRootViewControllerInstaller installer);

/// The screen as the system captures it in a screenshot or a recording:
/// every shown window of the application, by ascending window level (scene
/// order within a level), each at its frame, drawn over the ones below it,
/// into an image of the screen's bounds × `scale`. Null for a non-positive
/// scale.
CGImageRef LSRenderScreen(double scale);
