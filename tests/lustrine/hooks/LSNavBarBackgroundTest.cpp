// The theme's bar image behind the host's navigation bar: its frame for each
// bar height and page inset, one view however often it is laid, the bar's
// transparent appearances and the theme's tint and title colours per
// appearance, the host backdrops it clears or hides, and the short digit
// labels hidden in a bar.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using hooktest::componentsOf;
using hooktest::isClear;
using themedhost::bytesOf;
using themedhost::png;

// The bar image in the test theme is filled with this colour, so one pixel read back from the view
// shows that the picture came from the theme.
constexpr CGPixel kBar{230, 200, 30, 255};

/// A host backdrop class, as the host names its bar backdrops.
constexpr const char* kBackdropClass = "MMNavBarBackdropView";

// Sets up a theme with a bar image and one colour per appearance for each test, and gives the
// tests bare pages to which LSApplyNavBarBackground is applied directly.
class NavBarBackgroundTest : public ThemedHostTest {
protected:
    // The base class is set up first, and the theme is installed before start(). A test that needs
    // another theme later has to reload the store itself, as the last one does.
    void SetUp() override {
        ThemedHostTest::SetUp();
        // Light: a tint and no title colour; dark: a title colour and no tint.
        installTheme("bars", {{"res/bar_nav.png", png(kBar)},
                              {"theme_config.json", bytesOf(R"({"nav_tint_color": "#102030", "nav_tint_color_dark": "",
                                                                "nav_title_color": "", "nav_title_color_dark": "#405060"})")}});
        start();
    }

    /// A page of its own in a navigation controller outside any window.
    struct Page {
        Strong<UIViewController> page;
        Strong<UINavigationController> navigation;
    };
    // Makes a page 393 points wide, the width the image is expected to have. The controller's view
    // is laid out first and the page's view is loaded last, so tests can add to it and search it
    // straight away. Since no window holds it, the page gets no safe-area inset from one.
    static Page makePage() {
        Page p;
        p.page = objc::make<UIViewController>();
        p.navigation = UINavigationController::initWithRootViewController(p.page.get());
        p.navigation->view()->setFrame(CGRectMake(0, 0, 393, 852));
        p.navigation->view()->layoutIfNeeded();
        (void)p.page->view();
        return p;
    }

    // Finds the image by its tag, the same mark by which a later pass can find it again. Null when
    // the page has none.
    static UIImageView* barImage(UIViewController* page) {
        return objc::as<UIImageView>(page->view()->viewWithTag(kLSNavBarImageTag));
    }
    // Counts the page's direct subviews with the tag. viewWithTag stops at the first match, so it
    // alone would not notice a second image.
    static size_t barImageCount(UIViewController* page) {
        size_t n = 0;
        for (const Strong<UIView>& s : page->view()->subviews()) n += s->tag() == kLSNavBarImageTag;
        return n;
    }
};

// The bar's bottom edge decides. At 80 or more it is the height itself: 47 + 44 = 91, 60 + 44 =
// 104, 36 + 44 = 80. Below 80 the height is the top inset plus 44, with the inset taken from the
// page, or from the key window if the page has none. With 20 added to the page's 47 that gives 67
// + 44 = 111.
TEST_F(NavBarBackgroundTest, TheImageFollowsTheBarsHeightElseThePagesInsetElseTheWindows) {
    const struct {
        const char* name;
        bool inWindow;              // the navigation controller roots a window of its own
        CGFloat barTop, barHeight;  // the bar's frame in its controller's view
        CGFloat addedInset;         // added to the page's top safe-area inset
        CGFloat height;
    } cases[] = {
        {"a full bar ends where it is measured", false, 47, 44, 0, 91},
        {"a lower bar too", false, 60, 44, 0, 104},
        {"a bar just at the threshold", false, 36, 44, 0, 80},
        // Ending above 80: a bar not laid out under the status bar yet.
        {"short bar, no page inset: the key window's 47", false, 0, 44, 0, 91},
        {"short bar in a window: the page's 47 and 20 more", true, 0, 30, 20, 111},
        {"short bar in a window: the page's own 47", true, 0, 30, 0, 91},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p = makePage();
        Strong<UIWindow> window;
        if (c.inWindow) {
            window = UIWindow::makeFullScreen();
            window->setRootViewController(p.navigation.get());
            window->layoutIfNeeded();
        }
        p.page->setAdditionalSafeAreaInsets(UIEdgeInsets{c.addedInset, 0, 0, 0});
        // Set after the window's layout, because a navigation controller places its own bar when
        // it lays out and would undo this frame. In the cases with a bar 30 points high the 30
        // must not enter the sum: 47 + 30 would give 77, not 91.
        p.navigation->navigationBar()->setFrame(CGRectMake(0, c.barTop, 393, c.barHeight));
        LSApplyNavBarBackground(p.page.get());
        UIImageView* image = barImage(p.page.get());
        ASSERT_NE(image, nullptr);
        // The image starts at the top of the page wherever the bar starts, so it also fills the
        // strip behind the status bar.
        EXPECT_TRUE(CGRectEqualToRect(image->frame(), CGRectMake(0, 0, 393, c.height)))
            << image->frame().size.height << " (page inset " << p.page->view()->safeAreaInsets().top << ")";
    }
}

TEST_F(NavBarBackgroundTest, OneImageViewHoweverOftenInFrontOfThePage) {
    Page p = makePage();
    LSApplyNavBarBackground(p.page.get());
    UIImageView* image = barImage(p.page.get());
    ASSERT_NE(image, nullptr);
    // Read from the image view itself, so it shows that the theme's picture is in place and not
    // just that a view was added.
    EXPECT_EQ(CGImageGetPixel(image->image()->CGImage(), 0, 0), kBar);
    EXPECT_EQ(image->contentMode(), UIViewContentModeScaleToFill);
    EXPECT_TRUE(image->clipsToBounds());
    // The image lies in front of the page's other views, so it must let touches through to them.
    EXPECT_FALSE(image->isUserInteractionEnabled());
    // Between two passes the image follows a change of the page's width by itself; its height
    // stays as the last pass computed it.
    EXPECT_EQ(image->autoresizingMask(), UIViewAutoresizingFlexibleWidth);

    // The host hides it, adds views over it and widens the page: the next
    // pass shows it again, in front, as wide as the page, still one view.
    image->setHidden(true);
    p.page->view()->addSubview(UIView::make(CGRectMake(0, 300, 393, 10)));
    // Only the page's view grows. The navigation controller's view and its bar keep 393, so a
    // width of 430 can come only from the page.
    p.page->view()->setFrame(CGRectMake(0, 0, 430, 852));
    LSApplyNavBarBackground(p.page.get());
    EXPECT_EQ(barImage(p.page.get()), image);
    EXPECT_EQ(barImageCount(p.page.get()), 1u);
    EXPECT_FALSE(image->isHidden());
    // The last subview is drawn in front. The view added above was last before this pass, so the
    // image had to be moved, not just left in place.
    EXPECT_EQ(p.page->view()->subviews().back().get(), image);
    EXPECT_EQ(image->frame().size.width, 430);
}

TEST_F(NavBarBackgroundTest, TheBarBecomesTransparentInEveryAppearance) {
    Page p = makePage();
    UINavigationBar* bar = p.navigation->navigationBar();
    // Starts from an opaque white bar, so that the checks below cannot pass on values the bar had
    // from the beginning.
    bar->setTranslucent(false);
    bar->setBackgroundColor(UIColor::whiteColor());
    LSApplyNavBarBackground(p.page.get());
    EXPECT_TRUE(bar->isTranslucent());
    // The image must be present but empty. For UIKit a null background image means the default
    // background, which would cover the theme's picture; the same goes for the shadow image and
    // the hairline under the bar.
    ASSERT_NE(bar->backgroundImageForBarMetrics(UIBarMetricsDefault), nullptr);
    EXPECT_EQ(bar->backgroundImageForBarMetrics(UIBarMetricsDefault)->CGImage(), nullptr) << "an empty image";
    ASSERT_NE(bar->shadowImage(), nullptr);
    EXPECT_EQ(bar->shadowImage()->CGImage(), nullptr);
    EXPECT_EQ(componentsOf(bar->backgroundColor()).a, 0);
    // UIKit draws from these appearance objects depending on size and scroll position, so each
    // needs clearing or the host's background would return on scrolling. A background colour may
    // be null or fully clear, since neither draws anything.
    for (UINavigationBarAppearance* a : {bar->standardAppearance(), bar->scrollEdgeAppearance(), bar->compactScrollEdgeAppearance()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->backgroundEffect(), nullptr);
        EXPECT_TRUE(!a->backgroundColor() || componentsOf(a->backgroundColor()).a == 0);
        EXPECT_EQ(a->shadowColor(), nullptr);
        EXPECT_EQ(a->shadowImage(), nullptr);
    }
}

TEST_F(NavBarBackgroundTest, TintAndTitleColoursFollowThePagesAppearanceAndAnEmptyOneLeavesTheHosts) {
    // Null both when the bar has no title attributes and when they hold no colour, so an untouched
    // bar gives null in either form.
    auto titleColour = [](UINavigationBar* bar) -> UIColor* {
        NSDictionary* attributes = bar->titleTextAttributes();
        return attributes ? objc::as<UIColor>(attributes->objectForKey(NSForegroundColorAttributeName)) : nullptr;
    };
    const struct {
        const char* name;
        UIUserInterfaceStyle style;
        // A row that leaves a colour out with {} gets a negative alpha, which no real colour has,
        // and the checks below use that to tell "unchanged" from an expected value.
        hooktest::RGBA tint, title;  // -1: the host's colour stays
    } cases[] = {
        {"light: the tint, no title colour", UIUserInterfaceStyleLight, {0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 1}, {}},
        {"dark: the title colour, no tint", UIUserInterfaceStyleDark, {}, {0x40 / 255.0, 0x50 / 255.0, 0x60 / 255.0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p = makePage();
        // The style is set on the page, not on the navigation controller or the bar, so the
        // colours have to be chosen by the page's own appearance.
        p.page->setOverrideUserInterfaceStyle(c.style);
        UINavigationBar* bar = p.navigation->navigationBar();
        // A tint of the host's own, with values that differ from the theme's in every channel: its
        // blue is 0.1, while the theme's is 0x30 / 255, about 0.19. Comparing blue alone is
        // therefore enough to tell them apart.
        Strong<UIColor> hostTint = UIColor::colorWithRed(0.9, 0.1, 0.1, 1);
        bar->setTintColor(hostTint.get());
        bar->setTitleTextAttributes(nullptr);
        LSApplyNavBarBackground(p.page.get());
        // Where the theme gives no tint, the very same colour object must still be set, not merely
        // an equal one.
        if (c.tint.a < 0) EXPECT_EQ(bar->tintColor(), hostTint.get());
        else EXPECT_NEAR(componentsOf(bar->tintColor()).b, c.tint.b, 1e-6);
        if (c.title.a < 0) EXPECT_EQ(titleColour(bar), nullptr);
        else EXPECT_NEAR(componentsOf(titleColour(bar)).b, c.title.b, 1e-6);
    }
}

// A backdrop is told by its shape: it starts at the very top, is about as wide as the page, and
// has a middling height. Heights of 91 and 100 are cleared, while 40 and 200 are already outside;
// a width of 392 out of 393 still passes and 300 does not. A table of the right shape is kept, as
// it is content.
TEST_F(NavBarBackgroundTest, HostBackdropsUnderTheBarAreClearedAndOthersKept) {
    const struct {
        const char* name;
        CGRect frame;
        bool table;
        bool cleared;
    } cases[] = {
        {"a full-width strip at the top", CGRectMake(0, 0, 393, 91), false, true},
        {"one point short of the width", CGRectMake(0, 0, 392, 100), false, true},
        {"40 points high: too low", CGRectMake(0, 0, 393, 40), false, false},
        {"200 points high: a page, not a backdrop", CGRectMake(0, 0, 393, 200), false, false},
        {"not at the top", CGRectMake(0, 1, 393, 91), false, false},
        {"narrower", CGRectMake(0, 0, 300, 91), false, false},
        {"a table", CGRectMake(0, 0, 393, 91), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p = makePage();
        // Both branches need one common type, hence the explicit Strong<UIView> around the table.
        Strong<UIView> view = c.table ? Strong<UIView>(UIView::make<UITableView>(c.frame)) : UIView::make(c.frame);
        view->setBackgroundColor(UIColor::whiteColor());
        // A blur inside the view. Clearing the background alone would leave it covering the
        // theme's image, so it has to be hidden along with it, and left alone in a view that is
        // kept.
        Strong<UIVisualEffectView> blur = UIView::make<UIVisualEffectView>(view->bounds());
        view->addSubview(blur.get());
        p.page->view()->addSubview(view.get());
        LSApplyNavBarBackground(p.page.get());
        EXPECT_EQ(isClear(view.get()), c.cleared);
        EXPECT_EQ(blur->isHidden(), c.cleared);
    }
}

TEST_F(NavBarBackgroundTest, TheHostsOwnBarBackdropsAreHiddenByWordOrTag) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
    // Gives each view a white background and one effect view as its first child, so the same two
    // marks can be read from all of them afterwards.
    auto add = [&](Strong<UIView> view) {
        view->setBackgroundColor(UIColor::whiteColor());
        view->addSubview(UIView::make<UIVisualEffectView>(CGRectMake(0, 0, 10, 10)));
        root->addSubview(view.get());
        return view;
    };
    // Made from the class name at run time and given no frame here, so its shape cannot be what
    // marks it as a backdrop; the name has to.
    Strong<UIView> byWord = add(objc::as<UIView>(objc::class_createInstance(objc::objc_getClass(kBackdropClass))));
    Strong<UIView> byTag = add(UIView::make(CGRectMake(0, 0, 393, 91)));
    byTag->setTag(kLSHostBarBackdropTag);
    // Has the same frame and content as byTag but no tag, so the tag is the only thing that can
    // make the difference.
    Strong<UIView> other = add(UIView::make(CGRectMake(0, 0, 393, 91)));
    LSHideHostNavBarEffects(root.get());
    for (auto [view, hidden] : {std::pair{byWord.get(), true}, std::pair{byTag.get(), true}, std::pair{other.get(), false}}) {
        EXPECT_EQ(isClear(view), hidden);
        EXPECT_EQ(view->subviews().front()->isHidden(), hidden);
        EXPECT_EQ(view->subviews().front()->alpha(), hidden ? 0 : 1);
    }
    // Without the theme's bar the host's backdrops stay.
    LSSettings::shared()->setThemeNavBarEnabled(NO);
    // A new view is needed here, because byTag was already cleared by the first pass and could not
    // show whether the switch is respected.
    Strong<UIView> later = add(UIView::make(CGRectMake(0, 0, 393, 91)));
    later->setTag(kLSHostBarBackdropTag);
    LSHideHostNavBarEffects(root.get());
    EXPECT_FALSE(isClear(later.get()));
}

// A label is hidden only if it holds one to four of the digits 0 to 9, is narrower than 60 points
// and lies at most seven levels below the bar. Each rule has a row just inside and one just
// outside: four digits and five, width 59 and 60, level 7 and 8. Empty text, a letter among the
// digits and digits of another script leave the label alone.
TEST_F(NavBarBackgroundTest, ShortDigitLabelsInABarAreHiddenSevenLevelsDown) {
    const struct {
        const char* text;
        CGFloat width;
        int level;  // 1: a direct subview of the bar
        bool hidden;
    } cases[] = {
        {"12", 20, 1, true},   {"7", 10, 1, true},      {"1234", 59, 1, true}, {"12", 60, 1, false},
        {"12a", 20, 1, false}, {"12345", 40, 1, false}, {"", 20, 1, false},    {"١٢", 20, 1, false},
        {"3", 10, 7, true},    {"3", 10, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at level " + std::to_string(c.level));
        Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 393, 44));
        UIView* parent = bar.get();
        // Adds level - 1 nested views: none for level 1, so the label sits directly in the bar,
        // and six for level 7.
        for (int i = 1; i < c.level; ++i) {
            Strong<UIView> inner = UIView::make(CGRectMake(0, 0, 100, 44));
            parent->addSubview(inner.get());
            parent = inner.get();
        }
        Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 0, c.width, 20));
        label->setText(c.text);
        parent->addSubview(label.get());
        // The second argument is the depth the search starts from; the bar itself is level 0.
        LSHideBarTitleLabels(bar.get(), 0);
        EXPECT_EQ(label->isHidden(), c.hidden);
        EXPECT_EQ(label->alpha(), c.hidden ? 0 : 1);
    }
}

// --- where a bar's blur may show

/// A view inside the bar's background, as the bar's blur sits there.
UIView* blurOf(UINavigationBar* bar) {
    // Null when the bar has no background view or the background is empty, so callers that need a
    // real view assert on the result first or lay the bar out before asking.
    _UIBarBackground* background = bar->barBackground();
    return background && !background->subviews().empty() ? background->subviews().front().get() : nullptr;
}

// The surrounding view must be the background of a navigation bar in particular. A tab bar has a
// background of its own kind, and a blur there must not be taken for one in the navigation bar.
TEST_F(NavBarBackgroundTest, OnlyAViewInANavigationBarsBackgroundCountsAsInTheBar) {
    Page p = makePage();
    UINavigationBar* bar = p.navigation->navigationBar();
    Strong<UITabBar> tabs = UIView::make<UITabBar>(CGRectMake(0, 0, 393, 83));
    tabs->layoutIfNeeded();
    ASSERT_NE(tabs->barBackground(), nullptr);
    Strong<UIView> inTabBar = UIView::make();
    tabs->barBackground()->addSubview(inTabBar.get());
    Strong<UIView> inContent = UIView::make();
    ASSERT_FALSE(bar->subviews().empty());
    UIView* content = nullptr;
    // Picks a subview of the bar other than its background, to stand for the part that holds
    // titles and buttons. The assertion after the loop catches a bar that has none.
    for (const Strong<UIView>& s : bar->subviews()) {
        if (s.get() != bar->barBackground()) content = s.get();
    }
    ASSERT_NE(content, nullptr);
    content->addSubview(inContent.get());
    ASSERT_NE(blurOf(bar), nullptr);
    Strong<UIView> loose = UIView::make();

    const struct {
        const char* name;
        UIView* view;
        BOOL inBar;
    } cases[] = {
        {"the blur in the bar's background", blurOf(bar), YES},
        {"the bar's background itself", bar->barBackground(), NO},
        {"a view in the bar's content", inContent.get(), NO},
        {"a view in a tab bar's background", inTabBar.get(), NO},
        {"a view in no superview", loose.get(), NO},
        {"no view", nullptr, NO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LSIsInThemedNavBar(c.view), c.inBar);
    }
}

// Either page is enough: the one on top of the stack or the one presented over it. A plain page
// over a themed one therefore keeps the bar themed, and a themed page over a plain one makes it
// so. The bar stays plain only if neither class qualifies.
TEST_F(NavBarBackgroundTest, TheBarIsThemedForTheHostsPageClassesOnTopOrShownOverIt) {
    const struct {
        const char* name;
        Class top;
        Class presented;  // null: nothing is presented
        BOOL themed;
    } cases[] = {
        {"a base page's family on top", MMCollectionPageViewController::class_(), nullptr, YES},
        {"a table-based page on top", WCTableBasedViewController::class_(), nullptr, YES},
        {"a page without either word on top", WCSettingViewController::class_(), nullptr, NO},
        {"a plain page on top", UIViewController::class_(), nullptr, NO},
        {"a plain page with a page presented over it", UIViewController::class_(), WCTableBasedViewController::class_(), YES},
        {"a page with a plain page presented over it", MMCollectionPageViewController::class_(), UIViewController::class_(), YES},
        {"a plain page with a plain one over it", UIViewController::class_(), UIViewController::class_(), NO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Strong<UIViewController> top = UIViewController::createOfClass(c.top);
        Strong<UINavigationController> navigation = UINavigationController::initWithRootViewController(top.get());
        // The controller is put in a window first, because UIKit presents a page only from a
        // controller whose view is in one.
        Strong<UIWindow> window = UIWindow::makeFullScreen();
        window->setRootViewController(navigation.get());
        window->layoutIfNeeded();
        if (c.presented) {
            Strong<UIViewController> presented = UIViewController::createOfClass(c.presented);
            navigation->presentViewController(presented.get(), false);
            HostRunUntilIdle();
            // Makes sure the presentation really took place; otherwise the case would silently
            // test the top page alone. The presenting side keeps the page alive after the local
            // variable is gone.
            ASSERT_NE(navigation->visibleViewController(), top.get());
        }
        // The question is asked from the blur, so the answer has to be found by going from that
        // view up to the controller that owns the bar.
        EXPECT_EQ(LSNavBarThemedForView(blurOf(navigation->navigationBar())), c.themed);
    }
}

TEST_F(NavBarBackgroundTest, TheBarIsThemedOnlyWithTheThemesBarAndTheSwitchAndInsideANavigationController) {
    Strong<UIViewController> page = UIViewController::createOfClass(WCTableBasedViewController::class_());
    Strong<UINavigationController> navigation = UINavigationController::initWithRootViewController(page.get());
    navigation->view()->setFrame(CGRectMake(0, 0, 393, 852));
    navigation->view()->layoutIfNeeded();
    UIView* blur = blurOf(navigation->navigationBar());
    // The starting point must be themed. Each later check changes one condition, and its false
    // result means something only if everything else was in order.
    ASSERT_TRUE(LSNavBarThemedForView(blur));

    // A bar of no navigation controller, and views too high up for a bar.
    Strong<UIView> holder = UIView::make(CGRectMake(0, 0, 393, 852));
    // This bar is laid out like a real one and has a background, but it sits in a plain view, so
    // no navigation controller can be found for it.
    Strong<UINavigationBar> loose = UIView::make<UINavigationBar>(CGRectMake(0, 47, 393, 44));
    holder->addSubview(loose.get());
    loose->layoutIfNeeded();
    EXPECT_FALSE(LSNavBarThemedForView(blurOf(loose.get())));
    // The controller's view contains the bar instead of lying inside it, so the search upwards
    // from it meets no bar.
    EXPECT_FALSE(LSNavBarThemedForView(navigation->view()));
    EXPECT_FALSE(LSNavBarThemedForView(nullptr));

    LSSettings::shared()->setThemeNavBarEnabled(NO);
    EXPECT_FALSE(LSNavBarThemedForView(blur));
    // Switched on again before the plugin is switched off, so that each of the two settings is
    // shown to be enough alone.
    LSSettings::shared()->setThemeNavBarEnabled(YES);
    LSSettings::shared()->setPluginEnabled(NO);
    EXPECT_FALSE(LSNavBarThemedForView(blur));
    LSSettings::shared()->setPluginEnabled(YES);
    // Repeated once both settings are back, so the last check can fail only because of the theme
    // and not because of a switch left off.
    ASSERT_TRUE(LSNavBarThemedForView(blur));
    // A theme without a bar image leaves the bar's blur to the host.
    installTheme("nobar", {{"res/bg_global.png", png(kBar)}});
    // The store still holds the theme loaded at the start, so it has to be told to read the new
    // one before the answer can change.
    LSThemeResourceStore::shared()->reloadActiveTheme();
    HostRunUntilIdle();
    EXPECT_FALSE(LSNavBarThemedForView(blur));
}

} // namespace
