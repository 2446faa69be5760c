#pragma once
// View controllers: the lazy root view, the appearance lifecycle, child
// containment, modal presentation and the status-bar plumbing.
//
// Every lifecycle call is sent through the runtime under its selector, so a
// hook on UIViewController (or on any class between it and the receiver's
// class) sees it: loadView, viewDidLoad, viewWillAppear:, viewDidAppear:,
// viewWillDisappear:, viewDidDisappear:, viewWillLayoutSubviews,
// viewDidLayoutSubviews, viewSafeAreaInsetsDidChange,
// traitCollectionDidChange:, willMoveToParentViewController:,
// didMoveToParentViewController:, preferredStatusBarStyle.
//
// The order of the calls is UIKit's. For a transition from A to B (push, pop,
// present full screen, dismiss, tab switch):
//   B.viewDidLoad (if its view was not loaded yet)
//   A.viewWillDisappear:  B.viewWillAppear:
//   B.viewWillLayoutSubviews  B.viewDidLayoutSubviews   (B's view laid out in place)
//   — the transition coordinator's alongside animations; the animation runs —
//   — the coordinator's completion blocks —
//   A.viewDidDisappear:  B.viewDidAppear:
// A container forwards each call to the children it shows (a navigation
// controller to its top controller, a tab bar controller to its selected
// one, any other controller to the children whose views are inside its
// view), parent first. A controller that has appeared does not appear again,
// so every will-call is matched by exactly one did-call.
//
// Presentations that leave the presenter on screen (page sheet, form sheet,
// over full screen, custom, and alerts) send the presenter no disappearance
// calls, as UIKit does.
//
// Animated transitions take kLSPushDuration (push and pop) or
// kLSPresentDuration (present and dismiss) on the platform clock; tests
// advance the virtual clock to complete them. Non-animated ones complete
// before the call returns.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIWindow.h"
// After UIWindow.h, which it needs complete.
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"

#include <functional>
#include <vector>

class UIWindow;
class UINavigationController;
class UITabBarController;

inline constexpr double kLSPushDuration = 0.35;
inline constexpr double kLSPresentDuration = 0.3;

enum UIModalPresentationStyle : NSInteger {
    UIModalPresentationAutomatic = -2,
    UIModalPresentationNone = -1,
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet = 1,
    UIModalPresentationFormSheet = 2,
    UIModalPresentationCurrentContext = 3,
    UIModalPresentationCustom = 4,
    UIModalPresentationOverFullScreen = 5,
    UIModalPresentationOverCurrentContext = 6,
    UIModalPresentationPopover = 7,
};

enum UIModalTransitionStyle : NSInteger {
    UIModalTransitionStyleCoverVertical = 0,
    UIModalTransitionStyleFlipHorizontal = 1,
    UIModalTransitionStyleCrossDissolve = 2,
    UIModalTransitionStylePartialCurl = 3,
};

/// The block type of presentation and dismissal completions: void(void).
using UIPresentationCompletion = objc::Block<void()>;

class UIViewController : public UIResponder {
    OBJC_CLASS(UIViewController)
public:
    UIViewController() = default;
    ~UIViewController() override;

    /// A new controller of native class T, sent "init" (which sends
    /// "initWithNibName:bundle:" with nil, nil).
    template <class T = UIViewController>
    static Strong<T> create() {
        auto vc = objc::make<T>();
        vc->init();
        return vc;
    }
    /// An instance of a runtime class (a host subclass), sent "init"; nil for
    /// a class without a factory or one that is no controller.
    static Strong<UIViewController> createOfClass(Class cls);

    /// "init" and "initWithNibName:bundle:" (both answer self).
    UIViewController* init() { objc::send<Strong<NSObject>>(this, SEL_("init")); return this; }
    UIViewController* initWithNibName(NSString* nibName, NSObject* bundle) {
        objc::send<Strong<NSObject>>(this, SEL_("initWithNibName:bundle:"), nibName, bundle);
        return this;
    }

    // --- the view
    /// Loads the view on first use: loadView, then viewDidLoad.
    UIView* view() { return objc::send<UIView*>(this, SEL_("view")); }
    void setView(UIView* view) { objc::send<void>(this, SEL_("setView:"), view); }
    bool isViewLoaded() const { return objc::send<bool>(this, SEL_("isViewLoaded")); }
    UIView* viewIfLoaded() const { return objc::send<UIView*>(this, SEL_("viewIfLoaded")); }
    /// Makes the view: a plain UIView the size of the main screen. Overrides set `view`.
    void loadView() { objc::send<void>(this, SEL_("loadView")); }
    void loadViewIfNeeded() { (void)view(); }
    void viewDidLoad() { objc::send<void>(this, SEL_("viewDidLoad")); }

