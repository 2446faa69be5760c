// The chat page hooks through the host: the theme's chat background (still
// or GIF) behind the messages, the user's own wallpaper winning over it, the
// input bar's image and colour, the header bars, the pinned tips, the
// navigation bar, appearance changes, leaving the chat, a page over the
// animated chat and the transition guard.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"
#include "support/TurnBound.h"

#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/services/MMChatBackgroundMgr.h"
#include "host/services/MMServiceCenter.h"
#include "host/services/MMBubbleImageProvider.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSChatPageHooks.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/ui/GIFTestSupport.h"
#include "lustrine/ui/LSGIFView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using themedhost::png;

// The four colours all differ, so reading a single pixel is enough to tell which of a theme's
// images ended up in a view.
constexpr CGPixel kChatRed{200, 40, 40, 255};
constexpr CGPixel kChatNavy{20, 30, 90, 255};
constexpr CGPixel kGlobalGreen{40, 170, 70, 255};
constexpr CGPixel kBarBlue{30, 120, 200, 255};

themedhost::ThemeFile file(const std::string& path, const themedhost::Bytes& bytes) { return {path, bytes}; }

themedhost::Bytes gif() { return giftest::countingGIF(3, 5, 8, 8); }

using hooktest::componentsOf;
using hooktest::RGBA;

// The tolerance is about half an 8-bit step (1/255 is roughly 0.0039), so neighbouring byte values
// are still told apart: 30/255 is 0.1176 and 31/255 is 0.1216, which lie further apart than 0.002.
void expectColour(const RGBA& got, double r, double g, double b, double a = 1) {
    EXPECT_NEAR(got.r, r, 0.002);
    EXPECT_NEAR(got.g, g, 0.002);
    EXPECT_NEAR(got.b, b, 0.002);
    EXPECT_NEAR(got.a, a, 0.002);
}

// A missing view or image gives the zero pixel. The test colours are all opaque, so a comparison
// with one of them then fails as an ordinary expectation instead of crashing on a null pointer.
CGPixel pixelOf(UIImageView* view) {
    return view && view->image() ? CGImageGetPixel(view->image()->CGImage(), 0, 0) : CGPixel{};
}

