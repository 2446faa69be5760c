// The navigation bar hooks of the host's base pages and bars, through the
// host's own pages: the bar getters of each kind of page, where the bar
// image lies, the own-header pages' display link, the delayed re-applies,
// the swipe back, the bar's blur kept hidden, the bar's own layout pass and
// the refresh when the appearance changes.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/pages/LSNavigationBarHooks.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/ui/LSWeakProxy.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CADisplayLink.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>

/// A page on none of the bar lists, for geometry the host's pages do not have.
HOST_PAGE(NBPlainBarViewController, MMUIBaseViewController) };
OBJC_CLASS_IMPL(NBPlainBarViewController, MMUIBaseViewController) {}

namespace {

using themedhost::bytesOf;
using themedhost::png;

constexpr CGPixel kBar{230, 200, 30, 255};
constexpr CGPixel kBarDark{110, 90, 10, 255};
constexpr CGPixel kGlobal{200, 60, 60, 255};
constexpr CGPixel kGlobalDark{90, 20, 20, 255};
constexpr CGPixel kMoments{60, 60, 200, 255};

UINavigationController* visibleNav() {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    return tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

UIViewController* visiblePage() {
    UINavigationController* nav = visibleNav();
    UIViewController* top = nav ? nav->topViewController() : nullptr;
    // The sticker store's page lives inside its container.
    if (auto* container = objc::as<MMSegmentContainerController>(top)) return container->page();
    return top;
}

UIImageView* barImageOf(UIViewController* page) {
    for (const Strong<UIView>& v : page->view()->subviews()) {
        if (v->tag() == kLSNavBarImageTag) return objc::as<UIImageView>(v.get());
    }
    return nullptr;
}

CGPixel shownBy(UIImageView* view) {
    return view && view->image() ? CGImageGetPixel(view->image()->CGImage(), 0, 0) : CGPixel{};
}

Strong<NSObject> ask(UIViewController* page, const char* selector) { return objc::send<Strong<NSObject>>(page, objc::sel_registerName(selector)); }
bool askBool(UIViewController* page, const char* selector) { return objc::send<BOOL>(page, objc::sel_registerName(selector)); }

bool clear(UIColor* colour) { return colour && colour->alphaComponent() == 0; }

void advance(double seconds) {
    LSPlatformAdvanceClock(seconds);
    HostRunUntilIdle();
}

class NavigationBarHooksTest : public ThemedHostTest {
protected:
    void startThemed(HostAppearance appearance = HostAppearance::Light) {
        installTheme("bars", {{"res/bar_nav.png", png(kBar)},
                              {"res/bar_nav_dark.png", png(kBarDark)},
                              {"res/bg_global.png", png(kGlobal)},
                              {"res/bg_global_dark.png", png(kGlobalDark)},
                              {"res/bg_moments.png", png(kMoments)},
                              {"theme_config.json", bytesOf(R"({"nav_title_color": "#112233", "nav_tint_color": "#445566",
                                                                 "status_bar_style": "light"})")}});
        start(appearance);
    }
};

// --- the getters and the predicates, per kind of page

TEST_F(NavigationBarHooksTest, EachKindOfPageAnswersTheBarGettersAsItsListSays) {
    startThemed();
    struct Case {
        const char* screen;
        bool meBarHidden;
        bool keepsHostBar;  // keeps the host's foreground and title colours
        bool ownHeader;     // draws its own header: the host's bar colour
        bool barImage;      // shows the bar image over the bar
        CGFloat imageHeight;
    };
    // Each screen follows one on another tab or one pushed on its own, so
    // that every page appears afresh.
    const Case cases[] = {
        {"contacts", true, false, false, true, 91},     // a plain page with its bar
        {"me", false, false, false, true, 91},          // the Me page with the themed bar, which the host hides
        {"mini-tasks", true, true, false, false, 0},    // keeps the host's bar
        {"qrcode", true, false, false, true, 47},       // bar hidden, themed all the same: the status bar's strip
        {"moments", true, true, true, false, 0},        // bar hidden, own header
        {"me", true, true, false, false, 0},            // the Me page with the bar hidden by the user
        {"transfer", true, false, false, true, 91},
        {"sticker-store", true, false, false, true, 91}, // a page inside a container
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.meBarHidden ? "" : " (Me bar themed)"));
        LSSettings::shared()->setThemeMeNavBarHidden(c.meBarHidden);
        show(c.screen);
        UIViewController* page = visiblePage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(askBool(page, "lsNavBarOptionA"), c.keepsHostBar);
        EXPECT_EQ(askBool(page, "lsShouldThemeNavigationBar"), !c.keepsHostBar);
        EXPECT_EQ(askBool(page, "lsIsNavBarExcludedController"), c.ownHeader);
        EXPECT_EQ(askBool(page, "lsIsMomentsController"), std::string(c.screen) == "moments");

        Strong<NSObject> background = ask(page, "navigationBarBackgroundColor");
        EXPECT_EQ(clear(objc::as<UIColor>(background.get())), !c.ownHeader);
        Strong<NSObject> foreground = ask(page, "getForegroundColor");
        EXPECT_EQ(foreground == nullptr, !c.keepsHostBar);
        Strong<NSObject> titleAnswer = ask(page, "navigationTitleColor");
        auto* title = objc::as<UIColor>(titleAnswer.get());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(LSHexFromColor(title)->str() == "#112233", !c.keepsHostBar) << LSHexFromColor(title)->str();
        Strong<NSObject> tintAnswer = ask(page, "getDefaultForegroundColor");
        auto* tint = objc::as<UIColor>(tintAnswer.get());
        ASSERT_NE(tint, nullptr);
        EXPECT_EQ(LSHexFromColor(tint)->str() == "#445566", !c.keepsHostBar);
        EXPECT_EQ(objc::send<UIStatusBarStyle>(page, SEL_("preferredStatusBarStyle")), UIStatusBarStyleLightContent);

        UIImageView* image = barImageOf(page);
        EXPECT_EQ(image && !image->isHidden(), c.barImage);
        if (c.barImage) {
            EXPECT_EQ(shownBy(image), kBar);
            EXPECT_EQ(image->frame(), CGRectMake(0, 0, 393, c.imageHeight));
        }
    }
}

TEST_F(NavigationBarHooksTest, WithoutTheBarSwitchEveryPageAnswersTheHostsColours) {
    startThemed();
    LSSettings::shared()->setThemeNavBarEnabled(false);
    show("contacts");
    UIViewController* page = visiblePage();
    Strong<NSObject> background = ask(page, "navigationBarBackgroundColor");
    EXPECT_FALSE(clear(objc::as<UIColor>(background.get())));
    EXPECT_NE(ask(page, "getForegroundColor"), nullptr);
    EXPECT_FALSE(askBool(page, "lsShouldThemeNavigationBar"));
    EXPECT_EQ(barImageOf(page), nullptr);
}

// --- where the bar image lies

TEST_F(NavigationBarHooksTest, TheBarImageHangsAboveAPageThatStartsBelowTheBar) {
    startThemed();
    Strong<NBPlainBarViewController> page = UIViewController::create<NBPlainBarViewController>();
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(page.get());
    UINavigationBar* bar = nav->navigationBar();
    UIWindow* key = HostKeyWindow();

    // A key window with a top inset of 20; the page outside any window (no
    // inset) under a bar that ends at 64.
    const CGRect keyFrame = key->frame();
    key->setFrame(CGRectMake(0, 27, 393, 825));
    ASSERT_EQ(key->safeAreaInsets().top, 20);
    bar->setFrame(CGRectMake(0, 20, 393, 44));
    page->view()->setFrame(CGRectMake(0, 64, 393, 700));
    objc::send<void>(page.get(), SEL_("lsApplyNavigationBarTheme"));
    UIImageView* image = barImageOf(page.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frame(), CGRectMake(0, -64, 393, 64));
    EXPECT_FALSE(image->clipsToBounds());
    EXPECT_TRUE(bar->isTranslucent());
    key->setFrame(keyFrame);

    // A bar that ends at 60 over a page with a top inset of 20 in a window
    // with 47: the window's inset and the bar's content, at the top.
    key->addSubview(page->view());
    page->view()->setFrame(CGRectMake(0, 27, 393, 700));
    ASSERT_EQ(page->view()->safeAreaInsets().top, 20);
    bar->setFrame(CGRectMake(0, 16, 393, 44));
    objc::send<void>(page.get(), SEL_("lsApplyNavigationBarTheme"));
    EXPECT_EQ(image->frame(), CGRectMake(0, 0, 393, 91));
    EXPECT_EQ(barImageOf(page.get()), image);
    page->view()->removeFromSuperview();
}

// --- own-header pages

TEST_F(NavigationBarHooksTest, AnOwnHeaderPageIsSkinnedByOneWeakDisplayLinkWhileItIsShown) {
    startThemed();
    show("moments");
    UIViewController* page = visiblePage();
    auto* moments = objc::as<WCTimeLineViewController>(page);
    ASSERT_NE(moments, nullptr);
    auto* link = objc::as<CADisplayLink>(hooktest::mark(page, lsNavBarDisplayLinkKey));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->preferredFramesPerSecond(), kLSNavBarTicksPerSecond);
    EXPECT_NE(objc::as<LSWeakProxy>(link->target()), nullptr);

    // The page's header shows the bar image once the header shows its blur.
    UIView* header = moments->effectView();
    moments->effectView()->effectView()->setAlpha(1);
    const uint64_t ticks = link->tickCount();
    advance(1.0);
    EXPECT_GE(link->tickCount() - ticks, 3u);
    EXPECT_LE(link->tickCount() - ticks, 5u);
    UIView* skin = header->viewWithTag(kLSHeaderBarImageTag);
    ASSERT_NE(objc::as<UIImageView>(skin), nullptr);
    EXPECT_EQ(shownBy(objc::as<UIImageView>(skin)), kBar);
    EXPECT_EQ(skin->frame(), header->bounds());
    EXPECT_TRUE(clear(header->backgroundColor()));

    // Leaving stops the link; coming back starts exactly one new one.
    Strong<CADisplayLink> first(link);
    Weak<UIViewController> weakPage(page);
    show("contacts");
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(weakPage.lock(), nullptr);  // the link held the page only weakly
    show("moments");
    auto* second = objc::as<CADisplayLink>(hooktest::mark(visiblePage(), lsNavBarDisplayLinkKey));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    objc::send<void>(visiblePage(), SEL_("viewDidAppear:"), NO);
    EXPECT_EQ(hooktest::mark(visiblePage(), lsNavBarDisplayLinkKey), second);
}

// --- delayed re-applies and the swipe back

TEST_F(NavigationBarHooksTest, AFadingPageAppliesItsBarAgainAfterThreeAndEightTenthsOfASecond) {
    startThemed();
    show("profile");
    UIViewController* page = visiblePage();
    UINavigationBar* bar = page->navigationController()->navigationBar();
    // The host fades the bar in as the person scrolls: the bar is back, and
    // the image follows only at the next re-apply.
    bar->setAlpha(1);
    UIImageView* image = barImageOf(page);
    if (image) image->setHidden(true);
    advance(0.25);
    image = barImageOf(page);
    EXPECT_TRUE(!image || image->isHidden());
    advance(0.1);
    image = barImageOf(page);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isHidden());
    EXPECT_TRUE(hooktest::mark(page->view(), lsNavBarMarkerKey));

