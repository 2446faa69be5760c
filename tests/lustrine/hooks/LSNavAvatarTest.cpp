// The navigation avatar header: its files (material names kept inside the
// materials folder, remote avatars over http or https only, contacts.plist
// never written over when it cannot be read, the own picture replaced only
// once its copy is complete), the header's layout and content, the avatar
// from an address, the material grid a tap opens, and the own header on the
// session list.

#include "support/ThemeServer.h"
#include "support/ThemedHost.h"

#include "host/controllers/HostControllers.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/editors/beautify/LSNavAvatarMaterialGridController.h"
#include "lustrine/hooks/chat/LSNavAvatarFiles.h"
#include "lustrine/hooks/chat/LSNavAvatarHeaderView.h"
#include "lustrine/hooks/chat/LSSessionListHooks.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so no byte is altered. A file that cannot be opened gives
// an empty string instead of an error, so a match with known non-empty bytes also shows that the
// file exists.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a 6 by 6 PNG of one colour into the materials folder. Two materials of different colours
// have different bytes, which lets a test tell from the file alone which one was copied.
void writeMaterial(const std::string& name, CGPixel colour) {
    themedhost::writeBytes(fs::path(LSMaterialsPath()->str()) / name, themedhost::png(colour, 6, 6));
}

// gtest builds a new fixture object for each test, so the container member is made anew before
// each body runs and goes away after it. A test therefore has to write the materials it needs
// itself.
class NavAvatarFilesTest : public ::testing::Test {
protected:
    FreshContainer m_container{"ls-nav-avatar"};
};

TEST_F(NavAvatarFilesTest, MaterialNamesStayInsideTheFolderAndAddressesAreWebOnly) {
    EXPECT_NE(LSMaterialFilePath("cat.png"), nullptr);
    EXPECT_EQ(LSMaterialFilePath("cat.png")->str(), fs::path(LSMaterialsPath()->str()) / "cat.png");
    // Each of these must give null: nothing at all, the folder itself, its parent, and names with
    // a slash in them, even "sub/cat.png", which would stay below the folder.
    for (const char* bad : {"", ".", "..", "../cat.png", "sub/cat.png", "/etc/passwd", "..\\..", "a/../../b"}) {
        // The entry with a backslash is skipped, not checked: the backslash separates no folders
        // here, so neither result is asked for.
        if (std::string_view(bad) == "..\\..") continue;  // a plain name on this system
        EXPECT_EQ(LSMaterialFilePath(bad), nullptr) << bad;
    }
    struct Case {
        const char* address;
        bool loadable;
    };
    for (const Case& c : {Case{"http://example.com/a.png", true}, Case{"https://example.com/a.png", true},
                          Case{"HTTPS://example.com/a.png", true}, Case{"file:///etc/passwd", false},
                          Case{"ftp://example.com/a.png", false}, Case{"javascript:alert(1)", false}, Case{"", false},
                          Case{"http://", false}, Case{"/var/mobile/a.png", false}}) {
        EXPECT_EQ(bool(LSIsLoadableAvatarAddress(c.address)), c.loadable) << c.address;
    }
}

