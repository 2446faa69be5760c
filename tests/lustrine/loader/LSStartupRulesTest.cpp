// The two decisions start-up makes before it installs anything: whether the
// process is the host, and what the build marker does to the entry mode.

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

TEST(StartupHostCheck, AcceptsOnlyIdentifiersThatNameTheHost) {
    struct Case {
        const char* identifier;  // null: nil
        bool host;
    };
    const Case cases[] = {
        {"com.tencent.xin", true},
        {"com.tencent.other", true},
        {"org.example.wechat", true},
        {"wx", true},
        {"com.example.xinhua", true},  // any of the words anywhere is enough
        {"com.example.notes", false},
        {"com.Tencent.Xin", false},  // the words are compared case-sensitively
        {"com.example.WeChat", false},
        {"com.example.w-x", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LSIsHostBundleIdentifier(c.identifier), c.host) << (c.identifier ? c.identifier : "(nil)");
}

namespace {

class StartupBuildMarker : public ::testing::Test {
protected:
    void SetUp() override { m_container = std::make_unique<FreshContainer>("lustrine-marker"); }
    std::unique_ptr<FreshContainer> m_container;
};

} // namespace

TEST_F(StartupBuildMarker, ResetsThePluginManagerOnlyEntryOnceAfterAnUpdate) {
    struct Case {
        std::optional<const char*> stored;  // no value: never stored
        NSInteger mode;
        NSInteger expectedMode;
    };
    const Case cases[] = {
        {kLSBuildMarker, 2, 2},
        {kLSBuildMarker, 1, 1},
        {kLSBuildMarker, 0, 0},
        {"", 2, 0},
        {std::nullopt, 2, 0},
        {"rescue.v2-1.5.9", 2, 0},
        {"rescue.v2-1.6.0 ", 2, 0},
        {"RESCUE.V2-1.6.0", 2, 0},
        {"rescue.v2-1.5.9", 1, 1},
        {"", 1, 1},
        {"", 0, 0},
    };
    const char* versionKey = LSSettingRowForProperty("lastLoadedVersion")->key;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? *c.stored : "(never stored)") + " mode " + std::to_string(c.mode));
        LSSettings* settings = LSSettings::shared();
        if (c.stored) settings->setLastLoadedVersion(*c.stored);
        else NSUserDefaults::standardUserDefaults()->removeObjectForKey(versionKey);
        settings->setEntryMode(c.mode);

        LSApplyBuildMarker();

        EXPECT_EQ(settings->entryMode(), c.expectedMode);
        EXPECT_EQ(settings->lastLoadedVersion()->str(), kLSBuildMarker);
        // A second start with the same build changes nothing more.
        settings->setEntryMode(2);
        LSApplyBuildMarker();
        EXPECT_EQ(settings->entryMode(), 2);
    }
}
