// The chat's avatar header in the navigation bar: over the pin bar when both
// are on, the contact's name by the user's choice with its fallbacks, a
// group's member count, and the picture the user chose for the contact,
// read only as one file of the materials folder, else its web avatar.

#include "support/ThemedHost.h"

#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSChatPinBar.h"
#include "lustrine/hooks/chat/LSNavAvatarHeaderView.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The same colour fills orange.png and outside.png, so a picture's pixels alone do not tell which
// of the two files was read.
constexpr CGPixel kChosen{250, 120, 10, 255};

// Each test changes settings, contacts or the contact map first, then calls show() and reads the
// title view through header(). A pointer from header() belongs to the screen shown at that moment,
// so it is fetched again after every show().
class ChatAvatarHeaderTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        installTheme("header", {{"res/bg_chat.png", themedhost::png({235, 235, 235, 255})}});
        start();
        LSSettings::shared()->setNavAvatarEnabled(YES);
        LSSettings::shared()->setNavAvatarShowChat(YES);
    }
    // Walks from the key window's tab controller through the selected navigation controller to its
    // top screen. None of the casts is checked, so call it only while a chat is on top.
    static WCChatContentViewController* chat() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        return objc::as<WCChatContentViewController>(objc::as<UINavigationController>(tabs->selectedViewController())->topViewController());
    }
    // The title view can also be the pin bar, which is not this type, so tests check the result
    // for null before using it.
    static LSNavAvatarHeaderView* header() { return objc::as<LSNavAvatarHeaderView>(chat()->navigationItem()->titleView()); }
    // Writes a map holding just this one entry, so an earlier choice does not carry over.
    // orange.png is written whatever name is passed, leaving the name in the map as what varies. A
    // failed ASSERT here returns from this helper only; the calling test runs on.
    static void choose(const std::string& wxid, const std::string& name) {
        fs::create_directories(LSMaterialsPath()->str());
        themedhost::writeBytes(fs::path(LSMaterialsPath()->str()) / "orange.png", themedhost::png(kChosen, 8, 8));
        Strong<NSMutableDictionary> map = NSMutableDictionary::dictionary();
        // The object comes first and the key second: the account id is the key, the picture's file
        // name the value.
        map->setObject(NSStr(name), NSStr(wxid));
        ASSERT_TRUE(map->writeToFile(LSContactsPlistPath(), true));
    }
};

} // namespace

TEST_F(ChatAvatarHeaderTest, TheHeaderTakesThePinBarsPlaceWhenBothAreOn) {
    LSSettings::shared()->setPinBarEnabled(YES);
    LSSettings::shared()->setPinBarWxids(NSArray::arrayWithObjects({NSStr("wxid_a7k2m9q4")}));
    show("chat");
    LSNavAvatarHeaderView* h = header();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->frame().size.height, 44);
    EXPECT_FALSE(h->isSelf());
    EXPECT_EQ(HostText(h->wxid()), HostDefaultDataSet().busyChat);
    // Switched off for chats: the pin bar stays the title.
    LSSettings::shared()->setNavAvatarShowChat(NO);
    show("chat");
    ASSERT_NE(chat()->navigationItem()->titleView(), nullptr);
    EXPECT_EQ(chat()->navigationItem()->titleView()->tag(), kLSPinBarTag);
}

