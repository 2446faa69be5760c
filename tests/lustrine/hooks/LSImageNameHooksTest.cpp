// The image-by-name hooks over every hooked method of UIImage, the host's SVG
// loader and its theme manager: when the theme answers and the host's own
// implementation never runs, when the host answers, which sizes are fitted
// (the SVG loader without a size to the host's size, with a size to the
// requested one, the rest as they are), rendering modes, the round plus of
// the glass chat style and the names that are never themed.

#include "IconTestSupport.h"

#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "platform/foundation/NSCache.h"
#include "platform/uikit/UITraitCollection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace icontest;
using themedhost::png;

// Requests icons by name and works out who answered from three signs: the colour at the centre of
// the image, its size and rendering mode, and the counters kept for each hooked host method.
// variants() supplies one call per method, and startThemed() installs a small theme whose icons
// have colours of their own, so a matching centre pixel means the theme drew the answer. The
// counters, the settings and the record of host sizes outlast a single request. Tests therefore
// clear the counters before the requests they measure, and write launch settings before starting
// the host.
constexpr CGPixel kStar{220, 30, 40, 255};
constexpr CGPixel kStarDark{40, 60, 210, 255};
constexpr CGPixel kAdd{30, 200, 60, 255};
// The colour of an icon that is present in the theme but must never be served. Finding it in an
// answer means the exclusion did not hold.
constexpr CGPixel kExcluded{230, 210, 30, 255};

using Call = std::function<Strong<UIImage>(const char* name)>;

Class svg() { return WCSVGImage::class_(); }

UIColor* red() { return UIColor::redColor(); }

/// One call of every hooked method, with arguments a host would pass.
struct Variant {
    // Also the index into hostCalls(), so the counter read after a call belongs to the method that
    // was called.
    Method method;
    const char* label;
    Call call;
};

