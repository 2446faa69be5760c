#include "lustrine/hooks/pages/LSListPageHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- RoundCardTable

objc::Original<void()> orig_RoundCardTable_layoutSubviews;
void LSHookRoundCardTable_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundCardTable_layoutSubviews(self, cmd);
}

objc::Original<void()> orig_RoundCardTable_reloadData;
void LSHookRoundCardTable_reloadData(UIView* self, SEL cmd) {
    orig_RoundCardTable_reloadData(self, cmd);
}

// --- RoundCardHeaderFooter

objc::Original<void()> orig_RoundCardHeaderFooter_layoutSubviews;
void LSHookRoundCardHeaderFooter_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundCardHeaderFooter_layoutSubviews(self, cmd);
}

// --- StoryFront

objc::Original<void()> orig_StoryFront_wrapFrontView;
void LSHookStoryFront_wrapFrontView(UIViewController* self, SEL cmd) {
    orig_StoryFront_wrapFrontView(self, cmd);
}

objc::Original<void()> orig_StoryFront_setupNoStoryView;
void LSHookStoryFront_setupNoStoryView(UIViewController* self, SEL cmd) {
    orig_StoryFront_setupNoStoryView(self, cmd);
}

objc::Original<void()> orig_StoryFront_setupTextStateView;
void LSHookStoryFront_setupTextStateView(UIViewController* self, SEL cmd) {
    orig_StoryFront_setupTextStateView(self, cmd);
}

objc::Original<void()> orig_StoryFront_viewDidLoad;
void LSHookStoryFront_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_StoryFront_viewDidLoad(self, cmd);
}

objc::Original<void(BOOL)> orig_StoryFront_viewWillAppear;
void LSHookStoryFront_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_StoryFront_viewWillAppear(self, cmd, animated);
}

objc::Original<void()> orig_StoryFront_viewDidLayoutSubviews;
void LSHookStoryFront_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_StoryFront_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(BOOL)> orig_StoryFront_viewDidAppear;
void LSHookStoryFront_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_StoryFront_viewDidAppear(self, cmd, animated);
}

objc::Original<void(id)> orig_StoryFront_traitCollectionDidChange;
void LSHookStoryFront_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_StoryFront_traitCollectionDidChange(self, cmd, previousTraits);
}

void LSAddedStoryFront_lsClearFrontViewBackgrounds(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedStoryFront_lsApplyFrontViewBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- StoryFrontBar

objc::Original<Strong<NSObject>()> orig_StoryFrontBar_navigationBarBackgroundColor;
Strong<NSObject> LSHookStoryFrontBar_navigationBarBackgroundColor(UIViewController* self, SEL cmd) {
    return orig_StoryFrontBar_navigationBarBackgroundColor(self, cmd);
}

objc::Original<void()> orig_StoryFrontBar_reloadView;
void LSHookStoryFrontBar_reloadView(UIViewController* self, SEL cmd) {
    orig_StoryFrontBar_reloadView(self, cmd);
}

// --- Discover

objc::Original<void()> orig_Discover_viewDidLoad;
void LSHookDiscover_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_Discover_viewDidLoad(self, cmd);
}

objc::Original<void(BOOL)> orig_Discover_viewWillAppear;
void LSHookDiscover_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_Discover_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_Discover_viewDidAppear;
void LSHookDiscover_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_Discover_viewDidAppear(self, cmd, animated);
}

objc::Original<CGFloat(id, NSInteger)> orig_Discover_tableView_heightForHeaderInSection;
CGFloat
LSHookDiscover_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_Discover_tableView_heightForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<Strong<NSObject>(id, NSInteger)> orig_Discover_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookDiscover_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_Discover_tableView_viewForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<CGFloat(id, NSInteger)> orig_Discover_tableView_heightForFooterInSection;
CGFloat
LSHookDiscover_tableView_heightForFooterInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_Discover_tableView_heightForFooterInSection(self, cmd, tableView, section);
}

objc::Original<Strong<NSObject>(id, NSInteger)> orig_Discover_tableView_viewForFooterInSection;
Strong<NSObject>
LSHookDiscover_tableView_viewForFooterInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_Discover_tableView_viewForFooterInSection(self, cmd, tableView, section);
}

// --- CellClearPage

objc::Original<void(BOOL)> orig_CellClearPage_viewWillAppear;
void LSHookCellClearPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_CellClearPage_viewWillAppear(self, cmd, animated);
}

// --- FinderTab

objc::Original<void()> orig_FinderTab_layoutSubviews;
void LSHookFinderTab_layoutSubviews(UIView* self, SEL cmd) {
    orig_FinderTab_layoutSubviews(self, cmd);
}

// --- CellClearPage2

objc::Original<void(BOOL)> orig_CellClearPage2_viewDidAppear;
void LSHookCellClearPage2_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_CellClearPage2_viewDidAppear(self, cmd, animated);
}

// --- ChatsPage

objc::Original<void(BOOL)> orig_ChatsPage_viewWillAppear;
void LSHookChatsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatsPage_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_ChatsPage_viewDidAppear;
void LSHookChatsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatsPage_viewDidAppear(self, cmd, animated);
}

// --- RoundCardPage

objc::Original<void(BOOL)> orig_RoundCardPage_viewWillAppear;
void LSHookRoundCardPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_RoundCardPage_viewWillAppear(self, cmd, animated);
}

// --- MePage

objc::Original<void()> orig_MePage_viewDidLoad;
void LSHookMePage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_MePage_viewDidLoad(self, cmd);
}

objc::Original<void(BOOL)> orig_MePage_viewWillAppear;
void LSHookMePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_MePage_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_MePage_viewDidAppear;
void LSHookMePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_MePage_viewDidAppear(self, cmd, animated);
}

objc::Original<CGFloat(id, NSInteger)> orig_MePage_tableView_heightForHeaderInSection;
CGFloat
LSHookMePage_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_MePage_tableView_heightForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<Strong<NSObject>(id, NSInteger)> orig_MePage_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookMePage_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_MePage_tableView_viewForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<void(BOOL)> orig_MePage_viewWillDisappear;
void LSHookMePage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_MePage_viewWillDisappear(self, cmd, animated);
}

objc::Original<void()> orig_MePage_viewWillLayoutSubviews;
void LSHookMePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MePage_viewWillLayoutSubviews(self, cmd);
}

objc::Original<void()> orig_MePage_viewDidLayoutSubviews;
void LSHookMePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MePage_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_MePage_scrollViewDidScroll;
void LSHookMePage_scrollViewDidScroll(UIViewController* self, SEL cmd, id scrollView) {
    orig_MePage_scrollViewDidScroll(self, cmd, scrollView);
}

objc::Original<void(id)> orig_MePage_traitCollectionDidChange;
void LSHookMePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_MePage_traitCollectionDidChange(self, cmd, previousTraits);
}

void LSAddedMePage_lsApplyMePageBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

void LSAddedMePage_lsApplyMePageRoundCards(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- WhiteCellList

objc::Original<void()> orig_WhiteCellList_viewWillLayoutSubviews;
void LSHookWhiteCellList_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_WhiteCellList_viewWillLayoutSubviews(self, cmd);
}

// --- GlobalBgPage

objc::Original<void(BOOL)> orig_GlobalBgPage_viewWillAppear;
void LSHookGlobalBgPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_GlobalBgPage_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_GlobalBgPage_viewDidAppear;
void LSHookGlobalBgPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_GlobalBgPage_viewDidAppear(self, cmd, animated);
}

objc::Original<void()> orig_GlobalBgPage_viewDidLayoutSubviews;
void LSHookGlobalBgPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_GlobalBgPage_viewDidLayoutSubviews(self, cmd);
}

// --- ButtonPage

objc::Original<void()> orig_ButtonPage_viewDidLayoutSubviews;
void LSHookButtonPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ButtonPage_viewDidLayoutSubviews(self, cmd);
}

// --- ChatPageTable

objc::Original<void()> orig_ChatPageTable_viewDidLayoutSubviews;
void LSHookChatPageTable_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ChatPageTable_viewDidLayoutSubviews(self, cmd);
}

// --- PageLayout

objc::Original<void()> orig_PageLayout_viewDidLayoutSubviews;
void LSHookPageLayout_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_PageLayout_viewDidLayoutSubviews(self, cmd);
}
