#include "lustrine/hooks/pages/LSNavigationBarHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/launch/LSLaunchImage.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- BarButton

objc::Original<void(id, NSUInteger)> orig_BarButton_setImage_forState;
void LSHookBarButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    orig_BarButton_setImage_forState(self, cmd, image, state);
}

// --- BaseController

objc::Original<Strong<NSObject>()> orig_BaseController_navigationBarBackgroundColor;
Strong<NSObject> LSHookBaseController_navigationBarBackgroundColor(UIViewController* self, SEL cmd) {
    return orig_BaseController_navigationBarBackgroundColor(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_BaseController_navigationBarBlurEffect;
Strong<NSObject> LSHookBaseController_navigationBarBlurEffect(UIViewController* self, SEL cmd) {
    return orig_BaseController_navigationBarBlurEffect(self, cmd);
}

objc::Original<BOOL()> orig_BaseController_showNavigationBarSepLine;
BOOL LSHookBaseController_showNavigationBarSepLine(UIViewController* self, SEL cmd) {
    return orig_BaseController_showNavigationBarSepLine(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_BaseController_getForegroundColor;
Strong<NSObject> LSHookBaseController_getForegroundColor(UIViewController* self, SEL cmd) {
    return orig_BaseController_getForegroundColor(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_BaseController_navigationTitleColor;
Strong<NSObject> LSHookBaseController_navigationTitleColor(UIViewController* self, SEL cmd) {
    return orig_BaseController_navigationTitleColor(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_BaseController_getDefaultForegroundColor;
Strong<NSObject> LSHookBaseController_getDefaultForegroundColor(UIViewController* self, SEL cmd) {
    return orig_BaseController_getDefaultForegroundColor(self, cmd);
}

objc::Original<UIStatusBarStyle()> orig_BaseController_preferredStatusBarStyle;
UIStatusBarStyle LSHookBaseController_preferredStatusBarStyle(UIViewController* self, SEL cmd) {
    return orig_BaseController_preferredStatusBarStyle(self, cmd);
}

objc::Original<void()> orig_BaseController_viewSafeAreaInsetsDidChange;
void LSHookBaseController_viewSafeAreaInsetsDidChange(UIViewController* self, SEL cmd) {
    orig_BaseController_viewSafeAreaInsetsDidChange(self, cmd);
}

objc::Original<void()> orig_BaseController_viewDidLayoutSubviews;
void LSHookBaseController_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BaseController_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(BOOL)> orig_BaseController_viewWillAppear;
void LSHookBaseController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseController_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_BaseController_viewDidAppear;
void LSHookBaseController_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseController_viewDidAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_BaseController_viewWillDisappear;
void LSHookBaseController_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseController_viewWillDisappear(self, cmd, animated);
}

objc::Original<void()> orig_BaseController_onNavigationBarBackgroundColorChange;
void LSHookBaseController_onNavigationBarBackgroundColorChange(UIViewController* self, SEL cmd) {
    orig_BaseController_onNavigationBarBackgroundColorChange(self, cmd);
}

objc::Original<void()> orig_BaseController_updateNavigationBar;
void LSHookBaseController_updateNavigationBar(UIViewController* self, SEL cmd) {
    orig_BaseController_updateNavigationBar(self, cmd);
}

objc::Original<void()> orig_BaseController_restoreNavigationBarBkg;
void LSHookBaseController_restoreNavigationBarBkg(UIViewController* self, SEL cmd) {
    orig_BaseController_restoreNavigationBarBkg(self, cmd);
}

objc::Original<void()> orig_BaseController_removeNavigationBarBkg;
void LSHookBaseController_removeNavigationBarBkg(UIViewController* self, SEL cmd) {
    orig_BaseController_removeNavigationBarBkg(self, cmd);
}

objc::Original<void(id)> orig_BaseController_traitCollectionDidChange;
void LSHookBaseController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    // The launch image follows the style; the file cache holds the other
    // appearance's pictures; the page background takes the new variant.
    LSRecordInterfaceStyle();
    LSClearImageCache();
    LSRefreshPageBackground(self);
}

objc::Original<void()> orig_BaseController_viewDidLoad;
void LSHookBaseController_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_BaseController_viewDidLoad(self, cmd);
}

BOOL LSAddedBaseController_lsShouldThemeNavigationBar(UIViewController* /*self*/, SEL /*cmd*/) {
    return NO;
}

BOOL LSAddedBaseController_lsNavBarOptionA(UIViewController* /*self*/, SEL /*cmd*/) {
    return NO;
}

BOOL LSAddedBaseController_lsIsNavBarExcludedController(UIViewController* /*self*/, SEL /*cmd*/) {
    return NO;
}

BOOL LSAddedBaseController_lsIsMomentsController(UIViewController* /*self*/, SEL /*cmd*/) {
    return NO;
}

BOOL LSAddedBaseController_lsNavBarOptionB(UIViewController* /*self*/, SEL /*cmd*/) {
    return NO;
}

void LSAddedBaseController_lsApplyNavigationBarTheme(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedBaseController_lsNavigationBarTick(UIViewController* /*self*/, SEL /*cmd*/, id /*displayLink*/) {}

void LSAddedBaseController_lsApplyMomentsNavigationBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedBaseController_lsNavBarNoop(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- NavigationBar

objc::Original<void()> orig_NavigationBar_layoutSubviews;
void LSHookNavigationBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_NavigationBar_layoutSubviews(self, cmd);
}

// --- UIVisualEffectView

objc::Original<void(BOOL)> orig_UIVisualEffectView_setHidden;
void LSHookUIVisualEffectView_setHidden(UIView* self, SEL cmd, BOOL hidden) {
    orig_UIVisualEffectView_setHidden(self, cmd, hidden);
}

objc::Original<void(CGFloat)> orig_UIVisualEffectView_setAlpha;
void LSHookUIVisualEffectView_setAlpha(UIView* self, SEL cmd, CGFloat alpha) {
    orig_UIVisualEffectView_setAlpha(self, cmd, alpha);
}

objc::Original<void()> orig_UIVisualEffectView_didMoveToSuperview;
void LSHookUIVisualEffectView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UIVisualEffectView_didMoveToSuperview(self, cmd);
}

// --- UIViewController

objc::Original<void(BOOL)> orig_UIViewController_viewWillAppear;
void LSHookUIViewController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_UIViewController_viewWillAppear(self, cmd, animated);
}

objc::Original<void(id)> orig_UIViewController_traitCollectionDidChange;
void LSHookUIViewController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_UIViewController_traitCollectionDidChange(self, cmd, previousTraits);
}
