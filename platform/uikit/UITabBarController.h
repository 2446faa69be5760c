#pragma once
// Tab bar controllers: one of several controllers shown above a tab bar.
//
// selectedIndex, setSelectedIndex:, selectedViewController and
// setSelectedViewController: are sent through the runtime. Selecting
// another tab is a non-animated transition (UIViewController.h): the old
// tab's controller disappears and its view leaves, the new one's view
// fills the container under the bar.
//
// A tap on a bar button (UITabBar::LSTapItemAtIndex, or the button's
// touch-up-inside) asks the delegate "tabBarController:shouldSelect
// ViewController:" (B@:@@) first, then selects and sends
// "tabBarController:didSelectViewController:" (v@:@@). Selecting from code
// asks nobody, as UIKit does.
//
// The bar: kLSTabBarContentHeight plus the bottom safe-area inset (49 + 34
// on the main screen), at the bottom of the container. The host installs a
// bar of its own class by key ("tabBar", through setTabBar:).

#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UIViewController.h"


class UITabBarController : public UIViewController {
    OBJC_CLASS(UITabBarController)
public:
    UITabBarController() = default;

    Strong<NSArray> viewControllers() const { return objc::send<Strong<NSArray>>(this, SEL_("viewControllers")); }
    void setViewControllers(Arg<NSArray> controllers, bool animated = false) {
        objc::send<void>(this, SEL_("setViewControllers:animated:"), controllers, animated);
    }
    NSUInteger selectedIndex() const { return objc::send<NSUInteger>(this, SEL_("selectedIndex")); }
    /// An index past the end is ignored.
    void setSelectedIndex(NSUInteger index) { objc::send<void>(this, SEL_("setSelectedIndex:"), index); }
    UIViewController* selectedViewController() const {
        return objc::send<UIViewController*>(this, SEL_("selectedViewController"));
    }
    void setSelectedViewController(UIViewController* vc) { objc::send<void>(this, SEL_("setSelectedViewController:"), vc); }
    UITabBar* tabBar() const { return objc::send<UITabBar*>(this, SEL_("tabBar")); }
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    /// Test API: what a user's tap on tab `index` does (delegate asked).
    /// Answers whether the tab was selected.
    bool LSTapTab(NSUInteger index);

    std::vector<UIViewController*> childrenForAppearance() override;
    void layoutContainer();
    CGRect contentFrame() const;
    /// The visible tab bar covers the bottom of the selected child's view up to the bar's top edge.
    UIEdgeInsets LSContentOverlayInsetsForChild(const UIViewController* child) const override;
    /// Shows the selected controller (with the transition when visible).
    void showSelected(UIViewController* previous);

private:
    friend struct UITabBarControllerImpl;

    Strong<UITabBar> m_tabBar;
    Weak<NSObject> m_delegate;
    NSUInteger m_selectedIndex = 0;
};

/// The container view class shared by navigation and tab bar controllers.
Strong<UIView> LSMakeLayoutContainerView();
