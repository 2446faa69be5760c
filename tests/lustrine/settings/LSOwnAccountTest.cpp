// The own-account and placeholder functions against the host model: the
// account as the host offers it, a host that lacks or breaks an object on the
// way, the key window, the placeholders and the avatar with its cache.

#include "lustrine/loader/StartupTestSupport.h"

#include "host/services/HostServices.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "support/ThemeServer.h"

#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr double kNetworkWait = 10.0;

std::string textOf(Arg<NSString> s) { return s ? s->str() : "<nil>"; }

/// How the test breaks the host on the way to the account.
enum class Break {
    None,
    NoContactManager,
    NoAccountService,
    NoSelfContact,
    EmptyNickname,
    CentreRaises,
    ContactRaises,
};
Break s_break = Break::None;

/// Installs, once per process, hooks that break the host as s_break says.
void installBreakers() {
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    static objc::Original<NSObject*(Class)> s_getService;
    static objc::Original<WCContact*()> s_selfContact;
    MSHookMessageEx(MMServiceCenter::class_(), SEL_("getService:"),
                    +[](NSObject* self, SEL cmd, Class cls) -> NSObject* {
                        if (s_break == Break::CentreRaises) NSException::raise("NSInternalInconsistencyException", "not ready");
                        if (s_break == Break::NoContactManager && cls == MMContactMgr::class_()) return nullptr;
                        if (s_break == Break::NoAccountService && cls == MMAccountService::class_()) return nullptr;
                        return s_getService(self, cmd, cls);
                    },
                    &s_getService);
    MSHookMessageEx(MMContactMgr::class_(), SEL_("getSelfContact"),
                    +[](NSObject* self, SEL cmd) -> WCContact* {
                        if (s_break == Break::NoSelfContact) return nullptr;
                        if (s_break == Break::ContactRaises) NSException::raise(NSInvalidArgumentException, "gone");
                        return s_selfContact(self, cmd);
                    },
                    &s_selfContact);
}

std::vector<uint8_t> pngBytes(CGPixel colour, size_t size) {
    return CGImageCreatePNGData(CGImageCreateFilled(size, size, colour));
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OwnAccountTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        m_host = launch(options());
        LSResetSelfAvatarForTesting();
    }

    static WCContact* selfContact() { return HostContactMgr()->selfContact(); }

    HostLaunchResult m_host;
};

/// What the avatar requests delivered, in order.
struct Deliveries {
    std::vector<CGSize> sizes;
    LSAvatarCompletion record() {
        return [this](UIImage* image) { sizes.push_back(image ? image->size() : CGSizeMake(-1, -1)); };
    }
};

class OwnAccountAvatarTest : public OwnAccountTest {
protected:
    void SetUp() override {
        OwnAccountTest::SetUp();
        setAddress("");
    }
    void TearDown() override {
        server.release();
        OwnAccountTest::TearDown();
    }

    static void setAddress(const std::string& address, const std::string& hdAddress = "") {
        selfContact()->m_nsHeadImgUrl = NSString::make(address);
        selfContact()->m_nsHeadHDImgUrl = NSString::make(hdAddress);
    }
    size_t downloads() const { return server.requestsTo(lstest::Endpoint::Preview).size(); }

    lstest::ThemeServer server;
};

} // namespace

TEST_F(OwnAccountTest, TheAccountIsTheHostsOwn) {
    EXPECT_EQ(textOf(LSCurrentWxid()), "wxid_lumen01");
    EXPECT_EQ(textOf(LSCurrentAccountWxid()), "wxid_lumen01");
    EXPECT_EQ(textOf(LSSelfNickname()), "林间晨光");
    EXPECT_EQ(LSHostContext(), static_cast<NSObject*>(MMServiceCenter::defaultCenter()));
}

TEST_F(OwnAccountTest, AMissingOrRaisingHostObjectGivesTheDefaults) {
    installBreakers();
    struct Case {
        Break what;
        const char* name;
        const char* wxid;
        const char* accountWxid;
        const char* nickname;
    };
    const Case cases[] = {
        {Break::NoContactManager, "no contact manager", "", "wxid_lumen01", "微信用户"},
        {Break::NoAccountService, "no account service", "wxid_lumen01", "", "林间晨光"},
        {Break::NoSelfContact, "no self contact", "", "wxid_lumen01", "微信用户"},
        {Break::EmptyNickname, "empty nickname", "wxid_lumen01", "wxid_lumen01", "微信用户"},
        {Break::CentreRaises, "centre raises", "", "", "微信用户"},
        {Break::ContactRaises, "contact raises", "", "wxid_lumen01", "微信用户"},
    };
    // Held before the host breaks: some cases hide the contact itself.
    WCContact* me = selfContact();
    Strong<NSString> nickname = me->m_nsNickName;
    for (const Case& c : cases) {
        s_break = c.what;
        if (c.what == Break::EmptyNickname) me->m_nsNickName = NSString::make("");
        EXPECT_EQ(textOf(LSCurrentWxid()), c.wxid) << c.name;
        EXPECT_EQ(textOf(LSCurrentAccountWxid()), c.accountWxid) << c.name;
        EXPECT_EQ(textOf(LSSelfNickname()), c.nickname) << c.name;
        me->m_nsNickName = nickname;
    }
    s_break = Break::None;
    EXPECT_EQ(textOf(LSCurrentWxid()), "wxid_lumen01");
}

