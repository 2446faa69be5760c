#pragma once
// Hooks of the page backgrounds: the host's base pages, table and collection
// pages, the bar backdrop, the wallet, a contact's Moments album, the contact
// profile, the home-styled account list and the contacts tab.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// BasePage
extern objc::Original<void()> orig_BasePage_viewDidLoad;
void LSHookBasePage_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_BasePage_viewWillAppear;
void LSHookBasePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_BasePage_viewWillLayoutSubviews;
void LSHookBasePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_BasePage_viewDidAppear;
void LSHookBasePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(id)> orig_BasePage_traitCollectionDidChange;
void LSHookBasePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);

// BaseTablePage
extern objc::Original<void(BOOL)> orig_BaseTablePage_viewWillAppear;
void LSHookBaseTablePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_BaseTablePage_viewDidAppear;
void LSHookBaseTablePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(id)> orig_BaseTablePage_traitCollectionDidChange;
void LSHookBaseTablePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);

// NavBarView
extern objc::Original<void()> orig_NavBarView_layoutSubviews;
void LSHookNavBarView_layoutSubviews(UIView* self, SEL cmd);

// TablePage
extern objc::Original<void()> orig_TablePage_viewDidLayoutSubviews;
void LSHookTablePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// CollectionPage
extern objc::Original<void()> orig_CollectionPage_viewDidLayoutSubviews;
void LSHookCollectionPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// BackgroundTable
extern objc::Original<void()> orig_BackgroundTable_didMoveToWindow;
void LSHookBackgroundTable_didMoveToWindow(UIView* self, SEL cmd);

// CollectionPage2
extern objc::Original<void()> orig_CollectionPage2_viewDidLayoutSubviews;
void LSHookCollectionPage2_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// WalletEntry
extern objc::Original<void()> orig_WalletEntry_layoutSubviews;
void LSHookWalletEntry_layoutSubviews(UIView* self, SEL cmd);

// WalletCell
extern objc::Original<void()> orig_WalletCell_layoutSubviews;
void LSHookWalletCell_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_WalletCell_setBackgroundColor;
void LSHookWalletCell_setBackgroundColor(UIView* self, SEL cmd, id color);

// WCPayWalletBusinessSectionHeader
extern objc::Original<void()> orig_WCPayWalletBusinessSectionHeader_layoutSubviews;
void LSHookWCPayWalletBusinessSectionHeader_layoutSubviews(UIView* self, SEL cmd);

// MomentsPage
extern objc::Original<void()> orig_MomentsPage_viewDidLayoutSubviews;
void LSHookMomentsPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// MomentsHeader
extern objc::Original<void()> orig_MomentsHeader_layoutSubviews;
void LSHookMomentsHeader_layoutSubviews(UIView* self, SEL cmd);

// MomentsContent
extern objc::Original<void()> orig_MomentsContent_layoutSubviews;
void LSHookMomentsContent_layoutSubviews(UIView* self, SEL cmd);

// MomentsCell
extern objc::Original<void()> orig_MomentsCell_layoutSubviews;
void LSHookMomentsCell_layoutSubviews(UIView* self, SEL cmd);

// FadingNavPage
extern objc::Original<void()> orig_FadingNavPage_viewDidLayoutSubviews;
void LSHookFadingNavPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_FadingNavPage_viewWillDisappear;
void LSHookFadingNavPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated);

// HomeStylePage
extern objc::Original<void(BOOL)> orig_HomeStylePage_viewWillAppear;
void LSHookHomeStylePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_HomeStylePage_viewDidAppear;
void LSHookHomeStylePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_HomeStylePage_viewDidLayoutSubviews;
void LSHookHomeStylePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(id)> orig_HomeStylePage_traitCollectionDidChange;
void LSHookHomeStylePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
void LSAddedHomeStylePage_lsApplyHomeStyleBackground(UIViewController* self, SEL cmd);

// ContactsPage
extern objc::Original<void(BOOL)> orig_ContactsPage_viewWillAppear;
void LSHookContactsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_ContactsPage_viewDidAppear;
void LSHookContactsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
