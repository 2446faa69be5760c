// The in-app banner: a message for a chat that is not on screen shows its
// sender in one banner view that the next message reuses; the chat on
// screen shows none; a tap opens the chat.

#include "support/LaunchedHost.h"

#include "host/chat/ChatControllers.h"
#include "host/controllers/MMInAppNotifyViewController.h"
#include "host/data/HostData.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "host/services/HostServices.h"
#include "host/services/WCColorMgr.h"

#include "platform/foundation/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kMia = "wxid_b3n8q1w6";
constexpr const char* kNoah = "wxid_h6a1b9o5";
constexpr const char* kBadminton = "18839201@chatroom";   // muted

// Each test brings the app to a known screen with HostShowScreen, delivers messages through
// HostReceiveTextMessage or lets the screen do it, and then reads the banner from the notify
// manager.
class InAppBannerTest : public LaunchedHostTest {
protected:
    // Null as long as the manager has no controller, so callers check the result before using it.
    static MMInAppNotifyBannerView* banner() {
        MMInAppNotifyViewController* c = HostInAppNotifyMgr()->controller();
        return c ? c->msgPushNotifyView() : nullptr;
    }
    static std::string text(UILabel* label) { return label && label->text() ? label->text()->str() : std::string(); }
    static std::string text(NSString* s) { return s ? s->str() : std::string(); }
    static MMSessionInfo* session(const char* name) { return HostSessionMgr()->sessionByUserName(name); }
};

TEST_F(InAppBannerTest, AMessageForAnotherChatShowsTheBannerAndTheNextReusesIt) {
    ASSERT_TRUE(HostShowScreen("chat"));
    // Both counts are taken before the message arrives, so the checks below look at the increase
    // and do not depend on the numbers in the data set.
    const uint32_t unreadBefore = session(kMia)->m_uUnReadCount;
    const NSUInteger totalBefore = HostSessionMgr()->totalUnreadCount();
    ASSERT_NE(HostReceiveTextMessage(kMia, kMia, "Still on for tonight?"), nullptr);
    HostRunUntilIdle();

    ASSERT_TRUE(HostInAppNotifyMgr()->isShowing());
    MMInAppNotifyBannerView* first = banner();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first->titleLabel()), "Mia");
    EXPECT_EQ(text(first->messageLabel()), "Still on for tonight?");
    ASSERT_NE(first->notifyItem(), nullptr);
    EXPECT_NE(first->notifyItem()->m_customIconImage, nullptr);
    // The head view has to show the item's own image object, not merely one that looks alike.
    EXPECT_EQ(first->headImageView()->image(), first->notifyItem()->m_customIconImage.get());
    // Across the window under the status bar, as the host sizes it.
    UIWindow* window = HostKeyWindow();
    // Converted to window coordinates, so the numbers below hold whatever views lie between the
    // banner and the window.
    const CGRect f = first->convertRectToView(first->bounds(), window);
    EXPECT_DOUBLE_EQ(f.origin.x, 8);
    EXPECT_DOUBLE_EQ(f.origin.y, window->safeAreaInsets().top + 7);
    // 8 points are left free on either side, 16 in all: a window 390 wide gives a banner 374 wide.
    EXPECT_DOUBLE_EQ(f.size.width, window->bounds().size.width - 16);
    EXPECT_DOUBLE_EQ(f.size.height, 72);
    // Its corners are cut by the round mask over the content.
    EXPECT_NE(first->maskContainerView()->layer()->mask(), nullptr);
    EXPECT_EQ(first->contentView()->superview(), first->maskContainerView());
    // The chat counts it, and so does the tab.
    EXPECT_EQ(session(kMia)->m_uUnReadCount, unreadBefore + 1);
    auto* chats = objc::as<UIViewController>(tabs()->viewControllers()->objectAtIndex(0));
    EXPECT_EQ(text(chats->tabBarItem()->badgeValue()), std::to_string(totalBefore + 1));
    // Exactly one message, so this also relies on the chat having none stored before.
    EXPECT_EQ(HostMessageMgr()->messagesForChat(kMia)->count(), 1u);

    // A group's message says who wrote it, in the same banner view.
    ASSERT_NE(HostReceiveTextMessage("20417755@chatroom", "wxid_k7g2h4d6", "到家了吗"), nullptr);
    HostRunUntilIdle();
    // The pointer comparison is what proves the reuse: a second message changes the texts of this
    // view and does not bring a new one.
    EXPECT_EQ(banner(), first);
    EXPECT_EQ(text(first->titleLabel()), "相亲相爱一家人");
    EXPECT_EQ(text(first->messageLabel()), "妈妈: 到家了吗");
    Strong<NSArray> family = HostMessageMgr()->messagesForChat("20417755@chatroom");
    ASSERT_GT(family->count(), 0u);
    auto* last = family->objectAtIndexAs<WCMessageWrap>(family->count() - 1);
    // In a group the chat and the writer differ, so the stored message has to keep the writer's id
    // besides the chat it belongs to.
    EXPECT_EQ(last->m_nsRealChatUsr->str(), "wxid_k7g2h4d6");
}

