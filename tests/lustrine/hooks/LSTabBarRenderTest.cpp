// The tab bar as a person sees it: each tab's page rendered after the host
// laid its bar out once more, with a theme whose "bar_tab" image is a known
// colour, in light and dark, before and after a screen was pushed over the
// tab and popped again; and the floating glass bar with its pill over the
// selected slot.

#include "support/ThemedHost.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/chat/LSTabBarHooks.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using themedhost::png;

constexpr CGPixel kTabBar{40, 180, 120, 255};
constexpr CGPixel kTabBarDark{20, 80, 60, 255};

bool near(const CGPixel& a, const CGPixel& b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3;
}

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
    if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
        std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
        std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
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

INSTANTIATE_TEST_SUITE_P(Appearances, TabBarRenderTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });
