#pragma once
// Hooks of the tab bar (themed and floating glass) and of the navigation
// calls that show and hide it.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// MMTabBar
extern objc::Original<BOOL(CGPoint, id)> orig_MMTabBar_pointInside_withEvent;
BOOL LSHookMMTabBar_pointInside_withEvent(UIView* self, SEL cmd, CGPoint point, id event);
extern objc::Original<void(CGRect)> orig_MMTabBar_setFrame;
void LSHookMMTabBar_setFrame(UIView* self, SEL cmd, CGRect frame);
extern objc::Original<void(id)> orig_MMTabBar_didAddSubview;
void LSHookMMTabBar_didAddSubview(UIView* self, SEL cmd, id subview);
extern objc::Original<void(id, BOOL)> orig_MMTabBar_setTabBarBackgroundColor_useBlur;
void LSHookMMTabBar_setTabBarBackgroundColor_useBlur(UIView* self, SEL cmd, id color, BOOL useBlur);
extern objc::Original<void()> orig_MMTabBar_addCustomBackground;
void LSHookMMTabBar_addCustomBackground(UIView* self, SEL cmd);
extern objc::Original<void()> orig_MMTabBar_configureClearBackground;
void LSHookMMTabBar_configureClearBackground(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_MMTabBar_traitCollectionDidChange;
void LSHookMMTabBar_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits);
extern objc::Original<void()> orig_MMTabBar_didMoveToWindow;
void LSHookMMTabBar_didMoveToWindow(UIView* self, SEL cmd);
extern objc::Original<Strong<NSObject>(BOOL)> orig_MMTabBar_snapshotViewAfterScreenUpdates;
Strong<NSObject> LSHookMMTabBar_snapshotViewAfterScreenUpdates(UIView* self, SEL cmd, BOOL afterUpdates);
extern objc::Original<void(BOOL)> orig_MMTabBar_setHidden;
void LSHookMMTabBar_setHidden(UIView* self, SEL cmd, BOOL hidden);
extern objc::Original<void()> orig_MMTabBar_layoutSubviews;
void LSHookMMTabBar_layoutSubviews(UIView* self, SEL cmd);
void LSAddedMMTabBar_lsApplyLiquidTabBarState(UIView* self, SEL cmd, id state);
void LSAddedMMTabBar_lsApplyTabBarBackground(UIView* self, SEL cmd);

// UINavigationController
extern objc::Original<void(id, BOOL)> orig_UINavigationController_pushViewController_animated;
void LSHookUINavigationController_pushViewController_animated(
    UIViewController* self, SEL cmd, id viewController, BOOL animated);
extern objc::Original<Strong<NSObject>(BOOL)> orig_UINavigationController_popViewControllerAnimated;
Strong<NSObject> LSHookUINavigationController_popViewControllerAnimated(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<Strong<NSObject>(BOOL)> orig_UINavigationController_popToRootViewControllerAnimated;
Strong<NSObject>
LSHookUINavigationController_popToRootViewControllerAnimated(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<Strong<NSObject>(id, BOOL)> orig_UINavigationController_popToViewController_animated;
Strong<NSObject> LSHookUINavigationController_popToViewController_animated(
    UIViewController* self, SEL cmd, id viewController, BOOL animated);