    image->setHidden(true);
    advance(0.5);
    EXPECT_FALSE(image->isHidden());
    image->setHidden(true);
    advance(2.0);
    EXPECT_TRUE(image->isHidden());
}

TEST_F(NavigationBarHooksTest, TheSwipeBackTheHostTurnsOffIsOnAgainWithoutADelegate) {
    startThemed();
    show("transfer");
    UINavigationController* nav = visibleNav();
    ASSERT_GE(nav->viewControllers()->count(), 2u);
    UIGestureRecognizer* pop = nav->interactivePopGestureRecognizer();
    EXPECT_TRUE(pop->isEnabled());
    EXPECT_EQ(pop->delegate(), nullptr);
}

// --- the bar's blur views

TEST_F(NavigationBarHooksTest, TheBlurOfAThemedClearBarStaysHiddenAndElsewhereDoesAsAsked) {
    startThemed();
    struct Case {
        const char* screen;
        bool keptHidden;
    };
    for (const Case c : {Case{"favorites", true}, Case{"stickers", true}, Case{"chat", true}, Case{"contacts", false}}) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        UINavigationBar* bar = visibleNav()->navigationBar();
        UIView* blur = bar->barBackground()->effectView();
        ASSERT_NE(objc::as<UIVisualEffectView>(blur), nullptr);
        blur->setHidden(false);
        EXPECT_EQ(blur->isHidden(), c.keptHidden);
        blur->setAlpha(1);
        EXPECT_EQ(blur->alpha(), c.keptHidden ? 0 : 1);
        blur->setAlpha(0.005);
        EXPECT_NEAR(blur->alpha(), 0.005, 1e-6);
        blur->setHidden(false);
        blur->removeFromSuperview();
        bar->barBackground()->addSubview(blur);
        EXPECT_EQ(blur->isHidden(), c.keptHidden);
    }
}

