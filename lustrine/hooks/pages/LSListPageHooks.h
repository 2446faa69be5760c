/*
 * Pairs a slot for the host's own method with the function that takes its place, so the extension
 * can work before, after or instead of that method. The types in a slot and the parameters after
 * self and cmd in its function describe one Objective-C method and have to change together. The
 * slots are extern, so each needs one definition in a source file. The LSAdded functions have no
 * slot, since no host method stands behind them.
 */
#pragma once
// Hooks of the host's list pages: grouped tables and their section views,
// the story front page, Discover, the Finder-style tabs, group chats, the
// services list, Me and the other pages that take the global background.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// RoundCardTable
extern objc::Original<void()> orig_RoundCardTable_layoutSubviews;
// Scrolling a table moves its bounds, and UIKit answers with another layout pass. Work done here
// runs over and over, so it has to be cheap and give the same result when repeated.
void LSHookRoundCardTable_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void()> orig_RoundCardTable_reloadData;
// UITableView makes its new cells in a later layout pass, so the views to style may not be there
// yet when the original returns.
void LSHookRoundCardTable_reloadData(UIView* self, SEL cmd);

// RoundCardHeaderFooter
extern objc::Original<void()> orig_RoundCardHeaderFooter_layoutSubviews;
// A table may reuse its section views, so one laid out here can still carry what was set on it for
// another section.
void LSHookRoundCardHeaderFooter_layoutSubviews(UIView* self, SEL cmd);

// StoryFront
extern objc::Original<void()> orig_StoryFront_wrapFrontView;
void LSHookStoryFront_wrapFrontView(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_StoryFront_setupNoStoryView;
void LSHookStoryFront_setupNoStoryView(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_StoryFront_setupTextStateView;
void LSHookStoryFront_setupTextStateView(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_StoryFront_viewDidLoad;
// The view is loaded at this point but need not have its final size; work that depends on sizes
// fits the layout hook better.
void LSHookStoryFront_viewDidLoad(UIViewController* self, SEL cmd);
// The slot's type leaves out self and cmd, yet both are passed when it is called: first self, then
// cmd, then animated.
extern objc::Original<void(BOOL)> orig_StoryFront_viewWillAppear;
void LSHookStoryFront_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_StoryFront_viewDidLayoutSubviews;
// Runs again whenever the view is laid out, so a change made here must settle rather than ask for
// a new layout each time.
void LSHookStoryFront_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_StoryFront_viewDidAppear;
void LSHookStoryFront_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(id)> orig_StoryFront_traitCollectionDidChange;
// The argument holds the old traits and may be null; the current ones are read from self. Changes
// other than light and dark arrive here too.
void LSHookStoryFront_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
void LSAddedStoryFront_lsClearFrontViewBackgrounds(UIViewController* self, SEL cmd);
void LSAddedStoryFront_lsApplyFrontViewBackground(UIViewController* self, SEL cmd);

// StoryFrontBar
extern objc::Original<Strong<NSObject>()> orig_StoryFrontBar_navigationBarBackgroundColor;
// The declared type is only NSObject, so the compiler would not notice an object of the wrong
// class being handed to the host.
Strong<NSObject> LSHookStoryFrontBar_navigationBarBackgroundColor(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_StoryFrontBar_reloadView;
void LSHookStoryFrontBar_reloadView(UIViewController* self, SEL cmd);

// Discover
extern objc::Original<void()> orig_Discover_viewDidLoad;
void LSHookDiscover_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_Discover_viewWillAppear;
void LSHookDiscover_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_Discover_viewDidAppear;
void LSHookDiscover_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
// UITableView asks for a section's height and its view separately, and the height decides the
// room. A section changed in one answer usually needs the matching change in the other.
extern objc::Original<CGFloat(id, NSInteger)> orig_Discover_tableView_heightForHeaderInSection;
CGFloat
LSHookDiscover_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<Strong<NSObject>(id, NSInteger)> orig_Discover_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookDiscover_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<CGFloat(id, NSInteger)> orig_Discover_tableView_heightForFooterInSection;
CGFloat
LSHookDiscover_tableView_heightForFooterInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<Strong<NSObject>(id, NSInteger)> orig_Discover_tableView_viewForFooterInSection;
Strong<NSObject>
LSHookDiscover_tableView_viewForFooterInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);

// CellClearPage
extern objc::Original<void(BOOL)> orig_CellClearPage_viewWillAppear;
// Runs before the page is on screen, so changes made here are in place for its first visible
// frame; CellClearPage2 is hooked after it has appeared.
void LSHookCellClearPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);

// FinderTab
extern objc::Original<void()> orig_FinderTab_layoutSubviews;
void LSHookFinderTab_layoutSubviews(UIView* self, SEL cmd);

// CellClearPage2
extern objc::Original<void(BOOL)> orig_CellClearPage2_viewDidAppear;
void LSHookCellClearPage2_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);

// ChatsPage
extern objc::Original<void(BOOL)> orig_ChatsPage_viewWillAppear;
void LSHookChatsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_ChatsPage_viewDidAppear;
void LSHookChatsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);

// RoundCardPage
extern objc::Original<void(BOOL)> orig_RoundCardPage_viewWillAppear;
void LSHookRoundCardPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);

// MePage
extern objc::Original<void()> orig_MePage_viewDidLoad;
void LSHookMePage_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_MePage_viewWillAppear;
void LSHookMePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_MePage_viewDidAppear;
void LSHookMePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<CGFloat(id, NSInteger)> orig_MePage_tableView_heightForHeaderInSection;
CGFloat
LSHookMePage_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<Strong<NSObject>(id, NSInteger)> orig_MePage_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookMePage_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<void(BOOL)> orig_MePage_viewWillDisappear;
// A back swipe that is cancelled calls this and then viewWillAppear again, so whatever is undone
// here has to be restored there.
void LSHookMePage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_MePage_viewWillLayoutSubviews;
// Comes before the view lays out its subviews, so that layout can still overwrite frames set here;
// viewDidLayoutSubviews sees the finished ones.
void LSHookMePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_MePage_viewDidLayoutSubviews;
void LSHookMePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(id)> orig_MePage_scrollViewDidScroll;
// Called for each change of the content offset, many times a second during a drag, so the work has
// to stay small.
void LSHookMePage_scrollViewDidScroll(UIViewController* self, SEL cmd, id scrollView);
extern objc::Original<void(id)> orig_MePage_traitCollectionDidChange;
void LSHookMePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
void LSAddedMePage_lsApplyMePageBackground(UIViewController* self, SEL cmd);
void LSAddedMePage_lsApplyMePageRoundCards(UIViewController* self, SEL cmd);

// WhiteCellList
extern objc::Original<void()> orig_WhiteCellList_viewWillLayoutSubviews;
void LSHookWhiteCellList_viewWillLayoutSubviews(UIViewController* self, SEL cmd);

// GlobalBgPage
extern objc::Original<void(BOOL)> orig_GlobalBgPage_viewWillAppear;
void LSHookGlobalBgPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_GlobalBgPage_viewDidAppear;
void LSHookGlobalBgPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_GlobalBgPage_viewDidLayoutSubviews;
void LSHookGlobalBgPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// ButtonPage
extern objc::Original<void()> orig_ButtonPage_viewDidLayoutSubviews;
void LSHookButtonPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// ChatPageTable
extern objc::Original<void()> orig_ChatPageTable_viewDidLayoutSubviews;
void LSHookChatPageTable_viewDidLayoutSubviews(UIViewController* self, SEL cmd);

// PageLayout
extern objc::Original<void()> orig_PageLayout_viewDidLayoutSubviews;
void LSHookPageLayout_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