// The helpers store nothing and look the objects up anew at each call, so they show the state of
// that moment. A test first installs a theme, then calls start() and show("chat"). The pointers
// they return own nothing, so a view that may be taken off the page has to be held in a Strong.
class ChatPageHooks : public ThemedHostTest {
protected:
    static UINavigationController* nav() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        return tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    }
    // The chat is found only while it is the top page of the selected tab. With another page
    // pushed over it this returns null, and the helpers built on it cannot be used until that page
    // is popped.
    static WCChatContentViewController* chat() {
        UINavigationController* n = nav();
        return n ? objc::as<WCChatContentViewController>(n->topViewController()) : nullptr;
    }
    // The hooks hang their view on the chat controller as an associated object. The address of
    // lsChatBackgroundKey is the key, not its value, and the answer is null as long as no
    // background has been attached.
    static UIView* themeBackground() {
        return objc::as<UIView>(objc::objc_getAssociatedObject(chat(), &lsChatBackgroundKey));
    }
    static MMChatInputToolView* inputBar() { return objc::as<MMChatInputToolView>(chat()->inputToolView()); }
    static MMInputToolViewBar* tool() { return inputBar()->toolView(); }
    // The strip hangs on the inner tool view, not on the input bar around it or on the chat
    // controller.
    static UIView* colourStrip() { return objc::as<UIView>(objc::objc_getAssociatedObject(tool(), &lsInputBarColorKey)); }
    // Runs the hooks' pass directly, without waiting for the host to start one, so still images
    // and colours can be checked on the very next line.
    static void applyBackground() { objc::send<void>(chat(), SEL_("lsApplyChatBackground")); }
    // The decodes come first and the main loop second, so that whatever a finished decode leaves
    // for the main loop is handled before this returns. The other way round, that work could still
    // be waiting.
    static void settle() {
        LSGIFView::waitForPendingDecodes();
        HostRunUntilIdle();
    }
    /// How many views directly under the chat's view show a theme background.
    static size_t backgroundViews(const CGPixel& still) {
        size_t n = 0;
        for (const auto& v : chat()->view()->subviews()) {
            // Hidden views are left out, so the host's wallpaper view, which the hooks hide but
            // leave in place, is not taken for a second background.
            if (v->isHidden()) continue;
            // A GIF view counts whatever it plays, while a still one counts only if its first
            // pixel matches. A leftover of the other kind would therefore raise the count to 2.
            if (objc::as<LSGIFView>(v.get())) ++n;
            else if (auto* iv = objc::as<UIImageView>(v.get()); iv && pixelOf(iv) == still) ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(ChatPageHooks, LaysTheChatBackgroundBehindTheMessages) {
    // Both a chat and a global image are installed, so finding red rather than green shows that
    // the chat's own image is preferred.
    installTheme("chatbg", {file("res/bg_chat.png", png(kChatRed)), file("res/bg_global.png", png(kGlobalGreen))});
    start();
    show("chat");
    ASSERT_NE(chat(), nullptr);
    // The cast is part of the check: a still image has to end up in a plain image view, and
    // anything else gives null here.
    auto* background = objc::as<UIImageView>(themeBackground());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(pixelOf(background), kChatRed);
    // UIKit draws subviews in order, so the first one lies behind all the others, the message
    // table included.
    EXPECT_EQ(chat()->view()->subviews().front().get(), background);
    EXPECT_EQ(background->frame(), chat()->view()->bounds());
    EXPECT_EQ(background->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_EQ(background->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    EXPECT_FALSE(background->isUserInteractionEnabled());
    // The host's plain wallpaper and the table's fill make way for it.
    EXPECT_TRUE(chat()->backgroundView()->isHidden());
    EXPECT_EQ(chat()->backgroundView()->alpha(), 0);
    EXPECT_EQ(componentsOf(chat()->tableView()->backgroundColor()).a, 0);
    EXPECT_FALSE(chat()->tableView()->isOpaque());
    EXPECT_EQ(backgroundViews(kChatRed), 1u);
    // Later passes reuse the view.
    objc::send<void>(chat(), SEL_("reloadBackgroundView"));
    HostRunUntilIdle();
    EXPECT_EQ(themeBackground(), background);
    EXPECT_EQ(chat()->view()->subviews().front().get(), background);
    EXPECT_EQ(backgroundViews(kChatRed), 1u);
}

TEST_F(ChatPageHooks, TheUsersOwnWallpaperWinsYetTheInputBarIsSkinned) {
    installTheme("wallpaper", {file("res/bg_chat.png", png(kChatRed)), file("res/input_bar.png", png(kBarBlue))});
    start();
    show("chat");
    // The pointer is kept so that the checks below can show that this very view is hidden under
    // the wallpaper and comes back afterwards, rather than being thrown away and built anew.
    UIView* theme = themeBackground();
    ASSERT_NE(theme, nullptr);

    auto* wallpapers = objc::as<MMChatBackgroundMgr>(MMServiceCenter::defaultCenter()->getService(MMChatBackgroundMgr::class_()));
    ASSERT_NE(wallpapers, nullptr);
    wallpapers->setWallpaper(HostDefaultDataSet().busyChat, "album_bg");
    objc::send<void>(chat(), SEL_("reloadBackgroundView"));
    HostRunUntilIdle();
    auto* own = objc::as<UIImageView>(chat()->backgroundView());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->image(), nullptr);
    EXPECT_FALSE(own->isHidden());
    EXPECT_EQ(own->alpha(), 1);
    EXPECT_TRUE(theme->isHidden());
    ASSERT_NE(colourStrip(), nullptr);
    // These are the components of kBarBlue. The theme sets no toolbar colour, so the strip takes
    // its colour from the bar image, and it does so although the theme's background is hidden at
    // this point.
    expectColour(componentsOf(colourStrip()->backgroundColor()), 30 / 255.0, 120 / 255.0, 200 / 255.0);
    // Being resizable marks the image as prepared by the chat page hooks; without a theme
    // background the same image file stays unstretched, as the next test shows.
    EXPECT_TRUE(tool()->backgroundImageView()->image()->isResizable());

    // Without the wallpaper the theme's background comes back.
    wallpapers->setWallpaper(HostDefaultDataSet().busyChat, nullptr);
    objc::send<void>(chat(), SEL_("reloadBackgroundView"));
    HostRunUntilIdle();
    EXPECT_EQ(themeBackground(), theme);
    EXPECT_FALSE(theme->isHidden());
    EXPECT_TRUE(chat()->backgroundView()->isHidden());
}

TEST_F(ChatPageHooks, AThemeWithoutChatOrGlobalBackgroundChangesNothing) {
    // The same input_bar.png as in the wallpaper test is installed, so the missing strip further
    // down shows that the hooks want a chat or global background before they touch the input bar
    // at all.
    installTheme("barsonly", {file("res/input_bar.png", png(kBarBlue)), file("res/input_text.png", png(kChatNavy))});
    start();
    show("chat");
    EXPECT_EQ(themeBackground(), nullptr);
    EXPECT_FALSE(chat()->backgroundView()->isHidden());
    EXPECT_EQ(colourStrip(), nullptr);
    EXPECT_FALSE(tool()->backgroundImageView()->image()->isResizable());
    // The host's own bar image is the theme's, answered by name, but the
    // chat page hooks neither stretch it nor hide the bar's line.
    EXPECT_EQ(pixelOf(tool()->backgroundImageView()), kBarBlue);
    EXPECT_FALSE(tool()->topLine()->isHidden());
}

TEST_F(ChatPageHooks, AGlobalGIFPlaysWhenTheChatHasNoBackgroundOfItsOwn) {
    installTheme("globalgif", {file("res/bg_global.gif", gif())});
    start();
    show("chat");
    // A GIF is decoded apart from the pass that asks for it, so its view and animation can be
    // relied on only after the decodes have been waited for.
    settle();
    auto* background = objc::as<LSGIFView>(themeBackground());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->superview(), chat()->view());
    EXPECT_EQ(chat()->view()->subviews().front().get(), background);
    EXPECT_EQ(background->frame(), chat()->view()->bounds());
    EXPECT_TRUE(background->animationSubmitted());
    EXPECT_TRUE(background->isAnimating());
    // A stopped GIF starts again at the next pass.
    background->stopAnimating();
    applyBackground();
    EXPECT_TRUE(background->isAnimating());
    EXPECT_EQ(themeBackground(), background);
}

TEST_F(ChatPageHooks, SwitchingBetweenGIFAndStillKeepsOneBackgroundView) {
    struct Step {
        const char* id;
        bool gif;
    };
    installTheme("first-gif", {file("res/bg_chat.gif", gif())});
    start();
    show("chat");
    settle();
    // Each step installs the other kind than the one before it: GIF to still, still to GIF, GIF to
    // still. A plain change of image inside the same view is therefore not enough in any round,
    // and the view itself has to be replaced.
    for (const Step& step : {Step{"then-still", false}, Step{"then-gif", true}, Step{"still-again", false}}) {
        SCOPED_TRACE(step.id);
        // The Strong keeps the old view alive past its replacement. Without it the superview check
        // below could read freed memory, and a new view at the same address would look like the
        // old one.
        Strong<UIView> before(themeBackground());
        ASSERT_NE(before, nullptr);
        installTheme(step.id, {step.gif ? file("res/bg_chat.gif", gif()) : file("res/bg_chat.png", png(kChatNavy))});
        // The chat stays open while the theme changes under it, so the store first has to load the
        // new files. A pass run before that would still work with the resources of the previous
        // theme.
        LSThemeResourceStore::shared()->reloadActiveTheme();
        applyBackground();
        settle();
        UIView* now = themeBackground();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, before.get());
        EXPECT_EQ(before->superview(), nullptr);
        EXPECT_EQ(now->superview(), chat()->view());
        EXPECT_EQ(objc::as<LSGIFView>(now) != nullptr, step.gif);
        EXPECT_EQ(backgroundViews(kChatNavy), 1u);
    }
}

TEST_F(ChatPageHooks, TheInputBarColourFollowsTheSettingThenTheBarImage) {
    // The bar image is blue in its lower band and white above it.
    std::vector<uint8_t> rgba(20 * 20 * 4);
    for (size_t y = 0; y < 20; ++y) {
        for (size_t x = 0; x < 20; ++x) {
            const CGPixel p = y >= 12 ? kBarBlue : CGPixel{255, 255, 255, 255};
            // Four bytes per pixel, row after row: the pixel at x = 3, y = 12 starts at byte (12 *
            // 20 + 3) * 4 = 972. Rows 12 to 19 are blue, so the blue expected below can only have
            // been taken from the lower part of the image.
            uint8_t* q = &rgba[(y * 20 + x) * 4];
            q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = p.a;
        }
    }
    installTheme("barcolour", {file("res/bg_chat.png", png(kChatRed)),
                               file("res/input_bar.png", CGImageCreatePNGData(CGImageCreateWithRGBA(20, 20, rgba.data())))});
    start();
    show("chat");
    struct Case {
        const char* hex;
        RGBA expected;
    };
    // The bar image's blue is expected twice, once after the transparent strip and once after the
    // orange one, so a strip that merely kept its last colour would be caught. "#FF8800" gives
    // 255/255, 136/255 (about 0.533) and 0.
    const Case cases[] = {
        {"transparent", {0, 0, 0, 0}},
        {"", {30 / 255.0, 120 / 255.0, 200 / 255.0, 1}},
        {"#FF8800", {1, 0x88 / 255.0, 0, 1}},
        {"", {30 / 255.0, 120 / 255.0, 200 / 255.0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        LSSettings::shared()->setInputBarColorHex(c.hex);
        applyBackground();
        // The strip has to exist in the transparent case too: that setting clears its colour but
        // does not take the view away.
        ASSERT_NE(colourStrip(), nullptr);
        const RGBA got = componentsOf(colourStrip()->backgroundColor());
        expectColour(got, c.expected.r, c.expected.g, c.expected.b, c.expected.a);
    }
    // The bar image stretches its middle row over the host's bar backdrop.
    UIImage* barImage = tool()->backgroundImageView()->image();
    ASSERT_NE(barImage, nullptr);
    EXPECT_TRUE(barImage->isResizable());
    EXPECT_EQ(barImage->resizingMode(), UIImageResizingModeStretch);
    // Of the image's 20 rows the upper 10 and the lower 9 keep their height, which leaves 20 - 10
    // - 9 = 1 row to stretch. With side caps of 0 the whole width stretches.
    EXPECT_EQ(barImage->capInsets(), UIEdgeInsetsMake(10, 0, 9, 0));
    EXPECT_EQ(tool()->backgroundImageView()->contentMode(), UIViewContentModeScaleToFill);
    // One strip, under everything else of the bar, the hairline gone.
    size_t strips = 0;
    for (const auto& v : tool()->subviews()) strips += v.get() == colourStrip();
    EXPECT_EQ(strips, 1u);
    EXPECT_EQ(tool()->subviews().front().get(), colourStrip());
    EXPECT_FALSE(colourStrip()->isUserInteractionEnabled());
    EXPECT_TRUE(tool()->topLine()->isHidden());
    EXPECT_TRUE(tool()->clipsToBounds());
    // The tool view's own fill must be gone as well, or it would show through a strip that is
    // transparent or only partly opaque.
    EXPECT_EQ(CGColorGetAlpha(tool()->layer()->backgroundColor()), 0);
}

TEST_F(ChatPageHooks, TheThemesToolbarColourComesBeforeTheBarImage) {
    // A dark image keeps the theme from being held to the light appearance.
    installTheme("toolbar", {file("res/bg_chat.png", png(kChatRed)), file("res/bg_chat_dark.png", png(kChatNavy)),
                             file("res/input_bar.png", png(kBarBlue)),
                             file("theme_config.json", themedhost::bytesOf(R"({"toolbar_bg_color": "#112233",
                                                                                  "toolbar_bg_color_dark": "#445566"})"))});
    start();
    show("chat");
    ASSERT_NE(colourStrip(), nullptr);
    expectColour(componentsOf(colourStrip()->backgroundColor()), 0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0);
    // Nothing but the appearance changes here and no pass is sent by hand, so the second colour
    // shows that the change by itself reaches the strip.
    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    expectColour(componentsOf(colourStrip()->backgroundColor()), 0x44 / 255.0, 0x55 / 255.0, 0x66 / 255.0);
}

TEST_F(ChatPageHooks, TheSendButtonAndTallButtonsKeepTheirBackground) {
    installTheme("buttons", {file("res/bg_chat.png", png(kChatRed))});
    start();
    show("chat");
    LSSettings::shared()->setInputBarColorHex("#FF8800");
    MMChatInputToolView* bar = inputBar();
    UIButton* send = bar->sendButton();
    ASSERT_NE(send, nullptr);
    // Read after the chat is shown and before the pass with the new setting, so the comparison
    // below covers exactly what that pass does to the button.
    const CGColorRef sendColour = send->layer()->backgroundColor();
    ASSERT_NE(sendColour, nullptr);

    Strong<UIButton> tall = UIButton::buttonWithType(UIButtonTypeCustom);
    // The two buttons sit on either side of the limit: at 81 points a button keeps its own colour,
    // at 80 it takes the bar's. The plain view of 200 points is coloured all the same, so the
    // limit concerns buttons only.
    tall->setFrame(CGRectMake(0, 0, 60, 81));
    tall->setBackgroundColor(UIColor::redColor());
    Strong<UIButton> small = UIButton::buttonWithType(UIButtonTypeCustom);
    small->setFrame(CGRectMake(0, 0, 60, 80));
    Strong<UIView> plain = UIView::make(CGRectMake(0, 0, 60, 200));
    for (UIView* v : {static_cast<UIView*>(tall.get()), static_cast<UIView*>(small.get()), plain.get()}) bar->addSubview(v);

    applyBackground();
    EXPECT_TRUE(CGColorEqualToColor(send->layer()->backgroundColor(), sendColour));
    expectColour(componentsOf(tall->layer()->backgroundColor()), 1, 0, 0);
    expectColour(componentsOf(small->layer()->backgroundColor()), 1, 0x88 / 255.0, 0);
    expectColour(componentsOf(plain->layer()->backgroundColor()), 1, 0x88 / 255.0, 0);

    // The attachment panel keeps its own fill too.
    bar->setAttachmentPanelShown(true);
    HostRunUntilIdle();
    ASSERT_NE(bar->attachmentPanel(), nullptr);
    const CGColorRef panelColour = bar->attachmentPanel()->layer()->backgroundColor();
    applyBackground();
    EXPECT_TRUE(CGColorEqualToColor(bar->attachmentPanel()->layer()->backgroundColor(), panelColour));
}

TEST_F(ChatPageHooks, AToolViewLowerThanTheStripsTopGetsAnEmptyStrip) {
    installTheme("short", {file("res/bg_chat.png", png(kChatRed))});
    start();
    show("chat");
    const CGFloat w = tool()->bounds().size.width;
    ASSERT_GT(w, 0);
    applyBackground();
    ASSERT_NE(colourStrip(), nullptr);
    // The strip starts 10 points below the tool view's top and reaches to its bottom, hence the
    // height less 10.
    EXPECT_EQ(colourStrip()->frame(), CGRectMake(0, 10, w, tool()->bounds().size.height - 10));
    tool()->setFrame(CGRectMake(0, 0, w, 8));
    applyBackground();
    // A tool view of 8 points would give 8 - 10 = -2. The height has to stop at 0, because a
    // CGRect with a negative height stands for a rectangle reaching upwards from its origin.
    EXPECT_EQ(colourStrip()->frame(), CGRectMake(0, 10, w, 0));
    EXPECT_EQ(colourStrip()->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

TEST_F(ChatPageHooks, AnAppearanceChangeReappliesTheBackground) {
    installTheme("daynight", {file("res/bg_chat.png", png(kChatRed)), file("res/bg_chat_dark.png", png(kChatNavy))});
    start();
    show("chat");
    struct Case {
        HostAppearance appearance;
        CGPixel background;
        double grey;
    };
    // Light comes a second time so that the way back is covered too. The greys are byte values:
    // 237/255 is about 0.929 and 30/255 about 0.118.
    const Case cases[] = {
        {HostAppearance::Light, kChatRed, 237},
        {HostAppearance::Dark, kChatNavy, 30},
        {HostAppearance::Light, kChatRed, 237},
    };
    UIView* background = themeBackground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey);
        HostSetAppearance(c.appearance);
        HostRunUntilIdle();
        // With still images the view outlives the change and only its picture is swapped, unlike
        // the animated background in the next test, which gets a new view.
        EXPECT_EQ(themeBackground(), background);
        EXPECT_EQ(pixelOf(objc::as<UIImageView>(themeBackground())), c.background);
        // No theme colour and no bar image: the host's grey of the appearance.
        ASSERT_NE(colourStrip(), nullptr);
        expectColour(componentsOf(colourStrip()->backgroundColor()), c.grey / 255.0, c.grey / 255.0, c.grey / 255.0);
    }
}

TEST_F(ChatPageHooks, AnAppearanceChangeSwapsTheAnimatedBackgroundForItsOtherVariant) {
    installTheme("gifdaynight", {file("res/bg_chat.gif", giftest::countingGIF(3, 5, 8, 8)),
                                 file("res/bg_chat_dark.gif", giftest::countingGIF(5, 5, 8, 8))});
    start();
    show("chat");
    settle();
    // Unlike backgroundViews, this counts hidden GIF views as well, so an old variant that was
    // merely hidden instead of removed would be noticed.
    auto gifViews = [&] {
        int n = 0;
        for (const Strong<UIView>& v : chat()->view()->subviews()) n += objc::as<LSGIFView>(v.get()) ? 1 : 0;
        return n;
    };
    Strong<UIView> light(themeBackground());
    ASSERT_NE(objc::as<LSGIFView>(light.get()), nullptr);
    for (HostAppearance appearance : {HostAppearance::Dark, HostAppearance::Light}) {
        Strong<UIView> before(themeBackground());
        HostSetAppearance(appearance);
        HostRunUntilIdle();
        UIView* now = themeBackground();
        ASSERT_NE(objc::as<LSGIFView>(now), nullptr);
        // The other variant's frames, in a view of their own, and only one.
        EXPECT_NE(now, before.get());
        // Both variants go by the alias "bg_chat", without the dark suffix, so this check alone
        // cannot tell one from the other. The check for a new view has to do that.
        EXPECT_TRUE(LSGIFViewPlaysAlias(now, "bg_chat"));
        EXPECT_EQ(before->superview(), nullptr);
        EXPECT_EQ(gifViews(), 1);
        EXPECT_TRUE(objc::as<LSGIFView>(now)->isAnimating());
    }
}

// A page pushed over the chat while its animated background still fades in
// takes the chat off the window, and the background pauses: the fade holds
// where it was without keeping the clock from moving on, and ends once the
// chat is back.
TEST_F(ChatPageHooks, APageOverTheFadingAnimatedBackgroundLetsTimeRunAndTheFadeEndsOnReturn) {
    installTheme("covered", {file("res/bg_chat.gif", gif())});
    start();
    show("chat");
    settle();
    // Held by the test itself because themeBackground() goes through chat(), which finds nothing
    // while the other page is on top.
    Strong<LSGIFView> background(objc::as<LSGIFView>(themeBackground()));
    ASSERT_NE(background, nullptr);
    // The rest of the test means something only if the fade is still running at this point, hence
    // the assertion before the page is pushed.
    ASSERT_TRUE(background->layer()->animationForKey(kLSGIFFadeAnimationKey));

    Strong<UIViewController> page = UIViewController::create<UIViewController>();
    nav()->pushViewController(page.get(), false);
    HostRunUntilIdle();
    EXPECT_EQ(background->window(), nullptr);
    EXPECT_FALSE(background->isAnimating());
    // The way out handed to advanceClock: once every animation is off the layer, this view gives
    // the main loop no more reason to keep turning.
    const auto unstick = [background] { background->layer()->removeAllAnimations(); };
    ASSERT_TRUE(turnbound::advanceClock(2, unstick)) << "the covered chat's background kept the main loop turning";
    // Two seconds are far more than the fade needs, as the 0.31 seconds below suffice to end it.
    // That it is still on the layer therefore shows that it was held and did not run on unseen.
    EXPECT_TRUE(background->layer()->animationForKey(kLSGIFFadeAnimationKey));

    nav()->popViewControllerAnimated(false);
    HostRunUntilIdle();
    EXPECT_TRUE(background->isAnimating());
    ASSERT_TRUE(turnbound::advanceClock(0.31, unstick));
    EXPECT_FALSE(background->layer()->animationForKey(kLSGIFFadeAnimationKey));
    // The fade and the frames are separate animations under separate keys, so the end of the one
    // must leave the other running.
    EXPECT_TRUE(background->layer()->animationForKey(kLSGIFAnimationKey));
}

TEST_F(ChatPageHooks, LeavingTheChatTakesTheGlassBarsViewsAlong) {
    installTheme("leave", {file("res/bg_chat.png", png(kChatRed)), file("res/bar_tab.png", png(kBarBlue))});
    start();
    show("chat");
    UINavigationController* n = nav();
    UIView* container = n->view();
    Strong<UIView> avatar = UIView::make(CGRectMake(0, 0, 40, 40));
    avatar->setTag(kLSLiquidAvatarContainerTag);
    Strong<UIView> backdrop = UIView::make(CGRectMake(0, 0, 393, 100));
    backdrop->setTag(kLSLiquidBackdropTag);
    Strong<UIView> other = UIView::make(CGRectMake(0, 0, 10, 10));
    // The views go into the navigation controller's view, which stays when the chat is popped, so
    // they would remain on screen if leaving the chat did not remove them. The third view carries
    // neither tag and shows that nothing untagged goes with them.
    for (UIView* v : {avatar.get(), backdrop.get(), other.get()}) container->addSubview(v);

    n->popViewControllerAnimated(false);
    HostRunUntilIdle();
    EXPECT_EQ(avatar->superview(), nullptr);
    EXPECT_EQ(backdrop->superview(), nullptr);
    EXPECT_EQ(other->superview(), container);
}

TEST_F(ChatPageHooks, TheHostsTransitionRunsOnlyForADraggedPopUnderAThemedTabBar) {
    installTheme("guard", {file("res/bar_tab.png", png(kBarBlue))});
    start();
    show("chat");
    WCChatContentViewController* c = chat();
    UIGestureRecognizer* pop = nav()->interactivePopGestureRecognizer();
    ASSERT_NE(pop, nullptr);
    // Asks the chat for its animator the way a navigation controller would. The pages passed are
    // the same for a push and a pop, so the answer can depend only on the operation, the gesture's
    // state and the setting.
    auto animator = [&](NSInteger operation) {
        return objc::send<Strong<NSObject>>(c, SEL_("mmNavigationController:animationControllerForOperation:fromViewController:toViewController:"),
                                            static_cast<NSObject*>(nav()), operation, static_cast<NSObject*>(c),
                                            static_cast<NSObject*>(nav()->viewControllers()->objectAtIndex(0)));
    };
    struct Case {
        const char* what;
        bool tabBarThemed;
        UIGestureRecognizerState state;
        NSInteger operation;
        bool hostTransition;
    };
    // The rows are built to differ in one thing at a time: the first three in the gesture's state,
    // the fourth from the second in the operation, the last from the first in the tab bar setting.
    // A failing row therefore points at one condition.
    const Case cases[] = {
        {"a tapped back button", true, UIGestureRecognizerStatePossible, UINavigationControllerOperationPop, false},
        {"a dragged pop", true, UIGestureRecognizerStateBegan, UINavigationControllerOperationPop, true},
        {"a pop being dragged on", true, UIGestureRecognizerStateChanged, UINavigationControllerOperationPop, false},
        {"a push", true, UIGestureRecognizerStateBegan, UINavigationControllerOperationPush, false},
        {"an unthemed tab bar", false, UIGestureRecognizerStatePossible, UINavigationControllerOperationPop, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LSSettings::shared()->setThemeTabBarEnabled(k.tabBarThemed);
        pop->setState(k.state);
        Strong<NSObject> answer = animator(k.operation);
        // Where the host's transition is not expected, no answer and an animator of another class
        // are equally accepted.
        EXPECT_EQ(objc::as<MMChatPopTransition>(answer.get()) != nullptr, k.hostTransition);
    }
    pop->setState(UIGestureRecognizerStatePossible);
}

TEST_F(ChatPageHooks, HeaderBarsAndPinnedTipsShowTheThemesImages) {
    installTheme("header", {file("res/bar_nav_chat.png", png(kBarBlue)), file("res/chat_pin_bg.png", png(kGlobalGreen)),
                            file("res/bg_chat.png", png(kChatRed))});
    start();
    show("chat");
    UIView* header = chat()->headerBar();
    ASSERT_FALSE(header->subviews().empty());
    auto* barImage = objc::as<UIImageView>(header->subviews().front().get());
    ASSERT_NE(barImage, nullptr);
    EXPECT_EQ(barImage->tag(), kLSChatBarImageTag);
    EXPECT_EQ(pixelOf(barImage), kBarBlue);
    EXPECT_GT(LSChatBarHeight(), 0);
    // The image takes the chat bar's height but is never taller than the header it lies in, hence
    // the smaller of the two.
    EXPECT_EQ(barImage->frame().size.height, std::min(header->bounds().size.height, LSChatBarHeight()));
    EXPECT_EQ(componentsOf(header->backgroundColor()).a, 0);

    auto* strip = objc::as<MMChatTopTipsContainerView>(chat()->topTips());
    ASSERT_NE(strip, nullptr);
    // The strip shows the chat background through it, not a bar image.
    for (const auto& v : strip->subviews()) {
        if (objc::as<UIImageView>(v.get())) {
            EXPECT_TRUE(v->isHidden());
        }
    }
    UIView* card = strip->tipsView()->card();
    auto* pin = objc::as<UIImageView>(objc::objc_getAssociatedObject(card, &lsPinTipsImageKey));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(card->subviews().front().get(), pin);
    EXPECT_EQ(pixelOf(pin), kGlobalGreen);
    EXPECT_EQ(pin->frame(), card->bounds());
    // The picture is a view of its own inside the card, so it has to take over the card's corner
    // radius; otherwise its square corners would show at the rounded edge.
    EXPECT_EQ(pin->layer()->cornerRadius(), card->layer()->cornerRadius());
    EXPECT_EQ(componentsOf(card->backgroundColor()).a, 0);
    // Marking the strip and laying it out at once forces another layout pass. The same image must
    // be found afterwards and only one of them, so a hook that adds a picture at each layout would
    // fail here.
    strip->setNeedsLayout();
    strip->layoutIfNeeded();
    EXPECT_EQ(objc::objc_getAssociatedObject(card, &lsPinTipsImageKey), pin);
    size_t pins = 0;
    for (const auto& v : card->subviews()) pins += objc::as<UIImageView>(v.get()) != nullptr;
    EXPECT_EQ(pins, 1u);
}

// The second header line (a group's notice) is left as the host draws it,
// even under a theme with a chat bar picture: the host's layout runs and
// nothing is added or cleared.
TEST_F(ChatPageHooks, TheSecondHeaderBarKeepsTheHostsLook) {
    installTheme("header2", {file("res/bar_nav_chat.png", png(kBarBlue)), file("res/bg_chat.png", png(kChatRed))});
    start();
    show("chat");
    Strong<UIView> bar = UIView::make<MMChatSubHeaderBarView>(CGRectMake(0, 0, 393, 32));
    chat()->view()->addSubview(bar.get());
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    const std::vector<Strong<UIView>> parts = bar->subviews();
    // The two parts are the host's own label and hairline. A picture added by the hooks would make
    // a third.
    ASSERT_EQ(parts.size(), 2u);
    auto* text = objc::as<UILabel>(parts[0].get());
    ASSERT_NE(text, nullptr);
    // The label is inset by 16 points on both sides, so it is 393 - 32 = 361 wide; the hairline of
    // half a point starts at 32 - 0.5 = 31.5.
    EXPECT_EQ(text->frame(), CGRectMake(16, 0, 393 - 32, 32));
    EXPECT_EQ(parts[1]->frame(), CGRectMake(0, 31.5, 393, 0.5));
    EXPECT_NE(componentsOf(parts[1]->backgroundColor()).a, 0);
    // Null means that no colour was ever set. A bar cleared by the hooks would have a transparent
    // colour here instead.
    EXPECT_EQ(bar->backgroundColor(), nullptr);
    bar->removeFromSuperview();
}

TEST_F(ChatPageHooks, TheNavigationBarClearsItsBackdropButKeepsItsContent) {
    installTheme("navbar", {file("res/bar_nav.png", png(kBarBlue))});
    start();
    show("chat");
    UINavigationBar* bar = nav()->navigationBar();
    UIView* backdrop = nullptr;
    UIView* content = nullptr;
    for (const auto& v : bar->subviews()) {
        // The bar's inner views are picked out by a part of their class name, and the assertions
        // after the loop stop the test if either of them is not found.
        const std::string name = objc::class_getName(objc::object_getClass(v.get()));
        if (name.find("BarBackground") != std::string::npos) backdrop = v.get();
        if (name.find("ContentView") != std::string::npos) content = v.get();
    }
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(content, nullptr);
    UIView* blur = nullptr;
    for (const auto& v : backdrop->subviews())
        if (objc::as<UIVisualEffectView>(v.get())) blur = v.get();
    ASSERT_NE(blur, nullptr);

    // A tall plain view on the bar fades out; the pass after the push runs
    // once more a tenth of a second later and finds the one added since.
    Strong<UIView> tallPlain = UIView::make(CGRectMake(0, 0, 393, 60));
    // Ten points lower than the other view and otherwise alike, so its unchanged alpha shows that
    // the height decides.
    Strong<UIView> lowPlain = UIView::make(CGRectMake(0, 0, 393, 50));
    bar->addSubview(tallPlain.get());
    bar->addSubview(lowPlain.get());
    LSPlatformAdvanceClock(0.11);
    EXPECT_EQ(tallPlain->alpha(), 0);
    EXPECT_EQ(lowPlain->alpha(), 1);

    // Earlier passes have already been over the bar, so the blur is made visible again. Otherwise
    // the checks below would hold even if the pass sent by hand did nothing.
    blur->setHidden(false);
    blur->setAlpha(1);
    content->setBackgroundColor(UIColor::redColor());
    objc::send<void>(chat(), SEL_("lsApplyChatNavBar"));
    EXPECT_TRUE(blur->isHidden());
    EXPECT_EQ(blur->alpha(), 0);
    EXPECT_EQ(componentsOf(bar->backgroundColor()).a, 0);
    EXPECT_FALSE(bar->isOpaque());
    EXPECT_EQ(componentsOf(backdrop->backgroundColor()).a, 0);
    expectColour(componentsOf(content->backgroundColor()), 1, 0, 0);
    // The chat's own header bar under the navigation bar clears too.
    UIView* header = chat()->headerBar();
    EXPECT_EQ(componentsOf(header->backgroundColor()).a, 0);
    EXPECT_FALSE(header->isOpaque());
}

TEST_F(ChatPageHooks, RemembersTheChatThatLoadedLastAndItsRowCounts) {
    installTheme("values", {file("res/bg_chat.png", png(kChatRed))});
    start();
    // Recorded before any chat is open, so that the 0 read below shows that loading a chat forgets
    // the counts left from earlier.
    LSRecordSectionRows(999, 3);
    show("chat");
    EXPECT_EQ(LSRecordedRowsInSection(999), 0);
    ASSERT_NE(LSCurrentChatUserName(), nullptr);
    EXPECT_EQ(LSCurrentChatUserName()->str(), HostDefaultDataSet().busyChat);
    EXPECT_TRUE(LSCurrentChatIsGroup());
    EXPECT_EQ(LSRecordedRowsInSection(1), 1);

    // The second chat differs in both name and kind, so values left over from the first one would
    // fail both of the checks that follow.
    HostOpenChat(nav(), HostDefaultDataSet().shortChat, false);
    HostRunUntilIdle();
    ASSERT_NE(LSCurrentChatUserName(), nullptr);
    EXPECT_EQ(LSCurrentChatUserName()->str(), HostDefaultDataSet().shortChat);
    EXPECT_FALSE(LSCurrentChatIsGroup());
}

// --- the project's sample theme on the host's chat screen

namespace {

/// Every view of `root`'s tree of class T, depth first.
template <class T>
void collect(UIView* root, std::vector<T*>& out) {
    if (!root) return;
    if (auto* v = objc::as<T>(root)) out.push_back(v);
    for (const Strong<UIView>& s : root->subviews()) collect(s.get(), out);
}

} // namespace

TEST_F(ChatPageHooks, TheSampleThemeSkinsTheWholeChatScreenInLightAndDark) {
    const std::filesystem::path sample = std::filesystem::path(LUSTRINE_FIXTURES) / ".." / ".." / "examples" / "themes" / "sample";
    ASSERT_TRUE(std::filesystem::is_directory(sample)) << sample;
    // The recursive copy creates the "sample" folder but not the folders above it, so the themes
    // directory has to exist first.
    ASSERT_TRUE(LSEnsureDirectory(LSInstalledThemesPath()));
    std::filesystem::copy(sample, std::filesystem::path(LSInstalledThemesPath()->str()) / "sample",
                          std::filesystem::copy_options::recursive);
    // The files were copied in without the registry taking part, so it has to read the directory
    // again before it can know the theme. The theme is then activated by its id, which is not the
    // folder's name.
    LSThemeRegistry::shared()->reload();
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("sample.aurora"));
    start();

    struct Case {
        HostAppearance appearance;
        // The theme's tool bar colour of that appearance ("toolbar_bg_color", "_dark").
        double r, g, b, a;
    };
    // The components are bytes and are divided by 255 below. The colours are not opaque: 0xD9
    // gives an alpha of 217/255, about 0.851, and 0xE0 one of 224/255, about 0.878.
    for (const Case& c : {Case{HostAppearance::Light, 0xF3, 0xF0, 0xFF, 0xD9}, Case{HostAppearance::Dark, 0x0C, 0x11, 0x30, 0xE0}}) {
        SCOPED_TRACE(c.appearance == HostAppearance::Dark ? "dark" : "light");
        HostSetAppearance(c.appearance);
        show("chat");
        settle();
        ASSERT_NE(chat(), nullptr);

        // The animated chat background of the appearance, alone, behind the messages.
        auto* background = objc::as<LSGIFView>(themeBackground());
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(LSGIFViewPlaysAlias(background, "bg_chat"));
        EXPECT_EQ(chat()->view()->subviews().front().get(), background);
        EXPECT_TRUE(background->isAnimating());

        // The input bar: the theme's colour under its content, no blur.
        ASSERT_NE(colourStrip(), nullptr);
        expectColour(componentsOf(colourStrip()->backgroundColor()), c.r / 255, c.g / 255, c.b / 255, c.a / 255);
        Class style = objc::objc_getClass("MMInputToolBarStyle");
        // The message goes to the class itself, not to an instance, and null stands for no blur
        // effect.
        EXPECT_EQ(objc::send<Strong<NSObject>>(style, SEL_("toolBarBlur")), nullptr);

        // The chat's header bar carries the chat bar image.
        std::vector<UIImageView*> images;
        collect(chat()->headerBar(), images);
        EXPECT_TRUE(std::any_of(images.begin(), images.end(),
                                [](UIImageView* v) { return v->tag() == kLSChatBarImageTag && v->image(); }));

        // Voice waves show the theme's frames, unmirrored, on both sides.
        std::vector<VoicePlayingView*> voices;
        collect(chat()->view(), voices);
        // Without this the loop below would pass without checking anything if the chat had no
        // voice message in view.
        ASSERT_FALSE(voices.empty());
        for (VoicePlayingView* v : voices) {
            EXPECT_NE(v->imageView1()->image(), nullptr);
            EXPECT_NE(v->imageView3()->image(), nullptr);
            EXPECT_TRUE(CGAffineTransformIsIdentity(v->transform()));
        }

        // Bubbles stretch by the theme's edge, mirrored for received ones.
        const UIEdgeInsets sent = MMBubbleImageProvider::providerForSender(true)->edgeInsets();
        const UIEdgeInsets received = MMBubbleImageProvider::providerForSender(false)->edgeInsets();
        // The order is top, left, bottom, right. Mirroring swaps only the sides, 14 and 20, while
        // 24 and 12 stay in place.
        EXPECT_EQ(sent, UIEdgeInsetsMake(24, 14, 12, 20));
        EXPECT_EQ(received, UIEdgeInsetsMake(24, 20, 12, 14));
        // The chat is left at the end of each round, so the next appearance is checked on a chat
        // that is opened under it.
        nav()->popViewControllerAnimated(false);
        HostRunUntilIdle();
    }
}
