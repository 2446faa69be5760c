#pragma once
// Hooks of the chat screen: its header bars, the pinned-message strip and the
// chat page controller (background, pin bar, navigation bar, unread tips).
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/foundation/NSString.h"

/// Marks kept as associated objects (retained); the addresses are the keys.
extern const char lsChatBackgroundKey;  ///< chat controller → its theme background view
extern const char lsInputBarColorKey;   ///< input bar's tool view → the colour view under its content
extern const char lsPinTipsImageKey;    ///< pinned-tips card → its "chat_pin_bg" image view

/// The user name (account id) of the contact of the chat whose view loaded
/// last; a group's ends in "@chatroom". Nil when that chat had no contact.
NSString* LSCurrentChatUserName();
/// YES when LSCurrentChatUserName is a group chat's.
BOOL LSCurrentChatIsGroup();

// ChatTopTips
extern objc::Original<void()> orig_ChatTopTips_layoutSubviews;
void LSHookChatTopTips_layoutSubviews(UIView* self, SEL cmd);

// ChatHeaderBar
extern objc::Original<void()> orig_ChatHeaderBar_layoutSubviews;
void LSHookChatHeaderBar_layoutSubviews(UIView* self, SEL cmd);

// ChatHeaderBar2
extern objc::Original<void()> orig_ChatHeaderBar2_layoutSubviews;
void LSHookChatHeaderBar2_layoutSubviews(UIView* self, SEL cmd);

// ChatPage
extern objc::Original<Strong<NSObject>(id, NSInteger, id, id)>
    orig_ChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController;
Strong<NSObject>
LSHookChatPage_mmNavigationController_animationControllerForOperation_fromViewController_toViewController(
    UIViewController* self, SEL cmd, id navigationController, NSInteger operation, id fromController, id toController);
extern objc::Original<void(BOOL)> orig_ChatPage_viewWillAppear;
void LSHookChatPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_ChatPage_viewDidLoad;
void LSHookChatPage_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_ChatPage_reloadBackgroundView;
void LSHookChatPage_reloadBackgroundView(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_ChatPage_viewDidAppear;
void LSHookChatPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_ChatPage_viewDidLayoutSubviews;
void LSHookChatPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_ChatPage_showReceiveMsgTips;
void LSHookChatPage_showReceiveMsgTips(UIViewController* self, SEL cmd);
extern objc::Original<void(id)> orig_ChatPage_traitCollectionDidChange;
void LSHookChatPage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
extern objc::Original<void(BOOL)> orig_ChatPage_viewWillDisappear;
void LSHookChatPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<NSInteger(id, NSInteger)> orig_ChatPage_tableView_numberOfRowsInSection;
NSInteger
LSHookChatPage_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<CGFloat(id, id)> orig_ChatPage_tableView_heightForRowAtIndexPath;
CGFloat LSHookChatPage_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath);
void LSAddedChatPage_lsApplyChatBackground(UIViewController* self, SEL cmd);
void LSAddedChatPage_lsBuildPinBar(UIViewController* self, SEL cmd);
void LSAddedChatPage_lsPinBarButtonTapped(UIViewController* self, SEL cmd, id sender);
void LSAddedChatPage_lsApplyChatNavBar(UIViewController* self, SEL cmd);
void LSAddedChatPage_lsApplyUnreadTipsColors(UIViewController* self, SEL cmd);