TEST_F(NavAvatarFilesTest, AnUnreadableContactsFileIsNeverWrittenOver) {
    writeMaterial("cat.png", CGPixel{200, 0, 0, 255});
    // Missing: counts as empty, and the first choice makes it.
    Strong<NSDictionary> choices;
    // The return value tells a missing file from an unreadable one: missing gives true and an
    // empty dictionary, while the broken files below make the store call fail.
    ASSERT_TRUE(LSReadContactAvatarChoices(&choices));
    EXPECT_EQ(choices->count(), 0u);
    ASSERT_TRUE(LSStoreContactAvatarChoice("wxid_a", "cat.png"));
    EXPECT_EQ(LSContactAvatarChoice("wxid_a")->str(), "cat.png");
    // The second store has to read the file, add its entry and write the whole back. If it wrote
    // only its own entry, the choice for wxid_a would be gone in the next check.
    ASSERT_TRUE(LSStoreContactAvatarChoice("wxid_b", "cat.png"));
    EXPECT_EQ(LSContactAvatarChoice("wxid_a")->str(), "cat.png") << "earlier choices stay";

    const fs::path plist = LSContactsPlistPath()->str();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A well-formed property list with the wrong root: it parses, but an array cannot hold choices
    // by account. It tests the type check, where the garbage bytes test the parser.
    Strong<NSData> array = NSPropertyListSerialization::dataWithPropertyList(NSArray::arrayWithObject(NSStr("x")),
                                                                           NSPropertyListXMLFormat_v1_0);
    const Case cases[] = {
        {"garbage", "\x01\x02 not a property list"},
        {"an array", std::string(reinterpret_cast<const char*>(array->bytes()), array->length())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before the store call below reads it.
        std::ofstream(plist, std::ios::binary | std::ios::trunc) << c.bytes;
        // Declared inside the loop so that each case starts with a null error and cannot pass on
        // the one left by the case before.
        Strong<NSError> error;
        EXPECT_FALSE(LSStoreContactAvatarChoice("wxid_c", "cat.png", &error));
        // An ASSERT, because the next line dereferences the error.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), kLSErrorContactsUnreadable);
        EXPECT_EQ(bytesOf(plist), c.bytes) << "the file is left as it was";
    }
    // A name that leaves the folder is refused before anything is read.
    fs::remove(plist);
    Strong<NSError> error;
    // With the plist removed, a read would count as empty and succeed, so only the check of the
    // name can fail here. The plist must still be missing afterwards, which shows that nothing was
    // written either.
    EXPECT_FALSE(LSStoreContactAvatarChoice("wxid_c", "../../Library/Preferences/x.plist", &error));
    EXPECT_EQ(error->code(), kLSErrorBadMaterialName);
    EXPECT_FALSE(fs::exists(plist));
}

TEST_F(NavAvatarFilesTest, TheOwnPictureIsReplacedOnlyByACompleteCopy) {
    writeMaterial("cat.png", CGPixel{200, 0, 0, 255});
    writeMaterial("dog.png", CGPixel{0, 0, 200, 255});
    // A successful store has two results, checked below: the material's bytes at the own picture's
    // path, and its name in the user defaults under kLSSelfAvatarChoiceKey. The two have to change
    // together or not at all.
    ASSERT_TRUE(LSStoreSelfAvatarChoice("cat.png"));
    const fs::path own = LSSelfAvatarPath()->str();
    const std::string cat = bytesOf(fs::path(LSMaterialsPath()->str()) / "cat.png");
    EXPECT_EQ(bytesOf(own), cat);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(kLSSelfAvatarChoiceKey)->str(), "cat.png");

    // A material that is gone, or a name outside the folder: the old picture
    // and the old choice stay.
    for (const char* name : {"gone.png", "../cat.png"}) {
        // The two names fail for different reasons: gone.png is a valid name with no file behind
        // it, so the copy fails, while ../cat.png is no valid name. Picture and stored name must
        // survive both.
        SCOPED_TRACE(name);
        EXPECT_FALSE(LSStoreSelfAvatarChoice(name));
        EXPECT_EQ(bytesOf(own), cat);
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(kLSSelfAvatarChoiceKey)->str(), "cat.png");
    }
    // This store finds a picture already at the destination, unlike the first one, so it covers
    // replacing a file and not just creating one.
    ASSERT_TRUE(LSStoreSelfAvatarChoice("dog.png"));
    EXPECT_EQ(bytesOf(own), bytesOf(fs::path(LSMaterialsPath()->str()) / "dog.png"));
    // Nothing is left beside it.
    size_t files = 0;
    // The iterator does not go into subfolders, so this counts the files directly in the avatar
    // folder. One is the own picture; a temporary copy left behind by either the failed or the
    // successful stores would make it two.
    for (const auto& e : fs::directory_iterator(fs::path(LSNavAvatarPath()->str())))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, 1u);
}

class NavAvatarHeaderTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        start();
    }
    // Makes the view through its class object, as UIKit code would, and sends setIsSelf: before
    // any configure call, since the layout depends on it. The origin (40, 5) and the height 44
    // given here are what the layout test expects to find unchanged.
    static Strong<LSNavAvatarHeaderView> header(bool own) {
        Strong<UIView> made = UIView::makeOfClass(LSNavAvatarHeaderView::class_(), CGRectMake(40, 5, 250, 44));
        Strong<LSNavAvatarHeaderView> h(objc::as<LSNavAvatarHeaderView>(made.get()));
        objc::send<void>(h.get(), SEL_("setIsSelf:"), BOOL(own));
        return h;
    }
};

TEST_F(NavAvatarHeaderTest, TheHeaderLaysOutItsAvatarNicknameAndOnlineLine) {
    Strong<UIImage> face = UIImage::imageWithCGImage(CGImageCreateFilled(32, 32, CGPixel{1, 2, 3, 255}));
    Strong<LSNavAvatarHeaderView> chat = header(false);
    // The arguments are the picture, the nickname, whether the chat is a group, and the member
    // count as text, null where there is none.
    chat->configure(face.get(), "Mia", false, NSStringArg(nullptr));
    // At the default scale the avatar is 32 points square, and a radius of half that makes it a
    // circle. The nickname starts at 40, which leaves a gap of 8.
    EXPECT_EQ(chat->avatarIV()->frame(), CGRectMake(0, 0, 32, 32));
    EXPECT_EQ(chat->avatarIV()->layer()->cornerRadius(), 16);
    EXPECT_EQ(chat->nickLabel()->frame().origin.x, 40);
    EXPECT_LE(CGRectGetMaxY(chat->nickLabel()->frame()), 16 + 1) << "the upper half beside the online line";
    EXPECT_FALSE(chat->dotView()->isHidden());
    // The dot shares the nickname's left edge. It spans 40 to 46, and the online text starts 4
    // points later, at 50.
    EXPECT_EQ(chat->dotView()->frame(), CGRectMake(40, 22, 6, 6));
    EXPECT_EQ(chat->onlineLabel()->frame().origin, CGPointMake(50, 18));
    EXPECT_EQ(chat->frame().origin, CGPointMake(40, 5));
    EXPECT_EQ(chat->frame().size.height, 44);
    // Only the width is fitted to the content: the right edge of the longer line plus 4. Taking
    // the larger of the two keeps a short nickname from cutting off the online text, and a long
    // one from being cut itself.
    EXPECT_NEAR(chat->frame().size.width, std::max(CGRectGetMaxX(chat->nickLabel()->frame()), CGRectGetMaxX(chat->onlineLabel()->frame())) + 4, 1e-6);

    // The own header has no online line; a group shows its member count.
    Strong<LSNavAvatarHeaderView> own = header(true);
    own->configure(face.get(), "我", false, NSStringArg(nullptr));
    EXPECT_TRUE(own->dotView()->isHidden());
    EXPECT_TRUE(own->onlineLabel()->isHidden());
    Strong<LSNavAvatarHeaderView> group = header(false);
    group->configure(face.get(), "Design Crit", true, "12");
    EXPECT_FALSE(group->countLabel()->isHidden());
    // The caller passes the bare number; the header adds the brackets.
    EXPECT_EQ(group->countLabel()->text()->str(), "(12)");
    EXPECT_EQ(group->countLabel()->frame().origin.x, CGRectGetMaxX(group->nickLabel()->frame()) + 4);
    EXPECT_TRUE(group->dotView()->isHidden());

    // Without a nickname shown: just the avatar.
    LSSettings::shared()->setNavAvatarShowNickname(NO);
    // The avatar's side is 32 times the scale, so 1.5 gives 48. With no nickname the header takes
    // that size in both directions and no longer keeps its height of 44. Configure is called again
    // after the settings change, so the new layout is in place when the size is read.
    LSSettings::shared()->setNavAvatarScale(1.5);
    own->configure(face.get(), "我", false, NSStringArg(nullptr));
    EXPECT_EQ(own->frame().size, CGSizeMake(48, 48));
}

