// The start-up check against a hostile theme server. The ban query goes out
// at every launch, so whatever the server answers must leave the host
// running and the extension on: a ban counts only when the configured server
// itself sends it, in a reply of reasonable size, in time.

#include "StartupCheckTestSupport.h"

#include "lustrine/hooks/loader/LSBanNotice.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"

#include <chrono>
#include <functional>

using namespace checktest;

namespace {

constexpr const char* kBlocked = R"({"code":0,"blocked":true,"reason":"hostile"})";

struct HostileBan {
    const char* name;
    /// The reply of the ban query and of the configuration re-check; the
    /// other server is given for redirects.
    std::function<lstest::Reply(const lstest::ThemeServer& other)> reply;
};

const HostileBan kHostile[] = {
    {"Redirect307ToAnotherServer",
     [](const lstest::ThemeServer& other) { return lstest::Reply::redirect(307, other.url(lstest::kThemeServerPaths.banQuery)); }},
    {"Redirect302ToAnotherServer",
     [](const lstest::ThemeServer& other) { return lstest::Reply::redirect(302, other.url(lstest::kThemeServerPaths.banQuery)); }},
    {"BanPaddedTo200MB", [](const lstest::ThemeServer&) { return lstest::Reply::json(200, kBlocked).paddedTo(size_t(200) << 20); }},
    {"GzipBomb", [](const lstest::ThemeServer&) { return lstest::Reply::gzipBomb(); }},
    {"GzipBombWith404", [](const lstest::ThemeServer&) { return lstest::Reply::gzipBomb(404); }},
    {"BanDripping", [](const lstest::ThemeServer&) { return lstest::Reply::json(200, kBlocked).dripping(100); }},
    {"BanCutShort", [](const lstest::ThemeServer&) { return lstest::Reply::json(200, kBlocked).truncatedAt(20); }},
    {"ConnectionReset", [](const lstest::ThemeServer&) { return lstest::Reply::json(200, kBlocked).resetAfter(10); }},
    {"BanWith500", [](const lstest::ThemeServer&) { return lstest::Reply::json(500, kBlocked); }},
    // About 0.6 MB of brackets, far past the readers' nesting limit.
    {"Nested300000Deep", [](const lstest::ThemeServer&) { return lstest::Reply::nested(200, 300000); }},
    {"NotFoundNested300000Deep", [](const lstest::ThemeServer&) { return lstest::Reply::nested(404, 300000); }},
    {"BanWithDataNested300000Deep",
     [](const lstest::ThemeServer&) {
         return lstest::Reply::json(200, R"({"code":0,"blocked":true,"data":)" + std::string(300000, '[') +
                                             std::string(300000, ']') + "}");
     }},
};

class StartupHostileServerTest : public CheckedStartupTest, public ::testing::WithParamInterface<HostileBan> {
protected:
    void SetUp() override {
        // The check runs on background threads, which have 512 KB of stack
        // on the phone.
        LSPlatformSetWorkerStackSize(512 * 1024);
        CheckedStartupTest::SetUp();
        // Short deadlines, so that a drip ends soon; the client is made
        // after this, with the first request of the check.
        server.writeClientConfig(LSAPIConfig::configFilePath()->str(), 5.0, 1.0, 1.0, 1.0);
        LSAPIConfig::reloadForTesting();
        elsewhere.setReply(lstest::Endpoint::BanQuery, lstest::Reply::json(200, kBlocked));
    }
    void TearDown() override {
        elsewhere.release();
        CheckedStartupTest::TearDown();
    }

    lstest::ThemeServer elsewhere;
};

} // namespace

TEST_P(StartupHostileServerTest, TheHostKeepsRunningAndTheExtensionStaysOn) {
    lstest::Reply hostile = GetParam().reply(elsewhere);
    server.setReply(lstest::Endpoint::BanQuery, hostile);
    server.setReply(lstest::Endpoint::Config, hostile);
    installActiveTheme("dusk-harbour", {"bar_tab", "bg_chat"});
    LSStartup();
    ASSERT_TRUE(LSStartupReady());
    const size_t before = m_host.window->subviews().size();

    auto start = std::chrono::steady_clock::now();
    LSPlatformAdvanceClock(2.0);
    ASSERT_TRUE(waitForBanAnswer());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << "the answer took past the deadline";
    LSPlatformDrainMainQueue();
    // The host goes on: its main queue and clock still run.
    LSPlatformAdvanceClock(1.0);
    LSPlatformDrainMainQueue();

    EXPECT_TRUE(LSStartupReady());
    EXPECT_TRUE(LSThemingActive());
    EXPECT_TRUE(LSSettings::shared()->pluginEnabled());
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(m_host.window->subviews().size(), before);
    EXPECT_TRUE(elsewhere.requests().empty()) << "the ban query went to another server";
}

INSTANTIATE_TEST_SUITE_P(Replies, StartupHostileServerTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileBan>& info) { return std::string(info.param.name); });
