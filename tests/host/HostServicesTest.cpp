// The host's services, colour table, images and data set.

#include "host/Host.h"
#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "host/services/MMBubbleImageProvider.h"
#include "host/services/MMThemeManager.h"
#include "host/services/WCColorMgr.h"
#include "host/services/WCSVGImage.h"

#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImage.h"

#include <gtest/gtest.h>

#include <array>

namespace {

NSObject* centre() { return objc::send<NSObject*>(objc::objc_getClass("MMServiceCenter"), SEL_("defaultCenter")); }
// Finds a service by the run-time name of its class, so the tests need no header for the concrete
// type. A name that is not registered gives a null class, for which the centre answers null.
NSObject* service(const char* name) {
    return objc::send<NSObject*>(centre(), SEL_("getService:"), objc::objc_getClass(name));
}
// Unwraps a value read by key for comparison. Null or an object of another class becomes a marker
// text, so a comparison fails with a readable message and no null pointer is followed.
std::string text(const Strong<NSObject>& o) {
    auto* s = dynamic_cast<NSString*>(o.get());
    return s ? s->str() : std::string("<not a string>");
}

} // namespace

// Reached the way the extension reaches them: by class name, selector and key.
TEST(HostServices, CentreAnswersOneInstancePerServiceClass) {
    ASSERT_NE(centre(), nullptr);
    EXPECT_EQ(centre(), objc::send<NSObject*>(objc::objc_getClass("MMServiceCenter"), SEL_("defaultCenter")));
    for (const char* name : {"MMAccountService", "MMContactMgr", "MMSessionMgr", "MMMessageMgr", "WCTimeLineMgr",
                             "MMThemeManager", "MMChatBackgroundMgr"}) {
        NSObject* first = service(name);
        ASSERT_NE(first, nullptr) << name;
        // Asking twice must give the same object, because the services hold state that callers
        // change in place, such as the session arrays.
        EXPECT_EQ(first, service(name)) << name;
        // Membership is exact: an instance of a subclass would fail, where a kind-of check would
        // let it through.
        EXPECT_TRUE(objc::object_isMemberOfClass(first, objc::objc_getClass(name))) << name;
    }
    EXPECT_NE(service("MMContactMgr"), service("MMSessionMgr"));
    EXPECT_EQ(objc::send<NSObject*>(centre(), SEL_("getService:"), static_cast<Class>(nullptr)), nullptr);
}

