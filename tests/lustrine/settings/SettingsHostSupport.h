#pragma once
// The host brought up in-process with the extension started in it, for the
// tests of the settings entry and the settings screens: a fresh container,
// the virtual clock, exit requests recorded instead of ending the process,
// and the settings written before start-up as a user left them.

#include "support/FreshContainer.h"
#include "support/VisiblePage.h"

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "host/settings/HostSettingPages.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSSettingsEntryHooks.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SettingsHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("lustrine-settings");
        HostInstallExitRecorder();
        HostClearExitRequest();
        // The build marker is current, so that an entry mode of 2 stays.
        LSSettings::shared()->setLastLoadedVersion(kLSBuildMarker);
    }
    void TearDown() override { m_container.reset(); }

    /// Brings the host up and starts the extension, as the phone does.
    HostLaunchResult start(bool pluginManager = true, HostAppearance appearance = HostAppearance::Light) {
        HostLaunchOptions o;
        o.containerRoot = m_container->root();
        o.pluginManagerPresent = pluginManager;
        o.appearance = appearance;
        HostLaunchResult host = HostLaunchInProcess(o);
        EXPECT_TRUE(host.ok) << host.error;
        LSStartup();
        HostRunUntilIdle();
        return host;
    }

    static void show(const std::string& screen) {
        std::string error;
        ASSERT_TRUE(HostShowScreen(screen, &error)) << error;
        HostRunUntilIdle();
    }

    static UINavigationController* visibleNavigation() { return hostpage::visibleNavigation(); }
    static UIViewController* visiblePage() { return hostpage::visiblePage(); }

    /// Moves the virtual clock on, running what falls due, then lets the host settle.
    static void advance(double seconds) {
        LSPlatformAdvanceClock(seconds);
        HostRunUntilIdle();
    }

    /// Taps a row of a host settings page and lets the push finish.
    static bool tapRow(UIViewController* page, const std::string& title) {
        if (!HostTapSettingsRow(page, title)) return false;
        advance(kLSPushDuration + 0.05);
        return true;
    }

    static UIAlertController* alert() { return UIAlertController::presentedAlert(); }

    const FreshContainer& container() const { return *m_container; }

private:
    std::unique_ptr<FreshContainer> m_container;
};
