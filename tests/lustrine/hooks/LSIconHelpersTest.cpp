// The icon helpers: the names never themed, the glass style's round plus,
// the theme icon for a host name with its hidden family, the redraw at a
// size, and the fitting to the host's size with its record and cache, kept
// per appearance, emptied by start-up, and held under one lock that the
// host's own implementation may enter again.

#include "IconTestSupport.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace icontest;
using themedhost::png;

// The two icon colours tell a light icon from a dark one by a single pixel. kClear has alpha 0, so
// a host image filled with it brings a size and no colour that could be mistaken for the icon's.
constexpr CGPixel kIcon{220, 30, 40, 255};
constexpr CGPixel kIconDark{40, 60, 210, 255};
constexpr CGPixel kClear{0, 0, 0, 0};

// Width and height are pixels. The size in points is pixels divided by scale, so 30 × 60 pixels at
// scale 3 make an image of 10 × 20 points.
Strong<UIImage> filled(CGPixel colour, size_t width, size_t height, CGFloat scale = 1) {
    return UIImage::imageWithCGImage(CGImageCreateFilled(width, height, colour), scale);
}

Strong<NSString> str(const char* s) { return NSString::make(s); }

// Nothing here starts the hooks by itself: a test that needs the gate open calls startThemed(),
// and the others rely on start-up not having happened.
class IconHelpersTest : public IconHostTest {
protected:
    void startThemed() {
        // The star has a light and a dark file. The watermark logo is mapped on purpose, so a test
        // can show that hiding it wins over a theme file of the same name.
        installTheme("helpers", {{"icons/icons_outlined_star.png", png(kIcon, 12, 12)},
                                 {"icons/icons_outlined_star_dark.png", png(kIconDark, 12, 12)},
                                 {"icons/ChatRoomWatermarkLogo.png", png(kIcon, 12, 12)}});
        startCounting();
    }
};

TEST_F(IconHelpersTest, ExcludedNamesArePrefixesOfTheLowerCasedName) {
    struct Case {
        NSObject* name;
        BOOL excluded;
    };
    // The array keeps the strings alive, because the cases below hold bare pointers to them.
    Strong<NSString> names[] = {str("friendssendspicturesartworkn"), str("FriendsSendsPicturesSelectY_12"),
                                str("xfriendssendspicturesselecty"), str("friendssendspictures"), str("")};
    Strong<NSNumber> number = NSNumber::numberWithInteger(3);
    // The second name matches only after lower-casing and carries a suffix. The third has the
    // prefix in the wrong place, and the fourth stops short of a whole prefix. Null and a number
    // show that the argument may be something other than a string.
    const Case cases[] = {{names[0].get(), YES}, {names[1].get(), YES}, {names[2].get(), NO},
                          {names[3].get(), NO},  {names[4].get(), NO},  {nullptr, NO},
                          {number.get(), NO}};
    for (const Case& c : cases) EXPECT_EQ(LSIsExcludedIconName(c.name), c.excluded);
}

TEST_F(IconHelpersTest, TheRoundPlusNeedsBothGlassSettingsAndAnExactNameButNoStart) {
    LSSettings* settings = LSSettings::shared();
    settings->setLiquidChatEnabled(YES);
    settings->setLiquidRoundMoreButton(YES);
    // Pins the precondition: the answers below depend on the two settings and the name, not on the
    // start-up gate.
    ASSERT_FALSE(LSStartupReady());
    for (const char* name : kLSRoundPlusNames) EXPECT_TRUE(LSIsRoundMoreButtonIcon(kept(name))) << name;
    // One capital or one extra character is enough to miss, unlike the excluded names, which are
    // matched by lower-cased prefix.
    EXPECT_FALSE(LSIsRoundMoreButtonIcon(kept("Plus_filled")));
    EXPECT_FALSE(LSIsRoundMoreButtonIcon(kept("plus_filled2")));
    EXPECT_FALSE(LSIsRoundMoreButtonIcon(nullptr));
    // Each setting is turned off while the other stays on, so a check that read just one of them
    // would fail here.
    settings->setLiquidRoundMoreButton(NO);
    EXPECT_FALSE(LSIsRoundMoreButtonIcon(kept("plus_filled")));
    settings->setLiquidRoundMoreButton(YES);
    settings->setLiquidChatEnabled(NO);
    EXPECT_FALSE(LSIsRoundMoreButtonIcon(kept("plus_filled")));

    Strong<UIImage> plus = LSPlusSymbolImage();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    // A second call must answer a different image object, unlike the blank icon, which is shared.
    EXPECT_FALSE(LSPlusSymbolImage() == plus);
}

