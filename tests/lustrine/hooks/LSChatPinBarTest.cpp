// The pin bar in the chat's navigation bar: its geometry for one to seven
// pinned chats, the avatars fetched from the host's avatar server and drawn
// after the next layout, the tap that opens a pinned chat, the switch and an
// empty list; the avatar download's refusals (scheme, status, size, bytes
// that are no picture); and the theme's colours on the chat's unread tips.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSChatPinBar.h"
#include "lustrine/hooks/loader/LSChatPinNames.h"
#include "platform/foundation/Dispatch.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using hooktest::componentsOf;

const std::vector<std::string> kPinned = {"wxid_a7k2m9q4", "20417755@chatroom", "wxid_b3n8q1w6", "wxid_c5p0r4e2",
                                          "wxid_e1u4v7r3", "wxid_g2y7z0i9", "wxid_h6a1b9o5"};

Strong<NSArray> idsOf(const std::vector<std::string>& ids) {
    NSArray::Storage items;
    for (const std::string& id : ids) items.emplace_back(NSStr(id));
    return NSArray::arrayWithVector(std::move(items));
}

void expectRect(const CGRect& r, CGFloat x, CGFloat y, CGFloat w, CGFloat h, const std::string& what) {
    EXPECT_NEAR(r.origin.x, x, 0.01) << what;
    EXPECT_NEAR(r.origin.y, y, 0.01) << what;
    EXPECT_NEAR(r.size.width, w, 0.01) << what;
    EXPECT_NEAR(r.size.height, h, 0.01) << what;
}

bool isGrey(const CGPixel& p) { return std::abs(int(p.r) - 77) < 4 && std::abs(int(p.g) - 77) < 4 && std::abs(int(p.b) - 77) < 4; }

class ChatPinBarTest : public ThemedHostTest {
protected:
    void startWithPins(const std::vector<std::string>& ids, bool enabled = true) {
        installTheme("pins", {{"res/bg_chat.png", themedhost::png({230, 230, 230, 255})}});
        start();
        LSSettings::shared()->setPinBarEnabled(enabled);
        LSSettings::shared()->setPinBarWxids(idsOf(ids));
    }
    static UINavigationController* nav() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        return tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    }
    static WCChatContentViewController* chat() { return objc::as<WCChatContentViewController>(nav()->topViewController()); }
    static UIView* pinBar() {
        UIView* title = chat()->navigationItem()->titleView();
        return title && title->tag() == kLSPinBarTag ? title : nullptr;
    }
    static std::vector<UIButton*> buttons() {
        std::vector<UIButton*> out;
        UIView* bar = pinBar();
        if (!bar || bar->subviews().empty()) return out;
        for (const Strong<UIView>& v : bar->subviews().front()->subviews())
            if (auto* b = objc::as<UIButton>(v.get())) out.push_back(b);
        return out;
    }
    static bool avatarsArrived() {
        for (UIButton* b : buttons())
            if (!b->imageForState(UIControlStateNormal)) return false;
        return !buttons().empty();
    }
    /// The host's next layout pass and what it handed to the main queue.
    static CGImageRef renderAfterLayout() {
        UIWindow* window = HostKeyWindow();
        window->setNeedsLayout();
        nav()->navigationBar()->setNeedsLayout();
        window->layoutIfNeeded();
        HostRunUntilIdle();
        return LSRenderLayer(window->layer(), 1);
    }
    static CGRect inWindow(UIView* v) { return v->superview()->convertRectToView(v->frame(), HostKeyWindow()); }
};

} // namespace

