/*
 * Delivers a text message to a chat and announces it in a banner when that chat is not on screen.
 * The receiving function stores the message, updates the session and the tab badges, then hands
 * over to the manager. The manager turns the message into an item, lays the controller's view as a
 * strip on the key window and has the controller fill its banner view. A tap hides the strip
 * through the manager and opens the chat. Controller and banner view are made on first use and
 * kept, so a new message replaces the chat and item of the last one.
 */
#include "host/controllers/MMInAppNotifyViewController.h"

#include "host/assets/HostAssets.h"
#include "host/chat/ChatControllers.h"
#include "host/controllers/HostPages.h"
#include "host/data/HostData.h"
#include "host/root/HostRoot.h"
#include "host/services/HostServices.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"

using namespace host;

namespace {

/// The banner's distance from the screen's sides and below the safe area's top.
constexpr CGFloat kBannerInset = 8, kBannerTopGap = 7;
/// The banner's height as the host lays it out; the strip leaves room below it.
constexpr CGFloat kBannerHeight = 72;

UITabBarController* rootOf(UIWindow* window) { return window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr; }

/// The chat page on screen: the top page of the selected tab, when it is one.
WCChatContentViewController* visibleChat(UIWindow* window) {
    // Only the topmost page of the selected tab counts. A chat with another page pushed over it,
    // or one open in a tab that is not selected, is not on screen.
    UITabBarController* root = rootOf(window);
    auto* nav = root ? objc::as<UINavigationController>(root->selectedViewController()) : nullptr;
    return nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
}

UIWindow* keyWindow() { return UIApplication::sharedApplication()->keyWindow(); }

} // namespace

struct MMInAppNotifyViewControllerImpl {
    static void MMInAppNotifyViewController_setupClass(Class cls);

static void Banner_viewDidLoad(MMInAppNotifyViewController* self) {
    // The strip is larger than the banner, so a clear background lets the page show around it.
    self->view()->setBackgroundColor(UIColor::clearColor());
}
static void Banner_relayoutUI(MMInAppNotifyViewController* self, SEL) {
    // The banner view is made and set up once. Its frame here is a starting value: the lines after
    // this block set the top and pass on the width at each call, while the left edge stays at
    // `kBannerInset`.
    if (!self->m_msgPushNotifyView) {
        self->m_msgPushNotifyView = UIView::make<MMInAppNotifyBannerView>(CGRectMake(kBannerInset, 54, 377, kBannerHeight));
        objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("setupLayout"));
        self->m_msgPushNotifyView->addGestureRecognizer(
            UITapGestureRecognizer::initWithTarget(self, SEL_("onBannerTapped:")));
        self->view()->addSubview(self->m_msgPushNotifyView.get());
    }
    UIView* banner = self->m_msgPushNotifyView.get();
    const CGFloat top = self->view()->safeAreaInsets().top + kBannerTopGap;
    const CGRect f = banner->frame();
    // The frame is written only when the top has changed. With a safe area top of 47 the result is
    // 47 + 7 = 54, which the starting frame already has.
    if (f.origin.y != top) banner->setFrame(CGRectMake(f.origin.x, top, f.size.width, f.size.height));
    // The inset is taken off on both sides: a view 393 wide gives 393 - 2 * 8 = 377. The corner
    // mask is updated after the width has been passed on, so it follows the new size.
    const CGFloat w = self->view()->bounds().size.width - 2 * kBannerInset;
    objc::send<void>(banner, SEL_("sizeToFitWidth:"), w);
    objc::send<void>(banner, SEL_("updateRoundCornerMask"));
}
static void Banner_didLayout(MMInAppNotifyViewController* self) { objc::send<void>(self, SEL_("relayoutUI")); }
static MMInAppNotifyBannerView* Banner_view(MMInAppNotifyViewController* self, SEL) { return self->m_msgPushNotifyView.get(); }
static void Banner_showWithItem(MMInAppNotifyViewController* self, SEL, MMInAppNotifyItem* item) {
    // Has to come first: it makes the banner view if there is none yet, and the lines below use
    // that view without testing it.
    objc::send<void>(self, SEL_("relayoutUI"));
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("updateWithItem:"), item);
    self->m_msgPushNotifyView->setNeedsLayout();
    self->view()->setNeedsLayout();
}
// A tap opens the chat of the message and takes the banner away.
static void Banner_tapped(MMInAppNotifyViewController* self, SEL, NSObject*) {
    // Chat and window are both read before the banner is hidden. Once the strip is off the window,
    // `window()` answers nil and the tab controller could no longer be reached from it.
    Strong<NSString> chat = self->m_chatUserName;
    UIWindow* window = self->view()->window();
    HostInAppNotifyMgr()->hideNotify();
    UITabBarController* root = rootOf(window);
    if (!root || !chat) return;
    // The tab is selected first because the navigation controller is then read from the selected
    // tab. Popping to the root means the chat opens directly over the tab's first page, whatever
    // was pushed there before.
    root->setSelectedIndex(HostTabChats);
    auto* nav = objc::as<UINavigationController>(root->selectedViewController());
    if (!nav) return;
    nav->popToRootViewControllerAnimated(false);
    HostOpenChat(nav, chat.get(), false);
}
// `m_chatUserName` is private and this struct is the controller's friend, so the manager's code
// sets the field through here.
static void setChat(MMInAppNotifyViewController* self, NSString* chat) { self->m_chatUserName = chat; }
};