TEST(HostServices, AccountAndSelfContactAreTheOwnWxid) {
    NSObject* account = objc::send<NSObject*>(service("MMAccountService"), SEL_("getCurrentAccount"));
    EXPECT_EQ(text(account->valueForKey("m_nsUsrName")), "wxid_lumen01");
    NSObject* self = objc::send<NSObject*>(service("MMContactMgr"), SEL_("getSelfContact"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(text(self->valueForKey("m_nsUsrName")), "wxid_lumen01");
    EXPECT_FALSE(text(self->valueForKey("m_nsNickName")).empty());
    // The own contact's picture address has to be the one HostAvatarURL builds for the same user
    // name, so the avatar server can answer it.
    EXPECT_EQ(text(self->valueForKey("m_nsHeadHDImgUrl")), HostAvatarURL("wxid_lumen01", true));
}

TEST(HostServices, ContactsByName) {
    NSObject* mgr = service("MMContactMgr");
    // Looks contacts up by user name, not by nickname or remark. The result is null for a name the
    // data set does not know, as the last check shows.
    auto contact = [&](const char* name) {
        return objc::send<NSObject*>(mgr, SEL_("getContactByName:"), NSString::make(name));
    };
    NSObject* friendContact = contact("wxid_e1u4v7r3");
    ASSERT_NE(friendContact, nullptr);
    EXPECT_EQ(text(friendContact->valueForKey("m_nsRemark")), "念安(设计)");
    // When a contact has a remark, that remark is the display name.
    EXPECT_EQ(text(objc::send<Strong<NSString>>(friendContact, SEL_("getContactDisplayName"))), "念安(设计)");
    NSObject* group = contact("31672048@chatroom");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(objc::send<bool>(group, SEL_("isChatroom")));
    EXPECT_EQ(objc::send<Strong<NSArray>>(group, SEL_("getChatRoomMemberList"))->count(), 6u);
    NSObject* system = contact("filehelper");
    EXPECT_EQ(text(system->valueForKey("m_nsRealUsrName")), "filehelper");
    EXPECT_EQ(contact("wxid_nobody"), nullptr);
}

TEST(HostServices, SessionArraysAreReadableAndReplaceableByKey) {
    NSObject* mgr = service("MMSessionMgr");
    // Holding the original array keeps it alive while the key is pointed at a filtered one, and
    // lets the test put the same object back afterwards.
    Strong<NSObject> normal = mgr->valueForKey("_normalSessions");
    Strong<NSObject> top = mgr->valueForKey("_topSessions");
    auto* normalList = dynamic_cast<NSMutableArray*>(normal.get());
    auto* topList = dynamic_cast<NSMutableArray*>(top.get());
    ASSERT_NE(normalList, nullptr);
    ASSERT_NE(topList, nullptr);
    EXPECT_EQ(topList->count(), 2u);
    // Each session is in exactly one of the two arrays by count: 2 on top and 13 normal make up
    // the 15 of the data set.
    EXPECT_EQ(normalList->count() + topList->count(), HostDefaultDataSet().sessions.size());

    // The user-name instance variable of a session, resolved on its class.
    NSObject* first = normalList->objectAtIndex(0);
    // Reads the instance variable itself, past any accessor. Renaming or retyping m_nsUserName in
    // the session class would break this route even if a getter kept its name.
    const objc::Ivar* iv = objc::class_getInstanceVariable(objc::object_getClass(first), "m_nsUserName");
    ASSERT_NE(iv, nullptr);
    EXPECT_EQ(text(Strong<NSObject>(objc::object_getIvar(first, iv))), "31672048@chatroom");
    // Reading a flag by key gives a boxed NSNumber, not a bool. The index relies on the order of
    // the data set, where the third normal session is muted.
    Strong<NSNumber> muted = objc::as<NSNumber>(normalList->objectAtIndex(2)->valueForKey("m_bIsMuted"));
    ASSERT_NE(muted, nullptr);
    EXPECT_TRUE(muted->boolValue());

    Strong<NSMutableArray> filtered = NSMutableArray::array();
    filtered->addObject(first);
    mgr->setValueForKey(filtered.get(), "_normalSessions");
    // Compares pointers: the manager has to keep the very array it was given, not a copy of it.
    EXPECT_EQ(mgr->valueForKey("_normalSessions"), filtered.get());
    // One filtered session and the two on top make three, so getAllSessions joins the arrays as
    // they are at the time of the call.
    EXPECT_EQ(objc::send<Strong<NSArray>>(mgr, SEL_("getAllSessions"))->count(), 3u);
    // Later users of the shared manager need the full list, so the saved array goes back and the
    // total returns to that of the data set.
    mgr->setValueForKey(normal.get(), "_normalSessions");
    EXPECT_EQ(objc::send<Strong<NSArray>>(mgr, SEL_("getAllSessions"))->count(), HostDefaultDataSet().sessions.size());
}

TEST(HostServices, UnreadCountLeavesMutedChatsOut) {
    NSUInteger expected = 0;
    // The sum counts unread messages, not chats. A muted chat with 5 unread adds 0, an unmuted one
    // with 3 adds 3.
    for (const HostSessionRecord& s : HostDefaultDataSet().sessions) expected += s.muted ? 0 : s.unread;
    EXPECT_EQ(HostSessionMgr()->totalUnreadCount(), expected);
}

TEST(HostData, CountsAndKinds) {
    const HostDataSet& d = HostDefaultDataSet();
    EXPECT_EQ(d.contacts.size(), 20u);
    size_t groups = 0, brands = 0;
    for (const HostContactRecord& c : d.contacts) {
        // A bool adds as 0 or 1, so each line counts the contacts whose user name has that ending
        // or beginning.
        groups += c.userName.ends_with("@chatroom");
        brands += c.userName.starts_with("gh_");
    }
    EXPECT_GE(groups, 3u);
    EXPECT_GE(brands, 2u);
    EXPECT_EQ(d.sessions.size(), 15u);
    EXPECT_EQ(d.busyChatMessages.size(), 30u);
    EXPECT_GE(d.moments.size(), 4u);
    // Every session and message sender is a known contact (or the own account).
    for (const HostSessionRecord& s : d.sessions) EXPECT_NE(HostContactMgr()->contactByName(s.userName), nullptr) << s.userName;

    Strong<NSArray> messages = HostMessageMgr()->messagesForChat(d.busyChat);
    ASSERT_EQ(messages->count(), 30u);
    size_t sent = 0, voice = 0, red = 0;
    // Starting far in the past makes the first gap huge, so the first message is expected to show
    // its time.
    double previous = -1e18;
    for (NSObject* o : *messages) {
        auto* m = dynamic_cast<WCMessageWrap*>(o);
        ASSERT_NE(m, nullptr);
        sent += m->isSender();
        voice += m->m_uiMessageType == WCMessageTypeVoice;
        red += m->m_uiAppMsgKind == WCAppMessageRedEnvelope;
        // The flag must equal the result of the comparison: time since the previous message
        // greater than kHostTimeLineGap. A gap of exactly that length shows no time. The distance
        // is taken from the message just before, whether or not that one showed its time, so a
        // slow run of messages each below the limit gets no new time line.
        EXPECT_EQ(m->m_bShowTime, m->m_uiCreateTime - previous > kHostTimeLineGap);
        previous = m->m_uiCreateTime;
        // Own messages and system messages are exempt; a message from anyone else needs its
        // sender's contact.
        if (!m->isSender() && m->m_uiMessageType != WCMessageTypeSystem) {
            EXPECT_NE(m->m_oSenderContact, nullptr);
        }
    }
    EXPECT_GE(sent, 5u);
    EXPECT_GE(voice, 3u);
    EXPECT_EQ(red, 2u);
}

TEST(HostColors, TableHoldsDynamicColoursAndTakesHexOverrides) {
    HostLoadModel();
    NSObject* mgr = objc::send<NSObject*>(objc::objc_getClass("WCColorMgr"), SEL_("sharedInstance"));
    // This is the live dictionary the colour manager uses, so writing to it below changes what
    // named colours resolve to.
    Strong<NSMutableDictionary> table = objc::as<NSMutableDictionary>(mgr->valueForKey("colorDic"));
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->count(), 30u);
    auto* bg = dynamic_cast<UIColor*>(table->objectForKey("BG_0"));
    ASSERT_NE(bg, nullptr);
    auto light = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleLight);
    auto dark = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleDark);
    // One entry resolves differently per appearance: red is 0xED, or 237 / 255, about 0.93, in
    // light and 0x11, or 17 / 255, about 0.07, in dark.
    EXPECT_NEAR(bg->resolvedRGBA(light.get()).r, 0xED / 255.0, 1e-9);
    EXPECT_NEAR(bg->resolvedRGBA(dark.get()).r, 0x11 / 255.0, 1e-9);

    // A view colour made by name follows a hex string written over the entry.
    Strong<UIColor> viewColor = HostColor("BG_0");
    // The view colour was made before this write, so it can follow only by looking the entry up
    // when it is resolved. The digits read red, green, blue, alpha: FF gives 1, 00 gives 0, and
    // the last pair 80 is 128 / 255, about 0.5.
    table->setObject(NSString::make("#FF000080"), "BG_0");
    UIColor::RGBA v = viewColor->resolvedRGBA(dark.get());
    EXPECT_NEAR(v.r, 1, 1e-9);
    EXPECT_NEAR(v.g, 0, 1e-9);
    EXPECT_NEAR(v.a, 128 / 255.0, 1e-9);

    // Reloading the colour file puts the host's own value back.
    objc::send<void>(objc::send<NSObject*>(objc::objc_getClass("MMColorConfig"), SEL_("sharedConfig")), SEL_("loadColorFromXML"));
    // The cast tells the two kinds of entry apart: the hex override is an NSString and would give
    // null, the host's own value is a UIColor.
    EXPECT_NE(dynamic_cast<UIColor*>(table->objectForKey("BG_0")), nullptr);
}

