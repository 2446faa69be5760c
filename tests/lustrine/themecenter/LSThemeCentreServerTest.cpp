// The theme centre against a theme server on 127.0.0.1: the first visit of
// the server tab with its spinner, cards and empty card, the server search, the
// accessory lists fetched for each theme, the quiet refresh that redraws
// only when an id/version pair changed, and the configuration sync with its
// alerts.

#include "ThemeCentreTestSupport.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UITextField.h"

#include <atomic>

namespace {

using centretest::labelWithText;
using lstest::Endpoint;
using lstest::Reply;

constexpr const char* kList =
    R"({"code":0,"data":[{"theme_id":"dawn","name":"晨光","author":"mia","version":"1.0","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.1"}]},{"theme_id":"dusk","name":"暮色","author":"Kai","version":"2.0"}]})";
constexpr const char* kListRenamed =
    R"({"code":0,"data":[{"theme_id":"dawn","name":"黎明","author":"mia","version":"1.0","preview_url":"","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.1","name":"b"}]},{"theme_id":"dusk","name":"夜","version":"2.0"}]})";
constexpr const char* kListSubBumped =
    R"({"code":0,"data":[{"theme_id":"dawn","name":"晨光","version":"1.0","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.2"}]},{"theme_id":"dusk","version":"2.0"}]})";

// Theme list requests whose completion has run (and so has queued its work
// for the main queue), counted around the client's own.
std::atomic<int> g_listsAnswered{0};
objc::Original<void(NSString*, LSAPIListCompletion)> g_fetchThemes;
void countedFetchThemes(LSThemeAPIClient* self, SEL cmd, NSString* wxid, LSAPIListCompletion completion) {
    g_fetchThemes(self, cmd, wxid, [completion](NSArray* items, NSError* error) {
        completion(items, error);
        ++g_listsAnswered;
    });
}

int g_rebuilds = 0;
objc::Original<void()> g_rebuild;
void countedRebuild(LSThemeCenterVC* self, SEL cmd) {
    ++g_rebuilds;
    g_rebuild(self, cmd);
}

class ServerTabTest : public ThemeCentreTest {
protected:
    void SetUp() override {
        ThemeCentreTest::SetUp();
        g_listsAnswered = 0;
        g_rebuilds = 0;
        MSHookMessageEx(LSThemeAPIClient::class_(), SEL_("fetchThemesForWxid:completion:"), &countedFetchThemes,
                        &g_fetchThemes);
        MSHookMessageEx(LSThemeCenterVC::class_(), SEL_("rebuildContent"), &countedRebuild, &g_rebuild);
    }
    /// Waits for `count` answered list requests and runs what they queued.
    bool listsAnswered(int count) {
        const bool ok = waitFor([count] { return g_listsAnswered.load() >= count; });
        LSPlatformDrainMainQueue();
        HostRunUntilIdle();
        return ok;
    }
    static void selectTab(LSThemeCenterVC* screen, NSInteger tab) {
        objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(tab);
        HostRunUntilIdle();
    }
};

TEST_F(ServerTabTest, TheFirstVisitLoadsOnceWithASpinnerThenTheCardsAndFetchesEachThemesAccessories) {
    server.setReply(Endpoint::ThemeList, Reply::json(200, kList));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(server.requestsTo(Endpoint::ThemeList).empty());
    // The spinner is up at once; the reply may end the load as soon as the
    // main queue runs.
    objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(1);
    EXPECT_TRUE(screen->onlineLoading());
    auto* spinner = objc::as<UIActivityIndicatorView>(tagged(screen, kLSCentreServerSpinnerTag));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag))->placeholder()->str(), kLSCentreSearchServer);

    ASSERT_TRUE(listsAnswered(1));
    EXPECT_FALSE(screen->onlineLoading());
    EXPECT_TRUE(screen->onlineLoaded());
    EXPECT_EQ(screen->onlineThemes()->count(), 2u);
    // One card per theme and the count below them; no empty card.
    EXPECT_EQ(tagged(screen, kLSCentreServerEmptyTag), nullptr);
    ASSERT_NE(tagged(screen, kLSCentreServerCardTag + 0), nullptr);
    ASSERT_NE(tagged(screen, kLSCentreServerCardTag + 1), nullptr);
    EXPECT_EQ(tagged(screen, kLSCentreServerCardTag + 2), nullptr);
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreServerCardTag + 0), "晨光"), nullptr);
    EXPECT_NE(labelWithText(screen->scroll(), "2 个主题"), nullptr);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(Endpoint::Accessories).size() >= 2; }));
    ASSERT_TRUE(waitFor([&] {
        LSPlatformDrainMainQueue();
        return screen->accessoriesCache()->count() == 2 && screen->accessoriesLoading().empty();
    }));

    // Back and forth between the tabs loads nothing more.
    selectTab(screen, 0);
    selectTab(screen, 1);
    EXPECT_EQ(server.requestsTo(Endpoint::ThemeList).size(), 1u);

    // The server search matches the author whatever the case, and an empty
    // result says so.
    auto* field = objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag));
    field->setText(NSStr("MIA"));
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_EQ(screen->onlineFilteredThemes()->count(), 1u);
    field->setText(NSStr("zz"));
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_EQ(screen->onlineFilteredThemes()->count(), 0u);
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreServerEmptyTag), kLSCentreNoMatch), nullptr);
    // The local tab kept its own, empty search.
    selectTab(screen, 0);
    EXPECT_EQ(screen->filteredThemes()->count(), screen->allThemes()->count());
}