    // --- lifecycle (sent by the containers; direct calls are for overrides calling super)
    void viewWillAppear(bool animated) { objc::send<void>(this, SEL_("viewWillAppear:"), animated); }
    void viewDidAppear(bool animated) { objc::send<void>(this, SEL_("viewDidAppear:"), animated); }
    void viewWillDisappear(bool animated) { objc::send<void>(this, SEL_("viewWillDisappear:"), animated); }
    void viewDidDisappear(bool animated) { objc::send<void>(this, SEL_("viewDidDisappear:"), animated); }
    void viewWillLayoutSubviews() { objc::send<void>(this, SEL_("viewWillLayoutSubviews")); }
    void viewDidLayoutSubviews() { objc::send<void>(this, SEL_("viewDidLayoutSubviews")); }
    void viewSafeAreaInsetsDidChange() { objc::send<void>(this, SEL_("viewSafeAreaInsetsDidChange")); }
    void traitCollectionDidChange(Arg<UITraitCollection> previous) {
        objc::send<void>(this, SEL_("traitCollectionDidChange:"), previous);
    }

    // --- identity and navigation
    NSString* title() const { return objc::send<NSString*>(this, SEL_("title")); }
    /// Also the title of the navigation item and of the tab bar item.
    void setTitle(NSStringArg title) { objc::send<void>(this, SEL_("setTitle:"), NSString::make(title.view())); }
    /// Made on first use, with the controller's title.
    UINavigationItem* navigationItem() { return objc::send<UINavigationItem*>(this, SEL_("navigationItem")); }
    /// The nearest navigation controller among the ancestors.
    UINavigationController* navigationController() const;
    UITabBarController* tabBarController() const;
    UITabBarItem* tabBarItem() { return objc::send<UITabBarItem*>(this, SEL_("tabBarItem")); }
    void setTabBarItem(UITabBarItem* item) { objc::send<void>(this, SEL_("setTabBarItem:"), item); }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool v) { m_hidesBottomBarWhenPushed = v; }

    // --- containment
    UIViewController* parentViewController() const { return objc::send<UIViewController*>(this, SEL_("parentViewController")); }
    Strong<NSArray> childViewControllers() const { return objc::send<Strong<NSArray>>(this, SEL_("childViewControllers")); }
    /// Sends the child willMoveToParentViewController: self.
    void addChildViewController(UIViewController* child) { objc::send<void>(this, SEL_("addChildViewController:"), child); }
    /// Sends didMoveToParentViewController: nil.
    void removeFromParentViewController() { objc::send<void>(this, SEL_("removeFromParentViewController")); }
    void willMoveToParentViewController(UIViewController* parent) {
        objc::send<void>(this, SEL_("willMoveToParentViewController:"), parent);
    }
    void didMoveToParentViewController(UIViewController* parent) {
        objc::send<void>(this, SEL_("didMoveToParentViewController:"), parent);
    }
    bool isMovingToParentViewController() const { return m_movingToParent; }
    bool isMovingFromParentViewController() const { return m_movingFromParent; }

    // --- presentation
    /// `completion` is a UIPresentationCompletion (or nil), run once the
    /// presented controller has appeared.
    void presentViewController(UIViewController* vc, bool animated, id completion = nullptr) {
        objc::send<void>(this, SEL_("presentViewController:animated:completion:"), vc, animated, completion);
    }
    /// Dismisses what this controller presents, or, when it presents nothing,
    /// the presentation it belongs to.
    void dismissViewControllerAnimated(bool animated, Arg<NSObject> completion = nullptr) {
        objc::send<void>(this, SEL_("dismissViewControllerAnimated:completion:"), animated, completion);
    }
    /// What this controller, or an ancestor, presents.
    UIViewController* presentedViewController() const {
        return objc::send<UIViewController*>(this, SEL_("presentedViewController"));
    }
    /// The controller that presented this one, or one of its ancestors.
    UIViewController* presentingViewController() const {
        return objc::send<UIViewController*>(this, SEL_("presentingViewController"));
    }
    bool isBeingPresented() const { return objc::send<bool>(this, SEL_("isBeingPresented")); }
    bool isBeingDismissed() const { return objc::send<bool>(this, SEL_("isBeingDismissed")); }
    UIModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(UIModalPresentationStyle s) { m_modalPresentationStyle = s; }
    UIModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(UIModalTransitionStyle s) { m_modalTransitionStyle = s; }
    bool isModalInPresentation() const { return m_modalInPresentation; }
    void setModalInPresentation(bool v) { m_modalInPresentation = v; }
    bool definesPresentationContext() const { return m_definesPresentationContext; }
    void setDefinesPresentationContext(bool v) { m_definesPresentationContext = v; }
    CGSize preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(CGSize s) { m_preferredContentSize = s; }
    /// Non-nil while an animated transition that involves this controller (or
    /// its container) runs.
    UIViewControllerTransitionCoordinator* transitionCoordinator() const {
        return objc::send<UIViewControllerTransitionCoordinator*>(this, SEL_("transitionCoordinator"));
    }

    // --- layout and traits
    UIRectEdge edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(UIRectEdge e) { m_edgesForExtendedLayout = e; }
    bool extendedLayoutIncludesOpaqueBars() const { return m_extendedLayoutIncludesOpaqueBars; }
    void setExtendedLayoutIncludesOpaqueBars(bool v) { m_extendedLayoutIncludesOpaqueBars = v; }
    UIEdgeInsets additionalSafeAreaInsets() const { return m_additionalSafeAreaInsets; }
    /// Added to the safe area of the view (and so of its descendants).
    void setAdditionalSafeAreaInsets(UIEdgeInsets insets) {
        objc::send<void>(this, SEL_("setAdditionalSafeAreaInsets:"), insets);
    }
    /// The view's trait collection (the window's when the view is not loaded).
    Strong<UITraitCollection> traitCollection() const {
        return objc::send<Strong<UITraitCollection>>(this, SEL_("traitCollection"));
    }
    UIUserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    /// Applies to the view and to the controllers below this one.
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle style) {
        objc::send<void>(this, SEL_("setOverrideUserInterfaceStyle:"), style);
    }

    // --- status bar
    UIStatusBarStyle preferredStatusBarStyle() const {
        return objc::send<UIStatusBarStyle>(this, SEL_("preferredStatusBarStyle"));
    }
    bool prefersStatusBarHidden() const { return objc::send<bool>(this, SEL_("prefersStatusBarHidden")); }
    UIViewController* childViewControllerForStatusBarStyle() const {
        return objc::send<UIViewController*>(this, SEL_("childViewControllerForStatusBarStyle"));
    }
    UIViewController* childViewControllerForStatusBarHidden() const {
        return objc::send<UIViewController*>(this, SEL_("childViewControllerForStatusBarHidden"));
    }
    /// Recomputes the status bar of the controller's window (LSStatusBarStyle).
    void setNeedsStatusBarAppearanceUpdate() { objc::send<void>(this, SEL_("setNeedsStatusBarAppearanceUpdate")); }

    // --- for containers and the window (not API of UIKit)
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return m_appearance; }
    /// The will-call of an appearance change, forwarded to the shown children.
    /// Nothing when the controller already is in (or going to) that state.
    void beginAppearanceTransition(bool appearing, bool animated);
    /// The matching did-call, forwarded the same way.
    void endAppearanceTransition();
    /// The children that appear with this controller.
    virtual std::vector<UIViewController*> childrenForAppearance();
    /// The window's root controller changed: the old one disappears and its
    /// view leaves the window, the new one's view fills the window (at the
    /// back) with the appearance calls around it. Installed with UIWindow's
    /// LSSetRootViewControllerInstaller.
    static void LSWindowDidSetRootViewController(UIWindow* window, UIResponder* previous, UIResponder* controller);
    /// Lays the root view out now through UIView's layout pass, which sends
    /// viewSafeAreaInsetsDidChange (when the safe area changed),
    /// viewWillLayoutSubviews and viewDidLayoutSubviews around the view's
    /// layoutSubviews.
    void LSLayoutView();
    /// The content overlay insets ("_contentOverlayInsets"): how far the
    /// bars of the parent container cover this controller's root view, in
    /// the view's coordinates. A navigation controller's visible bar covers
    /// the top of a child laid out under it (status bar plus 44 when the
    /// child starts at the top of the screen), a tab bar controller's visible
    /// tab bar the bottom (49 plus 34). They enter the view's safe area (see
    /// UIView.h) and are asked of the parent whenever the safe area is
    /// computed, so they follow the bars without being stored.
    UIEdgeInsets LSContentOverlayInsets() const;
    /// What this controller's bars cover of `child`'s root view; none by default.
    virtual UIEdgeInsets LSContentOverlayInsetsForChild(const UIViewController* child) const;
    /// Every controller presented now, in presentation order.
    static std::vector<UIViewController*> LSPresentedControllers();
    /// Containers set the parent of their children through this.
    void LSSetParent(UIViewController* parent) { m_parent = parent; }
    /// The children, in order (what childViewControllers answers, without making an array).
    const std::vector<Strong<UIViewController>>& LSChildList() const { return m_children; }
    /// Containers mark a child that is moving onto or off their stack
    /// (isMovingToParentViewController, isMovingFromParentViewController).
    void LSSetMovingToParent(bool moving) { m_movingToParent = moving; }
    void LSSetMovingFromParent(bool moving) { m_movingFromParent = moving; }
    /// Stands in for the coordinator of a transition this controller runs
    /// itself (what transitionCoordinator answers while it is unfinished);
    /// nil takes it away.
    void LSSetOwnTransitionCoordinator(UIViewControllerTransitionCoordinator* coordinator) { m_ownCoordinator = coordinator; }

    /// A transition between two controllers, run by a container (see the
    /// order above). `prepare` puts the new view in place (between the will-
    /// calls and the alongside animations); `cleanup` runs after the
    /// completion blocks and before the did-calls, with whether the
    /// transition was cancelled. `done` runs last.
    struct Transition {
        // Holds the coordinator. Kept until the transition has finished, so
        // that steps still pending when everybody else let go of it (a host
        // torn down before the clock moved on) run on a live controller.
        Strong<UIViewController> owner;
        Strong<UIViewController> from;
        Strong<UIViewController> to;
        UIView* container = nullptr;
        bool animated = false;
        bool interactive = false;
        double duration = 0;
        bool fromDisappears = true;  // false: the from side stays on screen
        bool toAppears = true;
        std::function<void()> prepare;
        /// The animated property changes (final positions).
        std::function<void()> animate;
        /// Interactive progress 0…1 (positions in between).
        std::function<void(double percent)> progress;
        std::function<void(bool cancelled)> cleanup;
        std::function<void(bool cancelled)> done;
    };
    /// Starts a transition; non-animated, non-interactive ones complete at once.
    static void LSRunTransition(Transition t);
    /// Moves an interactive transition of `owner` to `percent`.
    static void LSUpdateInteractiveTransition(UIViewController* owner, double percent);
    /// Ends the interaction of an interactive transition owned by `owner`;
    /// the rest of it animates on the clock.
    static void LSEndInteractiveTransition(UIViewController* owner, bool cancelled, double velocity = 0);
    /// Completes a running transition of `owner` at once (a new transition
    /// started while one runs does that first).
    static void LSCompleteRunningTransition(UIViewController* owner);
    bool LSTransitionRunning() const;