TEST_F(ChatAvatarHeaderTest, TheNameFallsBackFromRemarkToNicknameToIdAndAGroupCountsItsMembers) {
    WCContact* friendContact = HostContactMgr()->contactByName(HostDefaultDataSet().shortChat);
    WCContact* group = HostContactMgr()->contactByName(HostDefaultDataSet().busyChat);
    ASSERT_NE(friendContact, nullptr);
    ASSERT_NE(group, nullptr);
    // Type 1 asks for the remark and type 0 for the nickname. An empty count means that no count
    // may be visible.
    struct Case {
        const char* what;
        const char* screen;
        NSInteger type;
        const char *remark, *nickname, *members;
        std::string name, count;
    };
    // With type 1, an empty remark gives the nickname, and with both empty the account id is
    // shown. The member list is split at semicolons, so "a;b;c" gives 3, while an empty list shows
    // no count rather than 0.
    const Case cases[] = {
        {"remark chosen", "private-chat", 1, "阿远", "陈思远", "", "阿远", ""},
        {"remark empty", "private-chat", 1, "", "陈思远", "", "陈思远", ""},
        {"nickname chosen", "private-chat", 0, "阿远", "陈思远", "", "陈思远", ""},
        {"no names", "private-chat", 1, "", "", "", HostDefaultDataSet().shortChat, ""},
        {"group of three", "chat", 0, "", "评审", "a;b;c", "评审", "3"},
        {"group without members", "chat", 0, "", "评审", "", "评审", ""},
    };
    // On for the private chats too, whose rows still expect no count.
    LSSettings::shared()->setNavAvatarShowGroupCount(YES);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LSSettings::shared()->setNavAvatarNicknameType(c.type);
        WCContact* contact = std::string(c.screen) == "chat" ? group : friendContact;
        // These contacts are shared host objects, so every case sets both names again before
        // show(); otherwise the previous row's values would remain.
        contact->m_nsRemark = NSStr(c.remark);
        contact->m_nsNickName = NSStr(c.nickname);
        if (contact == group) contact->m_nsChatRoomMemList = NSStr(c.members);
        show(c.screen);
        LSNavAvatarHeaderView* h = header();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(HostText(h->nickLabel()->text()), c.name);
        // A hidden label, a null text and an empty text all mean that nothing is counted.
        const bool counted = !h->countLabel()->isHidden() && h->countLabel()->text() && h->countLabel()->text()->length() > 0;
        EXPECT_EQ(counted, !c.count.empty());
        if (counted) {
            // Looks for the number within the text, so the label may put other characters around
            // it.
            EXPECT_NE(HostText(h->countLabel()->text()).find(c.count), std::string::npos);
        }
    }
}

TEST_F(ChatAvatarHeaderTest, TheChosenPictureIsReadOnlyFromTheMaterialsFolderElseTheWebAvatarIsAsked) {
    LSSettings::shared()->setNavAvatarContactCustomEnabled(YES);
    const std::string wxid = HostDefaultDataSet().shortChat;
    const std::string web = HostText(HostContactMgr()->contactByName(wxid)->m_nsHeadImgUrl.get());
    // A picture beside the folder that a name with a path would reach.
    themedhost::writeBytes(fs::path(LSNavAvatarPath()->str()) / "outside.png", themedhost::png(kChosen, 8, 8));
    struct Case {
        const char* name;
        bool chosen;
    };
    // Only a plain name of an existing file counts as chosen. The others climb out of the folder,
    // are absolute, are empty, name a directory, or name a file that does not exist.
    for (const Case& c : {Case{"orange.png", true}, Case{"../outside.png", false}, Case{"/etc/hostname", false},
                          Case{"", false}, Case{"..", false}, Case{"missing.png", false}}) {
        SCOPED_TRACE(c.name);
        choose(wxid, c.name);
        show("private-chat");
        LSNavAvatarHeaderView* h = header();
        ASSERT_NE(h, nullptr);
        if (c.chosen) {
            ASSERT_NE(h->avatarIV()->image(), nullptr);
            // Pixel (4, 4) lies inside the 8 by 8 picture, and PNG is lossless, so the colour must
            // match exactly.
            EXPECT_EQ(CGImageGetPixel(h->avatarIV()->image()->CGImage(), 4, 4), kChosen);
            EXPECT_EQ(HostText(h->currentURL()), "") << "no download for a chosen picture";
        } else {
            EXPECT_EQ(HostText(h->currentURL()), web);
        }
    }
    // After the next layout the chosen picture is what the bar shows.
    choose(wxid, "orange.png");
    show("private-chat");
    UIWindow* window = HostKeyWindow();
    window->setNeedsLayout();
    window->layoutIfNeeded();
    HostRunUntilIdle();
    const CGImageRef shot = LSRenderLayer(window->layer(), 1);
    UIImageView* avatar = header()->avatarIV();
    // A frame is in its superview's coordinates, so the conversion starts from the superview. The
    // window was rendered at scale 1, so points serve directly as pixel positions.
    const CGRect r = avatar->superview()->convertRectToView(avatar->frame(), window);
    const CGPixel p = CGImageGetPixel(shot, size_t(r.origin.x + r.size.width / 2), size_t(r.origin.y + r.size.height / 2));
    // Drawing the picture at the bar's size may shift a channel slightly, so 3 either way is
    // allowed: red passes from 247 to 253.
    EXPECT_NEAR(p.r, kChosen.r, 3);
    EXPECT_NEAR(p.g, kChosen.g, 3);
    EXPECT_NEAR(p.b, kChosen.b, 3);
}
