// The themed session list as a person sees it: round cards, the filter bar
// and the widget row on, over a theme whose page background is one flat
// colour. Rendered after the host's layout pass: the page colour shows in the
// margins between the cards and in each card's cut corners, the cards keep
// their own colour inside, and the selected tab's indicator shows its colour.

#include "support/ThemedHost.h"

#include "host/controllers/HostControllers.h"
#include "host/views/HostCells.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSSessionFilter.h"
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

constexpr CGPixel kPage{20, 40, 200, 255};
constexpr CGPixel kPageDark{120, 20, 60, 255};

bool near(CGPixel a, CGPixel b, int tolerance = 12) {
    return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
           std::abs(int(a.b) - int(b.b)) <= tolerance;
}
std::string describe(CGPixel p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + ")";
}

class SessionListRenderTest : public ThemedHostTest, public ::testing::WithParamInterface<HostAppearance> {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        installTheme("flat-page", {{"res/bg_home.png", themedhost::png(kPage, 8, 8)},
                                   {"res/bg_home_dark.png", themedhost::png(kPageDark, 8, 8)}});
        LSSettings* s = LSSettings::shared();
        s->setRoundCardHomeEnabled(YES);
        s->setRoundCardMargin(12);
        s->setRoundCardRadius(12);
        s->setRoundCardSpacing(8);
        s->setCellAlphaPercent(100);
        s->setSessionFilterEnabled(YES);
        s->setSessionFilterIndicatorColorHex("FF0000");
        s->setSessionFilterMode(1);
        s->setWidgetEnabled(YES);
        start(GetParam());
        show("sessions");
        // The host showed the list before the extension started (on a phone
        // the extension comes first): it appears again and reloads.
        WCSessionListViewController* page = list();
        page->beginAppearanceTransition(false, false);
        page->endAppearanceTransition();
        page->beginAppearanceTransition(true, false);
        page->endAppearanceTransition();
        page->tableView()->reloadData();
        HostRunUntilIdle();
    }

    bool dark() const { return GetParam() == HostAppearance::Dark; }
    CGPixel page() const { return dark() ? kPageDark : kPage; }

    static WCSessionListViewController* list() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCSessionListViewController>(nav->topViewController());
    }

    CGImageRef render() {
        UIViewController* page = list();
        page->view()->setNeedsLayout();
        page->view()->layoutIfNeeded();
        HostKeyWindow()->layoutIfNeeded();
        HostRunUntilIdle();
        LSPlatformAdvanceClock(1.5);
        HostRunUntilIdle();
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
            std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
            std::ofstream(std::filesystem::path(dir) / (std::string("session-cards-") + (dark() ? "dark" : "light") + ".png"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return image;
    }
    static CGRect onScreen(UIView* view) { return view->convertRectToView(view->bounds(), nullptr); }
};

TEST_P(SessionListRenderTest, CardsSitOnThePageWithCutCornersAndTheSelectedTabIsMarked) {
    CGImageRef image = render();
    ASSERT_TRUE(image);
    UITableView* table = list()->tableView();
    ASSERT_NE(table, nullptr);

    // The first ordinary chat: the first row of its card.
    UITableViewCell* first = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2));
    ASSERT_NE(first, nullptr);
    const CGRect r = onScreen(first);
    ASSERT_GT(r.size.height, 40);
    EXPECT_NEAR(r.origin.x, 12, 0.5) << "the card keeps its margin after the table placed it";
    const CGPixel margin = CGImageGetPixel(image, 4, size_t(CGRectGetMidY(r)));
    EXPECT_TRUE(near(margin, page())) << "margin shows " << describe(margin);
    const CGPixel corner = CGImageGetPixel(image, size_t(r.origin.x + 1), size_t(r.origin.y + 1));
    EXPECT_TRUE(near(corner, page())) << "top-left corner shows " << describe(corner);
    const CGPixel inside = CGImageGetPixel(image, size_t(CGRectGetMaxX(r) - 14), size_t(r.origin.y + 14));
    EXPECT_FALSE(near(inside, page())) << "inside the card " << describe(inside);

    // The last ordinary chat on screen above the tab bar is no first row: its
    // top corners stay square... the cut corners are the card's own.
    UITableViewCell* second = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2));
    ASSERT_NE(second, nullptr);
    const CGRect m = onScreen(second);
    const CGPixel square = CGImageGetPixel(image, size_t(m.origin.x + 1), size_t(m.origin.y + 1));
    EXPECT_FALSE(near(square, page())) << "a middle row's corner shows " << describe(square);

    // The pinned card: its last row's bottom corners are cut too.
    UITableViewCell* pinned = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1));
    ASSERT_NE(pinned, nullptr);
    const CGRect p = onScreen(pinned);
    const CGPixel bottom = CGImageGetPixel(image, size_t(CGRectGetMaxX(p) - 1), size_t(CGRectGetMaxY(p) - 1));
    EXPECT_TRUE(near(bottom, page())) << "bottom-right corner of the pinned card shows " << describe(bottom);
    // Between the pinned card and the next: the gap.
    const CGPixel gap = CGImageGetPixel(image, 200, size_t(CGRectGetMaxY(p) + 4));
    EXPECT_TRUE(near(gap, page())) << "the gap shows " << describe(gap);

    // The filter bar: its selected tab's indicator in its colour.
    UITableViewCell* bar = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(bar, nullptr);
    UIView* indicator = bar->contentView()->viewWithTag(kLSFilterScrollTag)->viewWithTag(kLSFilterIndicatorTag);
    ASSERT_NE(indicator, nullptr);
    const CGRect i = onScreen(indicator);
    const CGPixel mark = CGImageGetPixel(image, size_t(CGRectGetMidX(i)), size_t(CGRectGetMidY(i)));
    EXPECT_TRUE(near(mark, CGPixel{255, 0, 0, 255}, 30)) << "indicator shows " << describe(mark);
    UIView* tab = bar->contentView()->viewWithTag(kLSFilterScrollTag)->viewWithTag(kLSFilterTabTagBase + 1);
    EXPECT_NEAR(CGRectGetMidX(i), CGRectGetMidX(onScreen(tab)), 0.5);

    // The widget row above it.
    UITableViewCell* widget = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->frame().size.height, 130);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SessionListRenderTest,
                         ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });

} // namespace