TEST_F(IconHelpersTest, RedrawFitsTheImageAspectFitAndCentred) {
    Strong<UIImage> tall = filled(kIcon, 10, 20);
    // The scale is the smaller of 30/10 and 30/20, so 1.5. That gives 15 × 30 and leaves 7.5 free
    // on either side.
    Strong<UIImage> drawn = LSRedrawImageAtSize(tall.get(), 30, 30);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->size().width, 30);
    EXPECT_EQ(drawn->size().height, 30);
    EXPECT_EQ(drawn->renderingMode(), UIImageRenderingModeAutomatic);
    // Drawn at 15 × 30 from x = 7.5.
    const CGImageRef& bitmap = drawn->CGImage();
    // The drawing covers x from 7.5 to 22.5. Columns 6 and 23 lie outside and 8 and 21 inside; 7
    // and 22 are only half covered, so their blended colour is not tested. The three rows show
    // that it fills the whole height.
    for (size_t y : {1, 15, 28}) {
        EXPECT_TRUE(sameColour(CGImageGetPixel(bitmap, 6, y), kClear));
        EXPECT_TRUE(sameColour(CGImageGetPixel(bitmap, 8, y), kIcon));
        EXPECT_TRUE(sameColour(CGImageGetPixel(bitmap, 21, y), kIcon));
        EXPECT_TRUE(sameColour(CGImageGetPixel(bitmap, 23, y), kClear));
    }
    // At the image's own scale.
    Strong<UIImage> sharp = LSRedrawImageAtSize(filled(kIcon, 30, 60, 3), 20, 20);
    EXPECT_EQ(sharp->scale(), 3);
    // 20 points at scale 3 are 60 pixels; a redraw at scale 1 would lose the sharpness.
    EXPECT_EQ(CGImageGetWidth(sharp->CGImage()), 60u);

    // A zero side, a negative side and the size the image already has all answer the very same
    // object, with nothing redrawn.
    for (CGSize same : {CGSizeMake(0, 30), CGSizeMake(30, -1), CGSizeMake(10, 20)})
        EXPECT_TRUE(LSRedrawImageAtSize(tall, same.width, same.height) == tall);
    EXPECT_EQ(LSRedrawImageAtSize(nullptr, 10, 10), nullptr);
}