TEST_F(ChatPinBarTest, ThePillHoldsUpToFiveButtonsAndTheChatsNameBelowIt) {
    struct Case {
        size_t pins;
        size_t buttons;
        CGFloat pill, container;
    };
    // 26 per button, 3 between them, 8 at either end; never narrower than 140.
    for (const Case& c : {Case{7, 5, 158, 158}, Case{5, 5, 158, 158}, Case{3, 3, 100, 140}, Case{1, 1, 42, 140}}) {
        const std::string what = std::to_string(c.pins) + " pinned";
        SCOPED_TRACE(what);
        if (!HostKeyWindow()) startWithPins({});
        LSSettings::shared()->setPinBarWxids(idsOf({kPinned.begin(), kPinned.begin() + long(c.pins)}));
        show("chat");
        UIView* bar = pinBar();
        ASSERT_NE(bar, nullptr);
        expectRect(bar->frame(), bar->frame().origin.x, bar->frame().origin.y, c.container, 44, "container");
        ASSERT_EQ(bar->subviews().size(), 2u);
        UIView* pill = bar->subviews()[0].get();
        expectRect(pill->frame(), (c.container - c.pill) / 2, 1, c.pill, 34, "pill");
        EXPECT_EQ(pill->layer()->cornerRadius(), 17);
        EXPECT_FALSE(pill->clipsToBounds());
        EXPECT_FLOAT_EQ(pill->layer()->shadowOpacity(), 0.3f);
        EXPECT_EQ(pill->layer()->shadowRadius(), 6);
        const std::vector<UIButton*> made = buttons();
        ASSERT_EQ(made.size(), c.buttons);
        for (size_t i = 0; i < made.size(); ++i) {
            expectRect(made[i]->frame(), 8 + 29 * CGFloat(i), 4, 26, 26, "button " + std::to_string(i));
            EXPECT_EQ(made[i]->layer()->cornerRadius(), 13);
            EXPECT_TRUE(made[i]->clipsToBounds());
            ASSERT_NE(LSPinButtonWxid(made[i]), nullptr);
            EXPECT_EQ(LSPinButtonWxid(made[i])->str(), kPinned[i]);
        }
        auto* label = objc::as<UILabel>(bar->subviews()[1].get());
        ASSERT_NE(label, nullptr);
        expectRect(label->frame(), 0, 36, c.container, 12, "label");
        EXPECT_EQ(label->text()->str(), HostText(chat()->contact()->displayName()));
        EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
        // The bar centres it in its content.
        const CGRect shown = inWindow(bar);
        EXPECT_NEAR(shown.origin.x + shown.size.width / 2, HostKeyWindow()->bounds().size.width / 2, 0.5);
    }
}

TEST_F(ChatPinBarTest, AvatarsFromTheHostsServerFillTheGreyButtonsAfterTheNextLayout) {
    startWithPins({kPinned.begin(), kPinned.begin() + 3});
    show("chat");
    ASSERT_EQ(buttons().size(), 3u);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil(avatarsArrived, 20));
    HostRunUntilIdle();
    const CGImageRef shot = renderAfterLayout();
    ASSERT_NE(shot, nullptr);
    // The pill's own dark fill at its rounded left end.
    UIView* pill = pinBar()->subviews()[0].get();
    const CGRect p = inWindow(pill);
    const CGPixel fill = CGImageGetPixel(shot, size_t(p.origin.x + 4), size_t(p.origin.y + 17));
    EXPECT_LT(fill.r, 40);
    EXPECT_LT(fill.g, 40);
    EXPECT_LT(fill.b, 40);
    for (UIButton* b : buttons()) {
        EXPECT_EQ(b->imageView()->contentMode(), UIViewContentModeScaleAspectFill);
        // Most of the round button is the avatar now, not the grey it started with.
        const CGRect r = inWindow(b);
        size_t grey = 0, all = 0;
        for (CGFloat y = r.origin.y + 6; y < r.origin.y + r.size.height - 6; ++y)
            for (CGFloat x = r.origin.x + 6; x < r.origin.x + r.size.width - 6; ++x, ++all)
                grey += isGrey(CGImageGetPixel(shot, size_t(x), size_t(y)));
        EXPECT_LT(double(grey) / double(all), 0.5) << LSPinButtonWxid(b)->str();
    }
}

TEST_F(ChatPinBarTest, AButtonWithoutAnAvatarAddressStaysGreyAndTheRestLoad) {
    startWithPins({"wxid_a7k2m9q4", "wxid_b3n8q1w6", "nobody_here"});
    // A contact whose address names a file of the device: never read.
    HostContactMgr()->contactByName("wxid_b3n8q1w6")->m_nsHeadImgUrl = NSStr("file:///etc/passwd");
    show("chat");
    const std::vector<UIButton*> made = buttons();
    ASSERT_EQ(made.size(), 3u);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return made[0]->imageForState(UIControlStateNormal) != nullptr; }, 20));
    HostRunUntilIdle();
    EXPECT_EQ(made[1]->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(made[2]->imageForState(UIControlStateNormal), nullptr);
    const CGImageRef shot = renderAfterLayout();
    for (UIButton* b : {made[1], made[2]}) {
        const CGRect r = inWindow(b);
        EXPECT_TRUE(isGrey(CGImageGetPixel(shot, size_t(r.origin.x + 13), size_t(r.origin.y + 13))));
    }
}