OBJC_CLASS_IMPL_WITH(MMInAppNotifyViewController, UIViewController, MMInAppNotifyViewControllerImpl) {
    override_(cls, "viewDidLoad", &afterSuper<MMInAppNotifyViewController, &Banner_viewDidLoad>);
    HostAddMethod(cls, "relayoutUI", &Banner_relayoutUI);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMInAppNotifyViewController, &Banner_didLayout>);
    HostAddMethod(cls, "msgPushNotifyView", &Banner_view);
    HostAddMethod(cls, "showWithItem:", &Banner_showWithItem);
    HostAddMethod(cls, "onBannerTapped:", &Banner_tapped);
}

struct MMInAppNotifyMgrImpl {
    static void MMInAppNotifyMgr_setupClass(Class cls);

static void Mgr_show(MMInAppNotifyMgr* self, SEL, WCMessageWrap* message, NSString* chat) {
    UIWindow* window = keyWindow();
    if (!window || !message || !chat) return;
    MMContactMgr* contacts = HostContactMgr();
    WCContact* chatContact = contacts ? contacts->contactByName(chat) : nullptr;
    WCContact* writer = message->m_oSenderContact.get();
    auto item = objc::make<MMInAppNotifyItem>();
    item->m_userName = chat;
    // A chat the contacts do not know is titled with its user name.
    item->m_title = chatContact ? chatContact->displayName() : Strong<NSString>(chat);
    // In a group the text says who wrote it.
    const bool group = chatContact && chatContact->isChatroom();
    // A group message "hi" from a writer displayed as "Ann" reads "Ann: hi". In a chat with one
    // person, or with no known writer, the text stands alone.
    item->m_message = group && writer ? HostStr(HostText(writer->displayName()) + ": " + HostText(message->m_nsContent))
                                      : message->m_nsContent;
    // The picture is looked up by the chat's name, so a group message shows the group's picture
    // and not the writer's.
    item->m_customIconImage = HostAvatarImage(chat->view());

    if (!self->m_controller) self->m_controller = UIViewController::create<MMInAppNotifyViewController>();
    MMInAppNotifyViewController* controller = self->m_controller.get();
    // Set together with the item shown below, so that a tap opens the chat whose message is in the
    // banner.
    MMInAppNotifyViewControllerImpl::setChat(controller, chat);
    UIView* strip = controller->view();
    // With a safe area top of 47 the strip is 47 + 7 + 72 + 8 = 134 high: the banner lies from 54
    // to 126 and 8 points stay free below it.
    strip->setFrame(CGRectMake(0, 0, window->bounds().size.width,
                               window->safeAreaInsets().top + kBannerTopGap + kBannerHeight + kBannerInset));
    strip->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // A strip that is already up is not added again; it is only raised over views that joined the
    // window since.
    if (strip->superview() != window) window->addSubview(strip);
    window->bringSubviewToFront(strip);
    // Comes after the strip is on the window, because a view has its safe area insets only once it
    // is placed there, and the banner's top is worked out from them.
    controller->showWithItem(item.get());
}
static void Mgr_hide(MMInAppNotifyMgr* self, SEL) {
    // `isViewLoaded()` is asked first because `view()` would load the view just to remove it.
    if (self->m_controller && self->m_controller->isViewLoaded()) self->m_controller->view()->removeFromSuperview();
}
};

