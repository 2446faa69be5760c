#include "lustrine/hooks/chat/LSTabBarHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- MMTabBar

objc::Original<BOOL(CGPoint, id)> orig_MMTabBar_pointInside_withEvent;
BOOL LSHookMMTabBar_pointInside_withEvent(UIView* self, SEL cmd, CGPoint point, id event) {
    return orig_MMTabBar_pointInside_withEvent(self, cmd, point, event);
}

objc::Original<void(CGRect)> orig_MMTabBar_setFrame;
void LSHookMMTabBar_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_MMTabBar_setFrame(self, cmd, frame);
}

objc::Original<void(id)> orig_MMTabBar_didAddSubview;
void LSHookMMTabBar_didAddSubview(UIView* self, SEL cmd, id subview) {
    orig_MMTabBar_didAddSubview(self, cmd, subview);
}

objc::Original<void(id, BOOL)> orig_MMTabBar_setTabBarBackgroundColor_useBlur;
void LSHookMMTabBar_setTabBarBackgroundColor_useBlur(UIView* self, SEL cmd, id color, BOOL useBlur) {
    orig_MMTabBar_setTabBarBackgroundColor_useBlur(self, cmd, color, useBlur);
}

objc::Original<void()> orig_MMTabBar_addCustomBackground;
void LSHookMMTabBar_addCustomBackground(UIView* self, SEL cmd) {
    orig_MMTabBar_addCustomBackground(self, cmd);
}

objc::Original<void()> orig_MMTabBar_configureClearBackground;
void LSHookMMTabBar_configureClearBackground(UIView* self, SEL cmd) {
    orig_MMTabBar_configureClearBackground(self, cmd);
}

objc::Original<void(id)> orig_MMTabBar_traitCollectionDidChange;
void LSHookMMTabBar_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits) {
    orig_MMTabBar_traitCollectionDidChange(self, cmd, previousTraits);
}

objc::Original<void()> orig_MMTabBar_didMoveToWindow;
void LSHookMMTabBar_didMoveToWindow(UIView* self, SEL cmd) {
    orig_MMTabBar_didMoveToWindow(self, cmd);
}

objc::Original<Strong<NSObject>(BOOL)> orig_MMTabBar_snapshotViewAfterScreenUpdates;
Strong<NSObject> LSHookMMTabBar_snapshotViewAfterScreenUpdates(UIView* self, SEL cmd, BOOL afterUpdates) {
    return orig_MMTabBar_snapshotViewAfterScreenUpdates(self, cmd, afterUpdates);
}

objc::Original<void(BOOL)> orig_MMTabBar_setHidden;
void LSHookMMTabBar_setHidden(UIView* self, SEL cmd, BOOL hidden) {
    orig_MMTabBar_setHidden(self, cmd, hidden);
}

objc::Original<void()> orig_MMTabBar_layoutSubviews;
void LSHookMMTabBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_MMTabBar_layoutSubviews(self, cmd);
}

void LSAddedMMTabBar_lsApplyLiquidTabBarState(UIView* /*self*/, SEL /*cmd*/, id /*state*/) {}

void LSAddedMMTabBar_lsApplyTabBarBackground(UIView* /*self*/, SEL /*cmd*/) {}

// --- UINavigationController

objc::Original<void(id, BOOL)> orig_UINavigationController_pushViewController_animated;
void LSHookUINavigationController_pushViewController_animated(
    UIViewController* self, SEL cmd, id viewController, BOOL animated) {
    orig_UINavigationController_pushViewController_animated(self, cmd, viewController, animated);
}

objc::Original<Strong<NSObject>(BOOL)> orig_UINavigationController_popViewControllerAnimated;
Strong<NSObject>
LSHookUINavigationController_popViewControllerAnimated(UIViewController* self, SEL cmd, BOOL animated) {
    return orig_UINavigationController_popViewControllerAnimated(self, cmd, animated);
}

objc::Original<Strong<NSObject>(BOOL)> orig_UINavigationController_popToRootViewControllerAnimated;
Strong<NSObject>
LSHookUINavigationController_popToRootViewControllerAnimated(UIViewController* self, SEL cmd, BOOL animated) {
    return orig_UINavigationController_popToRootViewControllerAnimated(self, cmd, animated);
}

objc::Original<Strong<NSObject>(id, BOOL)> orig_UINavigationController_popToViewController_animated;
Strong<NSObject> LSHookUINavigationController_popToViewController_animated(
    UIViewController* self, SEL cmd, id viewController, BOOL animated) {
    return orig_UINavigationController_popToViewController_animated(self, cmd, viewController, animated);
}