TEST_F(ChatPinBarTest, TappingAPinOpensItsChat) {
    startWithPins({"wxid_a7k2m9q4", "20417755@chatroom"});
    show("chat");
    WCChatContentViewController* first = chat();
    const std::vector<UIButton*> made = buttons();
    ASSERT_EQ(made.size(), 2u);
    made[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    HostRunUntilSettled();
    ASSERT_NE(chat(), first);
    EXPECT_EQ(chat()->contact()->userName()->str(), "20417755@chatroom");
    // The opened chat has its own bar, with the same pins.
    EXPECT_NE(pinBar(), nullptr);

    // A button that lost its id, and any other sender, open nothing.
    WCChatContentViewController* second = chat();
    objc::send<void>(second, SEL_("lsPinBarButtonTapped:"), static_cast<NSObject*>(nullptr));
    Strong<UIButton> stray = UIButton::buttonWithType(UIButtonTypeCustom);
    objc::send<void>(second, SEL_("lsPinBarButtonTapped:"), static_cast<NSObject*>(stray.get()));
    HostRunUntilSettled();
    EXPECT_EQ(chat(), second);
}

TEST_F(ChatPinBarTest, SwitchedOffOrWithoutPinsTheHostsTitleStays) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "no pins" : "switched off");
        if (!HostKeyWindow()) startWithPins(kPinned, enabled);
        LSSettings::shared()->setPinBarEnabled(enabled);
        LSSettings::shared()->setPinBarWxids(enabled ? idsOf({}) : idsOf(kPinned));
        show("chat");
        EXPECT_EQ(chat()->navigationItem()->titleView(), nullptr);
        EXPECT_FALSE(chat()->title()->str().empty());
    }
}

// --- the avatar download

TEST(ChatPinAvatar, OnlyAWholeSmallPictureFromAWebAddressArrives) {
    LSPlatformUseVirtualClock();
    httplib::Server server;
    const std::vector<uint8_t> picture = CGImageCreatePNGData(CGImageCreateFilled(8, 8, {10, 200, 30, 255}));
    const std::string pictureText(picture.begin(), picture.end());
    server.Get("/ok", [&](const httplib::Request&, httplib::Response& r) { r.set_content(pictureText, "image/png"); });
    server.Get("/missing", [&](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content(pictureText, "image/png");
    });
    server.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("not a picture", "text/plain"); });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(size_t(kLSPinAvatarMaxBytes) + 1024, 'x'), "image/png");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    struct Case {
        std::string address;
        bool arrives;
    };
    const Case cases[] = {
        {base + "/ok", true},
        {base + "/missing", false},
        {base + "/text", false},
        {base + "/huge", false},
        {"file:///etc/hostname", false},
        {"ftp://127.0.0.1/a.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::atomic<bool> done{false}, onMain{false};
        Strong<UIImage> got;
        LSLoadPinAvatar(c.address, [&](UIImage* image) {
            onMain = NSThread::isMainThread();
            got = image;
            done = true;
        });
        // Nothing is handed over before the main queue runs.
        EXPECT_FALSE(done.load());
        ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return done.load(); }, 20));
        EXPECT_TRUE(onMain.load());
        EXPECT_EQ(got != nullptr, c.arrives);
        if (got) {
            EXPECT_EQ(CGImageGetPixel(got->CGImage(), 4, 4), (CGPixel{10, 200, 30, 255}));
        }
    }
    server.stop();
    serving.join();
}

// --- unread tips

