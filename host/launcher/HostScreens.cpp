#include "host/launcher/HostScreens.h"

#include "host/chat/ChatControllers.h"
#include "host/chat/WCRedEnvelopesDetailViewController.h"
#include "host/controllers/HostControllers.h"
#include "host/controllers/MMInAppNotifyViewController.h"
#include "host/launcher/HostLauncher.h"
#include "host/settings/HostSettingPages.h"
#include "host/views/HostMenus.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UITabBarController.h"

#include <chrono>
#include <thread>

namespace {

/// Reaches a screen from the app at rest; answers false with the reason.
using ScreenOpener = bool (*)(UITabBarController* tabBar, std::string* error);

template <NSUInteger Tab>
bool selectTab(UITabBarController* tabBar, std::string*) {
    tabBar->setSelectedIndex(Tab);
    return true;
}

/// Selects a tab and pushes a new page of class C on its stack.
template <NSUInteger Tab, class C>
bool pushOnTab(UITabBarController* tabBar, std::string* error) {
    tabBar->setSelectedIndex(Tab);
    Strong<NSArray> tabs = tabBar->viewControllers();
    auto* nav = tabs && Tab < tabs->count() ? objc::as<UINavigationController>(tabs->objectAtIndex(Tab)) : nullptr;
    if (!nav) {
        if (error) *error = "the tab " + std::to_string(Tab) + " has no navigation controller";
        return false;
    }
    Strong<C> page = UIViewController::create<C>();
    nav->pushViewController(page.get(), false);
    return true;
}

/// The busy chat with its red packet tapped: the packet's cover over the
/// whole window, as a person opening it sees it.
bool openRedPacketCover(UITabBarController* tabBar, std::string* error) {
    if (!HostShowChatScreen(tabBar, error)) return false;
    HostRunUntilIdle();
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    auto* chat = nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
    if (!HostTapRedPacket(chat)) {
        if (error) *error = "the chat has no red packet to open";
        return false;
    }
    return true;
}

/// The busy chat open when the data set's banner message arrives from
/// another chat: the in-app banner over the chat's bar.
bool openBanner(UITabBarController* tabBar, std::string* error) {
    if (!HostShowChatScreen(tabBar, error)) return false;
    HostRunUntilIdle();
    if (!HostReceiveBannerMessage() || !HostInAppNotifyMgr()->isShowing()) {
        if (error) *error = "the banner message did not show a banner";
        return false;
    }
    return true;
}

/// The extension's own settings, reached as a person does: the Me tab's
/// settings, then the extension's row in them.
bool openExtensionSettings(UITabBarController* tabBar, std::string* error) {
    if (!pushOnTab<3, WCSettingViewController>(tabBar, error)) return false;
    HostRunUntilIdle();
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    UIViewController* settings = nav ? nav->topViewController() : nullptr;
    if (!HostTapSettingsRow(settings, kHostExtensionRowTitle)) {
        if (error) *error = std::string("the host's settings have no row \"") + kHostExtensionRowTitle + "\" (is the extension loaded?)";
        return false;
    }
    // The extension pushes its screen animated; time stands still under the
    // virtual clock, so the push is run to its end here.
    if (LSPlatformClockIsVirtual()) {
        HostRunUntilIdle();
        LSPlatformAdvanceClock(kLSPushDuration + 0.05);
    }
    return true;
}

/// Fires the tap of the view tagged `tag` on the visible page, as a finger
/// does; false when the page has no such view or it takes no tap.
bool tapTaggedView(UITabBarController* tabBar, NSInteger tag) {
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    UIViewController* page = nav ? nav->topViewController() : nullptr;
    UIView* view = page ? page->view()->viewWithTag(tag) : nullptr;
    if (!view) return false;
    for (const auto& g : view->gestureRecognizers()) {
        if (auto* tap = objc::as<UITapGestureRecognizer>(g.get())) return tap->simulateTap(CGPointMake(4, 4));
    }
    return false;
}

/// Runs an animated push of the extension to its end (time stands still
/// under the virtual clock).
void finishPush() {
    HostRunUntilIdle();
    if (LSPlatformClockIsVirtual()) LSPlatformAdvanceClock(kLSPushDuration + 0.05);
    HostRunUntilIdle();
}

/// The extension's theme centre, reached as a person does: the extension's
/// settings, then its theme card (tag 600).
bool openThemeCentre(UITabBarController* tabBar, std::string* error) {
    if (!openExtensionSettings(tabBar, error)) return false;
    finishPush();
    if (!tapTaggedView(tabBar, kHostExtensionThemeCardTag)) {
        if (error) *error = "the extension's settings have no theme card";
        return false;
    }
    finishPush();
    return true;
}

/// The theme centre with its apply-settings card opened by its header (tag 3400).
bool openThemeCentreSettings(UITabBarController* tabBar, std::string* error) {
    if (!openThemeCentre(tabBar, error)) return false;
    if (!tapTaggedView(tabBar, kHostThemeCentreSettingsHeaderTag)) {
        if (error) *error = "the theme centre has no apply-settings card";
        return false;
    }
    HostRunUntilIdle();
    return true;
}
/// The theme centre's server tab ("主题中心", the tab control's second
/// segment) once the server's list is in, with its first card opened by its
/// header. The list, the previews and the accessory lists come from the
/// configured theme server; without one the tab shows its empty card.
bool openThemeCentreServer(UITabBarController* tabBar, std::string* error) {
    if (!openThemeCentre(tabBar, error)) return false;
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    UIView* page = nav && nav->topViewController() ? nav->topViewController()->view() : nullptr;
    auto* tabs = page ? objc::as<UISegmentedControl>(page->viewWithTag(kHostThemeCentreTabControlTag)) : nullptr;
    if (!tabs) {
        if (error) *error = "the theme centre has no tab control";
        return false;
    }
    tabs->simulateTapOnSegment(1);
    // The answer comes over the network in real time; the host's clock
    // moves on meanwhile so that a request's deadline can pass.
    auto settle = [](double realSeconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            HostRunUntilIdle();
            if (LSPlatformClockIsVirtual()) LSPlatformAdvanceClock(0.05);
            else LSPlatformRunMainLoop(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (page->viewWithTag(kHostThemeCentreServerSpinnerTag) && std::chrono::steady_clock::now() < deadline) settle(0.05);
    // With themes: their previews and accessory lists, and the one redraw
    // after them; then the first card opened. The empty card waits for nothing.
    if (page->viewWithTag(kHostThemeCentreServerHeaderTag)) {
        settle(1.0);
        if (tapTaggedView(tabBar, kHostThemeCentreServerHeaderTag)) settle(0.5);
    }
    HostRunUntilSettled(1.0);
    return true;
}

/// The top page of the selected tab.
UIViewController* topPage(UITabBarController* tabBar) {
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    return nav ? nav->topViewController() : nullptr;
}

/// Taps the row `title` of the visible settings page and runs the push it
/// starts to its end.
bool tapSettingsRow(UITabBarController* tabBar, const char* title, std::string* error) {
    if (!HostTapSettingsRow(topPage(tabBar), title)) {
        if (error) *error = std::string("the page has no row \"") + title + "\"";
        return false;
    }
    finishPush();
    return true;
}

/// The account's protection page, as a person reaches it: the Me tab's
/// settings, 账号与安全, then 账号保护.
bool openAccountSafety(UITabBarController* tabBar, std::string* error) {
    if (!pushOnTab<3, WCSettingViewController>(tabBar, error)) return false;
    HostRunUntilIdle();
    return tapSettingsRow(tabBar, "账号与安全", error) && tapSettingsRow(tabBar, "账号保护", error);
}

/// The chats page with its "+" menu open, as a tap on the bar's "+" opens it.
bool openPlusMenu(UITabBarController* tabBar, std::string* error) {
    tabBar->setSelectedIndex(0);
    HostRunUntilIdle();
    UIViewController* page = topPage(tabBar);
    UIBarButtonItem* plus = page ? page->navigationItem()->rightBarButtonItem() : nullptr;
    auto* button = plus ? objc::as<UIControl>(plus->customView()) : nullptr;
    if (!button) {
        if (error) *error = "the chats page has no \"+\" button";
        return false;
    }
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    HostRunUntilIdle();
    if (!HostVisibleMenu(page)) {
        if (error) *error = "the \"+\" button opened no menu";
        return false;
    }
    return true;
}

/// The busy chat with a finger held on its first text message that is on
/// screen: the long-press menu over the message.
bool openMessageMenu(UITabBarController* tabBar, std::string* error) {
    if (!HostShowChatScreen(tabBar, error)) return false;
    HostRunUntilIdle();
    auto* chat = objc::as<WCChatContentViewController>(topPage(tabBar));
    UIView* message = nullptr;
    if (chat && chat->tableView()) {
        Strong<NSArray> cells = chat->tableView()->visibleCells();
        const CGFloat top = chat->view()->safeAreaInsets().top + 80;
        for (NSObject* o : *cells) {
            auto* cell = objc::as<WCMessageTableViewCell>(o);
            auto* text = cell ? objc::as<MMTextMessageContentView>(cell->contentBlock()) : nullptr;
            if (!text || !text->window()) continue;
            const CGRect r = text->superview()->convertRectToView(text->frame(), text->window());
            if (r.origin.y < top) continue;
            message = text;
            break;
        }
    }
    if (!message || !HostShowMessageMenu(chat, message)) {
        if (error) *error = "the chat shows no text message to hold";
        return false;
    }
    return true;
}

/// The busy chat's red packet opened: the packet's page over the chat.
bool openRedPacketDetail(UITabBarController* tabBar, std::string* error) {
    if (!HostShowChatScreen(tabBar, error)) return false;
    HostRunUntilIdle();
    if (!HostOpenRedPacket(objc::as<WCChatContentViewController>(topPage(tabBar)))) {
        if (error) *error = "the chat has no red packet to open";
        return false;
    }
    return true;
}

/// The settings key under which the extension keeps the card's render mode
/// (1: a web page; anything else: its native script).
constexpr const char* kWidgetRenderModeKey = "com.vantrell.widget.render";

/// The extension's widget card on a page of its own, until the session
/// list's widget row shows it: a page of the chats tab holding one card
/// across its width, a little below its bar, made by its run-time class name
/// as the session list will make it. `HTML` shows it in web-page mode
/// whatever the user chose: the mode is in force while the card reads its
/// settings and put back right after, so the user's choice stays as it was.
template <bool HTML>
bool openWidgetCard(UITabBarController* tabBar, std::string* error) {
    Class cardClass = objc::objc_getClass("LSWidgetHostView");
    if (!cardClass) {
        if (error) *error = "the extension's widget card is not loaded";
        return false;
    }
    tabBar->setSelectedIndex(0);
    Strong<NSArray> tabs = tabBar->viewControllers();
    auto* nav = tabs && tabs->count() > 0 ? objc::as<UINavigationController>(tabs->objectAtIndex(0)) : nullptr;
    if (!nav) {
        if (error) *error = "the chats tab has no navigation controller";
        return false;
    }
    Strong<UIViewController> page = UIViewController::create<UIViewController>();
    page->view()->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    nav->pushViewController(page.get(), false);
    // Laid out under its bar first, so that the card goes where the page's
    // content begins.
    HostRunUntilIdle();
    UIView* view = page->view();
    constexpr double kCardGap = 12, kCardHeight = 130;
    Strong<UIView> card = UIView::makeOfClass(
        cardClass, CGRectMake(0, view->safeAreaInsets().top + kCardGap, view->bounds().size.width, kCardHeight));
    card->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    view->addSubview(card);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    Strong<NSObject> chosen = defaults->objectForKey(kWidgetRenderModeKey);
    if (HTML) defaults->setInteger(1, kWidgetRenderModeKey);
    objc::send<void>(card.get(), SEL_("configureFromSettings"));
    if (HTML) {
        if (chosen) defaults->setObject(chosen, kWidgetRenderModeKey);
        else defaults->removeObjectForKey(kWidgetRenderModeKey);
    }
    return true;
}

/// A screen and how to reach it. A screen without an opener is listed but
/// not yet available: the host's screens behind it are still to come.
struct ScreenRoute {
    const char* name;
    const char* title;
    ScreenOpener open;
    bool needsExtension = false;
};

const ScreenRoute kRoutes[] = {
    {"sessions", "会话列表 (session list)", &selectTab<0>},
    {"chat", "聊天 (chat)", &HostShowChatScreen},
    {"contacts", "通讯录 (contacts)", &selectTab<1>},
    {"discover", "发现 (Discover)", &selectTab<2>},
    {"moments", "朋友圈 (Moments)", &pushOnTab<2, WCTimeLineViewController>},
    {"me", "我 (Me)", &selectTab<3>},
    {"settings", "设置 (host settings)", &pushOnTab<3, WCSettingViewController>},
    {"settings-new", "设置 (newer host settings)", &pushOnTab<3, WCNewSettingViewController>},
    {"lus", "Lus (extension settings)", &openExtensionSettings, true},
    {"themes", "主题 (theme centre)", &openThemeCentre, true},
    {"themes-settings", "应用设置 (theme centre, apply settings open)", &openThemeCentreSettings, true},
    {"themes-server", "主题中心 (theme centre, server tab, first card open)", &openThemeCentreServer, true},
    // The pages behind the tabs' rows, each opened the way a tap does.
    {"wallet", "服务 (wallet and services)", &pushOnTab<3, MMServiceListViewController>},
    {"money", "收付款 (money buttons)", &pushOnTab<3, WCServiceButtonPageController>},
    {"favorites", "收藏 (favourites, a table page)", &pushOnTab<3, WCTableBasedViewController>},
    {"album", "朋友圈相册 (personal Moments)", &pushOnTab<3, WCPersonalTimeLineViewController>},
    {"personal-info", "个人信息 (personal information, white cards)", &pushOnTab<3, MMWhiteCardPageViewController>},
    {"cards", "卡包 (card grid)", &pushOnTab<3, WCGridCollectionViewController>},
    {"stickers", "表情 (sticker collection)", &pushOnTab<3, MMCollectionPageViewController>},
    {"profile", "朋友资料 (contact profile)", &pushOnTab<1, WCContactProfileViewController>},
    {"brands", "公众号 (official accounts)", &pushOnTab<1, WCBrandSessionListViewController>},
    {"chat-info", "聊天信息 (chat info)", &pushOnTab<0, MMChatSideTableViewController>},
    {"widget", "小组件 (widget card)", &openWidgetCard<false>, true},
    {"widget-html", "小组件 (widget card, web page)", &openWidgetCard<true>, true},
    {"private-chat", "单聊 (one-to-one chat)", &HostShowPrivateChatScreen},
    {"red-packet", "红包封面 (a red packet's cover over the chat)", &openRedPacketCover},
    {"chat-panel", "聊天：更多面板 (chat, attachment panel open)", &HostShowChatPanelScreen},
    {"banner", "应用内通知 (in-app banner over the chat, a message from another chat)", &openBanner},
    {"red-packet-detail", "红包详情 (an opened red packet: its head and tips buttons)", &openRedPacketDetail},
    {"chat-menu", "聊天：长按菜单 (chat, a message's long-press menu)", &openMessageMenu},
    {"plus-menu", "会话列表：“+”菜单 (session list, the \"+\" menu open)", &openPlusMenu},
    {"account-safety", "账号保护 (account protection, rows with a highlight)", &openAccountSafety},
    // One page for each kind of bar the extension tells apart.
    {"mini-tasks", "小程序 (mini programs, keeps the host's bar)", &pushOnTab<2, WCMiniTaskListViewController>},
    {"qrcode", "我的二维码 (QR code card, no bar, themed)", &pushOnTab<3, MMQRCodeCardViewController>},
    {"sticker-store", "表情商店 (sticker store, a page in a container)", &pushOnTab<3, MMSegmentContainerController>},
    {"transfer", "转账 (transfer, no swipe back)", &pushOnTab<0, WCPayTransferViewController>},
    // The pages of the page and cell hooks.
    {"story", "朋友的状态 (story and contact front page, with its own bar)", &pushOnTab<1, WCStoryContactFrontViewController>},
    {"groups", "群聊 (group chats, rows with their own lines)", &pushOnTab<1, MMGroupChatListViewController>},
    {"finder", "视频号 (channels, tab buttons)", &pushOnTab<2, WCFinderHomeTabViewController>},
    {"finder-follow", "关注 (channels, followed)", &pushOnTab<2, WCFinderFollowTabViewController>},
    {"chat-background", "聊天背景 (chat background page, rows in the page colour)", &pushOnTab<3, WCGlobalBackgroundPageController>},
};

const ScreenRoute* findRoute(const std::string& name) {
    for (const ScreenRoute& r : kRoutes) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

/// Back to the app at rest: nothing presented, every stack at its root.
void resetToRoot(UITabBarController* tabBar) {
    if (tabBar->presentedViewController()) tabBar->dismissViewControllerAnimated(false, nullptr);
    HostInAppNotifyMgr()->hideNotify();
    Strong<NSArray> tabs = tabBar->viewControllers();
    for (NSUInteger i = 0; tabs && i < tabs->count(); ++i) {
        if (auto* nav = objc::as<UINavigationController>(tabs->objectAtIndex(i))) nav->popToRootViewControllerAnimated(false);
    }
}

} // namespace

std::vector<HostScreenInfo> HostScreenCatalog() {
    std::vector<HostScreenInfo> out;
    for (const ScreenRoute& r : kRoutes) out.push_back({r.name, r.title, r.open != nullptr, r.needsExtension});
    return out;
}

const HostScreenInfo* HostFindScreen(const std::string& name) {
    static const std::vector<HostScreenInfo> s_catalog = HostScreenCatalog();
    for (const HostScreenInfo& s : s_catalog) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool HostShowScreen(const std::string& name, std::string* error) {
    const ScreenRoute* route = findRoute(name);
    if (!route) return fail(error, "unknown screen '" + name + "'");
    if (!route->open) return fail(error, "the screen '" + name + "' is not available in this build yet");
    UIWindow* window = HostKeyWindow();
    if (!window) return fail(error, "the host has not been launched");
    auto* tabBar = objc::as<UITabBarController>(window->rootViewController());
    if (!tabBar) return fail(error, "the host's root is not a tab bar controller");

    resetToRoot(tabBar);
    HostRunUntilIdle();
    if (!route->open(tabBar, error)) return false;
    HostRunUntilIdle();
    return true;
}
