// The host pages' first appearance through the view controller hooks: the
// Moments timeline family gets its image behind a see-through table, a top
// inset under the bar that is only ever raised, one empty footer, and its
// chrome cleared again at once and 0.3 s later; a second appearance adds
// nothing; a change between light and dark lays the other variant in both
// image views.

#include "support/HookTestSupport.h"
#include "support/HostRender.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using hooktest::componentsOf;
using hooktest::isClear;
using hooktest::mark;
using themedhost::png;
using themedhost::ThemeFile;

std::optional<CGPixel> shown(UIView* view) {
    auto* still = objc::as<UIImageView>(view);
    if (!still || !still->image()) return std::nullopt;
    return CGImageGetPixel(still->image()->CGImage(), 0, 0);
}

size_t pageImageCount(UIView* root) {
    size_t n = 0;
    for (const Strong<UIView>& s : root->subviews()) n += s->tag() == kLSPageImageTag;
    return n;
}

bool sameInsets(const UIEdgeInsets& a, const UIEdgeInsets& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

/// A page shown as a container's child: its view is laid in the container's
/// view (in a window or not) before the container forwards the appearance,
/// as containers that forward appearances themselves do.
struct ChildPage {
    Strong<UIWindow> window;
    Strong<UINavigationController> navigation;
    Strong<UIViewController> container;
    Strong<UIViewController> page;

    UIView* root() const { return page->view(); }
    UITableView* table() const { return LSFindTableView(page.get()); }

    static ChildPage make(Class cls, bool inWindow, CGFloat top) {
        ChildPage c;
        c.container = objc::make<UIViewController>();
        c.navigation = UINavigationController::initWithRootViewController(c.container.get());
        c.navigation->setNavigationBarHidden(true, false);
        if (inWindow) {
            c.window = UIWindow::makeFullScreen();
            c.window->setRootViewController(c.navigation.get());
        } else {
            c.navigation->view()->setFrame(CGRectMake(0, 0, 393, 852));
        }
        c.navigation->view()->layoutIfNeeded();
        HostRunUntilIdle();
        c.page = UIViewController::createOfClass(cls);
        c.container->addChildViewController(c.page.get());
        c.page->view()->setFrame(CGRectMake(0, top, 393, 852 - top));
        c.container->view()->addSubview(c.page->view());
        c.page->didMoveToParentViewController(c.container.get());
        c.page->view()->layoutIfNeeded();
        return c;
    }
    void appear() const {
        page->beginAppearanceTransition(true, false);
        page->endAppearanceTransition();
    }
};

class PageAppearTest : public MomentsThemeTest {
protected:
    void startWith(const std::vector<ThemeFile>& files) {
        installTheme("appear", files);
        start();
    }
};

// --- the Moments path

TEST_F(PageAppearTest, TheTimelineInsetClearsTheBarAndIsOnlyRaised) {
    startWith(kMomentsTheme);
    const struct {
        const char* name;
        Class page;
        bool inWindow;
        CGFloat top;  // where the page's view starts in its container
        UIEdgeInsets before, after;
    } cases[] = {
        {"under the bar of a window whose top inset is 47", WCTimeLineViewController::class_(), true, 91, {}, {91, 0, 0, 0}},
        {"no window: the phone's 97", WCTimeLineViewController::class_(), false, 0, {}, {97, 0, 0, 0}},
        {"the page's own top inset of 47", WCPersonalTimeLineViewController::class_(), true, 0, {}, {47, 0, 0, 0}},
        {"a higher inset is kept", WCPersonalTimeLineViewController::class_(), true, 91, {120, 0, 0, 0}, {120, 0, 0, 0}},
        {"an inset just below is raised", WCTimeLineViewController::class_(), false, 0, {96, 0, 0, 0}, {97, 0, 0, 0}},
        {"the sides stay as the top is raised", WCPersonalTimeLineViewController::class_(), false, 0, {10, 5, 30, 6}, {97, 5, 30, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildPage p = ChildPage::make(c.page, c.inWindow, c.top);
        ASSERT_NE(p.page->navigationController(), nullptr);
        ASSERT_EQ(p.root()->window() != nullptr, c.inWindow);
        UITableView* table = p.table();
        ASSERT_NE(table, nullptr);
        table->setContentInset(c.before);
        table->setScrollIndicatorInsets(c.before);
        p.page->setEdgesForExtendedLayout(UIRectEdgeNone);
        p.page->setExtendedLayoutIncludesOpaqueBars(false);
        p.appear();
        EXPECT_TRUE(sameInsets(table->contentInset(), c.after)) << table->contentInset().top;
        EXPECT_TRUE(sameInsets(table->scrollIndicatorInsets(), c.after)) << table->scrollIndicatorInsets().top;
        EXPECT_EQ(table->contentInsetAdjustmentBehavior(), UIScrollViewContentInsetAdjustmentAutomatic);
        EXPECT_EQ(p.page->edgesForExtendedLayout(), UIRectEdgeAll);
        EXPECT_TRUE(p.page->extendedLayoutIncludesOpaqueBars());
    }
}

TEST_F(PageAppearTest, TheTimelineGetsOneImageBehindItsTableAndOneEmptyFooterHoweverOftenItAppears) {
    startWith(kMomentsTheme);
    for (const char* screen : {"moments", "album"}) {
        SCOPED_TRACE(screen);
        show(screen);
        UIViewController* page = visibleNavigation()->topViewController();
        UIView* root = page->view();
        UITableView* table = LSFindTableView(page);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(objc::as<NSString>(mark(root, lsPageAliasKey))->str(), "bg_moments");

        auto* rootImage = objc::as<UIImageView>(mark(root, lsBackgroundViewKey));
        ASSERT_NE(rootImage, nullptr);
        EXPECT_EQ(root->subviews().front().get(), rootImage);
        EXPECT_EQ(rootImage->tag(), kLSPageImageTag);
        EXPECT_FALSE(rootImage->isUserInteractionEnabled());
        EXPECT_EQ(rootImage->contentMode(), UIViewContentModeScaleAspectFill);
        EXPECT_EQ(rootImage->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        EXPECT_EQ(shown(rootImage), kMoments);
        EXPECT_TRUE(isClear(root));
        EXPECT_TRUE(mark(root, lsKeepClearKey));

        UIView* tableImage = table->backgroundView();
        ASSERT_NE(tableImage, nullptr);
        EXPECT_EQ(tableImage->tag(), kLSPageImageTag);
        EXPECT_EQ(shown(tableImage), kMoments);
        EXPECT_TRUE(isClear(table));
        EXPECT_FALSE(table->isOpaque());
        EXPECT_TRUE(mark(table, lsTableDoneKey));
        EXPECT_TRUE(mark(table, lsTimelineTableKey));
        const hooktest::RGBA separator = componentsOf(table->separatorColor());
        EXPECT_NEAR(separator.r, 0.5, 0.01);
        EXPECT_NEAR(separator.a, 0.2, 0.01);

        UIView* footer = table->tableFooterView();
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->tag(), kLSEmptyFooterTag);
        EXPECT_EQ(footer->frame().size.height, 0);
        EXPECT_EQ(componentsOf(footer->backgroundColor()).a, 0);

        // Away and back: the same views, none added.
        Strong<UIViewController> over = objc::make<UIViewController>();
        visibleNavigation()->pushViewController(over.get(), false);
        HostRunUntilIdle();
        visibleNavigation()->popViewControllerAnimated(false);
        HostRunUntilIdle();
        LSPlatformAdvanceClock(1.0);
        HostRunUntilIdle();
        EXPECT_EQ(visibleNavigation()->topViewController(), page);
        EXPECT_EQ(mark(root, lsBackgroundViewKey), rootImage);
        EXPECT_EQ(pageImageCount(root), 1u);
        EXPECT_EQ(table->backgroundView(), tableImage);
        EXPECT_EQ(table->tableFooterView(), footer);
        EXPECT_EQ(shown(rootImage), kMoments);
    }
}

TEST_F(PageAppearTest, TheFooterIsOursOnceAndTheHostsOwnGivesWay) {
    startWith(kMomentsTheme);
    const struct {
        const char* name;
        NSInteger tag;  // -1: no footer before
        bool kept;
    } cases[] = {
        {"no footer", -1, false},
        {"the host's footer", 0, false},
        {"an empty footer of ours", kLSEmptyFooterTag, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildPage p = ChildPage::make(WCTimeLineViewController::class_(), false, 0);
        Strong<UIView> before;
        if (c.tag >= 0) {
            before = UIView::make(CGRectMake(0, 0, 393, 60));
            before->setTag(c.tag);
            p.table()->setTableFooterView(before.get());
        }
        p.appear();
        UIView* footer = p.table()->tableFooterView();
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->tag(), kLSEmptyFooterTag);
        EXPECT_EQ(footer == before.get(), c.kept);
    }
}

TEST_F(PageAppearTest, WithoutTheSwitchAnImageOrANavigationControllerTheTimelineIsLeftAsTheHostDrawsIt) {
    const struct {
        const char* name;
        std::vector<ThemeFile> files;
        bool momentsOn;
        bool inNavigation;
        Class page;
    } cases[] = {
        {"Moments backgrounds off", kMomentsTheme, false, true, WCTimeLineViewController::class_()},
        {"neither image", {{"res/bar_nav.png", png(kGlobal)}}, true, true, WCTimeLineViewController::class_()},
        // A timeline page other than Moments proper: the base page's own
        // hooks lay the Moments table wherever that page is.
        {"no navigation controller", kMomentsTheme, true, false, WCPersonalTimeLineViewController::class_()},
    };
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installTheme(std::string("left") + std::to_string(&c - cases), c.files);
        if (!started) start();
        else LSThemeResourceStore::shared()->reloadActiveTheme();
        started = true;
        LSSettings::shared()->setThemeMomentsBgEnabled(c.momentsOn);
        Strong<UIViewController> page;
        ChildPage p;
        if (c.inNavigation) {
            p = ChildPage::make(c.page, false, 0);
            page = p.page;
            p.appear();
        } else {
            page = UIViewController::createOfClass(c.page);
            page->view()->setFrame(CGRectMake(0, 0, 393, 852));
            page->beginAppearanceTransition(true, false);
            page->endAppearanceTransition();
        }
        UITableView* table = LSFindTableView(page.get());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(mark(page->view(), lsPageAliasKey), nullptr);
        EXPECT_EQ(table->backgroundView(), nullptr);
        EXPECT_EQ(table->contentInset().top, 0);
        EXPECT_FALSE(mark(table, lsTimelineTableKey));
        LSSettings::shared()->setThemeMomentsBgEnabled(YES);
    }
}

TEST_F(PageAppearTest, TheChromeIsClearedAgainAtOnceAndAfterAThirdOfASecondWhileThePageIsShown) {
    startWith(kMomentsTheme);
    show("discover");
    UINavigationController* navigation = visibleNavigation();
    Strong<UIViewController> page = UIViewController::createOfClass(WCTimeLineViewController::class_());
    navigation->pushViewController(page.get(), false);
    UIView* root = page->view();
    UITableView* table = LSFindTableView(page.get());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(mark(root, lsPageAliasKey));

    // What the host puts on the page after it appeared, in views the marks
    // do not reach: labels keep their colours under a marked parent.
    auto addRed = [](UIView* parent, NSInteger tag) {
        Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 200, 100, 20));
        label->setTag(tag);
        parent->addSubview(label.get());
        label->setBackgroundColor(UIColor::redColor());
        return label;
    };
    Strong<UILabel> onRoot = addRed(root, 0);
    Strong<UILabel> onTable = addRed(table, 0);
    Strong<UILabel> barImage = addRed(root, kLSNavBarImageTag);
    Strong<UILabel> pageImage = addRed(root, kLSPageImageTag);
    auto red = [](UIView* v) { return componentsOf(v->backgroundColor()).a == 1; };
    auto recolour = [&] {
        for (UIView* v : {onRoot.get(), onTable.get(), barImage.get(), pageImage.get()}) v->setBackgroundColor(UIColor::redColor());
    };
    ASSERT_TRUE(red(onRoot.get()));

    HostRunUntilIdle();  // the pass queued at once; the clock has not moved
    EXPECT_FALSE(red(onRoot.get()));
    EXPECT_FALSE(red(onTable.get()));
    EXPECT_TRUE(red(barImage.get()));
    EXPECT_TRUE(red(pageImage.get()));
    // The pass clears and marks nothing for later.
    EXPECT_FALSE(mark(onRoot.get(), lsKeepClearKey));

    recolour();
    LSPlatformAdvanceClock(0.25);
    HostRunUntilIdle();
    EXPECT_TRUE(red(onRoot.get()));
    LSPlatformAdvanceClock(0.1);
    HostRunUntilIdle();
    EXPECT_FALSE(red(onRoot.get()));
    EXPECT_FALSE(red(onTable.get()));
    EXPECT_TRUE(red(barImage.get()));
    EXPECT_TRUE(red(pageImage.get()));

    // Once cleared, a later appearance queues no passes again.
    recolour();
    Strong<UIViewController> over = objc::make<UIViewController>();
    navigation->pushViewController(over.get(), false);
    navigation->popViewControllerAnimated(false);
    HostRunUntilIdle();
    LSPlatformAdvanceClock(1.0);
    HostRunUntilIdle();
    EXPECT_TRUE(red(onRoot.get()));
}