TEST_F(ChatPinBarTest, UnreadTipsTakeTheThemesColoursJustAfterTheHostShowsThem) {
    installTheme("tips", {{"res/bg_chat.png", themedhost::png({230, 230, 230, 255})},
                          {"theme_config.json", themedhost::bytesOf(R"({"unread_tip_text_color": "#112233",
                              "unread_tip_bg_color": "#FFEE00", "unread_tip_text_color_dark": "#AABBCC",
                              "unread_tip_bg_color_dark": "#203040"})")}});
    start();
    // A theme without dark pictures turns force-light on; this one is shown in both.
    LSSettings::shared()->setForceLightModeEnabled(NO);
    show("chat");
    auto* tips = objc::as<MMChattipsBarView>(chat()->tipsBarView());
    ASSERT_NE(tips, nullptr) << "the busy chat opens with enough unread messages for the tip";
    EXPECT_FALSE(tips->isHidden());
    struct Case {
        HostAppearance appearance;
        CGPixel background;
        double r, g, b;
    };
    for (const Case& c : {Case{HostAppearance::Light, {0xFF, 0xEE, 0x00, 255}, 0x11, 0x22, 0x33},
                          Case{HostAppearance::Dark, {0x20, 0x30, 0x40, 255}, 0xAA, 0xBB, 0xCC}}) {
        SCOPED_TRACE(c.appearance == HostAppearance::Dark ? "dark" : "light");
        HostSetAppearance(c.appearance);
        HostRunUntilIdle();
        // The host shows its tip again, in its own colour...
        tips->setBackgroundColor(UIColor::systemGrayColor());
        objc::send<void>(chat(), SEL_("showReceiveMsgTips"));
        EXPECT_EQ(componentsOf(tips->backgroundColor()).r, componentsOf(UIColor::systemGrayColor()).r);
        // ...and 0.05 s later the theme's.
        LSPlatformAdvanceClock(0.06);
        LSPlatformDrainMainQueue();
        const hooktest::RGBA text = componentsOf(tips->textLabel()->textColor());
        EXPECT_NEAR(text.r * 255, c.r, 0.5);
        EXPECT_NEAR(text.g * 255, c.g, 0.5);
        EXPECT_NEAR(text.b * 255, c.b, 0.5);
        const CGImageRef shot = renderAfterLayout();
        const CGRect t = inWindow(tips);
        // Between the tip's rounded edge and its centred text.
        const CGPixel px = CGImageGetPixel(shot, size_t(t.origin.x + 5), size_t(t.origin.y + t.size.height / 2));
        EXPECT_EQ(px, c.background);
    }
}

TEST_F(ChatPinBarTest, UnreadTipsKeepTheHostsColoursWithoutTheThemesAndForOtherViews) {
    installTheme("plain", {{"res/bg_chat.png", themedhost::png({230, 230, 230, 255})}});
    start();
    show("chat");
    auto* tips = objc::as<MMChattipsBarView>(chat()->tipsBarView());
    ASSERT_NE(tips, nullptr);
    const hooktest::RGBA before = componentsOf(tips->backgroundColor());
    const hooktest::RGBA textBefore = componentsOf(tips->textLabel()->textColor());
    objc::send<void>(chat(), SEL_("showReceiveMsgTips"));
    LSPlatformAdvanceClock(0.06);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(componentsOf(tips->backgroundColor()).g, before.g);
    EXPECT_EQ(componentsOf(tips->textLabel()->textColor()).b, textBefore.b);
    // The words that find the tips are the host's: its tip carries the first.
    EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(tips))).find("tipsBar"), std::string::npos);
    for (LSChatPinHostName word : {LSChatPinHostName::TipsWordA, LSChatPinHostName::TipsWordB, LSChatPinHostName::TipsWordC}) {
        EXPECT_EQ(LSChatPinHostNameText(word).find("tipsBar"), std::string::npos);
    }
}

TEST(ChatPinHostNames, AreTheHostsOwn) {
    LSPlatformUseVirtualClock();
    FreshContainer container("lustrine-pin-names");
    HostLaunchOptions o;
    o.containerRoot = container.root();
    ASSERT_TRUE(HostLaunchInProcess(o).ok);
    auto text = [](LSChatPinHostName n) { return LSChatPinHostNameText(n); };
    Class centre = objc::objc_getClass(text(LSChatPinHostName::ServiceCenter).c_str());
    Class manager = objc::objc_getClass(text(LSChatPinHostName::ContactManager).c_str());
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(objc::class_respondsToSelector(manager, objc::sel_registerName(text(LSChatPinHostName::ContactLookup).c_str())));
    Class opener = objc::objc_getClass(text(LSChatPinHostName::ChatOpener).c_str());
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(objc::respondsToSelector(opener, objc::sel_registerName(text(LSChatPinHostName::OpenChat).c_str())));
    EXPECT_NE(objc::class_getInstanceVariable(WCChatContentViewController::class_(), text(LSChatPinHostName::ContactIvar).c_str()),
              nullptr);
    WCContact* group = HostContactMgr()->contactByName(HostDefaultDataSet().busyChat);
    ASSERT_NE(group, nullptr);
    for (LSChatPinHostName key : {LSChatPinHostName::UserNameKey, LSChatPinHostName::NickNameKey, LSChatPinHostName::DisplayNameKey,
                                  LSChatPinHostName::MemberListKey, LSChatPinHostName::HeadImageKey}) {
        auto value = objc::as<NSString>(group->valueForKey(text(key)));
        ASSERT_NE(value, nullptr) << text(key);
        EXPECT_FALSE(value->view().empty()) << text(key);
    }
    EXPECT_NE(objc::class_getInstanceVariable(WCContact::class_(), text(LSChatPinHostName::RemarkKey).c_str()), nullptr);
}