OBJC_CLASS_IMPL_WITH(MMInAppNotifyMgr, NSObject, MMInAppNotifyMgrImpl) {
    HostAddMethod(cls, "showNotifyForMessage:inChat:", &Mgr_show);
    HostAddMethod(cls, "hideNotify", &Mgr_hide);
}

bool MMInAppNotifyMgr::isShowing() const {
    return m_controller && m_controller->isViewLoaded() && m_controller->view()->superview() != nullptr;
}

MMInAppNotifyMgr* HostInAppNotifyMgr() { return MMServiceCenter::defaultCenter()->service<MMInAppNotifyMgr>(); }

Strong<WCMessageWrap> HostReceiveTextMessage(NSStringArg chat, NSStringArg sender, NSStringArg text) {
    MMContactMgr* contacts = HostContactMgr();
    // An unknown chat ends here, before a message is made or anything is changed.
    if (!contacts || chat.isNil() || !contacts->contactByName(chat)) return nullptr;
    const HostDataSet& data = HostDefaultDataSet();
    const std::string chatName(chat.view());
    const bool group = chatName.ends_with("@chatroom");
    auto message = objc::make<WCMessageWrap>();
    message->m_nsFromUsr = HostStr(chatName);
    message->m_nsToUsr = HostStr(data.self.userName);
    // The real writer is filled in only for a group, where the message's from field holds the
    // chat's name. Whether it is a group is told from the "@chatroom" ending of that name.
    message->m_nsRealChatUsr = HostStr(group ? std::string(sender.view()) : std::string());
    message->m_oSenderContact = contacts->contactByName(sender);
    message->m_nsContent = HostStr(text.view());
    message->m_uiMessageType = WCMessageTypeText;
    message->m_uiCreateTime = kHostDataNow;
    if (MMMessageMgr* messages = HostMessageMgr()) messages->addMessage(chat, message.get());

    UIWindow* window = keyWindow();
    const WCChatContentViewController* open = visibleChat(window);
    // Each link is tested before the names are compared, since the open page may have no contact
    // or the contact no user name.
    const bool onScreen = open && open->contact() && open->contact()->userName() &&
                          open->contact()->userName()->view() == chat.view();
    MMSessionMgr* sessions = HostSessionMgr();
    MMSessionInfo* session = sessions ? sessions->sessionByUserName(chat) : nullptr;
    if (session) {
        session->m_nsLastMsgText = message->m_nsContent;
        // Outside a group, or without a known writer, the name is emptied, so the preview does not
        // keep the writer of an earlier message.
        session->m_nsLastSenderName = group && message->m_oSenderContact ? message->m_oSenderContact->displayName()
                                                                          : Strong<NSString>();
        session->m_uLastTime = message->m_uiCreateTime;
        if (!onScreen) ++session->m_uUnReadCount;
    }
    // For the chat on screen the preview is up to date by now, while unread count, badges and
    // banner are left alone.
    if (onScreen) return message;
    // Runs after the unread count has gone up, and before the muted test, so a muted chat still
    // brings the badges up to date and only goes without the banner.
    if (UITabBarController* root = rootOf(window)) HostUpdateTabBadges(root);
    if (session && session->m_bIsMuted) return message;
    HostInAppNotifyMgr()->showNotify(message.get(), chat);
    return message;
}

Strong<WCMessageWrap> HostReceiveBannerMessage() {
    const HostDataSet& data = HostDefaultDataSet();
    return HostReceiveTextMessage(data.bannerChat, data.bannerMessage.sender, data.bannerMessage.text);
}
