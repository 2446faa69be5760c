#pragma once
// The host model started in-process with the theme client pointed at a test
// theme server, and what the delayed start-up check sent: the client's calls
// are recorded as they are made, on top of what the server saw.

#include "StartupTestSupport.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/hooks/loader/LSBanNotice.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Foundation.h"
#include "support/ThemeServer.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace checktest {

/// Longest real time a test waits for the loopback server.
inline constexpr double kNetworkWait = 10.0;

/// The client's calls made in this process.
struct ClientCalls {
    std::mutex mutex;
    std::vector<std::string> configIds;
    std::vector<std::string> banWxids;
    std::vector<std::string> banDeviceIds;
    /// Ban answers handed on to the extension's completion.
    std::atomic<int> banAnswers{0};

    static ClientCalls& shared() {
        static ClientCalls s_calls;
        return s_calls;
    }
    std::vector<std::string> configs() {
        std::lock_guard lock(mutex);
        return configIds;
    }
    size_t banQueries() {
        std::lock_guard lock(mutex);
        return banWxids.size();
    }
};

inline std::string textOf(NSString* s) { return s ? s->str() : "<nil>"; }

/// Records the client's configuration re-checks and ban queries, then lets
/// the client go on as usual; a ban answer is counted once the extension's
/// own completion has run.
inline void recordClientCalls() {
    static objc::Original<void(NSString*, LSAPIChangedCompletion)> s_config;
    static objc::Original<void(NSString*, NSString*, LSAPIBanCompletion)> s_ban;
    MSHookMessageEx(LSThemeAPIClient::class_(), SEL_("fetchThemeConfigForId:completion:"),
                    +[](LSThemeAPIClient* self, SEL cmd, NSString* themeId, LSAPIChangedCompletion completion) {
                        {
                            std::lock_guard lock(ClientCalls::shared().mutex);
                            ClientCalls::shared().configIds.push_back(textOf(themeId));
                        }
                        s_config(self, cmd, themeId, std::move(completion));
                    },
                    &s_config);
    MSHookMessageEx(LSThemeAPIClient::class_(), SEL_("checkBlacklistForWxid:deviceId:completion:"),
                    +[](LSThemeAPIClient* self, SEL cmd, NSString* wxid, NSString* deviceId, LSAPIBanCompletion completion) {
                        {
                            std::lock_guard lock(ClientCalls::shared().mutex);
                            ClientCalls::shared().banWxids.push_back(textOf(wxid));
                            ClientCalls::shared().banDeviceIds.push_back(textOf(deviceId));
                        }
                        s_ban(self, cmd, wxid, deviceId, [completion](BOOL blocked, NSString* reason, NSError* error) {
                            if (completion) completion(blocked, reason, error);
                            ++ClientCalls::shared().banAnswers;
                        });
                    },
                    &s_ban);
}

inline std::vector<uint8_t> pngBytes(CGPixel colour) { return CGImageCreatePNGData(CGImageCreateFilled(2, 2, colour)); }

class CheckedStartupTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        m_host = launch(options());
        server.writeClientConfig(LSAPIConfig::configFilePath()->str());
        LSAPIConfig::reloadForTesting();
        recordClientCalls();
    }
    void TearDown() override {
        server.release();
        StartupHostTest::TearDown();
    }

    /// Installs a folder theme whose "res" holds a picture per alias and
    /// makes it the active theme; start-up loads it.
    void installActiveTheme(const std::string& themeId, const std::vector<std::string>& aliases) {
        const std::filesystem::path folder = std::filesystem::path(LSInstalledThemesPath()->str()) / themeId;
        std::filesystem::create_directories(folder / "res");
        std::ofstream(folder / "theme.json") << R"({"themeId": ")" << themeId << R"(", "name": ")" << themeId << R"("})";
        for (const std::string& alias : aliases) {
            std::vector<uint8_t> bytes = pngBytes({40, 160, 90, 255});
            std::ofstream(folder / "res" / (alias + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        registry->reload();
        ASSERT_TRUE(registry->activateThemeWithId(themeId)) << themeId;
    }

    /// Waits (real time) until the extension's completion has had the ban answer.
    bool waitForBanAnswer() {
        return LSPlatformRunMainLoopUntil([] { return ClientCalls::shared().banAnswers.load() > 0; }, kNetworkWait);
    }

    /// The notice over the key window, or null.
    LSBanNoticeView* notice() const {
        UIWindow* window = UIApplication::sharedApplication()->keyWindow();
        if (!window) return nullptr;
        for (const Strong<UIView>& sub : window->subviews())
            if (auto* v = objc::as<LSBanNoticeView>(sub.get())) return v;
        return nullptr;
    }

    lstest::ThemeServer server;
    HostLaunchResult m_host;
};

} // namespace checktest