// The order is part of the contract: the first test pairs this list with its expectations by
// index, and the first SVG entry is the one that makes the host draw. `requested` reaches only the
// three variants whose selector takes a size, namely the two sized SVG ones and the theme
// manager's svgImageNamed.
std::vector<Variant> variants(CGSize requested) {
    // The lambdas capture this strong reference by value, so the traits live as long as the
    // returned list does.
    Strong<UITraitCollection> traits = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleLight);
    return {
        {UIImageNamed, "+[UIImage imageNamed:]", [](const char* n) { return UIImage::imageNamed(n); }},
        {UIImageNamedBundleTraits, "+[UIImage imageNamed:inBundle:compatibleWithTraitCollection:]",
         [traits](const char* n) { return UIImage::imageNamed(n, nullptr, traits.get()); }},
        {UIImageNamedWithTrait, "+[UIImage _imageNamed:withTrait:]",
         [traits](const char* n) {
             // Sent by selector with the signature spelled out. The types in the template argument
             // must follow the selector's parameters in order, and kept(n) supplies the name as
             // the NSString* that the message takes.
             return objc::msg<Strong<UIImage>(NSString*, UITraitCollection*)>(UIImage::class_(), SEL_("_imageNamed:withTrait:"),
                                                                              kept(n), traits.get());
         }},
        {UIImageNamedBundleConfiguration, "+[UIImage imageNamed:inBundle:withConfiguration:]",
         [traits](const char* n) {
             // This selector has no trait parameter, so the light traits travel inside a
             // configuration.
             Strong<UIImageConfiguration> config = objc::make<UIImageConfiguration>();
             config->setTraitCollection(traits.get());
             return UIImage::imageNamedWithConfiguration(n, nullptr, config.get());
         }},
        {SVGNamed, "+[WCSVGImage imageNamed:]", [](const char* n) { return WCSVGImage::imageNamed(n); }},
        {SVGNamedColor, "+[WCSVGImage imageNamed:color:]", [](const char* n) { return WCSVGImage::imageNamed(n, red()); }},
        {SVGNamedColorAlpha, "+[WCSVGImage imageNamed:color:alpha:]",
         [](const char* n) {
             // The red and the half alpha are meant for the host's drawing. For a themed name the
             // first test still expects plain kStar at the centre.
             return objc::msg<Strong<UIImage>(NSString*, UIColor*, CGFloat)>(svg(), SEL_("imageNamed:color:alpha:"), kept(n),
                                                                             red(), 0.5);
         }},
        {SVGNamedColorAlphaRotate, "+[WCSVGImage imageNamed:color:alpha:rotate:]",
         [](const char* n) {
             return objc::msg<Strong<UIImage>(NSString*, UIColor*, CGFloat, CGFloat)>(
                 svg(), SEL_("imageNamed:color:alpha:rotate:"), kept(n), red(), 0.5, 90.0);
         }},
        {SVGNamedSizeColor, "+[WCSVGImage imageNamed:size:color:]",
         [requested](const char* n) { return WCSVGImage::imageNamed(n, requested, red()); }},
        {SVGNamedSizeColorAlphaRotate, "+[WCSVGImage imageNamed:size:color:alpha:rotate:]",
         [requested](const char* n) {
             return objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*, CGFloat, CGFloat)>(
                 svg(), SEL_("imageNamed:size:color:alpha:rotate:"), kept(n), requested, red(), 0.5, 90.0);
         }},
        {ThemeNamed, "-[MMThemeManager imageNamed:]", [](const char* n) { return MMThemeManager::shared()->imageNamed(n); }},
        {ThemeNamedWarn, "-[MMThemeManager imageNamed:warnIfNotFound:]",
         [](const char* n) {
             return objc::msg<Strong<UIImage>(NSString*, BOOL)>(MMThemeManager::shared(), SEL_("imageNamed:warnIfNotFound:"),
                                                                kept(n), YES);
         }},
        {ThemeNamedAlphaSuffix, "-[MMThemeManager imageNamed:Alpha:Suffix:]",
         [](const char* n) {
             // The theme has no `icons_outlined_star_new`, yet the first test expects the star
             // here too: a themed answer is found under the bare name, whatever the suffix.
             return objc::msg<Strong<UIImage>(NSString*, CGFloat, NSString*)>(
                 MMThemeManager::shared(), SEL_("imageNamed:Alpha:Suffix:"), kept(n), 0.3, kept("_new"));
         }},
        {ThemeSVGNamed, "-[MMThemeManager svgImageNamed:size:color:alpha:angle:ignoreNotFound:]",
         [requested](const char* n) { return MMThemeManager::shared()->svgImageNamed(n, requested, red()); }},
    };
}

class ImageNameHooksTest : public IconHostTest {
protected:
    // The theme is installed first and the host started after it. A setting that has to be in
    // force at launch must be written before this call, while the ready flag is cleared after it.
    void startThemed(HostAppearance appearance = HostAppearance::Light) {
        // The icons are 12 points wide, unlike the host's 24 and the 30 that tests request, so the
        // width of an answer tells where its size came from. The `_dark` file is the star's
        // picture for the dark appearance.
        installTheme("icons", {{"icons/icons_outlined_star.png", png(kStar, 12, 12)},
                               {"icons/icons_outlined_star_dark.png", png(kStarDark, 12, 12)},
                               {"icons/icons_outlined_add.png", png(kAdd, 12, 12)},
                               {"icons/FriendsSendsPicturesArtworkN1.png", png(kExcluded, 12, 12)}});
        startCounting(appearance);
    }
};

// One row for each entry of variants(), in the same order. The test compares the methods row by
// row, so a row out of place stops it before any wrong comparison is made.
struct Expected {
    Method method;
    CGSize size;                 // of the answer, in points
    UIImageRenderingMode mode;   // of the answer
    int hostCalls;               // of that method's host implementation
};

