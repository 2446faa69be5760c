// What start-up asks of the launch image: a reset that removes the host's
// snapshots and the extension's cache and nothing else, and the recorded
// appearance.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

class StartupLaunchImage : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("lustrine-launch");
        m_root = m_container->path();
        UIApplication::setUp(false);
    }
    static void writeFile(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    std::unique_ptr<FreshContainer> m_container;
    fs::path m_root;
};

} // namespace

TEST_F(StartupLaunchImage, ResetRemovesTheSnapshotsAndTheCacheOnly) {
    const fs::path documents = LSDocumentsPath()->str();
    const fs::path snapshots = m_root / "Library/SplashBoard/Snapshots";
    const fs::path cache = documents / "Lustrine/launch_cache";
    writeFile(snapshots / "sceneID:com.tencent.xin-default" / "downscaled" / "B@2x.ktx");
    writeFile(snapshots / "sceneID:com.tencent.xin-default" / "A@3x.ktx");
    writeFile(cache / "_default" / "dark.ktx");
    const fs::path kept[] = {
        m_root / "Library/SplashBoard/other.plist",
        documents / "Lustrine/Themes/installed/t/theme.json",
        documents / "Lustrine/launch_cache.txt",
        m_root / "Library/Caches/launch_cache/x",
    };
    for (const fs::path& f : kept) writeFile(f);

    LSResetLaunchImage();

    EXPECT_FALSE(fs::exists(snapshots));
    EXPECT_FALSE(fs::exists(cache));
    for (const fs::path& f : kept) EXPECT_TRUE(fs::exists(f)) << f;

    // Nothing left to remove is no failure.
    LSResetLaunchImage();
    EXPECT_FALSE(fs::exists(snapshots));
}

TEST_F(StartupLaunchImage, RecordsWhetherTheScreenIsDark) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    ASSERT_EQ(defaults->objectForKey(kLSLaunchStyleKey), nullptr);
    for (bool dark : {true, false, true}) {
        UIApplication::setSystemAppearance(dark);
        LSRecordInterfaceStyle();
        ASSERT_NE(defaults->objectForKey(kLSLaunchStyleKey), nullptr);
        EXPECT_EQ(defaults->boolForKey(kLSLaunchStyleKey), dark);
    }
    // Stored at once: a fresh read of the preferences file sees the last one.
    NSUserDefaults::resetStandardUserDefaultsForTesting();
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(kLSLaunchStyleKey));
}
