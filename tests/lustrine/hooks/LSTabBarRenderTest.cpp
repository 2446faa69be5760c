// The tab bar as a person sees it: each tab's page rendered after the host
// laid its bar out once more, with a theme whose "bar_tab" image is a known
// colour, in light and dark, before and after a screen was pushed over the
// tab and popped again; and the floating glass bar with its pill over the
// selected slot.

#include "support/HostRender.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/chat/LSTabBarHooks.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostrender::keepRender;
using hostrender::near;
using themedhost::png;

constexpr CGPixel kTabBar{40, 180, 120, 255};
constexpr CGPixel kTabBarDark{20, 80, 60, 255};

UITabBarController* tabs() { return objc::as<UITabBarController>(HostKeyWindow()->rootViewController()); }

/// The share of the pixels of `rect` (in points, rendered at scale 1) that show `colour`.
double share(const CGImageRef& image, CGPixel colour, const CGRect& rect) {
    size_t hits = 0, all = 0;
    for (size_t y = size_t(rect.origin.y); y < size_t(CGRectGetMaxY(rect)) && y < CGImageGetHeight(image); y += 2) {
        for (size_t x = size_t(rect.origin.x); x < size_t(CGRectGetMaxX(rect)) && x < CGImageGetWidth(image); x += 2) {
            ++all;
            if (near(CGImageGetPixel(image, x, y), colour)) ++hits;
        }
    }
    return all ? double(hits) / double(all) : 0;
}

/// The window after the host lays the tab bar and the page out once more
/// and the clock has run past the delayed passes.
CGImageRef renderAfterNextLayout(const std::string& name) {
    UITabBar* bar = tabs()->tabBar();
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    if (auto* nav = objc::as<UINavigationController>(tabs()->selectedViewController())) {
        nav->topViewController()->view()->setNeedsLayout();
        nav->topViewController()->view()->layoutIfNeeded();
    }
    HostRunUntilIdle();
    LSPlatformAdvanceClock(1.0);
    HostRunUntilIdle();
    CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
    keepRender(image, name);
    return image;
}

class TabBarRenderTest : public ThemedHostTest, public ::testing::WithParamInterface<HostAppearance> {
protected:
    bool dark() const { return GetParam() == HostAppearance::Dark; }
    std::string look() const { return dark() ? "-dark" : "-light"; }
};

} // namespace

