#pragma once
// The host model launched in-process on its own, without the extension, in
// a temporary container of its own and on the virtual clock: for the tests
// of the host's screens. The container goes with the test.

#include "host/launcher/HostLauncher.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class LaunchedHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        std::string pattern = (std::filesystem::temp_directory_path() / "host-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        HostLaunchOptions o;
        o.containerRoot = m_root;
        HostLaunchResult host = HostLaunchInProcess(o);
        ASSERT_TRUE(host.ok) << host.error;
        m_tabs = objc::as<UITabBarController>(host.rootViewController);
        ASSERT_NE(m_tabs, nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    /// The host's root: the tab bar controller over its tabs.
    UITabBarController* tabs() const { return m_tabs; }

private:
    std::string m_root;
    UITabBarController* m_tabs = nullptr;
};