TEST_F(NavigationBarHooksTest, TheBarsLayoutHidesShortNumbersKeepsTheAvatarHeaderInFrontAndClearsItsBackground) {
    startThemed();
    show("chat");
    UINavigationBar* bar = visibleNav()->navigationBar();
    Strong<UIView> avatar = UIView::make(CGRectMake(150, 0, 90, 44));
    avatar->setTag(kLSHomeAvatarHeaderTag);
    bar->insertSubview(avatar.get(), 0);
    // Short labels sit in the bar's content, as a badge beside the title does.
    UIView* content = nullptr;
    for (const Strong<UIView>& v : bar->subviews()) {
        if (LSClassNameContains(v.get(), "ContentView")) content = v.get();
    }
    ASSERT_NE(content, nullptr);
    std::vector<Strong<UILabel>> labels;
    for (const char* text : {"12", "12a", "12345"}) {
        labels.push_back(UIView::make<UILabel>(CGRectMake(0, 0, 20, 20)));
        labels.back()->setText(text);
        content->addSubview(labels.back().get());
    }
    bar->barBackground()->setBackgroundColor(UIColor::redColor());
    bar->setNeedsLayout();
    bar->layoutIfNeeded();

    EXPECT_TRUE(labels[0]->isHidden());
    EXPECT_EQ(labels[0]->alpha(), 0);
    EXPECT_FALSE(labels[1]->isHidden());
    EXPECT_FALSE(labels[2]->isHidden());
    EXPECT_EQ(bar->subviews().back().get(), avatar.get());
    EXPECT_FALSE(bar->clipsToBounds());
    // Painted again by the host on every layout, cleared again on every one.
    EXPECT_TRUE(clear(bar->barBackground()->backgroundColor()));
    EXPECT_EQ(bar->barTintColor(), nullptr);
}

