#include "lustrine/hooks/loader/LSInstallTable.h"

#include "lustrine/hooks/chat/LSBubbleHooks.h"
#include "lustrine/hooks/chat/LSCellIconHooks.h"
#include "lustrine/hooks/chat/LSChatPageHooks.h"
#include "lustrine/hooks/chat/LSImageNameHooks.h"
#include "lustrine/hooks/chat/LSInputBarHooks.h"
#include "lustrine/hooks/chat/LSPageBackgroundHooks.h"
#include "lustrine/hooks/chat/LSSearchBarHooks.h"
#include "lustrine/hooks/chat/LSSessionListHooks.h"
#include "lustrine/hooks/chat/LSTabBarHooks.h"
#include "lustrine/hooks/loader/LSRoundCardHooks.h"
#include "lustrine/hooks/loader/LSSettingsEntryHooks.h"
#include "lustrine/hooks/pages/LSBadgeMenuHooks.h"
#include "lustrine/hooks/pages/LSBannerHooks.h"
#include "lustrine/hooks/pages/LSListPageHooks.h"
#include "lustrine/hooks/pages/LSMessageCellHooks.h"
#include "lustrine/hooks/pages/LSMomentsHooks.h"
#include "lustrine/hooks/pages/LSNavigationBarHooks.h"
#include "lustrine/hooks/pages/LSRedPacketHooks.h"
#include "lustrine/hooks/pages/LSViewClearingHooks.h"

namespace {

template <auto Body, auto Slot>
void installReplacement(Class target, SEL sel) {
    MSHookMessageEx(target, sel, Body, Slot);
}

template <auto Body>
bool addMethod(Class cls, SEL sel, const char* types) {
    return objc::class_addMethod(cls, sel, Body, types);
}

template <class F>
objc::RawFn rawBody(F fn) {
    return reinterpret_cast<objc::RawFn>(fn);
}

} // namespace