TEST_F(PageAppearTest, TheDelayedPassLeavesAPageThatLeftTheWindowOrIsGone) {
    startWith(kMomentsTheme);
    show("discover");
    UINavigationController* navigation = visibleNavigation();
    Strong<UIViewController> page = UIViewController::createOfClass(WCTimeLineViewController::class_());
    Weak<UIViewController> gone;
    {
        Strong<UIViewController> other = UIViewController::createOfClass(WCPersonalTimeLineViewController::class_());
        gone = Weak<UIViewController>(other.get());
        navigation->pushViewController(other.get(), false);
        HostRunUntilIdle();
        navigation->popViewControllerAnimated(false);
        HostRunUntilIdle();
    }
    navigation->pushViewController(page.get(), false);
    HostRunUntilIdle();
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 200, 100, 20));
    page->view()->addSubview(label.get());
    navigation->popViewControllerAnimated(false);
    HostRunUntilIdle();
    ASSERT_EQ(page->view()->window(), nullptr);
    label->setBackgroundColor(UIColor::redColor());
    LSPlatformAdvanceClock(1.0);
    HostRunUntilIdle();
    EXPECT_EQ(gone.lock(), nullptr);
    EXPECT_EQ(componentsOf(label->backgroundColor()).a, 1);
}

// --- light and dark

