// Theme icons as a person sees them: the host's screens rendered with a
// theme whose icons are flat colours of their own, light and dark, and each
// theme icon's colour found in the middle of the host icon view it belongs
// to: the tab bar's items, Discover's and Me's rows, Me's header icons, every
// service row of the wallet, the contacts' enterprise entry and the session
// list's system accounts.

#include "IconTestSupport.h"
#include "support/HostRender.h"

#include "host/controllers/HostControllers.h"
#include "host/views/HostCells.h"
#include "host/views/HostViews.h"
#include "lustrine/hooks/chat/LSCellIconHooks.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace icontest;
using themedhost::png;
using themedhost::ThemeFile;

/// A colour of its own for every theme file stem and appearance.
CGPixel colourFor(const std::string& stem, bool dark) {
    // Both the theme's files and the expectations take their colours from here, so they agree
    // without a table. Each channel falls between 30 and 229: a hash of 1000 gives 30, 33 and 30,
    // since 1000 % 200 is 0, 1000 >> 8 is 3 and 1000 >> 16 is 0.
    const size_t h = std::hash<std::string>{}(stem + (dark ? "_dark" : ""));
    return CGPixel{uint8_t(30 + h % 200), uint8_t(30 + (h >> 8) % 200), uint8_t(30 + (h >> 16) % 200), 255};
}

// The order is that of the tab bar's items, because tabSpots() looks names up by item index.
const char* const kTabAliases[] = {"tab_wechat", "tab_contacts", "tab_discover", "tab_me"};

/// The host's icon names on Discover and Me, by row title.
const std::map<std::string, std::string> kRowIcons = {
    {"朋友圈", "icons_outlined_moments"}, {"视频号", "icons_outlined_channels"}, {"直播", "icons_outlined_channels"},
    {"扫一扫", "icons_outlined_scan"},    {"摇一摇", "icons_outlined_voice"},    {"看一看", "icons_outlined_star"},
    {"搜一搜", "icons_outlined_search"},  {"附近", "icons_outlined_location"},   {"购物", "icons_outlined_wallet"},
    {"游戏", "icons_outlined_sticker"},   {"小程序", "icons_outlined_more"},     {"服务", "icons_outlined_wallet"},
    {"收藏", "icons_outlined_star"},      {"卡包", "icons_outlined_wallet"},     {"表情", "icons_outlined_sticker"},
    {"设置", "icons_outlined_setting"},
};

std::vector<ThemeFile> themeFiles() {
    std::vector<ThemeFile> files;
    // Each stem gets a light and a dark file of different colours, so an icon from the wrong
    // appearance is caught as surely as a wrong icon.
    auto add = [&](const std::string& folder, const std::string& stem) {
        for (bool dark : {false, true})
            files.push_back({folder + stem + (dark ? "_dark" : "") + ".png", png(colourFor(stem, dark), 8, 8)});
    };
    for (const char* tab : kTabAliases) {
        add("res/", tab);
        add("res/", std::string(tab) + "_on");
    }
    add("res/", "arrow_right");
    for (const auto& [title, name] : kRowIcons) add("icons/", name);
    add("icons/", "icons_outlined_album");
    // The hooks' own tables are walked, so an entry added there gets its file without a change
    // here. A stem that comes up more than once yields the same path and the same bytes.
    for (const auto* table : {&LSWalletRowIcons(), &LSEnterpriseItemIcons(), &LSSystemAccountIcons()})
        for (const auto& [key, name] : *table) add("icons/", name);
    // Icons and a bar only: the page backgrounds stay the host's.
    return files;
}

UITabBarController* tabs() { return objc::as<UITabBarController>(HostKeyWindow()->rootViewController()); }

UIViewController* visiblePage() {
    // Null at any step, whether no tab controller or no navigation controller, ends in a null
    // page, which the callers test for.
    auto* nav = tabs() ? objc::as<UINavigationController>(tabs()->selectedViewController()) : nullptr;
    return nav ? nav->topViewController() : nullptr;
}

// Answers null for a page of another class; the session list's table is fetched by key instead.
UITableView* tableOf(UIViewController* page) {
    auto* base = objc::as<MMUIBaseViewController>(page);
    return base ? base->tableView() : nullptr;
}

/// One host icon view and the theme file whose colour it must show.
struct Spot {
    // The view is a bare pointer into the live screen, so spots are gathered for the layout at
    // hand and not kept across a scroll that may reuse the cells.
    std::string what;
    UIView* view;
    std::string stem;
};