TEST_F(NavAvatarHeaderTest, AnAddressInTheCacheShowsAtOnceAndOnlyWebAddressesAreFetched) {
    Strong<UIImage> cached = UIImage::imageWithCGImage(CGImageCreateFilled(8, 8, CGPixel{9, 9, 9, 255}));
    LSRemoteAvatarCache()->setObject(cached.get(), "https://example.com/known.png");
    Strong<LSNavAvatarHeaderView> h = header(false);
    h->configure(nullptr, "Mia", false, NSStringArg(nullptr));
    UIImage* before = h->avatarIV()->image();
    // The main loop does not run between this call and the check, so a cached picture has to be
    // set within the call itself, with no flash of the placeholder.
    h->updateAvatarFromURL("https://example.com/known.png");
    EXPECT_EQ(h->avatarIV()->image(), cached.get());
    EXPECT_EQ(h->currentURL()->str(), "https://example.com/known.png");
    // The address is remembered even when it may not be loaded, while the picture already shown
    // stays. Running until idle gives a load, had one been started, the time to change it.
    h->updateAvatarFromURL("file:///etc/hosts");
    EXPECT_EQ(h->currentURL()->str(), "file:///etc/hosts");
    HostRunUntilIdle();
    EXPECT_EQ(h->avatarIV()->image(), cached.get()) << "no file is read for a header";
    h->updateAvatarFromURL(NSStringArg(nullptr));
    EXPECT_EQ(h->currentURL()->str(), "");
    (void)before;
}

TEST_F(NavAvatarHeaderTest, ATapOpensTheMaterialGridAndTheChoiceIsSaved) {
    writeMaterial("a-cat.png", CGPixel{200, 0, 0, 255});
    writeMaterial("b-dog.png", CGPixel{0, 0, 200, 255});
    // Stored first so that the grid has a current choice to mark when it opens.
    ASSERT_TRUE(LSStoreSelfAvatarChoice("a-cat.png"));
    Strong<LSNavAvatarHeaderView> own = header(true);
    objc::send<void>(own.get(), SEL_("avatarTapped"));
    HostRunUntilIdle();
    UIViewController* top = LSNavAvatarTopController();
    auto* nav = objc::as<UINavigationController>(top ? top->navigationController() : nullptr);
    auto* grid = objc::as<LSNavAvatarMaterialGridController>(top);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(grid->selectedName()->str(), "a-cat.png");
    // The names are expected in sorted order, so index 1 in the tap below is b-dog.png.
    ASSERT_EQ(grid->names(), (std::vector<std::string>{"a-cat.png", "b-dog.png"}));
    grid->tapTile(1);
    // The grid closes with an animation.
    LSPlatformAdvanceClock(1.0);
    HostRunUntilIdle();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(kLSSelfAvatarChoiceKey)->str(), "b-dog.png");
    EXPECT_EQ(bytesOf(LSSelfAvatarPath()->str()), bytesOf(fs::path(LSMaterialsPath()->str()) / "b-dog.png"));
    // The raw pointer is only compared here, not followed, because the closed grid may no longer
    // exist.
    EXPECT_NE(LSNavAvatarTopController(), grid) << "the grid closed";

    // A contact's header without an account opens nothing.
    Strong<LSNavAvatarHeaderView> nobody = header(false);
    UIViewController* before = LSNavAvatarTopController();
    // This header was never given an account, so there is nobody to store a choice for, and the
    // top controller must be the same object as before the tap.
    objc::send<void>(nobody.get(), SEL_("avatarTapped"));
    HostRunUntilIdle();
    EXPECT_EQ(LSNavAvatarTopController(), before);
}

TEST_F(NavAvatarHeaderTest, TheSessionListShowsTheOwnHeaderInItsBar) {
    LSSettings::shared()->setNavAvatarEnabled(YES);
    show("sessions");
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
    UIViewController* list = nav->topViewController();
    // Takes the list through disappearing and appearing again without a real page change, so its
    // appearance callbacks run once more with the setting on. The header must be in the bar after
    // that.
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    HostRunUntilIdle();
    auto* own = objc::as<LSNavAvatarHeaderView>(nav->navigationBar()->viewWithTag(kLSHomeHeaderTag));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isSelf());
    EXPECT_FALSE(own->isHidden());
    // A clipping bar would cut off whatever part of the header reaches past its edges.
    EXPECT_FALSE(nav->navigationBar()->clipsToBounds());
    EXPECT_EQ(own->nickLabel()->text()->str(), HostContactMgr()->selfContact()->nickName()->str());
    EXPECT_EQ(own->frame().origin, CGPointMake(40, 5));
}

