#pragma once
// The host model brought up in-process with the extension started over a
// theme the test writes itself: a folder of images and a theme_config.json
// under the installed themes, activated before start-up loads it. On the
// virtual clock, so delayed jobs run only when the test advances time.

#include "support/FreshContainer.h"

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace themedhost {

using Bytes = std::vector<uint8_t>;

/// One file of a test theme, relative to its folder.
struct ThemeFile {
    std::string path;
    Bytes bytes;
};

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

/// A PNG of one colour.
inline Bytes png(CGPixel colour, size_t width = 4, size_t height = 4) {
    return CGImageCreatePNGData(CGImageCreateFilled(width, height, colour));
}

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace themedhost

class ThemedHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("lustrine-themed");
    }
    void TearDown() override { m_container.reset(); }

    /// Writes theme `id` as a folder of `files` (plus its theme.json) and
    /// makes it the active theme. Call before start().
    void installTheme(const std::string& id, const std::vector<themedhost::ThemeFile>& files) {
        const std::filesystem::path dir = std::filesystem::path(LSInstalledThemesPath()->str()) / id;
        themedhost::writeBytes(dir / "theme.json",
                               themedhost::bytesOf(R"({"themeId": ")" + id + R"(", "name": ")" + id + R"("})"));
        for (const themedhost::ThemeFile& f : files) themedhost::writeBytes(dir / f.path, f.bytes);
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        registry->reload();
        ASSERT_TRUE(registry->activateThemeWithId(id)) << id;
    }

    /// Brings the host up in the container and starts the extension in it,
    /// as the launcher does on the phone. `settle` lets the host go idle.
    HostLaunchResult start(HostAppearance appearance = HostAppearance::Light) {
        HostLaunchOptions o;
        o.containerRoot = m_container->root();
        o.pluginManagerPresent = true;
        o.appearance = appearance;
        HostLaunchResult host = HostLaunchInProcess(o);
        EXPECT_TRUE(host.ok) << host.error;
        LSStartup();
        EXPECT_TRUE(LSStartupReady());
        HostRunUntilIdle();
        return host;
    }

    /// Opens a screen of the host's catalog ("chat", "contacts", ...).
    static void show(const std::string& screen) {
        std::string error;
        ASSERT_TRUE(HostShowScreen(screen, &error)) << error;
        HostRunUntilIdle();
    }

    const FreshContainer& container() const { return *m_container; }

private:
    std::unique_ptr<FreshContainer> m_container;
};