TEST_F(ServerTabTest, AFailedFirstLoadGivesTheEmptyList) {
    server.setOutcome(Endpoint::ThemeList, lstest::Outcome::ServerErrorHTML);
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    selectTab(screen, 1);
    ASSERT_TRUE(listsAnswered(1));
    EXPECT_TRUE(screen->onlineLoaded());
    EXPECT_EQ(screen->onlineThemes()->count(), 0u);
    EXPECT_NE(tagged(screen, kLSCentreServerEmptyTag), nullptr);
}

TEST_F(ServerTabTest, TheQuietRefreshRedrawsOnlyForChangedIdVersionPairsAndNotDuringADownload) {
    server.setReply(Endpoint::ThemeList, Reply::json(200, kList));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    selectTab(screen, 1);
    ASSERT_TRUE(listsAnswered(1));
    const Strong<NSArray> first = screen->onlineThemes();

    // Other names, the same pairs: nothing changes.
    server.setReply(Endpoint::ThemeList, Reply::json(200, kListRenamed));
    int rebuilds = g_rebuilds;
    screen->refreshOnlineThemesInBackground();
    ASSERT_TRUE(listsAnswered(2));
    EXPECT_EQ(g_rebuilds, rebuilds);
    EXPECT_EQ(screen->onlineThemes(), first.get());

    // A failed refresh keeps the list.
    server.setOutcome(Endpoint::ThemeList, lstest::Outcome::ServerErrorHTML);
    screen->refreshOnlineThemesInBackground();
    ASSERT_TRUE(listsAnswered(3));
    EXPECT_EQ(screen->onlineThemes(), first.get());
    EXPECT_EQ(g_rebuilds, rebuilds);

    // A sub-theme's new version is a change.
    server.setReply(Endpoint::ThemeList, Reply::json(200, kListSubBumped));
    screen->refreshOnlineThemesInBackground();
    ASSERT_TRUE(listsAnswered(4));
    EXPECT_NE(screen->onlineThemes(), first.get());
    EXPECT_EQ(g_rebuilds, rebuilds + 1);

    // During a download the new list is kept for the next rebuild.
    screen->showDownloadForTesting("dawn", 0);
    server.setReply(Endpoint::ThemeList, Reply::json(200, kList));
    const Strong<NSArray> before = screen->onlineThemes();
    rebuilds = g_rebuilds;
    screen->refreshOnlineThemesInBackground();
    ASSERT_TRUE(listsAnswered(5));
    EXPECT_NE(screen->onlineThemes(), before.get());
    EXPECT_EQ(g_rebuilds, rebuilds);
}

