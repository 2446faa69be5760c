// The themed host pages as a person sees them: each screen is rendered with
// a theme whose page images are single known colours, after the host laid
// the page out once more, and the theme's colour must cover the page (and,
// on the base pages, the bar image the bar's region), with no host colour
// painted over it and the pages' small icons still drawn.

#include "support/HookTestSupport.h"
#include "support/HostRender.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "platform/uikit/UIImageView.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using hooktest::mark;
using hostrender::near;
using hostrender::share;
using themedhost::png;

constexpr CGPixel kGlobal{200, 60, 60, 255};
constexpr CGPixel kContacts{60, 160, 60, 255};
constexpr CGPixel kMoments{60, 60, 200, 255};
constexpr CGPixel kBar{230, 200, 30, 255};
constexpr CGPixel kHome{150, 60, 180, 255};
constexpr CGPixel kGlobalDark{90, 20, 20, 255};
constexpr CGPixel kBarDark{110, 90, 10, 255};
constexpr CGPixel kSearch{40, 180, 190, 255};

/// The bar region of a screen: status bar and navigation bar.
constexpr CGFloat kBarBottom = 91;

class PageChromeRenderTest : public HostRenderTest {
protected:
    void startThemed(HostAppearance appearance = HostAppearance::Light) {
        installTheme("chrome", {{"res/bg_global.png", png(kGlobal)},
                                {"res/bg_global_dark.png", png(kGlobalDark)},
                                {"res/bg_contacts.png", png(kContacts)},
                                {"res/bg_moments.png", png(kMoments)},
                                {"res/bg_home.png", png(kHome)},
                                {"res/bar_nav.png", png(kBar)},
                                {"res/bar_nav_dark.png", png(kBarDark)},
                                {"res/input_search.png", png(kSearch)}});
        start(appearance);
    }
};

struct PageCase {
    const char* screen;
    CGPixel page;      // the colour the page region shows
    double pageShare;  // at least this share of the page region shows it
    bool bar;          // a base page: the bar image covers the bar region
};

TEST_F(PageChromeRenderTest, EveryThemedPageShowsItsImageOverThePageAndTheBarImageOverTheBar) {
    startThemed();
    const PageCase cases[] = {
        {"settings", kGlobal, 0.6, true},   // a base table page
        {"wallet", kGlobal, 0.5, true},     // the wallet: entry card, section headers and rows cleared
        {"favorites", kGlobal, 0.6, true},  // a table page found by its table ivar
        {"chat-info", kGlobal, 0.6, true},  // a chat-side table page over a background table
        {"stickers", kGlobal, 0.5, true},   // a collection page
        {"cards", kGlobal, 0.5, true},      // a grid collection page
        {"profile", kGlobal, 0.5, false},   // its bar fades out; the page is a base page's table
        {"contacts", kContacts, 0.5, false},
        {"brands", kHome, 0.6, false},      // the home-styled list
        {"album", kMoments, 0.6, false},    // a contact's Moments
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        CGImageRef image = renderAfterNextLayout(c.screen);
        ASSERT_TRUE(image);
        const size_t height = CGImageGetHeight(image);
        // Above the tab bar of the tab pages, below the bar.
        EXPECT_GE(share(image, c.page, size_t(kBarBottom) + 4, height - 100), c.pageShare);
        if (c.bar) {
            EXPECT_GE(share(image, kBar, 0, size_t(kBarBottom) - 1), 0.75);
        }
    }
}

TEST_F(PageChromeRenderTest, TheMomentsTimelinesOwnHeaderShowsTheBarImageOverTheCoverInset) {
    startThemed();
    show("moments");
    CGImageRef image = renderAfterNextLayout("moments");
    ASSERT_TRUE(image);
    // The timeline draws its own header over the gap the raised inset
    // leaves above the cover: the header shows the bar image.
    EXPECT_GE(share(image, kBar, 0, size_t(kBarBottom) - 1), 0.8);
}

