// The theme centre as a person sees it, in light and dark, after the host
// lays it out once more: the page colour between the backdrop's glows, the
// opaque row of a theme card, the accent face of "启用" and the faint accent
// of the "使用中" badge over the row.

#include "ThemeCentreTestSupport.h"

#include "platform/render/Renderer.h"
#include "platform/uikit/UIButton.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using centretest::labelWithText;

bool near(const CGPixel& a, const CGPixel& b, int tolerance = 3) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

std::string describe(const CGPixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

struct Look {
    const char* name;
    HostAppearance appearance;
    CGPixel page;
    CGPixel row;
    CGPixel badge;
};

class CentreRender : public ThemeCentreTest, public ::testing::WithParamInterface<Look> {
protected:
    /// The window at scale 1 after another layout pass and the page's delayed work.
    CGImageRef renderAfterNextLayout(LSThemeCenterVC* screen) {
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        HostRunUntilIdle();
        (void)LSRenderLayer(HostKeyWindow()->layer(), 1);
        advance(1.0);
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
            std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
            std::ofstream(std::filesystem::path(dir) / (std::string("theme-centre-") + GetParam().name + ".png"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return image;
    }
    static CGPoint inWindow(UIView* view, CGPoint p) { return view->convertPointToView(p, HostKeyWindow()); }
};

TEST_P(CentreRender, ThePageTheCardRowTheButtonAndTheBadgeShowTheirColours) {
    const Look& look = GetParam();
    writeTheme("dawn", "Dawn", "", "1.0", "Mia", true);
    writeTheme("dusk", "Dusk", "", "1.0", "Kai");
    // The built-in theme in use: a theme of the user's own without dark
    // pictures would keep the windows light.
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(kLSBuiltInThemeId));
    LSThemeCenterVC* screen = open(look.appearance);
    ASSERT_NE(screen, nullptr);
    CGImageRef image = renderAfterNextLayout(screen);
    auto pixel = [&](CGPoint p) { return CGImageGetPixel(image, size_t(p.x), size_t(p.y)); };

    // Below the list and clear of the four glows.
    const CGPixel page = pixel(CGPointMake(100, 800));
    EXPECT_TRUE(near(page, look.page)) << describe(page);

    UIView* duskRow = card(screen, indexOf(screen, "dusk"));
    ASSERT_NE(duskRow, nullptr);
    const CGPixel row = pixel(inWindow(duskRow, CGPointMake(duskRow->bounds().size.width / 2, 60)));
    EXPECT_TRUE(near(row, look.row)) << describe(row);

    UIButton* activate = nullptr;
    centretest::walk(duskRow, [&](UIView* v) {
        if (auto* b = objc::as<UIButton>(v)) activate = b;
    });
    ASSERT_NE(activate, nullptr);
    const CGPixel face = pixel(inWindow(activate, CGPointMake(4, 14)));
    EXPECT_TRUE(near(face, CGPixel{0x6A, 0x9F, 0xD6, 255})) << describe(face);

    UILabel* badge = labelWithText(card(screen, indexOf(screen, kLSBuiltInThemeId)), kLSCentreInUse);
    ASSERT_NE(badge, nullptr);
    const CGPixel tint = pixel(inWindow(badge, CGPointMake(25, 2)));
    EXPECT_TRUE(near(tint, look.badge)) << describe(tint);
}

// The row is white 0.96 (light) or 0.12 (dark); the badge lays the accent
// at alpha 0.1 over it.
INSTANTIATE_TEST_SUITE_P(Looks, CentreRender,
                         ::testing::Values(Look{"light", HostAppearance::Light, {0xF0, 0xF1, 0xF5, 255}, {245, 245, 245, 255},
                                                {231, 236, 242, 255}},
                                           Look{"dark", HostAppearance::Dark, {0x1C, 0x1E, 0x26, 255}, {31, 31, 31, 255},
                                                {38, 44, 49, 255}}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

} // namespace