TEST_F(PageAppearTest, ASwitchBetweenLightAndDarkLaysTheOtherVariantInBothImageViews) {
    const struct {
        const char* name;
        std::vector<ThemeFile> files;
        CGPixel light, dark;
    } cases[] = {
        {"Moments images", kMomentsTheme, kMoments, kMomentsDark},
        {"only global images", {{"res/bg_global.png", png(kGlobal)}, {"res/bg_global_dark.png", png(kGlobalDark)}}, kGlobal, kGlobalDark},
    };
    bool started = false;
    for (const auto& c : cases) {
        installTheme(std::string("modes") + std::to_string(&c - cases), c.files);
        if (!started) start();
        else LSThemeResourceStore::shared()->reloadActiveTheme();
        started = true;
        HostSetAppearance(HostAppearance::Light);
        for (const char* screen : {"moments", "album"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + screen);
            show(screen);
            UIViewController* page = visibleNavigation()->topViewController();
            UIView* root = page->view();
            UITableView* table = LSFindTableView(page);
            ASSERT_NE(table, nullptr);
            UIView* rootImage = objc::as<UIView>(mark(root, lsBackgroundViewKey));
            UIView* tableImage = table->backgroundView();
            ASSERT_EQ(shown(rootImage), c.light);
            ASSERT_EQ(shown(tableImage), c.light);
            for (auto [appearance, colour] : {std::pair{HostAppearance::Dark, c.dark}, std::pair{HostAppearance::Light, c.light}}) {
                HostSetAppearance(appearance);
                HostRunUntilIdle();
                EXPECT_EQ(table->backgroundView(), tableImage);
                EXPECT_EQ(mark(root, lsBackgroundViewKey), rootImage);
                EXPECT_EQ(pageImageCount(root), 1u);
                EXPECT_EQ(shown(tableImage), colour);
                EXPECT_EQ(shown(rootImage), colour);
            }
        }
    }
}

TEST_F(PageAppearTest, AFirstTraitCollectionOrTheSameStyleLaysNothingAgain) {
    startWith(kMomentsTheme);
    show("moments");
    UIViewController* page = visibleNavigation()->topViewController();
    auto* tableImage = objc::as<UIImageView>(LSFindTableView(page)->backgroundView());
    auto* rootImage = objc::as<UIImageView>(mark(page->view(), lsBackgroundViewKey));
    ASSERT_NE(tableImage, nullptr);
    ASSERT_NE(rootImage, nullptr);
    tableImage->setImage(nullptr);
    rootImage->setImage(nullptr);
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), static_cast<id>(nullptr));
    Strong<UITraitCollection> same = page->traitCollection();
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), static_cast<id>(same.get()));
    EXPECT_EQ(tableImage->image(), nullptr);
    EXPECT_EQ(rootImage->image(), nullptr);
}

} // namespace