TEST_F(ImageNameHooksTest, EveryVariantAnswersAThemedNameInItsFamilysSizeAndRendering) {
    startThemed();
    const CGSize requested = CGSizeMake(30, 30);
    const CGSize own = CGSizeMake(12, 12), host = CGSizeMake(24, 24);
    // Within this test `kept` is a rendering mode and hides the string helper of the same name.
    const auto original = UIImageRenderingModeAlwaysOriginal, kept = UIImageRenderingModeAutomatic;
    const Expected expected[] = {
        // UIKit's named images: the icon as it is, in its own colours.
        {UIImageNamed, own, original, 0},
        {UIImageNamedBundleTraits, own, original, 0},
        {UIImageNamedWithTrait, own, original, 0},
        {UIImageNamedBundleConfiguration, own, original, 0},
        // The SVG loader without a size: fitted to what the host draws (24
        // points), which it is asked once for the name, whichever variant
        // asks first; the others find the fitted icon.
        {SVGNamed, host, original, 1},
        {SVGNamedColor, host, original, 0},
        {SVGNamedColorAlpha, host, original, 0},
        {SVGNamedColorAlphaRotate, host, original, 0},
        // With a size: redrawn at it, its rendering kept.
        {SVGNamedSizeColor, requested, kept, 0},
        {SVGNamedSizeColorAlphaRotate, requested, kept, 0},
        // The theme manager's bitmaps as the store answers them, its SVG
        // icons in their own colours at their own size.
        {ThemeNamed, own, kept, 0},
        {ThemeNamedWarn, own, kept, 0},
        {ThemeNamedAlphaSuffix, own, kept, 0},
        {ThemeSVGNamed, own, original, 0},
    };
    const std::vector<Variant> calls = variants(requested);
    // The loop indexes both lists with one counter, so a missing row would be read past the end of
    // `expected`.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(calls[i].label);
        ASSERT_EQ(calls[i].method, expected[i].method);
        // Clears the counters but not the recorded host size. That is why SVGNamed expects one
        // host call and the three unsized SVG variants after it expect none.
        resetHostCalls();
        Strong<UIImage> answer = calls[i].call("icons_outlined_star");
        ASSERT_NE(answer, nullptr);
        EXPECT_TRUE(sameColour(centreOf(answer.get()), kStar)) << describe(centreOf(answer.get()));
        EXPECT_EQ(answer->size().width, expected[i].size.width);
        EXPECT_EQ(answer->size().height, expected[i].size.height);
        EXPECT_EQ(answer->renderingMode(), expected[i].mode);
        EXPECT_EQ(hostCalls()[expected[i].method], expected[i].hostCalls);
        // The total equals the count of the one method, so no other hooked method of the host ran
        // on the way. For SVGNamed both are 1, for SVGNamedColor both are 0.
        EXPECT_EQ(totalHostCalls(), expected[i].hostCalls);
    }
}

TEST_F(ImageNameHooksTest, ANameTheThemeLacksAndAnExcludedNameGoToTheHostWithTheirArguments) {
    startThemed();
    // In turn: a name the theme has no file for, a name it has a file for but which is excluded,
    // and the excluded name in lower case, which must not bring up the theme's picture either.
    for (const char* name : {"icons_outlined_location", "FriendsSendsPicturesArtworkN1", "friendssendspicturesartworkn1"}) {
        for (const Variant& v : variants(CGSizeMake(30, 30))) {
            SCOPED_TRACE(std::string(v.label) + " " + name);
            resetHostCalls();
            Strong<UIImage> answer = v.call(name);
            // At least one call, since the test leaves open how often the host's method runs for
            // one request.
            EXPECT_GE(hostCalls()[v.method], 1);
            // The host may have no picture of this name, so null is accepted. Only the theme's
            // colour is ruled out.
            if (answer) {
                EXPECT_FALSE(sameColour(centreOf(answer.get()), kExcluded));
            }
        }
    }
    // The host's own answers keep the arguments it was given: its SVG icon in
    // the requested colour and size.
    Strong<UIImage> drawn = WCSVGImage::imageNamed("icons_outlined_location", CGSizeMake(30, 30), UIColor::blueColor());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->size().width, 30);
    EXPECT_EQ(drawn->renderingMode(), UIImageRenderingModeAutomatic);
}

