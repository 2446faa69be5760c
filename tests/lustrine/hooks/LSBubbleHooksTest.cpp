// The bubble, voice and tool-bar hooks on the host started with a theme:
// voice wave frames per side, bubble rotation through the host's bubble
// providers, the theme's bubble insets, the chat background manager and the
// input tool bar's class-side style.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/launcher/HostLauncher.h"
#include "host/services/MMBubbleImageProvider.h"
#include "host/services/MMChatBackgroundMgr.h"
#include "host/services/MMInputToolBarStyle.h"
#include "host/services/MMServiceCenter.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSBubbleHooks.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/pages/LSMessageCellHooks.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>

namespace {

using themedhost::bytesOf;
using themedhost::png;
using themedhost::ThemeFile;

// Six opaque colours that differ from each other, so a single pixel is enough to tell which theme
// picture was drawn.
constexpr CGPixel kRed{220, 30, 40, 255};
constexpr CGPixel kGreen{30, 200, 60, 255};
constexpr CGPixel kBlue{40, 60, 210, 255};
constexpr CGPixel kYellow{230, 210, 30, 255};
constexpr CGPixel kPurple{150, 40, 180, 255};
constexpr CGPixel kTeal{20, 160, 160, 255};

// Reads only the top-left pixel, so the result stands for the whole picture only when the picture
// is one flat colour. A null image, or one without a CGImage, gives a default pixel instead of a
// crash; a test that expects a colour to differ must therefore check for null first.
CGPixel pixelOf(Arg<const UIImage> image) {
    if (!image || !image->CGImage()) return {};
    return CGImageGetPixel(image->CGImage(), 0, 0);
}

// Comparing pixels as text makes a failed expectation print its channels: kRed becomes
// "220,30,40,255".
std::string describe(const CGPixel& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

Strong<UITraitCollection> traitsFor(bool dark) {
    return UITraitCollection::traitCollectionWithUserInterfaceStyle(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
}

/// A colour in 0...255 per channel, rounded, for the given appearance.
std::array<int, 4> rgba255(Arg<const NSObject> object, bool dark = false) {
    // Null, or an object that is not a UIColor, gives -1 in every channel. No real colour rounds
    // to that, so such a result cannot match an expectation by accident.
    auto* color = dynamic_cast<const UIColor*>(object.get());
    if (!color) return {-1, -1, -1, -1};
    // Resolving against explicit traits makes the result independent of the current appearance; a
    // colour with a light and a dark form gives the one asked for.
    const UIColor::RGBA v = color->resolvedRGBA(traitsFor(dark));
    // Adding one half before the cut to int rounds to nearest: a channel stored as 127.9999 / 255
    // comes out as 128, not 127.
    auto c = [](double x) { return int(x * 255 + 0.5); };
    return {c(v.r), c(v.g), c(v.b), c(v.a)};
}

// Shared fixture for the tests that run against a started host. A test installs a theme before
// start(), and may then use switchTheme() to walk through several themes in one run, reaching
// cells through the chat's own table methods.
class BubbleHooksTest : public ThemedHostTest {
protected:
    /// Makes theme `id` of `files` the active one and loads it into the
    /// running extension, as a restart after a theme switch would.
    void switchTheme(const std::string& id, const std::vector<ThemeFile>& files) {
        // The files must be in place before the store reloads them. The image cache is dropped
        // next, since pictures of the former theme could otherwise answer for the new one, and the
        // work queued by the change runs before anything is checked.
        installTheme(id, files);
        LSThemeResourceStore::shared()->reloadActiveTheme();
        LSClearImageCache();
        HostRunUntilIdle();
        // Has to come after the reload, which could set the switch again.
        keepTheAppearance();
    }

    /// Loading a theme without dark pictures turns force-light on; the
    /// cases here choose the appearance themselves.
    static void keepTheAppearance() { LSSettings::shared()->setForceLightModeEnabled(NO); }

    /// The busy chat, opened from the Chats tab.
    WCChatContentViewController* openChat() {
        show("chat");
        // Each step down the controller tree yields null when the class is not the expected one,
        // so a chat that did not open shows up as a null result that the callers assert on.
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
        return nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
    }

    /// The cell the chat makes for a section, laid out at the table's width.
    static Strong<WCMessageTableViewCell> cellFor(WCChatContentViewController* chat, NSInteger section) {
        // The table is read by its key, and the chat is then asked directly for the cell. That
        // works for any section, whether or not the table has scrolled to it.
        Strong<UITableView> table = objc::as<UITableView>(chat->valueForKey("m_messageTableView"));
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(0, section);
        Strong<UITableViewCell> cell =
            objc::send<Strong<UITableViewCell>>(chat, SEL_("tableView:cellForRowAtIndexPath:"), table, path.get());
        // The height comes from the chat as well, so the cell gets the size the table would give
        // it. The frame must be set before layoutIfNeeded(), because the layout pass places the
        // content for the bounds it finds.
        const CGFloat h = objc::send<CGFloat>(chat, SEL_("tableView:heightForRowAtIndexPath:"), table, path.get());
        cell->setFrame(CGRectMake(0, 0, table->bounds().size.width, h));
        cell->layoutIfNeeded();
        return Strong<WCMessageTableViewCell>(objc::as<WCMessageTableViewCell>(cell.get()));
    }

    /// The voice view of the first voice message of one side, in a fresh
    /// cell that `keep` holds.
    static VoicePlayingView* voiceView(WCChatContentViewController* chat, bool sent, Strong<WCMessageTableViewCell>* keep) {
        // A message's index in this array is also its section in the table, with the message in
        // row 0; that is why the loop counter can be handed to cellFor() unchanged.
        NSMutableArray* messages = chat->messageNodes();
        for (NSUInteger s = 0; s < messages->count(); ++s) {
            // Entries that are not message wraps give null here and are skipped, as are messages
            // of another type or of the other side.
            auto* m = dynamic_cast<WCMessageWrap*>(messages->objectAtIndex(s));
            if (!m || m->m_uiMessageType != WCMessageTypeVoice || m->m_bIsSender != sent) continue;
            *keep = cellFor(chat, NSInteger(s));
            // The view is returned as a plain pointer and belongs to the cell's tree, so it is
            // valid only as long as the caller's `keep` holds the cell. The search ends at the
            // first match, even if its content is not a voice view.
            auto* content = objc::as<MMVoiceMessageContentView>((*keep)->contentBlock());
            return content ? content->voiceView() : nullptr;
        }
        return nullptr;
    }

    static MMChatBackgroundMgr* backgroundManager() { return MMServiceCenter::defaultCenter()->service<MMChatBackgroundMgr>(); }
};

// --- host names

TEST(BubbleHostNames, AreTheHostsOwn) {
    // The extension spells out host names as text, which no compiler checks against the host.
    // These comparisons tie the two together.
    EXPECT_EQ(LSBubbleHostNameText(LSBubbleHostName::SenderBubble), kHostSenderBubbleName);
    EXPECT_EQ(LSBubbleHostNameText(LSBubbleHostName::ReceiverBubble), kHostReceiverBubbleName);
    // The runtime returns null for an instance variable the class does not have, so a renamed
    // member fails here by name. The same holds for the message member of the voice content view
    // below.
    EXPECT_NE(objc::class_getInstanceVariable(MMBubbleImageProvider::class_(),
                                              LSBubbleHostNameText(LSBubbleHostName::BubbleNameIvar).c_str()),
              nullptr);
    EXPECT_NE(objc::class_getInstanceVariable(MMVoiceMessageContentView::class_(),
                                              LSBubbleHostNameText(LSBubbleHostName::MessageIvar).c_str()),
              nullptr);
}

// --- voice waves

struct VoiceCase {
    const char* name;
    std::vector<ThemeFile> files;
    /// The colours of imageView1..3 of a sent and of a received voice
    /// message; none: the host's own frames stay.
    std::optional<std::array<CGPixel, 3>> sent, received;
};

// Runs each set of theme files against a sent and a received voice message. A side without an
// expectation is checked too, so files for one side must not leak to the other.
TEST_F(BubbleHooksTest, VoiceWavesShowTheThemeFramesOfTheirSide) {
    // Gaps are filled from the frame before. With frames 1 and 3, frame 2 repeats frame 1: red,
    // red, blue. With the icon and frame 2, the icon serves as frame 1 and frame 3 repeats frame
    // 2: yellow, green, green. Without a frame 1 or an icon there is nothing to start from, and
    // the side keeps the host's frames even if frames 2 and 3 exist.
    const VoiceCase cases[] = {
        {"only the first sent frame", {{"res/voice_send_1.png", png(kRed)}}, std::array{kRed, kRed, kRed}, std::nullopt},
        {"only the received icon", {{"res/bubble_voice_recv.png", png(kGreen)}}, std::nullopt,
         std::array{kGreen, kGreen, kGreen}},
        {"every frame",
         {{"res/voice_send_1.png", png(kRed)}, {"res/voice_send_2.png", png(kGreen)}, {"res/voice_send_3.png", png(kBlue)},
          {"res/voice_recv_1.png", png(kYellow)}, {"res/voice_recv_2.png", png(kPurple)}, {"res/voice_recv_3.png", png(kTeal)}},
         std::array{kRed, kGreen, kBlue}, std::array{kYellow, kPurple, kTeal}},
        {"frames one and three", {{"res/voice_send_1.png", png(kRed)}, {"res/voice_send_3.png", png(kBlue)}},
         std::array{kRed, kRed, kBlue}, std::nullopt},
        {"the icon stands in for frame one",
         {{"res/bubble_voice_send.png", png(kYellow)}, {"res/voice_send_2.png", png(kGreen)}},
         std::array{kYellow, kGreen, kGreen}, std::nullopt},
        {"frame one wins over the icon",
         {{"res/bubble_voice_recv.png", png(kYellow)}, {"res/voice_recv_1.png", png(kPurple)}}, std::nullopt,
         std::array{kPurple, kPurple, kPurple}},
        {"later frames alone change nothing",
         {{"res/voice_recv_2.png", png(kPurple)}, {"res/voice_recv_3.png", png(kTeal)}, {"res/bg_chat.png", png(kBlue)}},
         std::nullopt, std::nullopt},
    };
    // The starting theme has no voice pictures, so whatever the first case shows comes from its
    // own files.
    installTheme("voice.start", {{"res/bg_chat.png", png(kBlue)}});
    start();
    WCChatContentViewController* chat = openChat();
    ASSERT_NE(chat, nullptr);

    int n = 0;
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case a theme id of its own, "voice.0", "voice.1" and so on, so no
        // case finds files of the one before.
        switchTheme("voice." + std::to_string(n++), c.files);
        for (bool sent : {true, false}) {
            SCOPED_TRACE(sent ? "sent" : "received");
            // Declared inside the loop so that each side gets its own cell, asked for after the
            // theme switch. It must outlive `view`, which points into it.
            Strong<WCMessageTableViewCell> cell;
            VoicePlayingView* view = voiceView(chat, sent, &cell);
            ASSERT_NE(view, nullptr);
            const std::optional<std::array<CGPixel, 3>>& expected = sent ? c.sent : c.received;
            const char* frames[] = {"imageView1", "imageView2", "imageView3"};
            for (int i = 0; i < 3; ++i) {
                UIImageView* frame = objc::send<UIImageView*>(view, objc::sel_registerName(frames[i]));
                ASSERT_NE(frame, nullptr);
                ASSERT_NE(frame->image(), nullptr);
                if (expected) {
                    EXPECT_EQ(describe(pixelOf(frame->image())), describe((*expected)[size_t(i)])) << frames[i];
                    // A template image is drawn in the tint colour and would lose the theme's own
                    // colours, so themed frames must be marked as original.
                    EXPECT_EQ(frame->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal) << frames[i];
                } else {
                    // The host's own wave, a template in the text colour.
                    EXPECT_EQ(frame->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate) << frames[i];
                }
            }
            // Themed frames are never mirrored; the host mirrors its own
            // frames for received messages.
            const bool mirrored = !sent && !expected;
            // The `a` of the transform is the horizontal scale, so -1 means flipped left to right.
            // A received message with host frames gives -1; a sent one, or one with themed frames,
            // gives 1.
            EXPECT_EQ(view->transform().a, mirrored ? -1 : 1);
        }
    }
}

TEST_F(BubbleHooksTest, VoiceWavesStayTheHostsWithThemeBubblesOff) {
    // The theme has frames for both sides, so only the switch below can be the reason that the
    // host's waves stay.
    installTheme("voice.off", {{"res/voice_recv_1.png", png(kRed)}, {"res/voice_send_1.png", png(kRed)}});
    start();
    // Switched off before the chat opens, so no cell is made with themed frames first.
    LSSettings::shared()->setThemeBubbleEnabled(NO);
    WCChatContentViewController* chat = openChat();
    ASSERT_NE(chat, nullptr);
    for (bool sent : {true, false}) {
        Strong<WCMessageTableViewCell> cell;
        VoicePlayingView* view = voiceView(chat, sent, &cell);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->imageView1()->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
        EXPECT_EQ(view->transform().a, sent ? 1 : -1);
    }
}

// --- bubble rotation

TEST(BubbleVariantIndex, FollowsTheModeAndOrder) {
    // One row gives the mode, the number of variants and the custom order; section i must yield
    // expected[i].
    struct Case {
        NSInteger mode, count;
        const char* order;
        std::vector<NSInteger> expected;  // for sections 0, 1, 2, ...
    };
    // Mode 1 counts through the variants: section 3 of 3 gives 3 % 3 = 0. Mode 3 walks the order
    // list and starts over at its end: with "2,0", section 2 reads entry 2 % 2 = 0, which is 2. An
    // empty list, an unknown mode, mode 0 and a count of zero all give 0, so the result is defined
    // even when there is nothing to choose from.
    const Case cases[] = {
        {1, 2, "", {0, 1, 0, 1}},
        {1, 3, "", {0, 1, 2, 0}},
        {3, 3, "2,0", {2, 0, 2, 0}},
        {3, 3, "", {0, 0, 0}},
        {3, 3, "5", {2, 2, 2}},          // numbers beyond the count wrap
        {3, 3, "1,x, 2", {1, 0, 2, 1}},  // text that is no number counts as 0
        {3, 3, "-1", {2, 2}},            // and a negative number wraps from the end
        {0, 3, "2", {0, 0}},
        {7, 3, "2", {0, 0}},
        {1, 0, "", {0, 0}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(LSBubbleVariantIndex(c.mode, NSInteger(i), c.count, c.order), c.expected[i])
                << "mode " << c.mode << " count " << c.count << " order '" << c.order << "' section " << i;
    }
}

TEST(BubbleVariantIndex, RandomModeIsFixedPerSectionAndReachesEveryVariant) {
    // Collects the indices that occur. The choice depends on the section and not on chance at run
    // time, so the final check for all three variants gives the same answer on every run.
    std::set<NSInteger> seen;
    for (NSInteger section = 0; section < 64; ++section) {
        const NSInteger k = LSBubbleVariantIndex(2, section, 3, "");
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 3);
        // The second call passes an order list, which belongs to mode 3 and must not influence
        // mode 2. It also shows that asking again gives the same index, without which a row would
        // change its bubble when drawn again.
        EXPECT_EQ(LSBubbleVariantIndex(2, section, 3, "2,1"), k) << section;
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Starts the host with a theme of several bubbles per side and turns rotation on for both sides in
// mode 1. The tests change single settings from there and read back which picture the provider
// draws.
class BubbleRotationTest : public BubbleHooksTest {
protected:
    void SetUp() override {
        BubbleHooksTest::SetUp();
        // The picture without a number is variant 0, and the number in the other names is their
        // index. That makes three sent variants and two received ones; only sent variant 1 has a
        // dark picture of its own.
        installTheme("rotation", {{"res/bubble_send.png", png(kRed)},
                                  {"res/bubble_send1.png", png(kGreen)},
                                  {"res/bubble_send2.png", png(kBlue)},
                                  {"res/bubble_send1_dark.png", png(kPurple)},
                                  {"res/bubble_recv.png", png(kYellow)},
                                  {"res/bubble_recv1.png", png(kTeal)}});
        start();
        // Row counts are kept outside the fixture. A count of two left for a section by another
        // test would keep that section on the host's bubble.
        LSResetSectionRowCounts();
        LSSettings* s = LSSettings::shared();
        s->setBubbleRotationEnabled(YES);
        s->setBubbleSendRotationMode(1);
        s->setBubbleRecvRotationMode(1);
    }
    /// The bubble a provider draws for the message of `section`.
    static Strong<UIImage> bubbleFor(bool sender, NSInteger section, bool dark = false) {
        // The provider is asked only for a side and an appearance, so it cannot know the message.
        // The section travels through this shared index, which must be set before the image is
        // requested.
        LSSetBubbleRotationIndex(section);
        return MMBubbleImageProvider::providerForSender(sender)->bubbleImage(dark);
    }
    /// What the host draws by itself.
    static Strong<UIImage> hostBubble(bool sender) {
        // Rotation is off only for this one request and is on afterwards, whatever it was before.
        // The result serves as the reference for tests in which rotation must not apply.
        LSSettings::shared()->setBubbleRotationEnabled(NO);
        Strong<UIImage> image = MMBubbleImageProvider::providerForSender(sender)->bubbleImage(false);
        LSSettings::shared()->setBubbleRotationEnabled(YES);
        return image;
    }
};

TEST_F(BubbleRotationTest, SectionsTakeTurnsOverTheVariants) {
    // Three sent variants, two received ones.
    const CGPixel sent[] = {kRed, kGreen, kBlue, kRed};
    // Each side wraps at its own count. Section 3 gives 3 % 3 = 0 for sent bubbles, red again, but
    // 3 % 2 = 1 for received ones, teal.
    const CGPixel received[] = {kYellow, kTeal, kYellow, kTeal};
    for (NSInteger section = 0; section < 4; ++section) {
        EXPECT_EQ(describe(pixelOf(bubbleFor(true, section))), describe(sent[section])) << section;
        EXPECT_EQ(describe(pixelOf(bubbleFor(false, section))), describe(received[section])) << section;
    }
}

TEST_F(BubbleRotationTest, CustomOrdersPickVariantsBySide) {
    LSSettings* s = LSSettings::shared();
    s->setBubbleSendRotationMode(3);
    // The list is read in turn: sections 0, 1 and 2 take variants 2, 0 and 2, thus blue, red and
    // blue. The received list has the single entry 1, so that side shows teal in every section.
    s->setBubbleSendOrder("2,0");
    s->setBubbleRecvRotationMode(3);
    s->setBubbleRecvOrder("1");
    const CGPixel sent[] = {kBlue, kRed, kBlue};
    for (NSInteger section = 0; section < 3; ++section) {
        EXPECT_EQ(describe(pixelOf(bubbleFor(true, section))), describe(sent[section])) << section;
        EXPECT_EQ(describe(pixelOf(bubbleFor(false, section))), describe(kTeal)) << section;
    }
}

TEST_F(BubbleRotationTest, RandomModeGivesASectionTheSameBubbleEveryTime) {
    LSSettings::shared()->setBubbleSendRotationMode(2);
    for (NSInteger section = 0; section < 12; ++section) {
        const std::string first = describe(pixelOf(bubbleFor(true, section)));
        EXPECT_EQ(describe(pixelOf(bubbleFor(true, section))), first) << section;
        const CGPixel expected[] = {kRed, kGreen, kBlue};
        // Ties the drawn picture to the index function: the hook must use the same section and a
        // count of 3, the number of sent pictures in the theme. The order list is empty because
        // mode 2 does not use it.
        EXPECT_EQ(first, describe(expected[LSBubbleVariantIndex(2, section, 3, "")])) << section;
    }
}

TEST_F(BubbleRotationTest, TheDarkVariantFollowsTheAppearanceTheHostAsksFor) {
    // The current appearance stays light; the host asks for a dark bubble.
    EXPECT_EQ(describe(pixelOf(bubbleFor(true, 1, true))), describe(kPurple));
    // The same section asked for in light right after dark must give the light picture, so an
    // image remembered for one appearance may not answer for the other.
    EXPECT_EQ(describe(pixelOf(bubbleFor(true, 1, false))), describe(kGreen));
}

TEST_F(BubbleRotationTest, TheHostsBubbleStaysWhereRotationDoesNotApply) {
    // Taken before the cases change anything. The comparison below is by pointer and not by
    // colour, so it relies on the provider returning the same image object each time it draws the
    // host's bubble.
    const Strong<UIImage> hostSent = hostBubble(true);
    const Strong<UIImage> hostReceived = hostBubble(false);
    ASSERT_NE(hostSent, nullptr);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool sender;
    };
    // Each case changes one condition from a state in which section 1 would rotate, so that
    // condition alone explains why the host's bubble stays.
    const Case cases[] = {
        {"a section with two rows", [] { LSRecordSectionRows(1, 2); }, true},
        {"sent rotation off", [] { LSSettings::shared()->setBubbleSendRotationMode(0); }, true},
        {"received rotation off", [] { LSSettings::shared()->setBubbleRecvRotationMode(0); }, false},
        {"rotation switched off", [] { LSSettings::shared()->setBubbleRotationEnabled(NO); }, true},
        {"extension switched off", [] { LSSettings::shared()->setPluginEnabled(NO); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases leave their switches and row counts behind, so the full rotating state is
        // restored before each one is arranged.
        LSResetSectionRowCounts();
        LSSettings* s = LSSettings::shared();
        s->setPluginEnabled(YES);
        s->setBubbleRotationEnabled(YES);
        s->setBubbleSendRotationMode(1);
        s->setBubbleRecvRotationMode(1);
        c.arrange();
        EXPECT_EQ(bubbleFor(c.sender, 1), (c.sender ? hostSent : hostReceived).get());
    }
    // One row in the section is an ordinary message again.
    LSResetSectionRowCounts();
    LSRecordSectionRows(1, 1);
    // The last case left the extension switched off; without this, the host's bubble would stay
    // for that reason and the row count would not be tested.
    LSSettings::shared()->setPluginEnabled(YES);
    LSSettings::shared()->setBubbleRotationEnabled(YES);
    EXPECT_EQ(describe(pixelOf(bubbleFor(true, 1))), describe(kGreen));
}

TEST_F(BubbleRotationTest, ABubbleOfAnotherNameIsNotRotated) {
    MMBubbleImageProvider* provider = MMBubbleImageProvider::providerForSender(true);
    // Index 1 would give the green variant, so a green result below would mean that the bubble was
    // rotated despite its name.
    LSSetBubbleRotationIndex(1);
    Strong<UIImage> voiceBubble = objc::msg<Strong<UIImage>(NSString*, bool, bool)>(
        provider, SEL_("getBubbleImage:isDarkMode:useCache:"), NSStr("ChatRoom_Bubble_Voice_Sender"), false, true);
    // Needed before the colour check: a null image gives a default pixel, which also differs from
    // green, and the next expectation would pass without having tested anything.
    ASSERT_NE(voiceBubble, nullptr);
    EXPECT_NE(describe(pixelOf(voiceBubble.get())), describe(kGreen));
    // The provider draws its own bubble again when asked by name.
    objc::msg<Strong<UIImage>(NSString*, bool, bool)>(provider, SEL_("getBubbleImage:isDarkMode:useCache:"),
                                                      NSStr(kHostSenderBubbleName), false, true);
    // A request under another name must not stop the rotation for good. Once asked for the sender
    // bubble again, the same provider gives variant 1.
    EXPECT_EQ(describe(pixelOf(bubbleFor(true, 1))), describe(kGreen));
}

TEST_F(BubbleHooksTest, OneVariantIsNoRotation) {
    // One picture per side leaves no variants to take turns, so the image with rotation on must be
    // the very object the provider returns with rotation off.
    installTheme("single", {{"res/bubble_send.png", png(kRed)}, {"res/bubble_recv.png", png(kYellow)}});
    start();
    LSSettings* s = LSSettings::shared();
    s->setBubbleRotationEnabled(YES);
    s->setBubbleSendRotationMode(1);
    LSSetBubbleRotationIndex(0);
    // Switched off briefly to fetch the reference image, then on again for the request under test.
    s->setBubbleRotationEnabled(NO);
    Strong<UIImage> host = MMBubbleImageProvider::providerForSender(true)->bubbleImage(false);
    s->setBubbleRotationEnabled(YES);
    EXPECT_EQ(MMBubbleImageProvider::providerForSender(true)->bubbleImage(false), host.get());
}

// --- bubble insets

TEST_F(BubbleHooksTest, TheThemesBubbleEdgeIsMirroredForReceivedBubbles) {
    // The four numbers are top, left, bottom and right as seen from a sent bubble. Received
    // bubbles point the other way, so left and right change places: 10*20*10*30 becomes 10, 30,
    // 10, 20.
    installTheme("edge", {{"res/bg_chat.png", png(kBlue)}, {"theme_config.json", bytesOf(R"({"bubble_edge": "10*20*10*30"})")}});
    start();
    const UIEdgeInsets received = MMBubbleImageProvider::providerForSender(false)->edgeInsets();
    EXPECT_EQ(received, (UIEdgeInsets{10, 30, 10, 20}));
    const UIEdgeInsets sent = MMBubbleImageProvider::providerForSender(true)->edgeInsets();
    EXPECT_EQ(sent, (UIEdgeInsets{10, 20, 10, 30}));
    // The host stretches its own bubble images by them too.
    Strong<UIImage> image = MMBubbleImageProvider::providerForSender(false)->bubbleImage(false);
    // Checked on the image as well, because the insets only have an effect if they arrive as the
    // cap insets the image is stretched by.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->capInsets(), (UIEdgeInsets{10, 30, 10, 20}));
}

TEST_F(BubbleHooksTest, WithoutABubbleEdgeTheHostsInsetsStay) {
    // Three numbers instead of four make the value unusable as a whole. No part of it is applied,
    // and the host's insets stay, which are mirrored between the sides in the same way.
    installTheme("noedge", {{"res/bg_chat.png", png(kBlue)}, {"theme_config.json", bytesOf(R"({"bubble_edge": "10*20*10"})")}});
    start();
    EXPECT_EQ(MMBubbleImageProvider::providerForSender(true)->edgeInsets(), (UIEdgeInsets{20, 12, 10, 18}));
    EXPECT_EQ(MMBubbleImageProvider::providerForSender(false)->edgeInsets(), (UIEdgeInsets{20, 18, 10, 12}));
}

// --- chat background manager

TEST_F(BubbleHooksTest, TheChatBackgroundShowsTheThemesPicture) {
    installTheme("chatbg", {{"res/bg_chat.png", png(kTeal)}});
    start();
    Strong<UIView> view = backgroundManager()->chatBackgroundViewForUser(HostDefaultDataSet().busyChat);
    auto* imageView = objc::as<UIImageView>(view.get());
    ASSERT_NE(imageView, nullptr);
    EXPECT_EQ(describe(pixelOf(imageView->image())), describe(kTeal));
    // Aspect fill scales the picture until it covers the view and lets the rest hang over the
    // edges, so it needs the clipping checked next.
    EXPECT_EQ(imageView->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(imageView->clipsToBounds());
    // Marked, so that it is not taken for a wallpaper of the user's.
    EXPECT_TRUE(LSIsThemedWallpaper(imageView));
}

TEST_F(BubbleHooksTest, TheUsersOwnChatWallpaperIsKept) {
    installTheme("wallpaper", {{"res/bg_chat.png", png(kTeal)}});
    start(HostAppearance::Dark);
    const std::string user = HostDefaultDataSet().busyChat;
    // The wallpaper is stored for this one user and must be set before the view is requested,
    // since the request decides between it and the theme's picture.
    backgroundManager()->setWallpaper(user, "me_bg");
    Strong<UIView> view = backgroundManager()->chatBackgroundViewForUser(user);
    auto* imageView = objc::as<UIImageView>(view.get());
    ASSERT_NE(imageView, nullptr);
    // Without an image the pixel would be a default one and differ from teal too, so the next
    // check would prove nothing.
    ASSERT_NE(imageView->image(), nullptr);
    EXPECT_NE(describe(pixelOf(imageView->image())), describe(kTeal));
    EXPECT_FALSE(LSIsThemedWallpaper(imageView));

    // Another chat without a wallpaper of its own gets the theme's.
    Strong<UIView> other = backgroundManager()->chatBackgroundViewForUser("someone_else");
    EXPECT_EQ(describe(pixelOf(objc::as<UIImageView>(other.get())->image())), describe(kTeal));
}

TEST_F(BubbleHooksTest, TheChatBackgroundStaysTheHostsWithoutAThemePicture) {
    struct Case {
        const char* name;
        std::vector<ThemeFile> files;
        bool chatBackgroundOn;
    };
    // In the first case the theme has a picture, but none that serves as a background. In the
    // second it has the right one and the setting forbids it.
    const Case cases[] = {
        {"no chat or global background", {{"res/bar_nav.png", png(kRed)}}, true},
        {"chat backgrounds switched off", {{"res/bg_chat.png", png(kTeal)}}, false},
    };
    installTheme("bg.start", {{"res/bar_nav.png", png(kRed)}});
    start();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchTheme("bg." + std::to_string(n++), c.files);
        // Set for every case, since the value outlives the theme switch.
        LSSettings::shared()->setThemeChatBgEnabled(c.chatBackgroundOn);
        Strong<UIView> view = backgroundManager()->chatBackgroundViewForUser("someone_else");
        auto* imageView = objc::as<UIImageView>(view.get());
        ASSERT_NE(imageView, nullptr);
        // The view itself is still made; only its picture is missing.
        EXPECT_EQ(imageView->image(), nullptr);
    }
}

TEST_F(BubbleHooksTest, TheThemeFallsBackToTheGlobalBackground) {
    installTheme("global", {{"res/bg_global.png", png(kPurple)}});
    start();
    Strong<UIView> view = backgroundManager()->chatBackgroundViewForUser("someone_else");
    EXPECT_EQ(describe(pixelOf(objc::as<UIImageView>(view.get())->image())), describe(kPurple));
}

TEST_F(BubbleHooksTest, TheBackgroundMaskIsLeftOutWhileThemed) {
    installTheme("mask", {{"res/bg_chat.png", png(kTeal)}});
    start(HostAppearance::Dark);
    // Builds a fresh image view with one subview of its own and sends it through the host's mask
    // method, so both runs start from the same state and differ only in the extension's switch.
    auto masked = [] {
        Strong<UIImageView> view = UIView::make<UIImageView>(CGRectMake(0, 0, 100, 100));
        view->setImage(UIImage::imageWithCGImage(CGImageCreateFilled(4, 4, kRed), 1));
        Strong<UIView> own = UIView::make(CGRectMake(0, 0, 10, 10));
        view->addSubview(own.get());
        objc::send<void>(backgroundManager(), SEL_("addBgMaskToImageView:"), view.get());
        return view;
    };
    Strong<UIImageView> themedView = masked();
    EXPECT_EQ(themedView->viewWithTag(kHostChatBgMaskTag), nullptr);
    // One subview means that no mask was added and the view's own child was kept. It is hidden,
    // not removed.
    ASSERT_EQ(themedView->subviews().size(), 1u);
    EXPECT_TRUE(themedView->subviews()[0]->isHidden());

    LSSettings::shared()->setPluginEnabled(NO);
    Strong<UIImageView> hostView = masked();
    ASSERT_NE(hostView->viewWithTag(kHostChatBgMaskTag), nullptr);
    EXPECT_FALSE(hostView->subviews()[0]->isHidden());
}

// --- input tool bar style

TEST_F(BubbleHooksTest, TheToolBarColourFollowsTheFirstRuleThatApplies) {
    // The rules in order: the user's setting, the theme's colour for the appearance, the colour of
    // the bar image, and a grey for light or dark. Some cases hold files for a later rule as well,
    // to show that the earlier one wins. In "33669980" the last two digits are the alpha, 0x80 =
    // 128, and the leading # may be left out.
    struct Case {
        const char* name;
        std::vector<ThemeFile> files;
        const char* setting;
        bool dark;
        std::array<int, 4> expected;
    };
    const char* config = R"({"toolbar_bg_color": "#112233", "toolbar_bg_color_dark": "#445566"})";
    // Every theme holds a picture: a theme of only colours is no theme to the gate.
    const Case cases[] = {
        {"transparent", {{"res/input_bar.png", png(kRed)}}, "transparent", false, {0, 0, 0, 0}},
        {"the user's colour", {{"theme_config.json", bytesOf(config)}, {"res/bg_chat.png", png(kTeal)}}, "#336699", false,
         {0x33, 0x66, 0x99, 255}},
        {"the user's colour with alpha", {{"res/input_bar.png", png(kRed)}}, "33669980", true, {0x33, 0x66, 0x99, 0x80}},
        {"the theme's colour", {{"theme_config.json", bytesOf(config)}, {"res/input_bar.png", png(kRed)}}, "", false,
         {0x11, 0x22, 0x33, 255}},
        {"the theme's dark colour", {{"theme_config.json", bytesOf(config)}, {"res/bg_chat.png", png(kTeal)}}, "", true,
         {0x44, 0x55, 0x66, 255}},
        {"the bar image's colour", {{"res/input_bar.png", png(kBlue, 20, 20)}}, "", false, {kBlue.r, kBlue.g, kBlue.b, 255}},
        {"grey in light", {{"res/bg_chat.png", png(kTeal)}}, "", false, {237, 237, 237, 255}},
        {"grey in dark", {{"res/bg_chat.png", png(kTeal)}}, "", true, {30, 30, 30, 255}},
    };
    installTheme("bar.start", {{"res/bg_chat.png", png(kTeal)}});
    start();
    keepTheAppearance();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchTheme("bar." + std::to_string(n++), c.files);
        // The setting outlives the theme switch, so every case writes it; the empty text stands
        // for no choice by the user.
        LSSettings::shared()->setInputBarColorHex(c.setting);
        Strong<UIColor> color;
        // The class method gets no view or traits, so the appearance has to be the current one
        // during the call. The check below resolves the returned colour for that same appearance.
        UITraitCollection::performAsCurrentTraitCollection(traitsFor(c.dark),
                                                           [&] { color = MMInputToolBarStyle::toolBarBackgroundColor(); });
        EXPECT_EQ(rgba255(color.get(), c.dark), c.expected);
    }
}

TEST_F(BubbleHooksTest, TheToolBarKeepsTheHostsColourAndBlurWithChatBackgroundsOff) {
    installTheme("bar.off", {{"res/bg_chat.png", png(kTeal)}, {"theme_config.json", bytesOf(R"({"toolbar_bg_color": "#112233"})")}});
    start();
    EXPECT_EQ(rgba255(MMInputToolBarStyle::toolBarBackgroundColor()), (std::array<int, 4>{0x11, 0x22, 0x33, 255}));
    EXPECT_EQ(MMInputToolBarStyle::toolBarBlur(), nullptr);

    // The switch for chat backgrounds also governs the tool bar. The theme and its colour stay
    // loaded, so the change in colour and blur comes from the setting alone.
    LSSettings::shared()->setThemeChatBgEnabled(NO);
    // The host's own colour, BG_5 of its colour table.
    EXPECT_EQ(rgba255(MMInputToolBarStyle::toolBarBackgroundColor()), (std::array<int, 4>{0xF7, 0xF7, 0xF7, 255}));
    EXPECT_NE(MMInputToolBarStyle::toolBarBlur(), nullptr);
}

TEST_F(BubbleHooksTest, SeparatorAndCellColoursComeFromTheThemeWhenItHasThem) {
    installTheme("bar.lines", {{"res/bg_chat.png", png(kTeal)},
                               {"theme_config.json",
                                bytesOf(R"({"separator_color": "#10203040", "cell_bg_color": "#AABBCC",
                                            "cell_bg_color_dark": "#223344"})")}});
    start();
    keepTheAppearance();
    // Eight digits carry the alpha at the end: #10203040 is red 0x10, green 0x20, blue 0x30 and
    // alpha 0x40. A reader that took alpha first would fail here.
    EXPECT_EQ(rgba255(MMInputToolBarStyle::seperatorColor()), (std::array<int, 4>{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(rgba255(MMInputToolBarStyle::cellBackgroundColor()), (std::array<int, 4>{0xAA, 0xBB, 0xCC, 255}));
    Strong<UIColor> darkCell;
    UITraitCollection::performAsCurrentTraitCollection(traitsFor(true),
                                                       [&] { darkCell = MMInputToolBarStyle::cellBackgroundColor(); });
    EXPECT_EQ(rgba255(darkCell.get(), true), (std::array<int, 4>{0x22, 0x33, 0x44, 255}));

    // A theme without them leaves the host's (BG_7 and Separator_0).
    switchTheme("bar.nolines", {{"res/bg_chat.png", png(kTeal)}});
    EXPECT_EQ(rgba255(MMInputToolBarStyle::cellBackgroundColor()), (std::array<int, 4>{255, 255, 255, 255}));
    // Black at 0x1A = 26 of 255, about a tenth opaque, so the alpha has to be compared along with
    // the colour.
    EXPECT_EQ(rgba255(MMInputToolBarStyle::seperatorColor()), (std::array<int, 4>{0, 0, 0, 0x1A}));
}

} // namespace