TEST_F(ServerTabTest, EachReappearanceAfterTheFirstLoadRefreshes) {
    server.setReply(Endpoint::ThemeList, Reply::json(200, kList));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->viewWillAppear(false);
    EXPECT_TRUE(server.requestsTo(Endpoint::ThemeList).empty()) << "not before the first load";
    selectTab(screen, 1);
    ASSERT_TRUE(listsAnswered(1));
    screen->viewWillAppear(false);
    ASSERT_TRUE(listsAnswered(2));
    EXPECT_EQ(server.requestsTo(Endpoint::ThemeList).size(), 2u);
}

class SyncTest : public ThemeCentreTest {
protected:
    /// Taps the sync button and waits for the alert after the progress alert.
    bool sync(LSThemeCenterVC* screen, const char* expectedTitle) {
        screen->syncConfigTap();
        HostRunUntilIdle();
        return waitFor([&] {
            // The progress alert goes away animated before the result shows.
            advance(0.1);
            UIAlertController* a = alert();
            return a && a->title() && a->title()->str() == expectedTitle;
        });
    }
};

TEST_F(SyncTest, WithTheBuiltInThemeNothingIsSent) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->syncConfigTap();
    HostRunUntilIdle();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSCentreNoticeTitle);
    EXPECT_EQ(alert()->message()->str(), kLSCentreSyncBuiltIn);
    EXPECT_TRUE(server.requestsTo(Endpoint::Config).empty());
}

TEST_F(SyncTest, AChangedConfigurationOffersARestartAndTheSameOneSaysItIsCurrent) {
    writeTheme("dawn", "Dawn");
    writeTheme("dawn.b", "DawnB", "dawn");
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("dawn.b"));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->syncConfigTap();
    // The progress alert is up at once; the reply may take it away as soon
    // as the main queue runs.
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), nullptr);
    EXPECT_EQ(alert()->message()->str(), kLSCentreSyncing);
    EXPECT_TRUE(alert()->actions()->empty());
    HostRunUntilIdle();
    ASSERT_TRUE(waitFor([&] {
        advance(0.1);
        return alert() && alert()->title() && alert()->title()->str() == kLSCentreSyncDone;
    }));
    // A sub-theme syncs through its parent.
    ASSERT_EQ(server.requestsTo(Endpoint::Config).size(), 1u);
    EXPECT_EQ(server.requestsTo(Endpoint::Config)[0].rawId, "dawn");
    EXPECT_EQ(alert()->message()->str(), kLSCentreSyncDoneMessage);
    EXPECT_EQ(objc::as<UIAlertAction>(alert()->actions()->objectAtIndex(0))->style(), UIAlertActionStyleDestructive);
    ASSERT_TRUE(alert()->triggerAction(kLSCentreLater));
    HostRunUntilIdle();
    EXPECT_FALSE(HostPendingExitRequest().requested);

    ASSERT_TRUE(sync(screen, kLSCentreUpToDate));
    EXPECT_EQ(alert()->message()->str(), kLSCentreUpToDateMessage);
    alert()->triggerAction(kLSCentreOK);
    HostRunUntilIdle();

    server.setReply(Endpoint::Config, Reply::json(200, R"({"code":0,"data":{"colors":{"bg":"#303030"}}})"));
    ASSERT_TRUE(sync(screen, kLSCentreSyncDone));
    ASSERT_TRUE(alert()->triggerAction(kLSCentreRestartNow));
    HostRunUntilIdle();
    EXPECT_TRUE(HostPendingExitRequest().requested);
    EXPECT_EQ(HostPendingExitRequest().code, 0);
}

TEST_F(SyncTest, ATransportErrorIsReported) {
    writeTheme("dawn", "Dawn");
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("dawn"));
    server.setReply(Endpoint::Config, Reply::json(200, R"({"code":0,"data":{"a":1}})").resetAfter(0));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(sync(screen, kLSCentreSyncFailed));
    ASSERT_NE(alert()->message(), nullptr);
    EXPECT_GT(alert()->message()->length(), 0u);
}

} // namespace
