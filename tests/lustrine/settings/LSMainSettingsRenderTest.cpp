// The main settings screen and a kit control as they render, in light and
// dark: the backdrop's glow where its blob stands, the page colour where no
// glow reaches, the glass card's tint and top highlight, and the glow
// button's face in the colour of its appearance. A failing check writes the
// render beside the test's temporary files for a person to look at.

#include "SettingsHostSupport.h"

#include "lustrine/settings/LSMainSettingsVC.h"
#include "lustrine/ui/LSGlowButton.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/render/Renderer.h"

#include <filesystem>
#include <fstream>

namespace {

struct Look {
    const char* name;
    HostAppearance appearance;
    CGPixel page;        // the screen's background
    CGPixel buttonFace;  // the glow button's content colour
};

const Look kLooks[] = {
    {"Light", HostAppearance::Light, {0xF0, 0xF1, 0xF5, 255}, {0xF0, 0xF1, 0xF5, 255}},
    {"Dark", HostAppearance::Dark, {0x1C, 0x1E, 0x26, 255}, {0x2A, 0x2D, 0x36, 255}},
};

int distance(const CGPixel& a, const CGPixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

void keepRender(const CGImageRef& image, const std::string& name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("lustrine-" + name + ".png");
    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ADD_FAILURE() << "the render is in " << file;
}

class MainSettingsRender : public SettingsHostTest, public ::testing::WithParamInterface<Look> {};

TEST_P(MainSettingsRender, TheBackdropGlowsAndTheGlassCardTintsWhereTheyStand) {
    const Look& look = GetParam();
    start(false, look.appearance);
    show("settings");
    ASSERT_TRUE(tapRow(visiblePage(), kLSEntryTitle));
    auto* screen = objc::as<LSMainSettingsVC>(visiblePage());
    ASSERT_NE(screen, nullptr);
    HostRunUntilIdle();
    const CGRect bounds = screen->view()->bounds();
    ASSERT_EQ(bounds.size.width, 393);
    ASSERT_EQ(bounds.size.height, 852);

    CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
    ASSERT_TRUE(image);
    bool ok = true;
    auto expect = [&](bool condition, const std::string& what) {
        EXPECT_TRUE(condition) << what;
        ok = ok && condition;
    };

    // The bottom right corner lies beyond every glow and every card.
    const CGPixel corner = CGImageGetPixel(image, 391, 850);
    expect(distance(corner, look.page) <= 3, "the page colour in the corner");
    // The fourth glow's centre: (0.6 W + 100, 0.75 H + 100), below the outline.
    const CGPixel glow = CGImageGetPixel(image, 336, 739);
    expect(distance(glow, look.page) >= 6, "the fourth glow shows at its centre");
    expect(glow.b > glow.g, "the fourth glow is violet");
    // Half-way out of its reach the glow is fainter than at its centre.
    const CGPixel edge = CGImageGetPixel(image, 336 + 45, 739 + 45);
    expect(distance(edge, look.page) < distance(glow, look.page), "the glow fades outwards");

    // Inside the header card, between the account id and the separator: the
    // card's tint lightens the light page and darkens the dark one. The
    // scroll view insets its content by the bar, so the card is found on
    // screen rather than assumed.
    UIView* header = screen->mainScroll()->viewWithTag(kLSMainSwitchTag)->superview();
    const CGRect onScreen = header->convertRectToView(header->bounds(), nullptr);
    EXPECT_EQ(onScreen.origin.x, 16);
    const size_t cardTop = size_t(onScreen.origin.y);
    const CGPixel card = CGImageGetPixel(image, 200, cardTop + 58);
    if (look.appearance == HostAppearance::Light) {
        expect(card.r > look.page.r && card.b >= look.page.b, "the card's white tint over the light page");
    } else {
        expect(card.r < look.page.r + 8 && distance(card, look.page) >= 3, "the card's tint over the dark page");
    }
    // The top highlight runs along the card's upper edge.
    const CGPixel top = CGImageGetPixel(image, 200, cardTop);
    expect(top.r > card.r && top.g > card.g, "the top highlight is brighter than the card");
    if (!ok) {
        for (const CGPixel& p : {corner, glow, edge, card, top})
            ADD_FAILURE() << "pixel " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        keepRender(image, std::string("main-settings-") + look.name);
    }
}

TEST_P(MainSettingsRender, TheGlowButtonsFaceTakesItsAppearancesColour) {
    const Look& look = GetParam();
    start(false, look.appearance);
    Strong<LSGlowButton> button = LSGlowButton::makeWithSize(46);
    button->setFrame(CGRectMake(17, 17, 46, 46));
    HostKeyWindow()->addSubview(button.get());
    HostRunUntilIdle();
    CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
    ASSERT_TRUE(image);
    // Below the highlight arc, inside the face.
    const CGPixel face = CGImageGetPixel(image, 17 + 23, 17 + 38);
    EXPECT_LE(distance(face, look.buttonFace), 3) << int(face.r) << " " << int(face.g) << " " << int(face.b);
    if (distance(face, look.buttonFace) > 3) keepRender(image, std::string("glow-button-") + look.name);
}

INSTANTIATE_TEST_SUITE_P(Looks, MainSettingsRender, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

} // namespace