class NavigationBarGlassTest : public ThemedHostTest {};

TEST_F(NavigationBarGlassTest, TheTransparentGlassBarHidesTheBarBackgroundWithoutATheme) {
    LSSettings::shared()->setLiquidChatEnabled(true);
    LSSettings::shared()->setLiquidNavBarTransparent(true);
    start();
    show("contacts");
    UINavigationBar* bar = visibleNav()->navigationBar();
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_TRUE(bar->barBackground()->isHidden());
    EXPECT_EQ(bar->barBackground()->alpha(), 0);
}

// --- the change of appearance

TEST_F(NavigationBarHooksTest, AChangeOfAppearanceFadesTheBarImageToTheOtherPictureAndRefreshesThePage) {
    startThemed();
    show("settings");
    advance(3.0);
    UIViewController* page = visiblePage();
    UIImageView* image = barImageOf(page);
    ASSERT_NE(image, nullptr);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(false, kLSLaunchStyleKey);

    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    EXPECT_TRUE(defaults->boolForKey(kLSLaunchStyleKey));
    auto* fade = objc::as<CATransition>(image->layer()->animationForKey(kLSBarImageFadeKey));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->type(), kCATransitionFade);
    EXPECT_DOUBLE_EQ(fade->duration(), kLSBarImageFadeDuration);
    EXPECT_EQ(shownBy(image), kBarDark);
    EXPECT_EQ(barImageOf(page), image);

    // A trait change that keeps the style leaves the bar image alone.
    image->layer()->removeAnimationForKey(kLSBarImageFadeKey);
    image->setImage(nullptr);
    Strong<UITraitCollection> same = page->traitCollection();
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), static_cast<NSObject*>(same.get()));
    EXPECT_EQ(image->layer()->animationForKey(kLSBarImageFadeKey), nullptr);
    EXPECT_EQ(image->image(), nullptr);
}

TEST_F(NavigationBarHooksTest, AChangeOfAppearanceRunsTheMomentsPassesNowAndAgainAfterThreeTenths) {
    startThemed();
    show("moments");
    auto* moments = objc::as<WCTimeLineViewController>(visiblePage());
    ASSERT_NE(moments, nullptr);
    UITableView* table = moments->tableView();
    ASSERT_TRUE(hooktest::mark(table, lsTimelineTableKey));
    auto* background = objc::as<UIImageView>(table->backgroundView());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->tag(), kLSPageImageTag);

    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    // The cells the host paints again after the change are cleared once more.
    ASSERT_GT(table->visibleCells()->count(), 0u);
    auto* cell = objc::as<UITableViewCell>(table->visibleCells()->objectAtIndex(0));
    cell->setBackgroundColor(UIColor::redColor());
    advance(0.35);
    EXPECT_TRUE(clear(cell->backgroundColor()));
    // The theme has no dark Moments image: the one picture stays.
    EXPECT_EQ(shownBy(objc::as<UIImageView>(table->backgroundView())), kMoments);
}

} // namespace