// The first request goes through the colour variant and the second through the plain one, so the
// size has to be recorded by name and shared between methods.
TEST_F(ImageNameHooksTest, SVGRequestsWithoutASizeAskTheHostOncePerNameEvenAfterTheCacheIsDropped) {
    startThemed();
    Strong<UIImage> first = WCSVGImage::imageNamed("icons_outlined_star", red());
    EXPECT_EQ(hostCalls()[SVGNamedColor], 1);
    // The platform may empty the fitted icons at any time; the recorded size
    // makes them again without the host.
    NSCache::simulateMemoryPressureForTesting();
    // Removes the one call counted above, so the total below covers the second request alone.
    resetHostCalls();
    Strong<UIImage> again = WCSVGImage::imageNamed("icons_outlined_star");
    EXPECT_EQ(totalHostCalls(), 0);
    ASSERT_NE(again, nullptr);
    // 24 is the host's size. An icon rebuilt without the recorded size would show the theme's own
    // 12.
    EXPECT_EQ(again->size().width, 24);
    EXPECT_TRUE(sameColour(centreOf(again.get()), kStar));
}

// Goes from light to dark and back. An icon fitted for one appearance must not be served in the
// other, although the name and the method stay the same.
TEST_F(ImageNameHooksTest, TheFittedIconFollowsTheAppearance) {
    startThemed();
    Strong<UIImage> light = WCSVGImage::imageNamed("icons_outlined_star", red());
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(sameColour(centreOf(light.get()), kStar));
    HostSetAppearance(HostAppearance::Dark);
    Strong<UIImage> dark = WCSVGImage::imageNamed("icons_outlined_star", red());
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(sameColour(centreOf(dark.get()), kStarDark)) << describe(centreOf(dark.get()));
    // The dark file is 12 points wide as well, so 24 shows that it was fitted in its turn.
    EXPECT_EQ(dark->size().width, 24);
    HostSetAppearance(HostAppearance::Light);
    EXPECT_TRUE(sameColour(centreOf(WCSVGImage::imageNamed("icons_outlined_star", red())), kStar));
}

// `icons_outlined_add` is in the theme, so two answers compete and the image shows which step came
// first: a symbol is the round plus, a bitmap with kAdd at its centre is the theme's icon.
TEST_F(ImageNameHooksTest, TheGlassStylesRoundPlusAnswersTheSVGLoaderBeforeTheTheme) {
    LSSettings::shared()->setLiquidChatEnabled(YES);
    LSSettings::shared()->setLiquidRoundMoreButton(YES);
    startThemed();
    struct Case {
        const char* label;
        Call call;
        bool plus;
    };
    const Case cases[] = {
        {"imageNamed:color:", [](const char* n) { return WCSVGImage::imageNamed(n, red()); }, true},
        {"imageNamed:", [](const char* n) { return WCSVGImage::imageNamed(n); }, true},
        {"imageNamed:size:color:", [](const char* n) { return WCSVGImage::imageNamed(n, CGSizeMake(24, 24), red()); }, true},
        // The sized variant with alpha and rotation has no round plus step.
        {"imageNamed:size:color:alpha:rotate:",
         [](const char* n) {
             return objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*, CGFloat, CGFloat)>(
                 svg(), SEL_("imageNamed:size:color:alpha:rotate:"), kept(n), CGSizeMake(24, 24), red(), 1.0, 0.0);
         },
         false},
        // UIKit's named images have none either.
        {"+[UIImage imageNamed:]", [](const char* n) { return UIImage::imageNamed(n); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Strong<UIImage> answer = c.call("icons_outlined_add");
        ASSERT_NE(answer, nullptr);
        if (c.plus) {
            EXPECT_TRUE(answer->isSymbolImage());
            // UIKit takes only the shape from a template image and colours it with the tint of the
            // view that shows it.
            EXPECT_EQ(answer->renderingMode(), UIImageRenderingModeAlwaysTemplate);
            ASSERT_NE(answer->symbolConfiguration(), nullptr);
            EXPECT_EQ(answer->symbolConfiguration()->pointSize(), 22);
            EXPECT_EQ(answer->symbolConfiguration()->weight(), UIImageSymbolWeightBold);
        } else {
            EXPECT_FALSE(answer->isSymbolImage());
            EXPECT_TRUE(sameColour(centreOf(answer.get()), kAdd));
        }
    }
}

TEST_F(ImageNameHooksTest, AClearedReadyFlagSendsEveryRequestToTheHostButTheRoundPlus) {
    LSSettings::shared()->setLiquidChatEnabled(YES);
    startThemed();
    // Cleared after the start, when the hooks are already in place: the themed answers stop, while
    // the round plus requested at the end still comes from the hook.
    LSSetStartupReady(false);
    for (const Variant& v : variants(CGSizeMake(30, 30))) {
        SCOPED_TRACE(v.label);
        resetHostCalls();
        Strong<UIImage> answer = v.call("icons_outlined_star");
        EXPECT_GE(hostCalls()[v.method], 1);
        if (answer) {
            EXPECT_FALSE(sameColour(centreOf(answer.get()), kStar));
        }
    }
    resetHostCalls();
    // The theme has no `plus_filled`, so a symbol that arrives with no host call can only come
    // from the round plus step.
    Strong<UIImage> plus = WCSVGImage::imageNamed("plus_filled", red());
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->isSymbolImage());
    EXPECT_EQ(totalHostCalls(), 0);
}