TEST_F(PageChromeRenderTest, TheWalletsSmallIconsAndTheMoneyPagesLargeIconsStayDrawn) {
    startThemed();
    show("wallet");
    CGImageRef wallet = renderAfterNextLayout("wallet-icons");
    ASSERT_TRUE(wallet);
    auto* services = objc::as<MMServiceListViewController>(visiblePage());
    ASSERT_NE(services, nullptr);
    // The first function row's icon: a picture, never the page colour.
    UITableView* table = services->tableView();
    ASSERT_GT(table->visibleCells()->count(), 0u);
    auto* cell = objc::as<WCPayWalletFunctionCell>(table->visibleCells()->objectAtIndex(0));
    ASSERT_NE(cell, nullptr);
    const CGRect icon = cell->iconView()->convertRectToView(cell->iconView()->bounds(), nullptr);
    const CGPixel centre = CGImageGetPixel(wallet, size_t(CGRectGetMidX(icon)), size_t(CGRectGetMidY(icon)));
    EXPECT_FALSE(near(centre, kGlobal));
    EXPECT_NE(cell->iconView()->image(), nullptr);

    show("money");
    (void)renderAfterNextLayout("money");
    size_t buttons = 0;
    for (const Strong<UIView>& v : visiblePage()->view()->subviews()) {
        auto* b = objc::as<UIButton>(v.get());
        if (!b) continue;
        ++buttons;
        UIImage* image = b->imageForState(UIControlStateNormal);
        ASSERT_NE(image, nullptr);
        // Large icons that fit their buttons are kept as the host drew them.
        EXPECT_EQ(image->size().width, 56);
        EXPECT_TRUE(mark(b, lsButtonImagesDoneKey));
    }
    EXPECT_EQ(buttons, 4u);
}

TEST_F(PageChromeRenderTest, TheRecordSearchFieldShowsTheThemesSearchBoxUnderItsPlaceholder) {
    startThemed();
    show("chat-info");
    CGImageRef image = renderAfterNextLayout("chat-info-search");
    ASSERT_TRUE(image);
    auto* page = objc::as<MMChatSideTableViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    UITextField* field = page->searchBar()->textField();
    const CGRect box = field->convertRectToView(field->bounds(), nullptr);
    ASSERT_GT(box.size.height, 20);
    // The host's own box colour is gone, the theme's box is drawn in its
    // place, and the placeholder over it.
    size_t boxPixels = 0, other = 0;
    for (size_t y = size_t(CGRectGetMinY(box)) + 2; y < size_t(CGRectGetMaxY(box)) - 2; ++y) {
        for (size_t x = size_t(CGRectGetMinX(box)) + 4; x < size_t(CGRectGetMaxX(box)) - 4; ++x) {
            if (near(CGImageGetPixel(image, x, y), kSearch)) ++boxPixels;
            else ++other;
        }
    }
    EXPECT_GT(double(boxPixels) / double(boxPixels + other), 0.8);
    EXPECT_GT(other, 20u) << "the placeholder is drawn over the box";
}

// The switch happens while the page is on screen: the page's table
// background and its bar image take the other variant, and back.
TEST_F(PageChromeRenderTest, ABasePageTakesTheOtherImagesWhenTheAppearanceChanges) {
    startThemed();
    show("settings");
    // Start-up's delayed jobs are done before the person switches.
    LSPlatformAdvanceClock(3.0);
    HostRunUntilIdle();
    auto* page = objc::as<WCSettingViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    auto shownBy = [](UIView* view) {
        auto* still = objc::as<UIImageView>(view);
        return still && still->image() ? CGImageGetPixel(still->image()->CGImage(), 0, 0) : CGPixel{};
    };
    UIView* barImage = page->view()->viewWithTag(kLSNavBarImageTag);
    ASSERT_NE(barImage, nullptr);
    for (auto [appearance, background, bar] : {std::tuple{HostAppearance::Dark, kGlobalDark, kBarDark},
                                               std::tuple{HostAppearance::Light, kGlobal, kBar}}) {
        HostSetAppearance(appearance);
        (void)renderAfterNextLayout("settings-switched");
        EXPECT_EQ(shownBy(page->tableView()->backgroundView()), background);
        EXPECT_EQ(page->view()->viewWithTag(kLSNavBarImageTag), barImage);
        EXPECT_EQ(shownBy(barImage), bar);
    }
}

} // namespace