class IconRenderTest : public IconHostTest {
protected:
    void startThemed(HostAppearance appearance) {
        installTheme("flat-icons", themeFiles());
        startCounting(appearance);
        // expectSpots() picks the expected colour by this flag and render() names the kept picture
        // by it, so it has to follow the host's appearance.
        m_dark = appearance == HostAppearance::Dark;
    }

    /// The window drawn after the page laid itself out again.
    CGImageRef render(const std::string& name) {
        // The host made its tab items before the test started the extension
        // (on a phone the extension comes first); they fetch their icons
        // again on their next layout.
        if (auto* bar = objc::as<MMTabBar>(tabs()->tabBar())) {
            for (NSUInteger i = 0; i < 4; ++i) {
                if (MMTabBarItemView* item = bar->itemView(i)) item->setNeedsLayout();
            }
        }
        // Asking for the view only if it is loaded keeps the rendering from loading a page as a
        // side effect.
        if (UIViewController* page = visiblePage(); page && page->viewIfLoaded()) {
            page->view()->setNeedsLayout();
            page->view()->layoutIfNeeded();
        }
        HostKeyWindow()->layoutIfNeeded();
        HostRunUntilIdle();
        (void)LSRenderLayer(HostKeyWindow()->layer(), 1);
        // The first drawing is thrown away. Whatever it set going gets a second of platform time
        // and another run of the queue, so the second drawing, the one that is checked, shows a
        // settled screen.
        LSPlatformAdvanceClock(1.0);
        HostRunUntilIdle();
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        hostrender::keepRender(image, name + (m_dark ? "-dark" : "-light"));
        return image;
    }

    /// Each spot's colour in the middle of its frame on screen. Spots under
    /// the tab bar or off screen are not counted; answers how many were.
    int expectSpots(const CGImageRef& image, const std::vector<Spot>& spots, CGFloat bottom) {
        int seen = 0;
        for (const Spot& s : spots) {
            // Converting to no view gives window coordinates. The window is rendered at scale 1,
            // so a point there is also a pixel of the image.
            const CGRect r = s.view->convertRectToView(s.view->bounds(), nullptr);
            const CGFloat x = CGRectGetMidX(r), y = CGRectGetMidY(r);
            // A spot left out here is no failure in itself. Callers must therefore check the
            // returned count, or a screen with nothing visible would pass.
            if (r.size.width <= 0 || y < 0 || y > bottom || x < 0 || x > 393) continue;
            ++seen;
            const CGPixel shown = CGImageGetPixel(image, size_t(x), size_t(y));
            EXPECT_TRUE(sameColour(shown, colourFor(s.stem, m_dark)))
                << s.what << " (" << s.stem << ") shows " << describe(shown) << " at " << x << "," << y;
        }
        return seen;
    }

    /// The tab items: the selected one its "_on" icon.
    std::vector<Spot> tabSpots() {
        auto* bar = objc::as<MMTabBar>(tabs()->tabBar());
        std::vector<Spot> spots;
        for (NSUInteger i = 0; i < 4; ++i) {
            MMTabBarItemView* item = bar ? bar->itemView(i) : nullptr;
            if (!item) continue;
            // The selected item has a file of its own: with the third tab selected, index 2
            // expects "tab_discover_on" and the others their plain names.
            const bool selected = i == tabs()->selectedIndex();
            spots.push_back({"tab " + std::to_string(i), item->imageView(),
                             std::string(kTabAliases[i]) + (selected ? "_on" : "")});
        }
        return spots;
    }

    /// The settings-style rows of a table whose titles `icons` names.
    static std::vector<Spot> rowSpots(UITableView* table, const std::map<std::string, std::string>& icons) {
        std::vector<Spot> spots;
        if (!table) return spots;
        // Only cells on screen exist to be asked, so a caller that wants further rows has to
        // scroll first.
        for (auto& o : table->visibleCells()) {
            auto* cell = objc::as<MMSettingTableViewCell>(o);
            if (!cell || !cell->titleLabel()->text()) continue;
            auto it = icons.find(cell->titleLabel()->text()->str());
            // Rows with a title outside the map are passed over, which lets one map serve a page
            // that also has unthemed rows.
            if (it != icons.end()) spots.push_back({it->first, cell->iconView(), it->second});
        }
        return spots;
    }

