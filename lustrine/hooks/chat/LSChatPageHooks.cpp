#include "lustrine/hooks/chat/LSChatPageHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- ChatTopTips

objc::Original<void()> orig_ChatTopTips_layoutSubviews;
void LSHookChatTopTips_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatTopTips_layoutSubviews(self, cmd);
}

// --- ChatHeaderBar

objc::Original<void()> orig_ChatHeaderBar_layoutSubviews;
void LSHookChatHeaderBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatHeaderBar_layoutSubviews(self, cmd);
}

// --- ChatHeaderBar2

objc::Original<void()> orig_ChatHeaderBar2_layoutSubviews;
void LSHookChatHeaderBar2_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatHeaderBar2_layoutSubviews(self, cmd);
}

// --- ChatPage

objc::Original<Strong<NSObject>(id, NSInteger, id, id)>
    orig_ChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController;
Strong<NSObject>
LSHookChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController(
    UIViewController* self, SEL cmd, id navigationController, NSInteger operation, id fromController, id toController) {
    return orig_ChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController(
        self, cmd, navigationController, operation, fromController, toController);
}

objc::Original<void(BOOL)> orig_ChatPage_viewWillAppear;
void LSHookChatPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewWillAppear(self, cmd, animated);
}

objc::Original<void()> orig_ChatPage_viewDidLoad;
void LSHookChatPage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_ChatPage_viewDidLoad(self, cmd);
}

objc::Original<void()> orig_ChatPage_reloadBackgroundView;
void LSHookChatPage_reloadBackgroundView(UIViewController* self, SEL cmd) {
    orig_ChatPage_reloadBackgroundView(self, cmd);
}

objc::Original<void(BOOL)> orig_ChatPage_viewDidAppear;
void LSHookChatPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewDidAppear(self, cmd, animated);
}

objc::Original<void()> orig_ChatPage_viewDidLayoutSubviews;
void LSHookChatPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ChatPage_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void()> orig_ChatPage_showReceiveMsgTips;
void LSHookChatPage_showReceiveMsgTips(UIViewController* self, SEL cmd) {
    orig_ChatPage_showReceiveMsgTips(self, cmd);
}

objc::Original<void(id)> orig_ChatPage_traitCollectionDidChange;
void LSHookChatPage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_ChatPage_traitCollectionDidChange(self, cmd, previousTraits);
}

objc::Original<void(BOOL)> orig_ChatPage_viewWillDisappear;
void LSHookChatPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatPage_viewWillDisappear(self, cmd, animated);
}

objc::Original<NSInteger(id, NSInteger)> orig_ChatPage_tableView_numberOfRowsInSection;
NSInteger
LSHookChatPage_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_ChatPage_tableView_numberOfRowsInSection(self, cmd, tableView, section);
}

objc::Original<CGFloat(id, id)> orig_ChatPage_tableView_heightForRowAtIndexPath;
CGFloat LSHookChatPage_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath) {
    return orig_ChatPage_tableView_heightForRowAtIndexPath(self, cmd, tableView, indexPath);
}

void LSAddedChatPage_lsApplyChatBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedChatPage_lsBuildPinBar(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedChatPage_lsPinBarButtonTapped(UIViewController* /*self*/, SEL /*cmd*/, id /*sender*/) {}

void LSAddedChatPage_lsApplyChatNavBar(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedChatPage_lsApplyUnreadTipsColors(UIViewController* /*self*/, SEL /*cmd*/) {}
