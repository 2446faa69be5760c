// The way out and back in, as a user goes it through the host's screens:
// WeChat's settings, the extension's row, its main screen, the main switch
// off, a restart, the row still there, the switch on, a restart, and the
// theme back. Each launch is a process of its own, as on the phone: every
// phase runs in a child that starts the host in the same container and ends
// as the host does, through the exit seam.

#include "SettingsHostSupport.h"
#include "support/ThemedHost.h"

#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "platform/foundation/LSProcess.h"
#include "platform/uikit/UISwitch.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kThemeId = "round-trip";

/// Ends the phase with `code` when `ok` is false, saying why.
void check(bool ok, int code, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "round trip: %s\n", what);
    std::fflush(stderr);
    std::_Exit(code);
}

class SettingsRoundTripTest : public SettingsHostTest {
protected:
    void SetUp() override {
        SettingsHostTest::SetUp();
        const std::filesystem::path dir = std::filesystem::path(LSInstalledThemesPath()->str()) / kThemeId;
        themedhost::writeBytes(dir / "theme.json", themedhost::bytesOf(R"({"themeId": "round-trip", "name": "Round trip"})"));
        themedhost::writeBytes(dir / "res/bg_global.png", themedhost::png({40, 120, 200, 255}));
        themedhost::writeBytes(dir / "res/bar_nav.png", themedhost::png({200, 60, 40, 255}));
        LSThemeRegistry::shared()->reload();
        ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(kThemeId));
    }

    /// A new launch of the host in the same container: nothing of the last
    /// one is remembered but what it left on disk.
    void launch() {
        container().reset();
        LSPlatformSetExitHandler([](int code) {
            std::fflush(stderr);
            std::_Exit(code);
        });
        start(false);
    }

    /// The host's settings, and the extension's screen opened from its row.
    LSMainSettingsVC* openMainScreen(int code) {
        show("settings");
        check(HostTapSettingsRow(visiblePage(), kLSEntryTitle), code, "the host's settings have no Lus row");
        advance(kLSPushDuration + 0.05);
        auto* screen = objc::as<LSMainSettingsVC>(visiblePage());
        check(screen != nullptr, code + 1, "the row did not open the main settings screen");
        return screen;
    }

    static UISwitch* mainSwitch(LSMainSettingsVC* screen) {
        return objc::as<UISwitch>(screen->mainScroll()->viewWithTag(kLSMainSwitchTag));
    }

    static bool themedBar() {
        show("settings");
        return visiblePage()->view()->viewWithTag(kLSSettingsNavImageTag) != nullptr;
    }
};

TEST_F(SettingsRoundTripTest, OffThroughTheScreensAndOnAgainKeepsTheWayInAndBringsTheThemeBack) {
    EXPECT_EXIT(
        {
            launch();
            check(LSThemingActive(), 10, "the theme is not active at the first launch");
            check(themedBar(), 11, "the settings do not show the theme's bar");
            LSMainSettingsVC* screen = openMainScreen(12);
            UISwitch* toggle = mainSwitch(screen);
            check(toggle && toggle->isOn(), 14, "the main switch is not on");
            toggle->simulateTap();
            HostRunUntilIdle();
            check(alert() && alert()->title()->str() == kLSRestartPromptTitle, 15, "no restart prompt");
            alert()->triggerAction(kLSRestartNow);
            advance(2);
            check(false, 16, "the host did not exit");
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EXIT(
        {
            launch();
            check(!LSSettings::shared()->pluginEnabled(), 20, "the extension is still on");
            check(!LSThemingActive(), 21, "the theme is still drawn");
            check(!themedBar(), 22, "the settings still show the theme's bar");
            LSMainSettingsVC* screen = openMainScreen(23);
            UISwitch* toggle = mainSwitch(screen);
            check(toggle && !toggle->isOn(), 25, "the main switch is not off");
            toggle->simulateTap();
            HostRunUntilIdle();
            check(alert() && alert()->title()->str() == kLSEnableThemeTitle, 26, "no offer to enable the theme");
            alert()->triggerAction(kLSEnableNow);
            advance(6);
            check(false, 27, "the host did not exit");
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EXIT(
        {
            launch();
            check(LSSettings::shared()->pluginEnabled(), 30, "the extension is off after switching it on");
            check(LSThemingActive(), 31, "the theme is not back");
            check(LSSettings::shared()->activeThemeId()->str() == kThemeId, 32, "another theme is active");
            check(themedBar(), 33, "the settings do not show the theme's bar again");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
