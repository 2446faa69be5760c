#pragma once
// Navigation controllers: a stack of controllers under a navigation bar.
//
// push, the three pops and setViewControllers:animated: are sent through
// the runtime (hooks see every one, the interactive pop included, which
// sends popViewControllerAnimated: YES when the edge pan begins). The stack
// (viewControllers) changes at once; the views and the appearance calls
// follow the transition (UIViewController.h), which an animated change runs
// on the clock for kLSPushDuration. A popped controller keeps its
// navigationController until the pop completes, then gets
// didMoveToParentViewController: nil.
//
// Layout: the bar sits below the status bar (y = the screen's top safe-area
// inset, 47; height 44). The top controller's view fills the container when
// the bar is translucent (or hidden, or the controller extends its layout
// under opaque bars) and the controller's edgesForExtendedLayout includes
// the top edge; otherwise it starts below the bar.
//
// The interactive pop: interactivePopGestureRecognizer is a left-edge pan
// whose target and delegate are a private "_UINavigationInteractiveTransition"
// object. It may begin when the stack holds two controllers or more and no
// transition runs; the pan's horizontal translation over the container's
// width is the progress; on release it finishes when the progress is past
// one half or the horizontal velocity exceeds 500 points per second, and is
// cancelled otherwise (or when the pan is cancelled).
//
// Delegate (weak), sent by selector when it responds:
//   navigationController:willShowViewController:animated:  (v@:@@B)
//   navigationController:didShowViewController:animated:   (v@:@@B)
//   navigationController:animationControllerForOperation:fromViewController:toViewController:
//     (@@:@q@@) asked before each animated push and pop; an answer that
//     responds to "transitionDuration:" sets the duration.

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIViewController.h"


enum UINavigationControllerOperation : NSInteger {
    UINavigationControllerOperationNone = 0,
    UINavigationControllerOperationPush = 1,
    UINavigationControllerOperationPop = 2,
};

/// Height of the navigation bar.
inline constexpr CGFloat kLSNavigationBarHeight = 44;

class UINavigationController : public UIViewController {
    OBJC_CLASS(UINavigationController)
public:
    UINavigationController() = default;
    ~UINavigationController() override;

    /// A new navigation controller with `root` at the bottom of its stack.
    template <class T = UINavigationController>
    static Strong<T> initWithRootViewController(Arg<UIViewController> root) {
        auto nav = objc::make<T>();
        nav->initWithRoot(root);
        return nav;
    }
    /// "initWithRootViewController:" on a made controller.
    void initWithRoot(UIViewController* root) {
        objc::send<Strong<NSObject>>(this, SEL_("initWithRootViewController:"), root);
    }

    Strong<NSArray> viewControllers() const { return objc::send<Strong<NSArray>>(this, SEL_("viewControllers")); }
    void setViewControllers(NSArray* controllers, bool animated = false) {
        objc::send<void>(this, SEL_("setViewControllers:animated:"), controllers, animated);
    }
    /// Raises NSInvalidArgumentException for a controller already in the stack.
    void pushViewController(Arg<UIViewController> vc, bool animated) {
        objc::send<void>(this, SEL_("pushViewController:animated:"), vc, animated);
    }
    /// The popped controller, or nil when the stack holds only the root.
    Strong<UIViewController> popViewControllerAnimated(bool animated) {
        return objc::send<Strong<UIViewController>>(this, SEL_("popViewControllerAnimated:"), animated);
    }
    /// The popped controllers in stack order, or nil when none.
    Strong<NSArray> popToRootViewControllerAnimated(bool animated) {
        return objc::send<Strong<NSArray>>(this, SEL_("popToRootViewControllerAnimated:"), animated);
    }
    Strong<NSArray> popToViewController(UIViewController* vc, bool animated) {
        return objc::send<Strong<NSArray>>(this, SEL_("popToViewController:animated:"), vc, animated);
    }
    UIViewController* topViewController() const { return objc::send<UIViewController*>(this, SEL_("topViewController")); }
    /// What is presented over the navigation controller, else the top controller.
    UIViewController* visibleViewController() const {
        return objc::send<UIViewController*>(this, SEL_("visibleViewController"));
    }

    UINavigationBar* navigationBar() const { return objc::send<UINavigationBar*>(this, SEL_("navigationBar")); }
    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
    void setNavigationBarHidden(bool hidden, bool animated) {
        objc::send<void>(this, SEL_("setNavigationBarHidden:animated:"), hidden, animated);
    }
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden) { m_toolbarHidden = hidden; }
    UIScreenEdgePanGestureRecognizer* interactivePopGestureRecognizer() const;
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* delegate) { m_delegate = delegate; }

    std::vector<UIViewController*> childrenForAppearance() override;
    /// Places the bar and the top controller's view (the container's layout).
    void layoutContainer();
    /// The frame of a controller's view in the container.
    CGRect contentFrameFor(UIViewController* vc);
    /// The visible bar covers the top of a child's view down to the bar's bottom edge.
    UIEdgeInsets LSContentOverlayInsetsForChild(const UIViewController* child) const override;
    /// Shows the stack's items on the bar (back button for the one below).
    void updateNavigationBar();
    /// Begins the interactive pop (the edge pan's began state).
    bool LSBeginInteractivePop();

private:
    friend struct UINavigationControllerImpl;

    Strong<UINavigationBar> m_navigationBar;
    Strong<UIScreenEdgePanGestureRecognizer> m_interactivePop;
    Strong<NSObject> m_interactiveTransition;
    Weak<NSObject> m_delegate;
    bool m_navigationBarHidden = false;
    bool m_toolbarHidden = true;
    bool m_nextPopInteractive = false;
};
