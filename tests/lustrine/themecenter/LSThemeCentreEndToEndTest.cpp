// The road a user takes to a new theme, through the host's screens: WeChat's
// settings, the "Lus" row, the theme centre, "启用" on the project's sample
// theme, the switch to its end, a new start, and the session list and chat
// drawn in the theme. Each launch is a process of its own, as on the phone:
// every phase runs in a child that starts the host in the same container and
// ends as the host does, through the exit seam.

#include "ThemeCentreTestSupport.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/LSProcess.h"
#include "platform/uikit/UIButton.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kSampleId = "sample.aurora";
/// The sample theme's WeUI "Brand" colour, which the host's tab bar and
/// badges take from its colour table.
constexpr CGPixel kSampleBrand{0x2D, 0xB3, 0xA3, 255};

void check(bool ok, int code, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "end to end: %s\n", what);
    std::fflush(stderr);
    std::_Exit(code);
}

bool near(const CGPixel& a, const CGPixel& b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= 4 && d(a.g, b.g) <= 4 && d(a.b, b.b) <= 4;
}

/// Whether the session list's selected tab title takes `colour`: the host
/// draws its tab bar and badges in its colour table's "Brand", where the
/// theme's colours go.
bool selectedTabTitleIs(CGPixel colour) {
    bool found = false;
    centretest::walk(HostKeyWindow(), [&](UIView* v) {
        auto* l = objc::as<UILabel>(v);
        if (found || !l || !l->text() || l->text()->str() != "微信" || !l->superview()) return;
        if (std::string(objc::class_getName(objc::object_getClass(l->superview()))) != "MMTabBarItemView") return;
        Strong<UIColor> resolved = l->textColor()->resolvedColorWithTraitCollection(l->traitCollection());
        CGFloat r = 0, g = 0, b = 0, a = 0;
        found = resolved->getRed(&r, &g, &b, &a) &&
                near(CGPixel{uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255)), 255},
                     colour);
    });
    return found;
}

class EndToEndTest : public ThemeCentreTest {
protected:
    void SetUp() override {
        ThemeCentreTest::SetUp();
        // No theme server: the start-up's sync would put the test server's
        // configuration in place of the sample's own.
        std::filesystem::remove(LSAPIConfig::configFilePath()->str());
        LSAPIConfig::reloadForTesting();
    }
    void launch() {
        container().reset();
        LSPlatformSetExitHandler([](int code) {
            std::fflush(stderr);
            std::_Exit(code);
        });
        start(false);
    }
};

TEST_F(EndToEndTest, TheSampleThemeChosenInTheThemeCentreSkinsTheSessionListAndTheChatAtTheNextStart) {
    const std::string sample = std::string(LUSTRINE_FIXTURES) + "/../../examples/themes/sample.zip";
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;
    // Installed, not active: the user picks it in the theme centre.
    ASSERT_TRUE(LSThemeRegistry::shared()->importFromURL(NSURL::fileURLWithPath(sample)));
    ASSERT_EQ(LSSettings::shared()->activeThemeId()->str(), "");

    EXPECT_EXIT(
        {
            launch();
            check(!LSThemingActive(), 10, "a theme is drawn before one was chosen");
            show("themes");
            auto* centre = objc::as<LSThemeCenterVC>(visiblePage());
            check(centre != nullptr, 11, "the theme card did not open the theme centre");
            UIButton* activate = nullptr;
            centretest::walk(centre->scroll(), [&](UIView* v) {
                auto* b = objc::as<UIButton>(v);
                auto* id = b ? objc::as<NSString>(objc::objc_getAssociatedObject(b, kLSCentreThemeIdKey)) : nullptr;
                if (id && id->str() == kSampleId) activate = b;
            });
            check(activate != nullptr, 12, "the sample theme has no 启用 button");
            activate->simulateTap();
            HostRunUntilIdle();
            check(alert() && alert()->title()->str() == kLSCentreActivateTitle, 13, "no confirmation");
            alert()->triggerAction(kLSCentreActivateAndRestart);
            // The switch ends the host by 5.3 s at the latest.
            for (int i = 0; i < 70; ++i) {
                advance(0.1);
                LSPlatformWaitForBackgroundWork();
            }
            check(false, 14, "the host did not exit");
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EXIT(
        {
            launch();
            check(LSSettings::shared()->activeThemeId()->str() == kSampleId, 20, "another theme is active");
            check(LSThemingActive(), 21, "the sample theme is not drawn");
            // The theme's colours join the host's colour table shortly after
            // start-up; the screen is opened after that, as a person does.
            HostRunUntilSettled();
            show("sessions");
            HostRunUntilSettled();
            check(selectedTabTitleIs(kSampleBrand), 22, "the session list does not show the theme's colours");
            show("chat");
            UIViewController* chat = visiblePage();
            bool background = false;
            for (const Strong<UIView>& v : chat->view()->subviews()) {
                if (std::string(objc::class_getName(objc::object_getClass(v.get()))) == "LSGIFView" &&
                    v->frame().size.height >= chat->view()->bounds().size.height * 0.9)
                    background = true;
            }
            check(background, 23, "the chat does not show the theme's animated background");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