    bool m_dark = false;
};

// This comes to 765. An icon whose middle lies lower is left out, since the tab bar would cover it
// in the picture.
constexpr CGFloat kAboveTabBar = 852 - 83 - 4;

// Each test of this class runs once per appearance, with the values given at the end.
class IconRenderAppearanceTest : public IconRenderTest, public ::testing::WithParamInterface<HostAppearance> {};

TEST_P(IconRenderAppearanceTest, TheTabBarDiscoverAndMeShowTheThemesIcons) {
    startThemed(GetParam());
    show("discover");
    CGImageRef discover = render("icons-discover");
    ASSERT_TRUE(discover);
    // The full height of 852 is passed so that the tab bar's own icons are counted, and all four
    // must be.
    EXPECT_EQ(expectSpots(discover, tabSpots(), 852), 4);
    std::vector<Spot> rows = rowSpots(tableOf(visiblePage()), kRowIcons);
    // Every loader the entries use, down to 游戏, above the tab bar.
    EXPECT_GE(expectSpots(discover, rows, kAboveTabBar), 10);

    show("me");
    CGImageRef me = render("icons-me");
    ASSERT_TRUE(me);
    EXPECT_EQ(expectSpots(me, tabSpots(), 852), 4);
    auto* more = objc::as<WCMoreViewController>(visiblePage());
    ASSERT_NE(more, nullptr);
    // Me needs its own map: 朋友圈 shows the album icon here but the moments icon on Discover.
    std::vector<Spot> spots = rowSpots(more->tableView(), {{"服务", "icons_outlined_wallet"},
                                                                 {"收藏", "icons_outlined_star"},
                                                                 {"朋友圈", "icons_outlined_album"},
                                                                 {"卡包", "icons_outlined_wallet"},
                                                                 {"表情", "icons_outlined_sticker"},
                                                                 {"设置", "icons_outlined_setting"}});
    // Checked before the spots are rendered, so a row that was never built is told apart from one
    // that is merely out of sight.
    EXPECT_EQ(spots.size(), 6u);
    spots.push_back({"QR code", more->qrView(), "icons_outlined_scan"});
    for (const Strong<UIView>& s : more->headerCard()->subviews()) {
        // The arrow is recognised by place: an image view in the header card that starts to the
        // right of the QR code.
        if (objc::as<UIImageView>(s.get()) && s->frame().origin.x > more->qrView()->frame().origin.x)
            spots.push_back({"header arrow", s.get(), "arrow_right"});
    }
    // Six rows, the QR code and one arrow make eight; a second arrow or a missing one breaks the
    // count.
    EXPECT_EQ(expectSpots(me, spots, kAboveTabBar), 8);
}

TEST_P(IconRenderAppearanceTest, EveryWalletServiceRowShowsItsThemeIconByTitle) {
    startThemed(GetParam());
    show("wallet");
    auto* wallet = objc::as<MMServiceListViewController>(visiblePage());
    ASSERT_NE(wallet, nullptr);
    UITableView* table = wallet->tableView();
    // Copied into an ordered map because that is the type rowSpots() takes.
    std::map<std::string, std::string> titles(LSWalletRowIcons().begin(), LSWalletRowIcons().end());
    std::map<std::string, int> seen;
    for (NSInteger s = 1; s < table->numberOfSections(); ++s) {
        for (NSInteger r = 0; r < table->numberOfRowsInSection(s); ++r) {
            // Scrolling without animation puts the row in place at once, so the rendering that
            // follows already shows it.
            table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(r, s), UITableViewScrollPositionMiddle, false);
            CGImageRef image = render("icons-wallet");
            ASSERT_TRUE(image);
            for (const Spot& spot : rowSpots(table, titles)) {
                const CGRect f = spot.view->convertRectToView(spot.view->bounds(), nullptr);
                // Icons close to the top or bottom edge wait for a later scroll. This test must
                // come before the count below, or a row would be marked as seen without its colour
                // having been checked.
                if (CGRectGetMidY(f) < 100 || CGRectGetMidY(f) > 840) continue;
                // Neighbouring rows turn up in several pictures; each title is checked the first
                // time it is clear of the edges and skipped afterwards.
                if (seen[spot.what]++) continue;
                expectSpots(image, {spot}, 852);
            }
        }
    }
    // All 30 wallet titles are rows of the page, and each was seen.
    EXPECT_EQ(seen.size(), 30u);
    // The size alone would say that a title is missing, and this loop says which.
    for (const auto& [title, name] : LSWalletRowIcons()) EXPECT_TRUE(seen.count(title)) << title;
}