// A replaced selector names its body LSHook<Role>_<Name> and its slot
// orig_<Role>_<Name>; an added method names its body LSAdded<Role>_<Name>.
#define LS_REPLACE_SITE(Role, Name, Selector, ClassSide)                                                    \
    LSReplacedSite{Selector, ClassSide, &installReplacement<&LSHook##Role##_##Name, &orig_##Role##_##Name>, \
                   &orig_##Role##_##Name, rawBody(&LSHook##Role##_##Name)}
#define LS_REPLACE(Role, Name, Selector) LS_REPLACE_SITE(Role, Name, Selector, false)
#define LS_REPLACE_CLASS_SIDE(Role, Name, Selector) LS_REPLACE_SITE(Role, Name, Selector, true)
#define LS_ADD(Role, Name, Selector, Types) \
    LSAddedSite{Selector, Types, &addMethod<&LSAdded##Role##_##Name>, rawBody(&LSAdded##Role##_##Name)}

Class LSHostClassRef::resolve() const {
    if (role) return LSHostClass(*role);
    return objc::objc_getClass(literalName);
}

std::string LSHostClassRef::name() const { return role ? LSHostClassName(*role) : std::string(literalName); }

const std::vector<LSInstallRow>& LSInstallTable() {
    static const std::vector<LSInstallRow> s_rows = {
        {1, LSHostRole::HostSettings,
         {
             LS_REPLACE(HostSettings, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(HostSettings, reloadTableData, "reloadTableData"),
             LS_REPLACE(HostSettings, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(HostSettings, viewDidAppear, "viewDidAppear:"),
         },
         {
             LS_ADD(HostSettings, lsOpenSettings, "lsOpenSettings", "v@:"),
         }},
        {2, LSHostRole::HostSettingsAlt,
         {
             LS_REPLACE(HostSettingsAlt, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(HostSettingsAlt, viewDidLoad, "viewDidLoad"),
         },
         {}},
        {3, LSHostRole::PluginManager,
         {
             LS_REPLACE_CLASS_SIDE(PluginManager, sharedInstance, "sharedInstance"),
         },
         {}},
        {4, LSHostRole::PluginManagerPage,
         {
             LS_REPLACE(PluginManagerPage, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(PluginManagerPage, viewWillAppear, "viewWillAppear:"),
         },
         {}},
        {5, LSHostRole::BasePage,
         {
             LS_REPLACE(BasePage, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(BasePage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(BasePage, viewWillLayoutSubviews, "viewWillLayoutSubviews"),
             LS_REPLACE(BasePage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(BasePage, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {}},
        {6, LSHostRole::BaseTablePage,
         {
             LS_REPLACE(BaseTablePage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(BaseTablePage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(BaseTablePage, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {}},
        {7, "UIImage",
         {
             LS_REPLACE_CLASS_SIDE(UIImage, imageNamed, "imageNamed:"),
             LS_REPLACE_CLASS_SIDE(UIImage, imageNamed_inBundle_compatibleWithTraitCollection,
                 "imageNamed:inBundle:compatibleWithTraitCollection:"),
             LS_REPLACE_CLASS_SIDE(UIImage, imageNamed_withTrait, "_imageNamed:withTrait:"),
             LS_REPLACE_CLASS_SIDE(UIImage, imageNamed_inBundle_withConfiguration,
                 "imageNamed:inBundle:withConfiguration:"),
         },
         {}},
        {8, "WCSVGImage",
         {
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed, "imageNamed:"),
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed_color, "imageNamed:color:"),
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed_color_alpha, "imageNamed:color:alpha:"),
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed_color_alpha_rotate, "imageNamed:color:alpha:rotate:"),
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed_size_color, "imageNamed:size:color:"),
             LS_REPLACE_CLASS_SIDE(WCSVGImage, imageNamed_size_color_alpha_rotate,
                 "imageNamed:size:color:alpha:rotate:"),
         },
         {}},
        {9, "MMThemeManager",
         {
             LS_REPLACE(MMThemeManager, imageNamed, "imageNamed:"),
             LS_REPLACE(MMThemeManager, imageNamed_warnIfNotFound, "imageNamed:warnIfNotFound:"),
             LS_REPLACE(MMThemeManager, imageNamed_Alpha_Suffix, "imageNamed:Alpha:Suffix:"),
             LS_REPLACE(MMThemeManager, svgImageNamed_size_color_alpha_angle_ignoreNotFound,
                 "svgImageNamed:size:color:alpha:angle:ignoreNotFound:"),
         },
         {}},
        {10, "VoicePlayingView",
         {
             LS_REPLACE(VoicePlayingView, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {11, LSHostRole::ColorConfig,
         {
             LS_REPLACE(ColorConfig, loadColorFromXML, "loadColorFromXML"),
         },
         {}},
        {12, LSHostRole::InputToolbarStyle,
         {
             LS_REPLACE_CLASS_SIDE(InputToolbarStyle, toolBarBackgroundColor, "toolBarBackgroundColor"),
             LS_REPLACE_CLASS_SIDE(InputToolbarStyle, toolBarBlur, "toolBarBlur"),
             LS_REPLACE_CLASS_SIDE(InputToolbarStyle, seperatorColor, "seperatorColor"),
             LS_REPLACE_CLASS_SIDE(InputToolbarStyle, cellBackgroundColor, "cellBackgroundColor"),
         },
         {}},
        {13, LSHostRole::BubbleImageProvider,
         {
             LS_REPLACE(BubbleImageProvider, getBubbleImage_isDarkMode_useCache, "getBubbleImage:isDarkMode:useCache:"),
             LS_REPLACE(BubbleImageProvider, edgeInsets, "edgeInsets"),
         },
         {}},
        {14, LSHostRole::ChatBackgroundManager,
         {
             LS_REPLACE(ChatBackgroundManager, getChatBackgroundViewForUser, "getChatBackgroundViewForUser:"),
             LS_REPLACE(ChatBackgroundManager, addBgMaskToImageView, "addBgMaskToImageView:"),
         },
         {}},
        {15, "MMTabBar",
         {
             LS_REPLACE(MMTabBar, pointInside_withEvent, "pointInside:withEvent:"),
             LS_REPLACE(MMTabBar, setFrame, "setFrame:"),
             LS_REPLACE(MMTabBar, didAddSubview, "didAddSubview:"),
             LS_REPLACE(MMTabBar, setTabBarBackgroundColor_useBlur, "setTabBarBackgroundColor:useBlur:"),
             LS_REPLACE(MMTabBar, addCustomBackground, "addCustomBackground"),
             LS_REPLACE(MMTabBar, configureClearBackground, "configureClearBackground"),
             LS_REPLACE(MMTabBar, traitCollectionDidChange, "traitCollectionDidChange:"),
             LS_REPLACE(MMTabBar, didMoveToWindow, "didMoveToWindow"),
             LS_REPLACE(MMTabBar, snapshotViewAfterScreenUpdates, "snapshotViewAfterScreenUpdates:"),
             LS_REPLACE(MMTabBar, setHidden, "setHidden:"),
             LS_REPLACE(MMTabBar, layoutSubviews, "layoutSubviews"),
         },
         {
             LS_ADD(MMTabBar, lsApplyLiquidTabBarState, "lsApplyLiquidTabBarState:", "v@:@"),
             LS_ADD(MMTabBar, lsApplyTabBarBackground, "lsApplyTabBarBackground", "v@:"),
         }},
        {16, "UINavigationController",
         {
             LS_REPLACE(UINavigationController, pushViewController_animated, "pushViewController:animated:"),
             LS_REPLACE(UINavigationController, popViewControllerAnimated, "popViewControllerAnimated:"),
             LS_REPLACE(UINavigationController, popToRootViewControllerAnimated, "popToRootViewControllerAnimated:"),
             LS_REPLACE(UINavigationController, popToViewController_animated, "popToViewController:animated:"),
         },
         {}},
        {17, LSHostRole::ChatTopTips,
         {
             LS_REPLACE(ChatTopTips, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {18, LSHostRole::ChatHeaderBar,
         {
             LS_REPLACE(ChatHeaderBar, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {19, LSHostRole::ChatHeaderBar2,
         {
             LS_REPLACE(ChatHeaderBar2, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {20, LSHostRole::ChatPage,
         {
             LS_REPLACE(ChatPage, mmNavigationController_animationControllerForOperation_fromViewController_toViewController,
                 "mmNavigationController:animationControllerForOperation:fromViewController:toViewController:"),
             LS_REPLACE(ChatPage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(ChatPage, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(ChatPage, reloadBackgroundView, "reloadBackgroundView"),
             LS_REPLACE(ChatPage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(ChatPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(ChatPage, showReceiveMsgTips, "showReceiveMsgTips"),
             LS_REPLACE(ChatPage, traitCollectionDidChange, "traitCollectionDidChange:"),
             LS_REPLACE(ChatPage, viewWillDisappear, "viewWillDisappear:"),
             LS_REPLACE(ChatPage, tableView_numberOfRowsInSection, "tableView:numberOfRowsInSection:"),
             LS_REPLACE(ChatPage, tableView_heightForRowAtIndexPath, "tableView:heightForRowAtIndexPath:"),
         },
         {
             LS_ADD(ChatPage, lsApplyChatBackground, "lsApplyChatBackground", "v@:"),
             LS_ADD(ChatPage, lsBuildPinBar, "lsBuildPinBar", "v@:"),
             LS_ADD(ChatPage, lsPinBarButtonTapped, "lsPinBarButtonTapped:", "v@:@"),
             LS_ADD(ChatPage, lsApplyChatNavBar, "lsApplyChatNavBar", "v@:"),
             LS_ADD(ChatPage, lsApplyUnreadTipsColors, "lsApplyUnreadTipsColors", "v@:"),
         }},
        {21, "UIButton",
         {
             LS_REPLACE(UIButton, setImage_forState, "setImage:forState:"),
         },
         {
             LS_ADD(UIButton, lsForwardButtonTap, "lsForwardButtonTap:", "v@:@"),
         }},
        {22, LSHostRole::InputToolView,
         {
             LS_REPLACE(InputToolView, setFrame, "setFrame:"),
         },
         {}},
        {23, LSHostRole::InputTalkButton,
         {
             LS_REPLACE(InputTalkButton, setFrame, "setFrame:"),
             LS_REPLACE(InputTalkButton, setBackgroundImage_forState, "setBackgroundImage:forState:"),
             LS_REPLACE(InputTalkButton, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {}},
        {24, LSHostRole::InputTextContainer,
         {
             LS_REPLACE(InputTextContainer, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {25, LSHostRole::SearchBar,
         {
             LS_REPLACE(SearchBar, setUnactiveStyle, "setUnactiveStyle"),
             LS_REPLACE(SearchBar, setUnactiveStyleWithEnableRestore, "setUnactiveStyleWithEnableRestore"),
             LS_REPLACE(SearchBar, restore, "restore"),
             LS_REPLACE(SearchBar, initContanerView, "initContanerView"),
             LS_REPLACE(SearchBar, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(SearchBar, didMoveToWindow, "didMoveToWindow"),
             LS_REPLACE(SearchBar, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {}},
        {26, LSHostRole::SessionList,
         {
             LS_REPLACE(SessionList, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(SessionList, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(SessionList, tableView_numberOfRowsInSection, "tableView:numberOfRowsInSection:"),
             LS_REPLACE(SessionList, tableView_heightForRowAtIndexPath, "tableView:heightForRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_cellForRowAtIndexPath, "tableView:cellForRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_didSelectRowAtIndexPath, "tableView:didSelectRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_willBeginEditingRowAtIndexPath,
                 "tableView:willBeginEditingRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_didEndEditingRowAtIndexPath, "tableView:didEndEditingRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_commitEditingStyle_forRowAtIndexPath,
                 "tableView:commitEditingStyle:forRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_leadingSwipeActionsConfigurationForRowAtIndexPath,
                 "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:"),
             LS_REPLACE(SessionList, tableView_heightForHeaderInSection, "tableView:heightForHeaderInSection:"),
             LS_REPLACE(SessionList, tableView_viewForHeaderInSection, "tableView:viewForHeaderInSection:"),
             LS_REPLACE(SessionList, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(SessionList, viewWillDisappear, "viewWillDisappear:"),
         },
         {
             LS_ADD(SessionList, gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer,
                 "gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:", "B@:@@"),
             LS_ADD(SessionList, lsHandleFilterSwipe, "lsHandleFilterSwipe:", "v@:@"),
             LS_ADD(SessionList, lsResetTableEditing, "lsResetTableEditing:", "v@:@"),
             LS_ADD(SessionList, lsFilterTabTapped, "lsFilterTabTapped:", "v@:@"),
         }},
        {27, "AttachmentButton",
         {
             LS_REPLACE(AttachmentButton, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {28, LSHostRole::ChatPanel,
         {
             LS_REPLACE(ChatPanel, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {29, LSHostRole::PanelScroll,
         {
             LS_REPLACE(PanelScroll, setContentOffset, "setContentOffset:"),
         },
         {}},
        {30, LSHostRole::ChatScroll,
         {
             LS_REPLACE(ChatScroll, setContentOffset, "setContentOffset:"),
         },
         {}},
        {31, LSHostRole::NavBarView,
         {
             LS_REPLACE(NavBarView, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {32, "UISwipeActionPullView",
         {
             LS_REPLACE(UISwipeActionPullView, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {33, LSHostRole::CardCellBackground,
         {
             LS_REPLACE(CardCellBackground, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {34, LSHostRole::TablePage,
         {
             LS_REPLACE(TablePage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {35, LSHostRole::CollectionPage,
         {
             LS_REPLACE(CollectionPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {36, LSHostRole::BackgroundTable,
         {
             LS_REPLACE(BackgroundTable, didMoveToWindow, "didMoveToWindow"),
         },
         {}},
        {37, LSHostRole::CollectionPage2,
         {
             LS_REPLACE(CollectionPage2, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {38, LSHostRole::WalletEntry,
         {
             LS_REPLACE(WalletEntry, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {39, LSHostRole::WalletCell,
         {
             LS_REPLACE(WalletCell, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(WalletCell, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {40, "WCPayWalletBusinessSectionHeader",
         {
             LS_REPLACE(WCPayWalletBusinessSectionHeader, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {41, LSHostRole::IconImageView,
         {
             LS_REPLACE(IconImageView, setImage, "setImage:"),
         },
         {}},
        {42, LSHostRole::SettingCell,
         {
             LS_REPLACE(SettingCell, didMoveToSuperview, "didMoveToSuperview"),
             LS_REPLACE(SettingCell, setBackgroundColor, "setBackgroundColor:"),
             LS_REPLACE(SettingCell, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {43, LSHostRole::MomentsPage,
         {
             LS_REPLACE(MomentsPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {44, LSHostRole::MomentsHeader,
         {
             LS_REPLACE(MomentsHeader, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {45, LSHostRole::MomentsContent,
         {
             LS_REPLACE(MomentsContent, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {46, LSHostRole::MomentsCell,
         {
             LS_REPLACE(MomentsCell, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {47, LSHostRole::FadingNavPage,
         {
             LS_REPLACE(FadingNavPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(FadingNavPage, viewWillDisappear, "viewWillDisappear:"),
         },
         {}},
        {48, LSHostRole::HomeStylePage,
         {
             LS_REPLACE(HomeStylePage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(HomeStylePage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(HomeStylePage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(HomeStylePage, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {
             LS_ADD(HomeStylePage, lsApplyHomeStyleBackground, "lsApplyHomeStyleBackground", "v@:"),
         }},
        {49, LSHostRole::ContactsPage,
         {
             LS_REPLACE(ContactsPage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(ContactsPage, viewDidAppear, "viewDidAppear:"),
         },
         {}},
        {50, LSHostRole::ItemIconView,
         {
             LS_REPLACE(ItemIconView, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {51, LSHostRole::HeadView,
         {
             LS_REPLACE(HeadView, updateHeadView, "updateHeadView"),
         },
         {}},
        {52, LSHostRole::RoundCardTable,
         {
             LS_REPLACE(RoundCardTable, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(RoundCardTable, reloadData, "reloadData"),
         },
         {}},
        {53, LSHostRole::RoundCardHeaderFooter,
         {
             LS_REPLACE(RoundCardHeaderFooter, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {54, LSHostRole::StoryFront,
         {
             LS_REPLACE(StoryFront, wrapFrontView, "wrapFrontView"),
             LS_REPLACE(StoryFront, setupNoStoryView, "setupNoStoryView"),
             LS_REPLACE(StoryFront, setupTextStateView, "setupTextStateView"),
             LS_REPLACE(StoryFront, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(StoryFront, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(StoryFront, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(StoryFront, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(StoryFront, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {
             LS_ADD(StoryFront, lsClearFrontViewBackgrounds, "lsClearFrontViewBackgrounds", "v@:"),
             LS_ADD(StoryFront, lsApplyFrontViewBackground, "lsApplyFrontViewBackground", "v@:"),
         }},
        {55, LSHostRole::StoryFrontBar,
         {
             LS_REPLACE(StoryFrontBar, navigationBarBackgroundColor, "navigationBarBackgroundColor"),
             LS_REPLACE(StoryFrontBar, reloadView, "reloadView"),
         },
         {}},
        {56, LSHostRole::Discover,
         {
             LS_REPLACE(Discover, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(Discover, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(Discover, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(Discover, tableView_heightForHeaderInSection, "tableView:heightForHeaderInSection:"),
             LS_REPLACE(Discover, tableView_viewForHeaderInSection, "tableView:viewForHeaderInSection:"),
             LS_REPLACE(Discover, tableView_heightForFooterInSection, "tableView:heightForFooterInSection:"),
             LS_REPLACE(Discover, tableView_viewForFooterInSection, "tableView:viewForFooterInSection:"),
         },
         {}},
        {57, LSHostRole::CellClearPage,
         {
             LS_REPLACE(CellClearPage, viewWillAppear, "viewWillAppear:"),
         },
         {}},
        {58, LSHostRole::FinderTab,
         {
             LS_REPLACE(FinderTab, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {59, LSHostRole::CellClearPage2,
         {
             LS_REPLACE(CellClearPage2, viewDidAppear, "viewDidAppear:"),
         },
         {}},
        {60, LSHostRole::ChatsPage,
         {
             LS_REPLACE(ChatsPage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(ChatsPage, viewDidAppear, "viewDidAppear:"),
         },
         {}},
        {61, LSHostRole::RoundCardPage,
         {
             LS_REPLACE(RoundCardPage, viewWillAppear, "viewWillAppear:"),
         },
         {}},
        {62, LSHostRole::MePage,
         {
             LS_REPLACE(MePage, viewDidLoad, "viewDidLoad"),
             LS_REPLACE(MePage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(MePage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(MePage, tableView_heightForHeaderInSection, "tableView:heightForHeaderInSection:"),
             LS_REPLACE(MePage, tableView_viewForHeaderInSection, "tableView:viewForHeaderInSection:"),
             LS_REPLACE(MePage, viewWillDisappear, "viewWillDisappear:"),
             LS_REPLACE(MePage, viewWillLayoutSubviews, "viewWillLayoutSubviews"),
             LS_REPLACE(MePage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(MePage, scrollViewDidScroll, "scrollViewDidScroll:"),
             LS_REPLACE(MePage, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {
             LS_ADD(MePage, lsApplyMePageBackground, "lsApplyMePageBackground", "v@:"),
             LS_ADD(MePage, lsApplyMePageRoundCards, "lsApplyMePageRoundCards", "v@:"),
         }},
        {63, LSHostRole::AvatarView,
         {
             LS_REPLACE(AvatarView, initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner,
                 "initWithUsrName:headImgUrl:bAutoUpdate:bRoundCorner:"),
             LS_REPLACE(AvatarView, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(AvatarView, setConerSize, "setConerSize:"),
             LS_REPLACE(AvatarView, didMoveToSuperview, "didMoveToSuperview"),
         },
         {}},
        {64, LSHostRole::RoundAvatarView,
         {
             LS_REPLACE(RoundAvatarView, initWithRoundCorner, "initWithRoundCorner:"),
             LS_REPLACE(RoundAvatarView, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(RoundAvatarView, setConerSize, "setConerSize:"),
         },
         {}},
        {65, LSHostRole::ChatContent,
         {
             LS_REPLACE(ChatContent, isShowHeadImage, "isShowHeadImage"),
             LS_REPLACE(ChatContent, isShowSourceView, "isShowSourceView"),
         },
         {}},
        {66, LSHostRole::BubbleText,
         {
             LS_REPLACE(BubbleText, contentTextColor, "contentTextColor"),
         },
         {}},
        {67, LSHostRole::ColorFilterView,
         {
             LS_REPLACE(ColorFilterView, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {68, "YYAsyncImageView",
         {
             LS_REPLACE(YYAsyncImageView, setFrame, "setFrame:"),
         },
         {}},
        {69, LSHostRole::MessageCell,
         {
             LS_REPLACE(MessageCell, setChatRoomNameLabelTextColor, "setChatRoomNameLabelTextColor"),
             LS_REPLACE(MessageCell, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(MessageCell, setHighlighted, "setHighlighted:"),
             LS_REPLACE(MessageCell, setHighlighted_animated, "setHighlighted:animated:"),
             LS_REPLACE(MessageCell, prepareForReuse, "prepareForReuse"),
         },
         {}},
        {70, LSHostRole::HongbaoCover,
         {
             LS_REPLACE(HongbaoCover, didMoveToWindow, "didMoveToWindow"),
         },
         {}},
        {71, LSHostRole::TipsButton,
         {
             LS_REPLACE(TipsButton, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {72, LSHostRole::WhiteCellList,
         {
             LS_REPLACE(WhiteCellList, viewWillLayoutSubviews, "viewWillLayoutSubviews"),
         },
         {}},
        {73, LSHostRole::HighlightCell,
         {
             LS_REPLACE(HighlightCell, setHighlighted, "setHighlighted:"),
             LS_REPLACE(HighlightCell, setHighlighted_animated, "setHighlighted:animated:"),
             LS_REPLACE(HighlightCell, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {74, LSHostRole::HongbaoMessage,
         {
             LS_REPLACE(HongbaoMessage, updateTitleLabel, "updateTitleLabel"),
             LS_REPLACE(HongbaoMessage, updateDescLabel, "updateDescLabel"),
         },
         {}},
        {75, LSHostRole::HongbaoLayout,
         {
             LS_REPLACE(HongbaoLayout, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {76, LSHostRole::MenuItem,
         {
             LS_REPLACE(MenuItem, updateWithItem, "updateWithItem:"),
         },
         {}},
        {77, LSHostRole::PlusMenu,
         {
             LS_REPLACE(PlusMenu, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {78, LSHostRole::Badge,
         {
             LS_REPLACE(Badge, setRedDotImageWithDiameter_shouldStretch, "setRedDotImageWithDiameter:shouldStretch:"),
             LS_REPLACE(Badge, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(Badge, innerSetBadgeShape, "innerSetBadgeShape"),
             LS_REPLACE(Badge, innerSetCircleShape, "innerSetCircleShape"),
         },
         {}},
        {79, "MMTabBarItemView",
         {
             LS_REPLACE(MMTabBarItemView, setSelected, "setSelected:"),
             LS_REPLACE(MMTabBarItemView, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {80, "ChatTimeCellView",
         {
             LS_REPLACE(ChatTimeCellView, layoutInternal, "layoutInternal"),
             LS_REPLACE(ChatTimeCellView, didMoveToWindow, "didMoveToWindow"),
         },
         {}},
        {81, LSHostRole::Banner,
         {
             LS_REPLACE(Banner, sizeToFitWidth, "sizeToFitWidth:"),
             LS_REPLACE(Banner, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(Banner, updateRoundCornerMask, "updateRoundCornerMask"),
             LS_REPLACE(Banner, setupLayout, "setupLayout"),
             LS_REPLACE(Banner, updateWithItem, "updateWithItem:"),
         },
         {}},
        {82, LSHostRole::BannerController,
         {
             LS_REPLACE(BannerController, relayoutUI, "relayoutUI"),
             LS_REPLACE(BannerController, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {
             LS_ADD(BannerController, lsApplyBannerMask, "lsApplyBannerMask", "v@:"),
         }},
        {83, LSHostRole::GlobalBgPage,
         {
             LS_REPLACE(GlobalBgPage, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(GlobalBgPage, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(GlobalBgPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {84, LSHostRole::AlphaCell,
         {
             LS_REPLACE(AlphaCell, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(AlphaCell, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {85, LSHostRole::BarButton,
         {
             LS_REPLACE(BarButton, setImage_forState, "setImage:forState:"),
         },
         {}},
        {86, LSHostRole::BaseController,
         {
             LS_REPLACE(BaseController, navigationBarBackgroundColor, "navigationBarBackgroundColor"),
             LS_REPLACE(BaseController, navigationBarBlurEffect, "navigationBarBlurEffect"),
             LS_REPLACE(BaseController, showNavigationBarSepLine, "showNavigationBarSepLine"),
             LS_REPLACE(BaseController, getForegroundColor, "getForegroundColor"),
             LS_REPLACE(BaseController, navigationTitleColor, "navigationTitleColor"),
             LS_REPLACE(BaseController, getDefaultForegroundColor, "getDefaultForegroundColor"),
             LS_REPLACE(BaseController, preferredStatusBarStyle, "preferredStatusBarStyle"),
             LS_REPLACE(BaseController, viewSafeAreaInsetsDidChange, "viewSafeAreaInsetsDidChange"),
             LS_REPLACE(BaseController, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(BaseController, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(BaseController, viewDidAppear, "viewDidAppear:"),
             LS_REPLACE(BaseController, viewWillDisappear, "viewWillDisappear:"),
             LS_REPLACE(BaseController, onNavigationBarBackgroundColorChange, "onNavigationBarBackgroundColorChange"),
             LS_REPLACE(BaseController, updateNavigationBar, "updateNavigationBar"),
             LS_REPLACE(BaseController, restoreNavigationBarBkg, "restoreNavigationBarBkg"),
             LS_REPLACE(BaseController, removeNavigationBarBkg, "removeNavigationBarBkg"),
             LS_REPLACE(BaseController, traitCollectionDidChange, "traitCollectionDidChange:"),
             LS_REPLACE(BaseController, viewDidLoad, "viewDidLoad"),
         },
         {
             LS_ADD(BaseController, lsShouldThemeNavigationBar, "lsShouldThemeNavigationBar", "B@:"),
             LS_ADD(BaseController, lsNavBarOptionA, "lsNavBarOptionA", "B@:"),
             LS_ADD(BaseController, lsIsNavBarExcludedController, "lsIsNavBarExcludedController", "B@:"),
             LS_ADD(BaseController, lsIsMomentsController, "lsIsMomentsController", "B@:"),
             LS_ADD(BaseController, lsNavBarOptionB, "lsNavBarOptionB", "B@:"),
             LS_ADD(BaseController, lsApplyNavigationBarTheme, "lsApplyNavigationBarTheme", "v@:"),
             LS_ADD(BaseController, lsNavigationBarTick, "lsNavigationBarTick:", "v@:@"),
             LS_ADD(BaseController, lsApplyMomentsNavigationBackground, "lsApplyMomentsNavigationBackground", "v@:"),
             LS_ADD(BaseController, lsNavBarNoop, "lsNavBarNoop", "v@:"),
         }},
        {87, LSHostRole::NavigationBar,
         {
             LS_REPLACE(NavigationBar, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {88, "UIVisualEffectView",
         {
             LS_REPLACE(UIVisualEffectView, setHidden, "setHidden:"),
             LS_REPLACE(UIVisualEffectView, setAlpha, "setAlpha:"),
             LS_REPLACE(UIVisualEffectView, didMoveToSuperview, "didMoveToSuperview"),
         },
         {}},
        {89, "UIViewController",
         {
             LS_REPLACE(UIViewController, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(UIViewController, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {}},
        {90, "UIView",
         {
             LS_REPLACE(UIView, setBackgroundColor, "setBackgroundColor:"),
             LS_REPLACE(UIView, didMoveToSuperview, "didMoveToSuperview"),
             LS_REPLACE(UIView, didMoveToWindow, "didMoveToWindow"),
             LS_REPLACE(UIView, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(UIView, setFrame, "setFrame:"),
         },
         {}},
        {91, LSHostRole::ButtonPage,
         {
             LS_REPLACE(ButtonPage, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {92, "UIWindow",
         {
             LS_REPLACE(UIWindow, makeKeyAndVisible, "makeKeyAndVisible"),
             LS_REPLACE(UIWindow, becomeKeyWindow, "becomeKeyWindow"),
         },
         {}},
        {93, "CALayer",
         {
             LS_REPLACE(CALayer, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {94, "UITableView",
         {
             LS_REPLACE(UITableView, didMoveToSuperview, "didMoveToSuperview"),
         },
         {}},
        {95, LSHostRole::ClearView,
         {
             LS_REPLACE(ClearView, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(ClearView, didMoveToWindow, "didMoveToWindow"),
         },
         {
             LS_ADD(ClearView, lsClearViewBackgrounds, "lsClearViewBackgrounds", "v@:"),
         }},
        {96, LSHostRole::PageBgView,
         {
             LS_REPLACE(PageBgView, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {97, LSHostRole::ChatSearchBar,
         {
             LS_REPLACE(ChatSearchBar, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {98, LSHostRole::ChatPageTable,
         {
             LS_REPLACE(ChatPageTable, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
        {99, LSHostRole::SeparatorCell,
         {
             LS_REPLACE(SeparatorCell, setFrame, "setFrame:"),
             LS_REPLACE(SeparatorCell, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {100, LSHostRole::SessionCell,
         {
             LS_REPLACE(SessionCell, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {101, "UITableViewCell",
         {
             LS_REPLACE(UITableViewCell, didMoveToSuperview, "didMoveToSuperview"),
             LS_REPLACE(UITableViewCell, setFrame, "setFrame:"),
             LS_REPLACE(UITableViewCell, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(UITableViewCell, setBackgroundColor, "setBackgroundColor:"),
             LS_REPLACE(UITableViewCell, prepareForReuse, "prepareForReuse"),
         },
         {}},
        {102, "UITableViewHeaderFooterView",
         {
             LS_REPLACE(UITableViewHeaderFooterView, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(UITableViewHeaderFooterView, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {103, LSHostRole::Moments,
         {
             LS_REPLACE(Moments, viewWillAppear, "viewWillAppear:"),
             LS_REPLACE(Moments, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
             LS_REPLACE(Moments, traitCollectionDidChange, "traitCollectionDidChange:"),
         },
         {
             LS_ADD(Moments, lsApplyMomentsBackground, "lsApplyMomentsBackground", "v@:"),
         }},
        {104, LSHostRole::MomentsEffect,
         {
             LS_REPLACE(MomentsEffect, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {105, LSHostRole::MomentsColor,
         {
             LS_REPLACE(MomentsColor, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {106, LSHostRole::MomentsCellA,
         {
             LS_REPLACE(MomentsCellA, layoutSubviews, "layoutSubviews"),
         },
         {}},
        {107, LSHostRole::MomentsCellB,
         {
             LS_REPLACE(MomentsCellB, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(MomentsCellB, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {108, LSHostRole::MomentsCellC,
         {
             LS_REPLACE(MomentsCellC, layoutSubviews, "layoutSubviews"),
             LS_REPLACE(MomentsCellC, setBackgroundColor, "setBackgroundColor:"),
         },
         {}},
        {109, LSHostRole::PageLayout,
         {
             LS_REPLACE(PageLayout, viewDidLayoutSubviews, "viewDidLayoutSubviews"),
         },
         {}},
    };
    return s_rows;
}

#undef LS_ADD
#undef LS_REPLACE_CLASS_SIDE
#undef LS_REPLACE
#undef LS_REPLACE_SITE

LSInstallTally LSInstallRows(int first, int last) {
    LSInstallTally tally;
    for (const LSInstallRow& row : LSInstallTable()) {
        if (row.number < first || row.number > last) continue;
        // Looked up once for the whole group; a host without the class keeps
        // none of the group's hooks.
        Class cls = row.hostClass.resolve();
        if (!cls) continue;
        ++tally.rowsFound;
        Class meta = objc::object_getClass(cls);
        for (const LSReplacedSite& site : row.replaced) {
            try {
                site.install(site.classSide ? meta : cls, objc::sel_registerName(site.selector));
            } catch (const NSException&) {
                // A host whose method takes other arguments keeps its own:
                // calling it through our body would be wrong, and start-up
                // must never bring the host down.
                ++tally.refused;
                continue;
            }
            if (site.slot->filled()) ++tally.replaced;
        }
        for (const LSAddedSite& method : row.added) {
            try {
                if (method.add(cls, objc::sel_registerName(method.selector), method.types)) ++tally.added;
            } catch (const NSException&) {
                ++tally.refused;
            }
        }
    }
    return tally;
}