TEST_F(NavAvatarHeaderTest, OfTwoQuickAddressesTheLaterPictureStaysWhicheverAnswersFirst) {
    constexpr CGPixel kEarlier{200, 30, 30, 255};
    constexpr CGPixel kLater{30, 30, 200, 255};
    auto picture = [](CGPixel colour) {
        // The string is built from a pair of iterators, so the zero bytes inside a PNG are kept; a
        // C string would end at the first one.
        const std::vector<uint8_t> bytes = themedhost::png(colour, 4, 4);
        return lstest::Reply::text(200, std::string(bytes.begin(), bytes.end()), "image/png");
    };
    auto shown = [](LSNavAvatarHeaderView* h) {
        UIImage* image = h->avatarIV()->image();
        return image && image->CGImage() ? CGImageGetPixel(image->CGImage(), 1, 1) : CGPixel{};
    };
    // Runs the race both ways. In the first round the earlier address is held back and the later
    // one answers at once; in the second it is the other way round.
    for (const bool earlierAnswersLast : {true, false}) {
        SCOPED_TRACE(earlierAnswersLast ? "the earlier address answers last" : "the earlier address answers first");
        lstest::ThemeServer server;
        // The picture cache outlives a round, so each round uses its own file names. Otherwise the
        // second could be served from the first one's cache entries.
        const std::string tag = earlierAnswersLast ? "-1" : "-2";
        const std::string earlier = server.url("/previews/earlier" + tag + ".png");
        const std::string later = server.url("/previews/later" + tag + ".png");
        lstest::Reply held = picture(earlierAnswersLast ? kEarlier : kLater);
        held.stalled = true;
        server.setReplyForId(lstest::Endpoint::Preview, "earlier" + tag + ".png", earlierAnswersLast ? held : picture(kEarlier));
        server.setReplyForId(lstest::Endpoint::Preview, "later" + tag + ".png", earlierAnswersLast ? picture(kLater) : held);

        Strong<LSNavAvatarHeaderView> h = header(false);
        h->configure(nullptr, "Mia", false, NSStringArg(nullptr));
        const CGPixel placeholder = shown(h.get());
        // Both calls come before the main loop runs again, so the later address is already the
        // current one when either answer is handled.
        h->updateAvatarFromURL(earlier);
        h->updateAvatarFromURL(later);
        // Waits until the held request has reached the server, so that both loads are truly under
        // way before the quick one is judged.
        ASSERT_TRUE(server.waitForStalled(1));
        const std::string& quick = earlierAnswersLast ? later : earlier;
        ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return LSRemoteAvatarCache()->objectForKey(quick) != nullptr; }, 10));
        // The quick answer's turn on the main queue comes right after it is cached.
        LSPlatformRunMainLoopUntil([] { return false; }, 0.2);
        // An answer is cached whatever its address, but shown only if that address is still the
        // current one. The quick later picture appears at once; the quick earlier one leaves the
        // placeholder.
        EXPECT_EQ(shown(h.get()), earlierAnswersLast ? kLater : placeholder);

        server.release();
        ASSERT_TRUE(LSPlatformRunMainLoopUntil(
            [&] { return LSRemoteAvatarCache()->objectForKey(earlierAnswersLast ? earlier : later) != nullptr; }, 10));
        ASSERT_TRUE(LSPlatformWaitForBackgroundWork(10));
        // Checked only after the slow answer is cached and the background work is done, when a
        // late picture would already have replaced the right one.
        EXPECT_EQ(shown(h.get()), kLater);
        EXPECT_EQ(h->currentURL()->str(), later);
    }
}

} // namespace
