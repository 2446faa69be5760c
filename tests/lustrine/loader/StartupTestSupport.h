#pragma once
// The host model brought up in-process for start-up tests, on the virtual
// clock, in a fresh container, with start-up's jobs counted; and the install
// table read back as counts.

#include "StartupJobCounts.h"

#include "host/launcher/HostLauncher.h"
#include "lustrine/hooks/loader/LSInstallTable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class StartupHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        LSCountStartupJobs();
        std::string pattern = (std::filesystem::temp_directory_path() / "lustrine-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    /// The host as the launcher starts it, with the plugin manager installed
    /// so that every class of the install table exists.
    HostLaunchOptions options() const {
        HostLaunchOptions o;
        o.containerRoot = m_root;
        o.pluginManagerPresent = true;
        return o;
    }
    HostLaunchResult launch(const HostLaunchOptions& o) {
        HostLaunchResult host = HostLaunchInProcess(o);
        EXPECT_TRUE(host.ok) << host.error;
        return host;
    }

    std::filesystem::path root() const { return m_root; }

    std::string m_root;
};

/// Replacements whose slot is filled, over rows first..last.
inline int filledSlots(int first = 1, int last = 109) {
    int n = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        if (row.number < first || row.number > last) continue;
        for (const LSReplacedSite& site : row.replaced) n += site.slot->filled() ? 1 : 0;
    }
    return n;
}

/// Added methods that their class answers, over rows first..last.
inline int answeredAddedMethods(int first = 1, int last = 109) {
    int n = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        if (row.number < first || row.number > last) continue;
        Class cls = row.hostClass.resolve();
        for (const LSAddedSite& m : row.added)
            n += cls && objc::class_respondsToSelector(cls, objc::sel_registerName(m.selector)) ? 1 : 0;
    }
    return n;
}

/// Posts a notification and lets the main queue deliver it.
inline void postAndDeliver(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr);
    LSPlatformDrainMainQueue();
}