TEST_F(InAppBannerTest, TheChatOnScreenAndMutedChatsShowNoBanner) {
    ASSERT_TRUE(HostShowScreen("private-chat"));
    const std::string open = HostDefaultDataSet().shortChat;
    const uint32_t unread = session(open.c_str())->m_uUnReadCount;
    ASSERT_NE(HostReceiveTextMessage(open, open, "在吗"), nullptr);
    HostRunUntilIdle();
    EXPECT_FALSE(HostInAppNotifyMgr()->isShowing());
    // A message for the open chat counts as read at once: the unread count stays, while the last
    // text of the session still changes.
    EXPECT_EQ(session(open.c_str())->m_uUnReadCount, unread);
    EXPECT_EQ(session(open.c_str())->m_nsLastMsgText->str(), "在吗");

    const uint32_t mutedUnread = session(kBadminton)->m_uUnReadCount;
    ASSERT_NE(HostReceiveTextMessage(kBadminton, kNoah, "明早 8 点"), nullptr);
    HostRunUntilIdle();
    EXPECT_FALSE(HostInAppNotifyMgr()->isShowing());
    // Muting holds back the banner but not the count, which still goes up by one.
    EXPECT_EQ(session(kBadminton)->m_uUnReadCount, mutedUnread + 1);

    // A sender without a session is refused with null.
    EXPECT_EQ(HostReceiveTextMessage("wxid_nobody", "wxid_nobody", "?"), nullptr);
}

TEST_F(InAppBannerTest, TheFirstBannerOfTheProcessIsDrawnInsideItsFrame) {
    ASSERT_TRUE(HostShowScreen("banner"));
    HostRunUntilIdle();
    // Frames have to be settled before drawing, as both the rendered image and the converted
    // rectangle below depend on them.
    UIView::layoutAllWindowsIfNeeded();
    UIWindow* window = HostKeyWindow();
    ASSERT_NE(window, nullptr);
    MMInAppNotifyBannerView* view = banner();
    ASSERT_NE(view, nullptr);
    // At scale 1 one point is one pixel, so window coordinates can be used directly as pixel
    // positions.
    CGImageRef image = LSRenderLayer(window->layer(), 1);
    ASSERT_NE(image, nullptr);
    const CGRect f = view->convertRectToView(view->bounds(), window);
    // Off the avatar and the text, inside the round corners: the banner's
    // own background, not the chat's bar under it.
    CGFloat r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(HostColor("BG_2")->resolvedColorWithTraitCollection(view->traitCollection())->getRed(&r, &g, &b, &a));
    // Colour parts from 0 to 1 become bytes by rounding: 0.5 * 255 = 127.5 gives 128. Truncating
    // would give 127 and could miss the drawn pixel by one.
    const CGPixel expected{uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255)), 255};
    // The sample lies 8 points in from the right edge at half height. For a banner at x 8 and 374
    // wide that is x 374.
    const CGPixel p = image->pixel(size_t(f.origin.x + f.size.width - 8), size_t(f.origin.y + f.size.height / 2));
    EXPECT_EQ(p, expected);
}

TEST_F(InAppBannerTest, TheRunnersScreenShowsTheBannerAndATapOpensTheChat) {
    ASSERT_TRUE(HostShowScreen("banner"));
    ASSERT_TRUE(HostInAppNotifyMgr()->isShowing());
    EXPECT_EQ(text(banner()->messageLabel()), HostDefaultDataSet().bannerMessage.text);

    UITapGestureRecognizer* tap = nullptr;
    // Runs through all recognizers without stopping, so if there were several tap recognizers the
    // last one would be used.
    for (const auto& g : banner()->gestureRecognizers())
        if (auto* t = objc::as<UITapGestureRecognizer>(g.get())) tap = t;
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(tap->simulateTap(CGPointMake(20, 20)));
    HostRunUntilIdle();
    EXPECT_FALSE(HostInAppNotifyMgr()->isShowing());
    auto* nav = objc::as<UINavigationController>(tabs()->selectedViewController());
    // Guards against a selected controller that is not a navigation controller; the assertion
    // below then fails instead of a null being followed.
    auto* chat = nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->contact()->userName()->str(), HostDefaultDataSet().bannerChat);

    // Another screen starts from the app at rest: no banner.
    ASSERT_TRUE(HostShowScreen("sessions"));
    EXPECT_FALSE(HostInAppNotifyMgr()->isShowing());
}

} // namespace
