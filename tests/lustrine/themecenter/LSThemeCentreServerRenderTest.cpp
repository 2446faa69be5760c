// The server tab as a person sees it, after the host lays it out once more:
// open cards with their download buttons in each state (the accent face of
// "下载", the red of "更新", the grey of a download under way, the faint
// "已下载"), the purple "有配套" tag and the green accessory button.

#include "ThemeCentreTestSupport.h"

#include "platform/render/Renderer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISegmentedControl.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using lstest::ServedTheme;

// Compares channel by channel and leaves alpha out. With the default tolerance a red of 0x6A (106)
// matches 102 to 110, and one channel outside its range is enough to fail.
bool near(const CGPixel& a, const CGPixel& b, int tolerance = 4) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

std::string describe(const CGPixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// One run of the suite. `name` ends up in both the test's name and the PNG's file name, so it has
// to be unique and made of characters GoogleTest accepts there.
struct Look {
    const char* name;
    HostAppearance appearance;
};

class ServerTabRender : public ThemeCentreTest, public ::testing::WithParamInterface<Look> {
protected:
    // Forces a layout pass even when nothing is marked dirty, then draws the window twice with a
    // second of host time between. The first picture is thrown away and the second is the one
    // sampled.
    CGImageRef renderAfterNextLayout(LSThemeCenterVC* screen, const std::string& part) {
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        HostRunUntilIdle();
        (void)LSRenderLayer(HostKeyWindow()->layer(), 1);
        advance(1.0);
        // The whole window is drawn, not just the screen's view, at one pixel per point; a point
        // from `inWindow` therefore serves directly as a pixel index.
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        // Pictures are written only when the variable is set, for example
        // theme-centre-server-open-dark.png. The stream does not create the directory.
        if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
            std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
            std::ofstream(std::filesystem::path(dir) / ("theme-centre-server-" + part + "-" + GetParam().name + ".png"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return image;
    }
    static CGPoint inWindow(UIView* view, CGPoint p) { return view->convertPointToView(p, HostKeyWindow()); }
};

TEST_P(ServerTabRender, TheButtonsShowTheirStatesInTheirColours) {
    // The order matters: aurora, mesa and dune get the tag offsets 0, 1 and 2 used below.
    server.serveThemes({
        {.id = "aurora", .name = "Aurora", .version = "2.0.0", .author = "Lin",
         .subThemes = {{.id = "aurora.night", .name = "Aurora Night", .version = "2.0.0"}},
         .accessories = {{.id = "frame-1", .name = "金框", .type = "avatar_frame", .listedSize = 1536}}},
        {.id = "mesa", .name = "Mesa", .version = "3.0.0", .author = "Kai"},
        {.id = "dune", .name = "Dune", .version = "1.0.0"},
    });
    // The local copies decide the button states: mesa 2.0.0 is behind the server's 3.0.0 and gives
    // "更新", dune 1.0.0 equals it and gives "已下载", and aurora, which is not written here, gives
    // "下载".
    writeTheme("mesa", "Mesa", "", "2.0.0");
    writeTheme("dune", "Dune", "", "1.0.0");
    LSThemeCenterVC* screen = open(GetParam().appearance);
    ASSERT_NE(screen, nullptr);
    objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(1);
    // The end of the list load is not enough, as the accessory lists are fetched per theme. The
    // cache must hold an entry for all three themes, including the two without accessories.
    ASSERT_TRUE(waitFor([&] {
        LSPlatformDrainMainQueue();
        HostRunUntilIdle();
        return !screen->onlineLoading() && screen->accessoriesCache()->count() == 3 && screen->accessoriesLoading().empty();
    }));
    advance(0.5);
    screen->setOnlineExpandedIdsForTesting({"aurora", "mesa"});
    // Only the sub-theme is shown downloading, so its button turns grey while its parent's keeps
    // the accent colour.
    screen->showDownloadForTesting("aurora.night", 0.42);
    screen->rebuildContent();
    CGImageRef image = renderAfterNextLayout(screen, "open");
    // Holds `image` by reference, so after the second render it samples the new picture. A missing
    // view is reported and the corner pixel read instead, since a lambda that returns a value
    // cannot use ASSERT_NE.
    auto pixelOf = [&](NSInteger tag, CGPoint at) {
        UIView* v = tagged(screen, tag);
        EXPECT_NE(v, nullptr) << tag;
        CGPoint p = v ? inWindow(v, at) : CGPointZero;
        return CGImageGetPixel(image, size_t(p.x), size_t(p.y));
    };

    const CGPixel download = pixelOf(kLSCentreServerDownloadTag + 0, CGPointMake(5, 14));
    EXPECT_TRUE(near(download, CGPixel{0x6A, 0x9F, 0xD6, 255})) << describe(download);
    const CGPixel busy = pixelOf(kLSCentreServerSubDownloadTag + 0, CGPointMake(5, 14));
    EXPECT_TRUE(near(busy, CGPixel{0x82, 0x8A, 0x9A, 255})) << describe(busy);
    const CGPixel update = pixelOf(kLSCentreServerDownloadTag + 1, CGPointMake(5, 14));
    EXPECT_TRUE(near(update, CGPixel{0xEF, 0x44, 0x44, 255})) << describe(update);
    UIView* auroraCard = tagged(screen, kLSCentreServerCardTag + 0);
    ASSERT_NE(auroraCard, nullptr);
    UIButton* accessory = nullptr;
    // The accessory button is recognised by its associated id. Aurora has a single accessory, so
    // the match is unambiguous.
    centretest::walk(auroraCard, [&](UIView* v) {
        auto* b = objc::as<UIButton>(v);
        if (b && objc::objc_getAssociatedObject(b, kLSCentreAccessoryIdKey)) accessory = b;
    });
    ASSERT_NE(accessory, nullptr);
    CGPoint at = inWindow(accessory, CGPointMake(5, 14));
    const CGPixel green = CGImageGetPixel(image, size_t(at.x), size_t(at.y));
    EXPECT_TRUE(near(green, CGPixel{0x10, 0xB9, 0x81, 255})) << describe(green);
    UILabel* tag = centretest::labelWithText(auroraCard, " 有配套 ");
    ASSERT_NE(tag, nullptr);
    at = inWindow(tag, CGPointMake(2, 8));
    const CGPixel purple = CGImageGetPixel(image, size_t(at.x), size_t(at.y));
    EXPECT_TRUE(near(purple, CGPixel{0x8B, 0x5C, 0xF6, 255})) << describe(purple);

    // "已下载" is a faint face over the card: neither accent nor red, and close to the card around it.
    screen->setOnlineExpandedIdsForTesting({"dune"});
    screen->showDownloadForTesting(NSStringArg(nullptr), 0);
    screen->rebuildContent();
    image = renderAfterNextLayout(screen, "installed");
    const CGPixel done = pixelOf(kLSCentreServerDownloadTag + 2, CGPointMake(5, 14));
    // A negative x lies outside the button: this is the card, eight points to the left of it.
    const CGPixel beside = pixelOf(kLSCentreServerDownloadTag + 2, CGPointMake(-8, 14));
    // Compared with the card rather than a fixed colour, so the same check holds in the light and
    // dark looks.
    EXPECT_TRUE(near(done, beside, 24)) << describe(done) << " beside " << describe(beside);
    // At least one channel must be more than 30 away from the accent, such as a green of 190 or
    // above against 0x9F (159).
    EXPECT_FALSE(near(done, CGPixel{0x6A, 0x9F, 0xD6, 255}, 30)) << describe(done);
}

INSTANTIATE_TEST_SUITE_P(Looks, ServerTabRender,
                         ::testing::Values(Look{"light", HostAppearance::Light}, Look{"dark", HostAppearance::Dark}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

} // namespace