TEST(HostColors, HexParsing) {
    // The leading # is optional, letters may be upper or lower case, and an alpha pair may follow
    // the six digits.
    EXPECT_NE(HostColorFromHex("#07C160"), nullptr);
    EXPECT_NE(HostColorFromHex("07c160ff"), nullptr);
    // Anything else gives null and no fallback colour: an empty string, five or seven digits, or a
    // character that is not a hex digit.
    for (const char* bad : {"", "#12345", "#GG0000", "#1234567"}) EXPECT_EQ(HostColorFromHex(bad), nullptr) << bad;
}

TEST(HostAssets, EveryNamedImageExistsInBothAppearances) {
    HostLoadModel();
    auto dark = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleDark);
    for (const HostAssetEntry& e : HostAssetCatalog()) {
        Strong<UIImage> image = UIImage::imageNamed(e.name);
        ASSERT_NE(image, nullptr) << e.name;
        // The expected size comes from the catalogue entry itself, so an image drawn at another
        // size than its entry states is caught for each name.
        const CGSize expected = HostAssetSize(e);
        EXPECT_EQ(image->size(), expected) << e.name;
        EXPECT_NE(UIImage::imageNamed(e.name, nullptr, dark.get()), nullptr) << e.name;
    }
    EXPECT_EQ(UIImage::imageNamed("no_such_host_image"), nullptr);
}