TEST_F(OwnAccountTest, AHostContextClassIsAskedFirst) {
    // A host version with a context class: its user name wins over the own
    // contact's, and its context is the one services come from.
    static std::string s_contextUser;
    Class context = objc::objc_allocateClassPair(NSObject::class_(), "MMContext");
    ASSERT_NE(context, nullptr);
    objc::objc_registerClassPair(context);
    Class meta = objc::object_getClass(context);
    objc::class_addMethod(meta, SEL_("currentUserName"),
                          +[](NSObject*, SEL) -> Strong<NSString> { return NSString::make(s_contextUser); });
    objc::class_addMethod(meta, SEL_("currentContext"),
                          +[](NSObject*, SEL) -> NSObject* { return MMServiceCenter::defaultCenter(); });

    s_contextUser = "wxid_context07";
    EXPECT_EQ(textOf(LSCurrentWxid()), "wxid_context07");
    EXPECT_EQ(LSHostContext(), static_cast<NSObject*>(MMServiceCenter::defaultCenter()));
    EXPECT_EQ(textOf(LSSelfNickname()), "林间晨光");

    s_contextUser = "";
    EXPECT_EQ(textOf(LSCurrentWxid()), "wxid_lumen01");
}

TEST_F(OwnAccountTest, KeyWindowIsTheOneThatIsKey) {
    EXPECT_EQ(LSKeyWindow(), m_host.window);

    Strong<UIWindow> panel = UIWindow::makeFullScreen();
    panel->makeKeyAndVisible();
    EXPECT_EQ(LSKeyWindow(), panel.get());

    // Between scenes nothing is key.
    UIApplication::sharedApplication()->setKeyWindow(nullptr);
    EXPECT_EQ(LSKeyWindow(), nullptr);
}

TEST_F(OwnAccountTest, PlaceholdersAreTwoColoursOfOnePicture) {
    UIImage* green = LSPlaceholderImage(YES);
    UIImage* blue = LSPlaceholderImage(NO);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(LSPlaceholderImage(YES), green);
    for (UIImage* image : {green, blue}) {
        EXPECT_TRUE(CGSizeEqualToSize(image->size(), CGSizeMake(48, 48)));
        EXPECT_EQ(image->scale(), 2);
    }
    // The square's colour near its top edge, the white bubble in the upper
    // half, and a transparent corner.
    const CGPixel greenEdge = CGImageGetPixel(green->CGImage(), 48, 4);
    const CGPixel blueEdge = CGImageGetPixel(blue->CGImage(), 48, 4);
    EXPECT_GT(greenEdge.g, greenEdge.b);
    EXPECT_GT(blueEdge.b, blueEdge.g);
    EXPECT_EQ(CGImageGetPixel(green->CGImage(), 48, 33), (CGPixel{255, 255, 255, 255}));
    EXPECT_EQ(CGImageGetPixel(blue->CGImage(), 48, 33), (CGPixel{255, 255, 255, 255}));
    EXPECT_EQ(CGImageGetPixel(green->CGImage(), 0, 0).a, 0);
}

TEST_F(OwnAccountAvatarTest, CachedFileAtOnceThenTheDownloadOnce) {
    writeBytes(LSAvatarCacheFilePath()->str(), pngBytes({9, 9, 9, 255}, 1));
    setAddress(server.url("/previews/me.png"));

    Deliveries first;
    LSSelfAvatarImage(first.record());
    ASSERT_EQ(first.sizes.size(), 1u);
    EXPECT_TRUE(CGSizeEqualToSize(first.sizes[0], CGSizeMake(1, 1)));

    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return first.sizes.size() == 2; }, kNetworkWait));
    EXPECT_TRUE(CGSizeEqualToSize(first.sizes[1], CGSizeMake(2, 2)));
    // The bytes are kept as they came.
    EXPECT_EQ(readText(LSAvatarCacheFilePath()->str()), lstest::ThemeServer::previewPNG());

    // Later requests answer at once and fetch nothing.
    Deliveries later;
    LSSelfAvatarImage(later.record());
    ASSERT_EQ(later.sizes.size(), 1u);
    EXPECT_TRUE(CGSizeEqualToSize(later.sizes[0], CGSizeMake(2, 2)));
    LSPlatformAdvanceClock(5);
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(first.sizes.size(), 2u);
}

