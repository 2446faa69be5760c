#pragma once
// Shared set-up of the theme client's tests: a fresh container, a theme
// server on 127.0.0.1 and a configuration file that points the client at it,
// plus helpers to wait for completions and to lay out installed themes.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSOperation.h"
#include "support/FreshContainer.h"
#include "support/ThemeServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace lstest {

/// Longest real time a test waits for the network.
inline constexpr double kNetworkWait = 10.0;

/// What one completion saw. Written on a background queue, read by the test
/// after done() turns true.
struct Completion {
    std::atomic<int> calls{0};
    std::atomic<bool> finished{false};
    bool onMain = false;
    Strong<NSObject> value;
    Strong<NSError> error;
    BOOL flag = NO;
    Strong<NSString> text;

    void note() {
        onMain = NSThread::isMainThread();
        ++calls;
        finished = true;
    }
    bool wait() { return LSPlatformRunMainLoopUntil([this] { return finished.load(); }, kNetworkWait); }

    LSAPIReplyCompletion reply() {
        return [this](NSDictionary* d, NSError* e) {
            value = d;
            error = e;
            note();
        };
    }
    LSAPIListCompletion list() {
        return [this](NSArray* a, NSError* e) {
            value = a;
            error = e;
            note();
        };
    }
    LSAPIChangedCompletion changed() {
        return [this](BOOL c, NSError* e) {
            flag = c;
            error = e;
            note();
        };
    }
    LSAPIBanCompletion ban() {
        return [this](BOOL blocked, NSString* reason, NSError* e) {
            flag = blocked;
            text = reason;
            error = e;
            note();
        };
    }
    LSAPIPathCompletion path() {
        return [this](NSString* p, NSError* e) {
            text = p;
            error = e;
            note();
        };
    }
    LSAPIThemeDownloadCompletion theme() {
        return [this](NSString* folder, NSDictionary* config, NSError* e) {
            text = folder;
            value = config;
            error = e;
            note();
        };
    }

    NSDictionary* dict() const { return objc::as<NSDictionary>(value.get()); }
    NSArray* array() const { return objc::as<NSArray>(value.get()); }
};

inline std::string describe(NSError* error) {
    if (!error) return "no error";
    return std::string(error->domain() ? error->domain()->str() : "?") + " " + std::to_string(error->code()) + " " +
           error->localizedDescription()->str();
}

/// Checks an error's domain, code and message; an empty message is not checked.
inline void expectError(NSError* error, const char* domain, NSInteger code, const std::string& message) {
    ASSERT_TRUE(error) << "expected " << domain << " " << code;
    EXPECT_STREQ(error->domain()->UTF8String(), domain);
    EXPECT_EQ(error->code(), code) << describe(error);
    if (!message.empty()) {
        EXPECT_EQ(error->localizedDescription()->str(), message);
    }
}

inline Strong<NSObject> parseJSON(const std::string& text) {
    return NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(text));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

inline Strong<NSDictionary> readJSONFile(const std::string& path) {
    return objc::as<NSDictionary>(parseJSON(readFile(path)));
}

/// A fresh container with the client pointed at a test server.
class ThemeAPITestBase : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("ls-themeapi");
        m_root = m_container->root();
        writeConfig();
        LSAPIConfig::reloadForTesting();
    }
    void TearDown() override { server.release(); }

    /// The configuration the client starts with; tests of time-outs and of
    /// unreachable servers write their own.
    virtual void writeConfig() { server.writeClientConfig(LSAPIConfig::configFilePath()->str()); }

    std::string installedPath(const std::string& folder = "") const {
        std::string base = LSInstalledThemesPath()->str();
        return folder.empty() ? base : base + "/" + folder;
    }

    /// Lays out a downloaded theme as the installer leaves it, and has the
    /// registry list it. The folder is named as the theme so that the
    /// registry leaves it where it is.
    std::string installTheme(const std::string& themeId, const std::string& name, const std::string& extraInfo = "",
                             const std::string& themeConfig = "") {
        std::string folder = installedPath(name);
        writeFile(folder + "/theme.lsx", "PK");
        writeFile(folder + "/info.json", R"({"theme_id":")" + themeId + R"(","name":")" + name +
                                             R"(","author":"","version":"1.0.0")" + extraInfo + "}");
        if (!themeConfig.empty()) writeFile(folder + "/theme_config.json", themeConfig);
        LSThemeRegistry::resetSharedForTesting();
        return folder;
    }

    /// Counts the active-theme reloads instead of running them.
    void countReloads() {
        static objc::Original<void()> s_reload;
        static std::atomic<int>* s_counter = nullptr;
        static std::atomic<bool>* s_onMain = nullptr;
        s_counter = &m_reloads;
        s_onMain = &m_reloadOnMain;
        MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("reloadActiveTheme"),
                        +[](LSThemeResourceStore*, SEL) {
                            *s_onMain = NSThread::isMainThread();
                            ++*s_counter;
                        },
                        &s_reload);
    }

    ThemeServer server;
    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
    std::atomic<int> m_reloads{0};
    std::atomic<bool> m_reloadOnMain{false};
};

} // namespace lstest