TEST(HostAssets, AppIconAndDefaultHeadLookTheirPart) {
    HostLoadModel();
    // Takes a position in points and samples the bitmap in pixels, so the same coordinates work at
    // any scale. At scale 3 the point (4, 30) reads pixel (12, 90), and (0.3, 0.3) becomes 0.9 and
    // is cut down to pixel (0, 0).
    auto pixel = [](UIImage* image, CGFloat x, CGFloat y) {
        CGPixel p = CGImageGetPixel(image->CGImage(), size_t(x * image->scale()), size_t(y * image->scale()));
        return std::array<int, 4>{p.r, p.g, p.b, p.a};
    };
    Strong<UIImage> icon = UIImage::imageNamed("AppIcon60x60");
    auto green = pixel(icon.get(), 4, 30);   // the rounded square's edge area
    // Loose bounds on red and green accept slight changes of the shade but not another colour.
    EXPECT_LT(green[0], 40);
    EXPECT_GT(green[1], 150);
    auto corner = pixel(icon.get(), 0.3, 0.3);   // outside the rounded corner
    EXPECT_EQ(corner[3], 0);
    Strong<UIImage> head = UIImage::imageNamed("DefaultProfileHead_phone");
    auto grey = pixel(head.get(), 3, 3);
    // Equal red and green stand for a neutral grey here, and the lower bound keeps it a light one.
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_GT(grey[0], 180);
    auto face = pixel(head.get(), 30, 20);   // the white head
    EXPECT_GT(face[0], 240);
}

TEST(HostAssets, SVGIconsAreTintedAndSized) {
    HostLoadModel();
    // The message is sent with its full signature spelled out, because the size is passed as a
    // structure by value and the types have to match the method's.
    Strong<UIImage> plus = objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*)>(
        WCSVGImage::class_(), SEL_("imageNamed:size:color:"), NSString::make("icons_outlined_add"), CGSizeMake(30, 30),
        UIColor::redColor());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->size(), CGSizeMake(30, 30));
    EXPECT_NE(WCSVGImage::imageNamed("icons_filled_chats"), nullptr);
    EXPECT_EQ(WCSVGImage::imageNamed("DefaultProfileHead_phone"), nullptr);   // a bitmap, not an SVG icon
    MMThemeManager* theme = MMThemeManager::shared();
    EXPECT_NE(theme->imageNamed("tabbar_mainSelected"), nullptr);
    EXPECT_NE(theme->svgImageNamed("plus_regular", CGSizeMake(24, 24), nullptr), nullptr);
    EXPECT_EQ(theme->imageNamed("no_such_icon"), nullptr);
    // The theme manager records names it could not find. The two lookups that succeeded leave no
    // entry, so the one unknown name makes the count 1.
    EXPECT_EQ(theme->missingNames()->count(), 1u);
}

TEST(HostBubbles, ProvidersDrawResizableBubblesWithMirroredInsets) {
    HostLoadModel();
    MMBubbleImageProvider* send = MMBubbleImageProvider::providerForSender(true);
    MMBubbleImageProvider* recv = MMBubbleImageProvider::providerForSender(false);
    Strong<UIImage> image = send->bubbleImage(false);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isResizable());
    EXPECT_EQ(image.get(), send->bubbleImage(false));   // cached
    // The two sides mirror each other: what is the left inset of a sent bubble is the right inset
    // of a received one.
    const UIEdgeInsets s = send->edgeInsets(), r = recv->edgeInsets();
    EXPECT_EQ(s.left, r.right);
    EXPECT_EQ(s.right, r.left);
    // Without this check, insets equal on both sides would satisfy the mirror comparisons above
    // even if nothing were mirrored.
    EXPECT_NE(s.left, s.right);
    EXPECT_NE(recv->bubbleImage(true), nullptr);
    // The image name tells the sides apart, so the receiving provider must not hand out the
    // sender's name.
    EXPECT_TRUE(recv->bubbleImageName()->containsString("Receiver"));
}