TEST_F(OwnAccountAvatarTest, WithoutAnAddressItLooksAgainEveryTwoSeconds) {
    Deliveries got;
    LSSelfAvatarImage(got.record());
    LSPlatformAdvanceClock(2.0);
    LSPlatformAdvanceClock(2.0);
    EXPECT_TRUE(got.sizes.empty());

    // The second address is used when the first is empty.
    setAddress("", server.url("/previews/me-hd.png"));
    LSPlatformAdvanceClock(1.9);
    EXPECT_EQ(downloads(), 0u);
    LSPlatformAdvanceClock(0.1);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return !got.sizes.empty(); }, kNetworkWait));
    EXPECT_EQ(got.sizes.size(), 1u);
    ASSERT_EQ(downloads(), 1u);
    EXPECT_EQ(server.requestsTo(lstest::Endpoint::Preview)[0].rawId, "me-hd.png");
}

TEST_F(OwnAccountAvatarTest, CallersAskingDuringTheDownloadEachGetItWhenItArrives) {
    server.setOutcome(lstest::Endpoint::Preview, lstest::Outcome::Stalled);
    setAddress(server.url("/previews/me.png"));
    Deliveries first, second, third;
    LSSelfAvatarImage(first.record());
    ASSERT_TRUE(server.waitForStalled(1));
    // A screen built again while the picture is on its way asks again.
    LSSelfAvatarImage(second.record());
    LSSelfAvatarImage(third.record());
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(first.sizes.empty() && second.sizes.empty() && third.sizes.empty());

    server.release();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil(
        [&] { return !first.sizes.empty() && !second.sizes.empty() && !third.sizes.empty(); }, kNetworkWait));
    ASSERT_TRUE(LSPlatformWaitForBackgroundWork(kNetworkWait));
    for (const Deliveries* got : {&first, &second, &third}) {
        ASSERT_EQ(got->sizes.size(), 1u);
        EXPECT_TRUE(CGSizeEqualToSize(got->sizes[0], CGSizeMake(2, 2)));
    }
    EXPECT_EQ(downloads(), 1u);

    // The waiting list is spent: a later request gets the held picture once.
    Deliveries later;
    LSSelfAvatarImage(later.record());
    EXPECT_EQ(later.sizes.size(), 1u);
    EXPECT_EQ(second.sizes.size(), 1u);
    EXPECT_EQ(downloads(), 1u);
}

/// A reply that must leave the avatar as it was.
struct HostileAvatar {
    const char* name;
    std::function<lstest::Reply()> reply;
};

const HostileAvatar kHostileAvatars[] = {
    {"BodyThatIsNoPicture", [] { return lstest::Reply::text(200, "not a picture"); }},
    {"PictureWith404", [] { return lstest::Reply::text(404, lstest::ThemeServer::previewPNG(), "image/png"); }},
    {"PictureWith500", [] { return lstest::Reply::text(500, lstest::ThemeServer::previewPNG(), "image/png"); }},
    {"PicturePaddedTo200MB",
     [] { return lstest::Reply::text(200, lstest::ThemeServer::previewPNG(), "image/png").paddedTo(size_t(200) << 20); }},
    {"PictureCutShort", [] { return lstest::Reply::text(200, lstest::ThemeServer::previewPNG(), "image/png").truncatedAt(40); }},
    {"ConnectionReset", [] { return lstest::Reply::text(200, lstest::ThemeServer::previewPNG(), "image/png").resetAfter(20); }},
    {"GzipBomb", [] { return lstest::Reply::gzipBomb(); }},
    {"RedirectToAFile", [] { return lstest::Reply::redirect(302, "file:///etc/passwd"); }},
};

class OwnAccountHostileAvatarTest : public OwnAccountAvatarTest, public ::testing::WithParamInterface<HostileAvatar> {};

TEST_P(OwnAccountHostileAvatarTest, IsNeitherKeptNorDelivered) {
    server.setReply(lstest::Endpoint::Preview, GetParam().reply());
    setAddress(server.url("/previews/me.png"));

    Deliveries got;
    LSSelfAvatarImage(got.record());
    // The download flag clears on the main queue once the worker is done;
    // until then a new request starts nothing, so asking twice on every turn
    // starts the second download only after the first failed. The count is
    // read before the requests: the server has heard of a download before
    // its flag can clear, so no request here may start a third.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil(
        [&] {
            if (downloads() >= 2) return true;
            LSSelfAvatarImage(got.record());
            LSSelfAvatarImage(got.record());
            return false;
        },
        kNetworkWait));
    ASSERT_TRUE(LSPlatformWaitForBackgroundWork(kNetworkWait));
    EXPECT_EQ(downloads(), 2u) << "a request while a download was under way started another";
    EXPECT_TRUE(got.sizes.empty());
    EXPECT_FALSE(std::filesystem::exists(LSAvatarCacheFilePath()->str()));
    EXPECT_LT(server.bodyBytesSent(), size_t(40) << 20) << "read far past the cap";
}

INSTANTIATE_TEST_SUITE_P(Replies, OwnAccountHostileAvatarTest, ::testing::ValuesIn(kHostileAvatars),
                         [](const ::testing::TestParamInfo<HostileAvatar>& info) { return std::string(info.param.name); });