TEST_F(ImageNameHooksTest, WithTheExtensionSwitchedOffAtLaunchEveryRequestReachesTheHost) {
    // Written before the start because the launch is what reads it. Unlike the ready flag, it is
    // not changed on a running host.
    LSSettings::shared()->setPluginEnabled(NO);
    startThemed();
    for (const Variant& v : variants(CGSizeMake(30, 30))) {
        SCOPED_TRACE(v.label);
        resetHostCalls();
        Strong<UIImage> answer = v.call("icons_outlined_star");
        EXPECT_GE(hostCalls()[v.method], 1);
        // Null fails here: the host must deliver a picture of its own for this name through each
        // variant.
        ASSERT_NE(answer, nullptr);
        EXPECT_FALSE(sameColour(centreOf(answer.get()), kStar));
    }
}

} // namespace

namespace {

// The counts add up over all six screens and both appearances, so a method passes if any one of
// the screens uses it.
TEST_F(ImageNameHooksTest, TheHostsOwnScreensAskThroughEveryHookedMethod) {
    // A theme without icons: every request reaches the host and is counted.
    installTheme("plain", {{"res/bg_global.png", png(kStar)}});
    startCounting();
    // Drops the requests made during the start, leaving those of the screens shown below.
    resetHostCalls();
    for (const char* screen : {"sessions", "chat", "contacts", "discover", "me", "wallet"}) {
        show(screen);
        // The chat's views fetch their pictures again for a new appearance.
        HostSetAppearance(HostAppearance::Dark);
        HostSetAppearance(HostAppearance::Light);
    }
    // Labels for failure messages, looked up by method number. They must keep the order of Method
    // and number kMethodCount, or a failure would name the wrong method or read past the end.
    const char* const names[] = {"imageNamed:", "imageNamed:inBundle:compatibleWithTraitCollection:", "_imageNamed:withTrait:",
                                 "imageNamed:inBundle:withConfiguration:", "WCSVGImage imageNamed:", "imageNamed:color:",
                                 "imageNamed:color:alpha:", "imageNamed:color:alpha:rotate:", "imageNamed:size:color:",
                                 "imageNamed:size:color:alpha:rotate:", "MMThemeManager imageNamed:", "imageNamed:warnIfNotFound:",
                                 "imageNamed:Alpha:Suffix:", "svgImageNamed:size:color:alpha:angle:ignoreNotFound:"};
    for (size_t m = 0; m < kMethodCount; ++m) EXPECT_GT(hostCalls()[m], 0) << names[m];
}

} // namespace
