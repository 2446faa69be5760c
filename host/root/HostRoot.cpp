#include "host/root/HostRoot.h"

#include "host/Host.h"
#include "host/controllers/HostControllers.h"
#include "host/services/HostServices.h"

#include "platform/uikit/UINavigationController.h"

namespace {

Strong<UINavigationController> makeTab(UIViewController* page, const HostTabItem& item, NSInteger tag) {
    // Titles are there before a tab's page is first shown.
    page->setTitle(item.title);
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(page);
    Strong<MMNavigationBar> bar = UIView::make<MMNavigationBar>(CGRectMake(0, 47, 393, kLSNavigationBarHeight));
    objc::send<void>(nav.get(), SEL_("setNavigationBar:"), static_cast<UINavigationBar*>(bar.get()));
    Strong<UITabBarItem> tabItem = UITabBarItem::initWithTitle(item.title, UIImage::imageNamed(item.normalImage),
                                                               UIImage::imageNamed(item.selectedImage));
    tabItem->setTag(tag);
    nav->setTabBarItem(tabItem.get());
    return nav;
}

} // namespace

Strong<UITabBarController> HostMakeRootViewController() {
    HostLoadModel();
    Strong<UIViewController> pages[4] = {
        UIViewController::create<WCSessionListViewController>(),
        UIViewController::create<MMContactsViewController>(),
        UIViewController::create<MMDiscoverViewController>(),
        UIViewController::create<WCMoreViewController>(),
    };
    NSArray::Storage tabs;
    for (NSInteger i = 0; i < 4; ++i) tabs.emplace_back(makeTab(pages[i].get(), HostTabItems()[i], i));

    Strong<UITabBarController> root = UIViewController::create<UITabBarController>();
    Strong<MMTabBar> bar = UIView::make<MMTabBar>(CGRectMake(0, 852 - 83, 393, 83));
    objc::send<void>(root.get(), SEL_("setTabBar:"), static_cast<UITabBar*>(bar.get()));
    root->setViewControllers(NSArray::arrayWithVector(std::move(tabs)));
    bar->setUpItems();
    HostUpdateTabBadges(root.get());
    return root;
}

void HostUpdateTabBadges(UITabBarController* root) {
    Strong<NSArray> tabs = root ? root->viewControllers() : nullptr;
    if (!tabs || tabs->count() < 4) return;
    MMSessionMgr* sessions = HostSessionMgr();
    const NSUInteger unread = sessions ? sessions->totalUnreadCount() : 0;
    if (auto* chats = objc::as<UIViewController>(tabs->objectAtIndex(HostTabChats))) {
        if (unread == 0) chats->tabBarItem()->setBadgeValue(static_cast<NSString*>(nullptr));
        else chats->tabBarItem()->setBadgeValue(unread > 99 ? std::string("…") : std::to_string(unread));
    }
    // An empty badge is the host's dot: new posts in Moments.
    WCTimeLineMgr* moments = HostTimeLineMgr();
    if (auto* discover = objc::as<UIViewController>(tabs->objectAtIndex(HostTabDiscover))) {
        if (moments && moments->items() && moments->items()->count() > 0) discover->tabBarItem()->setBadgeValue(std::string());
        else discover->tabBarItem()->setBadgeValue(static_cast<NSString*>(nullptr));
    }
    if (UITabBar* bar = root->tabBar()) bar->setNeedsLayout();
}