TEST_F(IconHelpersTest, TheThemeIconForAHostNameNeedsTheGateAndHidesTheHiddenFamily) {
    startThemed();
    Strong<UIImage> icon = LSThemeIconForHostName(kept("icons_outlined_star"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(sameColour(centreOf(icon.get()), kIcon));
    // A name the theme has no file for answers null, as does an object that is not a string.
    EXPECT_EQ(LSThemeIconForHostName(kept("icons_outlined_location")), nullptr);
    EXPECT_EQ(LSThemeIconForHostName(NSNumber::numberWithInteger(1)), nullptr);

    // Names of the hidden family answer the one blank image, mapped or not.
    for (const char* hidden : {"ChatRoomWatermarkLogo", "ChatRoomWatermark_2"}) {
        Strong<UIImage> blank = LSThemeIconForHostName(kept(hidden));
        ASSERT_NE(blank, nullptr) << hidden;
        // Compared by pointer: both names share one blank object, although the theme has a
        // coloured file for the first and none for the second.
        EXPECT_EQ(blank.get(), LSBlankIconImage());
        EXPECT_EQ(blank->size().width, 1);
        EXPECT_TRUE(sameColour(centreOf(blank.get()), kClear));
    }
    // The prefix is compared as given.
    EXPECT_EQ(LSThemeIconForHostName(kept("chatroomwatermark_2")), nullptr);

    // With the gate closed even the hidden family answers null rather than the blank image.
    LSSetStartupReady(false);
    for (const char* name : {"icons_outlined_star", "ChatRoomWatermarkLogo", "ChatRoomWatermark_2"})
        EXPECT_EQ(LSThemeIconForHostName(kept(name)), nullptr) << name;
}

TEST_F(IconHelpersTest, TheStoresAnswersAreRememberedUntilAnotherThemeOrTheDarkeningChanges) {
    // The location icon is left out at first so that a remembered miss can be tested as well as a
    // remembered hit.
    installTheme("remembered", {{"icons/icons_outlined_star.png", png(kIcon, 12, 12)}, {"res/tab_wechat.png", png(kIcon, 12, 12)}});
    startCounting();
    Strong<UIImage> first = LSThemeIconForHostName(kept("icons_outlined_star"));
    ASSERT_NE(first, nullptr);
    // The same object coming back, not merely the same colour, shows that the answer was
    // remembered.
    EXPECT_TRUE(LSThemeIconForHostName(kept("icons_outlined_star")) == first);
    EXPECT_EQ(LSThemeIconForHostName(kept("icons_outlined_location")), nullptr);
    Strong<UIImage> original = LSThemeOriginalIconForHostName(kept("icons_outlined_star"));
    EXPECT_EQ(original->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    EXPECT_TRUE(LSThemeOriginalIconForHostName(kept("icons_outlined_star")) == original);

    // The theme's files change and the theme is loaded again.
    const std::filesystem::path dir = std::filesystem::path(LSInstalledThemesPath()->str()) / "remembered";
    // The light file is overwritten under its old name and this theme has no dark star, so
    // kIconDark below can come only from the rewritten file.
    themedhost::writeBytes(dir / "icons" / "icons_outlined_star.png", png(kIconDark, 12, 12));
    themedhost::writeBytes(dir / "icons" / "icons_outlined_location.png", png(kIconDark, 12, 12));
    LSThemeResourceStore::shared()->reloadActiveTheme();
    LSSettings::shared()->setForceLightModeEnabled(NO);
    EXPECT_TRUE(sameColour(centreOf(LSThemeIconForHostName(kept("icons_outlined_star"))), kIconDark));
    // The earlier null must be forgotten on reload too, or an icon added to the theme would never
    // appear.
    EXPECT_NE(LSThemeIconForHostName(kept("icons_outlined_location")), nullptr);

    // In the dark the tab icon is darkened as strongly as the settings say.
    LSSettings* settings = LSSettings::shared();
    settings->setSmartDarkEnabled(YES);
    settings->setSmartDarkBottomBarEnabled(YES);
    settings->setSmartDarkBottomBarIntensity(20);
    HostSetAppearance(HostAppearance::Dark);
    const CGPixel light = centreOf(LSThemeIconForHostName(kept("tabbar_mainNormal")));
    // Only the intensity changes between the two samples. An answer remembered by name and
    // appearance alone would give the same red twice.
    settings->setSmartDarkBottomBarIntensity(80);
    const CGPixel darker = centreOf(LSThemeIconForHostName(kept("tabbar_mainNormal")));
    EXPECT_LT(darker.r, light.r) << describe(light) << " then " << describe(darker);
}

TEST_F(IconHelpersTest, TheHostsFirstSizeForANameHoldsAndNoImageMeansTheIconAsItIs) {
    startThemed();
    Strong<UIImage> icon = filled(kIcon, 12, 12);
    int asked = 0;
    // Captured by reference, so the host can change its mind about the size between requests.
    CGSize hostSize = CGSizeMake(24, 24);
    auto host = [&] {
        ++asked;
        return filled(kClear, size_t(hostSize.width), size_t(hostSize.height));
    };

    Strong<UIImage> first = LSScaledIconImage(icon.get(), kept("sized"), host);
    EXPECT_EQ(first->size().width, 24);
    EXPECT_EQ(first->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    hostSize = CGSizeMake(40, 40);
    Strong<UIImage> later = LSScaledIconImage(icon.get(), kept("sized"), host);
    // The host would now say 40, but the recorded 24 holds: the same object returns and the host
    // is not consulted.
    EXPECT_EQ(later.get(), first.get());
    EXPECT_EQ(asked, 1);
    CGSize recorded{};
    ASSERT_TRUE(LSRecordedIconSizeForTesting("sized", &recorded));
    EXPECT_EQ(recorded.width, 24);

    // A host without an image records (0, 0): the icon at its own size, in
    // its own colours, never cached, and the host is not asked again.
    asked = 0;
    auto none = [&] {
        ++asked;
        return Strong<UIImage>();
    };
    for (int i = 0; i < 3; ++i) {
        Strong<UIImage> answer = LSScaledIconImage(icon.get(), kept("missing"), none);
        EXPECT_EQ(answer->size().width, 12);
        EXPECT_EQ(answer->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    }
    // The recorded (0, 0) has to count as an answer. If it were taken for a missing record, the
    // host would be asked three times.
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(LSRecordedIconSizeForTesting("missing", &recorded));
    EXPECT_EQ(recorded.width, 0);
    EXPECT_EQ(recorded.height, 0);

    // Emptying forgets both; start-up does it once the theme is loaded.
    LSClearIconCaches();
    EXPECT_FALSE(LSRecordedIconSizeForTesting("sized", nullptr));
    asked = 0;
    // The host still answers 40 from the change above, so after emptying the name takes that size
    // instead of 24.
    EXPECT_EQ(LSScaledIconImage(icon.get(), kept("sized"), host)->size().width, 40);
    EXPECT_EQ(asked, 1);
}

TEST_F(IconHelpersTest, TheRecordAndCacheAreKeptPerAppearance) {
    startThemed();
    Strong<UIImage> light = filled(kIcon, 12, 12), dark = filled(kIconDark, 12, 12);
    auto host = [] { return filled(kClear, 24, 24); };
    EXPECT_TRUE(sameColour(centreOf(LSScaledIconImage(light.get(), kept("star"), host)), kIcon));
    HostSetAppearance(HostAppearance::Dark);
    // The light record must not answer for the dark, where the host may use another size for the
    // same name.
    EXPECT_FALSE(LSRecordedIconSizeForTesting("star", nullptr));
    EXPECT_TRUE(sameColour(centreOf(LSScaledIconImage(dark.get(), kept("star"), host)), kIconDark));
    HostSetAppearance(HostAppearance::Light);
    // The dark icon is passed in, yet the light colour comes back: the cache is keyed by name and
    // appearance, not by the image given.
    EXPECT_TRUE(sameColour(centreOf(LSScaledIconImage(dark.get(), kept("star"), host)), kIcon));
}

TEST_F(IconHelpersTest, TheHostsImplementationMayEnterTheLockAgainAndThreadsShareIt) {
    startThemed();
    Strong<UIImage> icon = filled(kIcon, 12, 12);
    // The host's implementation of one variant asks another for the same
    // name on the same thread: the inner request records first and stands.
    auto inner = [] { return filled(kClear, 16, 16); };
    // This runs while the outer request is under way. A lock that one thread could not take twice
    // would hang here. The inner call records 16 first, so the 32 returned afterwards comes too
    // late.
    auto outer = [&] {
        LSScaledIconImage(icon.get(), kept("nested"), inner);
        return filled(kClear, 32, 32);
    };
    EXPECT_EQ(LSScaledIconImage(icon.get(), kept("nested"), outer)->size().width, 16);

    // Requests from several threads at once each record their own size.
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop variable moves on while the thread runs.
        // The rest is captured by reference and stays valid since the threads are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Every request has its own number from 0 to 199, and so its own name, with sides
                // from 4 to 33. For t = 2 and i = 5 the number is 105, 105 % 30 is 15 and the side
                // is 19.
                const size_t side = size_t(4 + (t * 50 + i) % 30);
                Strong<NSString> name = NSString::make("threaded_" + std::to_string(t * 50 + i));
                Strong<UIImage> fitted = LSScaledIconImage(icon.get(), name.get(), [side] { return filled(kClear, side, side); });
                if (!fitted || fitted->size().width != CGFloat(side)) ++wrong;
            }
        });
    }
    // All threads must finish before the count is read and before the locals they refer to go
    // away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