TEST_P(IconRenderAppearanceTest, TheEnterpriseEntryAndTheSystemAccountsAvatarsShowTheirIcons) {
    startThemed(GetParam());
    show("contacts");
    auto* contacts = objc::as<MMContactsViewController>(visiblePage());
    ASSERT_NE(contacts, nullptr);
    UITableViewCell* entry = contacts->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0));
    ASSERT_NE(entry, nullptr);
    auto* item = objc::as<WCEnterpriseItemView>(entry->contentView()->subviews()[0].get());
    ASSERT_NE(item, nullptr);
    CGImageRef image = render("icons-contacts");
    // The count of 1 makes sure the entry was on screen and its colour really compared.
    EXPECT_EQ(expectSpots(image, {{"enterprise entry", item->iconView(), "EnterpriseChatBrandHead"}}, kAboveTabBar), 1);

    show("sessions");
    // The strong reference keeps the table alive for as long as the bare pointer taken from it is
    // used.
    const Strong<objc::Object> held = visiblePage()->valueForKey("m_tableView");
    auto* sessions = objc::as<UITableView>(held.get());
    ASSERT_NE(sessions, nullptr);
    const auto scroll = [&](const char* account) {
        for (NSInteger s = 0; s < sessions->numberOfSections(); ++s) {
            for (NSInteger r = 0; r < sessions->numberOfRowsInSection(s); ++r) {
                // A cell is handed out only for a row on screen, so each row is scrolled to and
                // laid out before it is asked for. When the account is found, the table stays at
                // that row, ready to be rendered.
                sessions->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(r, s), UITableViewScrollPositionMiddle, false);
                sessions->layoutIfNeeded();
                auto* cell = objc::as<WCSessionTableViewCell>(sessions->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, s)));
                if (cell && cell->session() && cell->session()->m_nsUserName &&
                    cell->session()->m_nsUserName->str() == account)
                    return cell;
            }
        }
        // The cast gives both returns the same pointer type, which the lambda's deduced result
        // requires.
        return static_cast<WCSessionTableViewCell*>(nullptr);
    };
    for (const char* account : {"weixin", "filehelper"}) {
        SCOPED_TRACE(account);
        WCSessionTableViewCell* cell = scroll(account);
        ASSERT_NE(cell, nullptr);
        CGImageRef shot = render(std::string("icons-sessions-") + account);
        // The expected icon is read from the hooks' table; at() throws if the account is not in
        // it, instead of quietly adding an empty name.
        const std::string stem = LSSystemAccountIcons().at(account);
        EXPECT_EQ(expectSpots(shot, {{account, cell->headView()->headImageView(), stem}}, kAboveTabBar), 1);
    }
}

TEST_F(IconRenderTest, AfterASwitchToDarkTheScreensShowTheDarkIcons) {
    startThemed(HostAppearance::Light);
    show("discover");
    // The light icons must have been shown first, so that the switch has light images in views and
    // caches to replace.
    ASSERT_GE(expectSpots(render("icons-discover"), rowSpots(tableOf(visiblePage()), kRowIcons), kAboveTabBar), 10);
    HostSetAppearance(HostAppearance::Dark);
    // The theme is not started again here, so the flag set by startThemed() has to be changed by
    // hand along with the appearance.
    m_dark = true;
    EXPECT_EQ(expectSpots(render("icons-discover-switched"), tabSpots(), 852), 4);
    EXPECT_GE(expectSpots(render("icons-discover-switched"), rowSpots(tableOf(visiblePage()), kRowIcons), kAboveTabBar), 10);
    show("wallet");
    tableOf(visiblePage())->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(3, 2), UITableViewScrollPositionMiddle, false);
    // The wallet is first opened after the switch, so this covers rows built in the dark, while
    // Discover above covers rows that already existed.
    EXPECT_GE(expectSpots(render("icons-wallet-switched"),
                          rowSpots(tableOf(visiblePage()), {LSWalletRowIcons().begin(), LSWalletRowIcons().end()}),
                          kAboveTabBar),
              5);
}

// The generator turns the parameter into a readable end for each test's name, Dark or Light, where
// the default would be an index.
INSTANTIATE_TEST_SUITE_P(, IconRenderAppearanceTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });

} // namespace