protected:
    friend struct UIViewControllerImpl;
    friend struct UIViewControllerMethods;

    // State; read through the accessors above. Protected for the platform's
    // containers, which keep their children in m_children.
    /// The coordinator of the transition this controller runs itself.
    Strong<UIViewControllerTransitionCoordinator> m_ownCoordinator;
    Strong<UIView> m_view;
    Strong<NSString> m_title;
    Strong<UINavigationItem> m_navigationItem;
    Strong<UITabBarItem> m_tabBarItem;
    Weak<UIViewController> m_parent;
    std::vector<Strong<UIViewController>> m_children;
    Strong<UIViewController> m_presented;
    Weak<UIViewController> m_presenting;
    Strong<NSObject> m_presentationHost;  // the view that holds a presented view
    UIModalPresentationStyle m_modalPresentationStyle = UIModalPresentationAutomatic;
    UIModalTransitionStyle m_modalTransitionStyle = UIModalTransitionStyleCoverVertical;
    UIRectEdge m_edgesForExtendedLayout = UIRectEdgeAll;
    UIEdgeInsets m_additionalSafeAreaInsets{};
    CGSize m_preferredContentSize{};
    UIUserInterfaceStyle m_overrideStyle = UIUserInterfaceStyleUnspecified;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    bool m_movingToParent = false;
    bool m_movingFromParent = false;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_extendedLayoutIncludesOpaqueBars = false;
    bool m_modalInPresentation = false;
    bool m_definesPresentationContext = false;
    bool m_loadingView = false;
    Weak<UIView> m_coveredSuperview;  // where a full-screen presentation took the view from
    size_t m_coveredIndex = 0;
};

/// The status bar style the window shows: from its root controller (or what
/// it presents full screen), following childViewControllerForStatusBarStyle.
UIStatusBarStyle LSStatusBarStyleForWindow(UIWindow* window);
/// The style computed by the last setNeedsStatusBarAppearanceUpdate (or
/// completed transition) anywhere in the app; it is also written to the
/// status bar manager of the window's scene.
UIStatusBarStyle LSCurrentStatusBarStyle();
/// How many times the status bar appearance has been updated.
NSUInteger LSStatusBarUpdateCount();

/// The controller whose root view `view` is, or nil.
UIViewController* LSViewControllerForView(const UIView* view);