TEST_P(TabBarRenderTest, EveryTabShowsTheThemesBarImageUnderItsItemsAlsoAfterAPushAndPop) {
    installTheme("tabrender", {{"res/bar_tab.png", png(kTabBar)}, {"res/bar_tab_dark.png", png(kTabBarDark)}});
    start(GetParam());
    // Past start-up's delayed check, which lays the theme on the bar.
    LSPlatformAdvanceClock(2.1);
    HostRunUntilIdle();
    const CGPixel colour = dark() ? kTabBarDark : kTabBar;
    struct Case {
        const char* tab;
        const char* pushed;
    };
    const Case cases[] = {{"sessions", "chat"}, {"contacts", "profile"}, {"discover", "moments"}, {"me", "settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        show(c.tab);
        const CGRect region = tabs()->tabBar()->frame();
        CGImageRef image = renderAfterNextLayout(std::string("tab-") + c.tab + look());
        ASSERT_TRUE(image);
        // The items' icons and titles lie over it; the rest is the image.
        EXPECT_GE(share(image, colour, region), 0.75);

        show(c.pushed);
        auto* nav = objc::as<UINavigationController>(tabs()->selectedViewController());
        ASSERT_TRUE(nav);
        nav->popViewControllerAnimated(true);
        image = renderAfterNextLayout(std::string("tab-") + c.tab + "-after-pop" + look());
        ASSERT_TRUE(image);
        EXPECT_FALSE(tabs()->tabBar()->isHidden());
        EXPECT_GE(share(image, colour, region), 0.75);
    }
}

TEST_P(TabBarRenderTest, TheFloatingBarsPillLightsTheSelectedSlot) {
    LSSettings::shared()->setLiquidChatEnabled(YES);
    LSSettings::shared()->setLiquidTabBarFloat(YES);
    start(GetParam());
    for (const char* tab : {"contacts", "discover"}) {
        SCOPED_TRACE(tab);
        show(tab);
        CGImageRef image = renderAfterNextLayout(std::string("floating-") + tab + look());
        ASSERT_TRUE(image);
        auto* floating =
            objc::as<LSFloatingTabBarView>(objc::objc_getAssociatedObject(tabs()->tabBar(), &lsFloatingTabBarKey));
        ASSERT_TRUE(floating);
        const NSInteger selected = floating->currentIndex();
        EXPECT_EQ(NSUInteger(selected), tabs()->selectedIndex());
        // What the pill adds: the window once more with the pill hidden.
        // Every pixel it changes lies over the selected slot.
        floating->selectedPill()->setHidden(true);
        CGImageRef bare = LSRenderLayer(HostKeyWindow()->layer(), 1);
        floating->selectedPill()->setHidden(false);
        const CGRect pill = floating->convertRectToView(floating->pillFrameForIndex(selected), nullptr);
        const CGRect bar = floating->convertRectToView(floating->bounds(), nullptr);
        size_t changed = 0, outside = 0;
        for (size_t y = size_t(bar.origin.y); y < size_t(CGRectGetMaxY(bar)); ++y) {
            for (size_t x = size_t(bar.origin.x); x < size_t(CGRectGetMaxX(bar)); ++x) {
                if (near(CGImageGetPixel(image, x, y), CGImageGetPixel(bare, x, y))) continue;
                ++changed;
                if (!CGRectContainsPoint(CGRectInset(pill, -1, -1), CGPointMake(CGFloat(x) + 0.5, CGFloat(y) + 0.5))) ++outside;
            }
        }
        // Most of the pill's face shows, around the slot's icon and title.
        EXPECT_GE(double(changed), 0.3 * pill.size.width * pill.size.height);
        EXPECT_EQ(outside, 0u);
    }
}

// The host's pages pushed over a tab cover the tab bar, the floating bar
// with it, as the chat does; after the pop the floating bar is back over its
// tab's slot.
TEST_P(TabBarRenderTest, PagesPushedOverATabHideTheFloatingBarUntilThePop) {
    LSSettings::shared()->setLiquidChatEnabled(YES);
    // The bar's own pixels are told from the list's beneath it: the list
    // keeps its row lines, which the extension hides by default.
    LSSettings::shared()->setHideSeparatorEnabled(NO);
    LSSettings::shared()->setLiquidTabBarFloat(YES);
    start(GetParam());
    show("contacts");
    show("sessions");
    auto* floating = objc::as<LSFloatingTabBarView>(objc::objc_getAssociatedObject(tabs()->tabBar(), &lsFloatingTabBarKey));
    ASSERT_TRUE(floating);
    // The pixels of the floating bar's place that the bar itself draws:
    // the window once more with the bar hidden, compared.
    auto drawnByTheBar = [&](CGImageRef image) {
        const bool wasHidden = floating->isHidden();
        floating->setHidden(true);
        CGImageRef bare = LSRenderLayer(HostKeyWindow()->layer(), 1);
        floating->setHidden(wasHidden);
        const CGRect place = CGRectMake(16, tabs()->tabBar()->frame().origin.y - 20, floating->frame().size.width, 72);
        size_t changed = 0;
        for (size_t y = size_t(place.origin.y); y < size_t(CGRectGetMaxY(place)); ++y) {
            for (size_t x = size_t(place.origin.x); x < size_t(CGRectGetMaxX(place)); ++x)
                changed += !near(CGImageGetPixel(image, x, y), CGImageGetPixel(bare, x, y));
        }
        return changed;
    };
    struct Case {
        const char* page;
        NSUInteger tab;
    };
    const Case cases[] = {{"profile", 1}, {"moments", 2}, {"mini-tasks", 2}, {"settings", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        show(c.page);
        CGImageRef pushed = renderAfterNextLayout(std::string("floating-") + c.page + look());
        ASSERT_TRUE(pushed);
        EXPECT_TRUE(tabs()->tabBar()->isHidden());
        EXPECT_EQ(drawnByTheBar(pushed), 0u);

        auto* nav = objc::as<UINavigationController>(tabs()->selectedViewController());
        ASSERT_TRUE(nav);
        nav->popViewControllerAnimated(true);
        CGImageRef popped = renderAfterNextLayout(std::string("floating-") + c.page + "-after-pop" + look());
        ASSERT_TRUE(popped);
        EXPECT_FALSE(tabs()->tabBar()->isHidden());
        EXPECT_EQ(floating->superview(), tabs()->tabBar());
        EXPECT_EQ(floating->currentIndex(), NSInteger(c.tab));
        // Most of the bar's rounded body, 361 × 72 points, is its own.
        EXPECT_GE(double(drawnByTheBar(popped)), 0.5 * floating->frame().size.width * 72);
    }
}

// The host sets a badge on its tab item and lays its bar out again, which
// leaves the floating bar's frame as it was: the mirrored badges follow all
// the same, a new one shows and one the host takes away goes.
TEST_P(TabBarRenderTest, TheFloatingBarsBadgesFollowTheHostsBadgeValues) {
    LSSettings::shared()->setLiquidChatEnabled(YES);
    LSSettings::shared()->setLiquidTabBarFloat(YES);
    start(GetParam());
    show("contacts");
    show("sessions");
    HostRunUntilIdle();
    auto* floating = objc::as<LSFloatingTabBarView>(objc::objc_getAssociatedObject(tabs()->tabBar(), &lsFloatingTabBarKey));
    ASSERT_TRUE(floating);
    Strong<NSArray> pages = tabs()->viewControllers();
    UITabBarItem* chats = objc::as<UIViewController>(pages->objectAtIndex(0))->tabBarItem();
    UITabBarItem* contacts = objc::as<UIViewController>(pages->objectAtIndex(1))->tabBarItem();
    ASSERT_TRUE(chats->badgeValue());
    ASSERT_FALSE(contacts->badgeValue());

    // Red pixels where slot i's badge would lie, 11 points right of its centre.
    auto redAt = [&](CGImageRef image, size_t slot) {
        const CGFloat quarter = floating->bounds().size.width / 4;
        const CGRect box = floating->convertRectToView(CGRectMake(quarter * CGFloat(slot) + quarter / 2 + 11, 8, 18, 18), nullptr);
        size_t red = 0;
        for (size_t y = size_t(box.origin.y); y < size_t(CGRectGetMaxY(box)); ++y) {
            for (size_t x = size_t(box.origin.x); x < size_t(CGRectGetMaxX(box)); ++x) {
                const CGPixel p = CGImageGetPixel(image, x, y);
                red += p.r > 180 && p.g < 110 && p.b < 110;
            }
        }
        return red;
    };
    CGImageRef before = LSRenderLayer(HostKeyWindow()->layer(), 1);
    EXPECT_GE(redAt(before, 0), 100u);
    EXPECT_EQ(redAt(before, 1), 0u);

    const CGRect frame = floating->frame();
    contacts->setBadgeValue(std::string("3"));
    chats->setBadgeValue(static_cast<NSString*>(nullptr));
    HostRunUntilIdle();
    EXPECT_EQ(floating->frame(), frame);
    CGImageRef after = LSRenderLayer(HostKeyWindow()->layer(), 1);
    EXPECT_GE(redAt(after, 1), 100u);
    EXPECT_EQ(redAt(after, 0), 0u);
    EXPECT_EQ(floating->badgeLabel(1)->text()->view(), "3");
}

INSTANTIATE_TEST_SUITE_P(Appearances, TabBarRenderTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });
