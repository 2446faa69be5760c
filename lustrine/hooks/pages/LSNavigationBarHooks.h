#pragma once
// Hooks of navigation bars: bar buttons, the host's base controller with its
// bar colours, the host's bar, blur views inside themed bars, and UIKit's
// controller appearance calls.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// BarButton
extern objc::Original<void(id, NSUInteger)> orig_BarButton_setImage_forState;
void LSHookBarButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state);

// BaseController
extern objc::Original<Strong<NSObject>()> orig_BaseController_navigationBarBackgroundColor;
Strong<NSObject> LSHookBaseController_navigationBarBackgroundColor(UIViewController* self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_BaseController_navigationBarBlurEffect;
Strong<NSObject> LSHookBaseController_navigationBarBlurEffect(UIViewController* self, SEL cmd);
extern objc::Original<BOOL()> orig_BaseController_showNavigationBarSepLine;
BOOL LSHookBaseController_showNavigationBarSepLine(UIViewController* self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_BaseController_getForegroundColor;
Strong<NSObject> LSHookBaseController_getForegroundColor(UIViewController* self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_BaseController_navigationTitleColor;
Strong<NSObject> LSHookBaseController_navigationTitleColor(UIViewController* self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_BaseController_getDefaultForegroundColor;
Strong<NSObject> LSHookBaseController_getDefaultForegroundColor(UIViewController* self, SEL cmd);
extern objc::Original<UIStatusBarStyle()> orig_BaseController_preferredStatusBarStyle;
UIStatusBarStyle LSHookBaseController_preferredStatusBarStyle(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BaseController_viewSafeAreaInsetsDidChange;
void LSHookBaseController_viewSafeAreaInsetsDidChange(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BaseController_viewDidLayoutSubviews;
void LSHookBaseController_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_BaseController_viewWillAppear;
void LSHookBaseController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_BaseController_viewDidAppear;
void LSHookBaseController_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_BaseController_viewWillDisappear;
void LSHookBaseController_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_BaseController_onNavigationBarBackgroundColorChange;
void LSHookBaseController_onNavigationBarBackgroundColorChange(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BaseController_updateNavigationBar;
void LSHookBaseController_updateNavigationBar(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BaseController_restoreNavigationBarBkg;
void LSHookBaseController_restoreNavigationBarBkg(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BaseController_removeNavigationBarBkg;
void LSHookBaseController_removeNavigationBarBkg(UIViewController* self, SEL cmd);
extern objc::Original<void(id)> orig_BaseController_traitCollectionDidChange;
void LSHookBaseController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
extern objc::Original<void()> orig_BaseController_viewDidLoad;
void LSHookBaseController_viewDidLoad(UIViewController* self, SEL cmd);
BOOL LSAddedBaseController_lsShouldThemeNavigationBar(UIViewController* self, SEL cmd);
BOOL LSAddedBaseController_lsNavBarOptionA(UIViewController* self, SEL cmd);
BOOL LSAddedBaseController_lsIsNavBarExcludedController(UIViewController* self, SEL cmd);
BOOL LSAddedBaseController_lsIsMomentsController(UIViewController* self, SEL cmd);
BOOL LSAddedBaseController_lsNavBarOptionB(UIViewController* self, SEL cmd);
void LSAddedBaseController_lsApplyNavigationBarTheme(UIViewController* self, SEL cmd);
void LSAddedBaseController_lsNavigationBarTick(UIViewController* self, SEL cmd, id displayLink);
void LSAddedBaseController_lsApplyMomentsNavigationBackground(UIViewController* self, SEL cmd);
void LSAddedBaseController_lsNavBarNoop(UIViewController* self, SEL cmd);

// NavigationBar
extern objc::Original<void()> orig_NavigationBar_layoutSubviews;
void LSHookNavigationBar_layoutSubviews(UIView* self, SEL cmd);

// UIVisualEffectView
extern objc::Original<void(BOOL)> orig_UIVisualEffectView_setHidden;
void LSHookUIVisualEffectView_setHidden(UIView* self, SEL cmd, BOOL hidden);
extern objc::Original<void(CGFloat)> orig_UIVisualEffectView_setAlpha;
void LSHookUIVisualEffectView_setAlpha(UIView* self, SEL cmd, CGFloat alpha);
extern objc::Original<void()> orig_UIVisualEffectView_didMoveToSuperview;
void LSHookUIVisualEffectView_didMoveToSuperview(UIView* self, SEL cmd);

// UIViewController
extern objc::Original<void(BOOL)> orig_UIViewController_viewWillAppear;
void LSHookUIViewController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(id)> orig_UIViewController_traitCollectionDidChange;
void LSHookUIViewController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
