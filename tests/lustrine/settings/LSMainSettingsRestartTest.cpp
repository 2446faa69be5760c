// The flows of the main screen that end with the host exiting: the main
// switch, the restart prompt and its overlay, enabling the chosen theme on
// the clock, and the one exit that every restart goes through.

#include "SettingsHostSupport.h"
#include "support/LaunchImageRebuildFakes.h"

#include "lustrine/settings/LSHostExit.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

UILabel* labelWithText(UIView* root, std::string_view text) {
    if (auto* l = objc::as<UILabel>(root); l && l->text() && l->text()->view() == text) return l;
    for (const Strong<UIView>& s : root->subviews()) {
        if (UILabel* found = labelWithText(s.get(), text)) return found;
    }
    return nullptr;
}

bool exited() { return HostPendingExitRequest().requested; }

class RestartTest : public SettingsHostTest {
protected:
    void TearDown() override {
        LSSetThemeEnableRebuilderForTesting(nullptr);
        SettingsHostTest::TearDown();
    }
    LSMainSettingsVC* open() {
        start(false);
        show("settings");
        EXPECT_TRUE(tapRow(visiblePage(), kLSEntryTitle));
        return objc::as<LSMainSettingsVC>(visiblePage());
    }
    static UISwitch* mainSwitch(LSMainSettingsVC* screen) {
        return objc::as<UISwitch>(screen->mainScroll()->viewWithTag(kLSMainSwitchTag));
    }
    fs::path snapshots() const { return container().path() / "Library/SplashBoard/Snapshots"; }
};

TEST_F(RestartTest, SwitchingOffResetsTheLaunchImageAndTheOverlayEndsTheHostAfterItsFades) {
    fs::create_directories(snapshots());
    std::ofstream(snapshots() / "launch.ktx") << "old";
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    mainSwitch(screen)->simulateTap();
    HostRunUntilIdle();
    EXPECT_FALSE(LSSettings::shared()->pluginEnabled());
    EXPECT_FALSE(fs::exists(snapshots()));

    UIAlertController* prompt = alert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title()->str(), kLSRestartPromptTitle);
    EXPECT_EQ(prompt->message()->str(), kLSRestartPromptMessage);
    Strong<NSArray> actions = prompt->actions();
    ASSERT_EQ(actions->count(), 2u);
    EXPECT_EQ(objc::as<UIAlertAction>(actions->objectAtIndex(0))->style(), UIAlertActionStyleDestructive);
    EXPECT_EQ(objc::as<UIAlertAction>(actions->objectAtIndex(1))->style(), UIAlertActionStyleCancel);

    ASSERT_TRUE(prompt->triggerAction(kLSRestartNow));
    UIWindow* window = HostKeyWindow();
    UIView* overlay = window->subviews().back().get();
    EXPECT_TRUE(CGRectEqualToRect(overlay->frame(), window->bounds()));
    EXPECT_EQ(overlay->alpha(), 1);
    UILabel* label = labelWithText(overlay, kLSRestarting);
    ASSERT_NE(label, nullptr);
    // Fade in 0.25 s, hold 0.8 s, fade out 0.3 s, then 0.2 s to the exit.
    advance(1.5);
    EXPECT_FALSE(exited());
    EXPECT_EQ(label->alpha(), 0);
    advance(0.1);
    ASSERT_TRUE(exited());
    EXPECT_EQ(HostPendingExitRequest().code, 0);
}

struct SwitchOnCase {
    const char* name;
    const char* activeId;
    bool asksToEnable;
};

class SwitchingOn : public RestartTest, public ::testing::WithParamInterface<SwitchOnCase> {};

TEST_P(SwitchingOn, AskToEnableOnlyAThemeOfTheUsersOwn) {
    const SwitchOnCase& c = GetParam();
    LSSettings::shared()->setPluginEnabled(NO);
    LSSettings::shared()->setActiveThemeId(c.activeId);
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(mainSwitch(screen)->isOn());
    mainSwitch(screen)->simulateTap();
    HostRunUntilIdle();
    EXPECT_TRUE(LSSettings::shared()->pluginEnabled());
    ASSERT_NE(alert(), nullptr);
    if (!c.asksToEnable) {
        EXPECT_EQ(alert()->title()->str(), kLSRestartPromptTitle);
        return;
    }
    EXPECT_EQ(alert()->title()->str(), kLSEnableThemeTitle);
    EXPECT_EQ(alert()->message()->str(), kLSEnableThemeMessage);
    ASSERT_TRUE(alert()->triggerAction(kLSLater));
    HostRunUntilIdle();
    EXPECT_EQ(alert(), nullptr);
    advance(10);
    EXPECT_FALSE(exited());
    EXPECT_TRUE(LSSettings::shared()->pluginEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchingOn,
                         ::testing::Values(SwitchOnCase{"NoTheme", "", false},
                                           SwitchOnCase{"BuiltInTheme", "lustrine.default", false},
                                           SwitchOnCase{"OwnTheme", "dawn", true}),
                         [](const ::testing::TestParamInfo<SwitchOnCase>& info) { return std::string(info.param.name); });

using rebuildfakes::g_heldRebuild;
using rebuildfakes::rebuildAtOnceOnAnotherQueue;
using rebuildfakes::rebuildHeldBack;

struct EnableCase {
    const char* name;
    LSThemeEnableRebuilder rebuilder;
    double exitsAt;
};

class EnablingATheme : public RestartTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnablingATheme, TheSequenceShowsItsStepsAndExitsWhenTheLaunchImageAllows) {
    const EnableCase& c = GetParam();
    LSSetThemeEnableRebuilderForTesting(c.rebuilder);
    LSSettings::shared()->setPluginEnabled(NO);
    LSSettings::shared()->setActiveThemeId("dawn");
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    mainSwitch(screen)->simulateTap();
    HostRunUntilIdle();
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(alert()->triggerAction(kLSEnableNow));
    UIWindow* window = HostKeyWindow();
    UIView* overlay = window->subviews().back().get();
    UILabel* label = labelWithText(overlay, kLSEnablingTheme);
    ASSERT_NE(label, nullptr);
    double now = 0;
    auto until = [&](double t) {
        advance(t - now);
        now = t;
    };
    until(1.0);
    EXPECT_EQ(label->text()->str(), kLSEnablingTheme);
    until(1.9);
    EXPECT_EQ(label->text()->str(), kLSEnableDone);
    until(2.3);
    EXPECT_EQ(label->text()->str(), kLSRestarting);
    until(c.exitsAt - 0.08);
    EXPECT_FALSE(exited());
    until(c.exitsAt + 0.08);
    ASSERT_TRUE(exited());
    EXPECT_EQ(HostPendingExitRequest().code, 0);
    g_heldRebuild = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnablingATheme,
                         ::testing::Values(EnableCase{"LaunchImageReady", &rebuildAtOnceOnAnotherQueue, 3.3},
                                           EnableCase{"LaunchImageLate", &rebuildHeldBack, 5.3}),
                         [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

TEST_F(RestartTest, WithoutAKeyWindowTheEnableSequenceExitsOnceWhenTheLaunchImageIsReadyOrAfterFiveSeconds) {
    LSSetThemeEnableRebuilderForTesting(&rebuildHeldBack);
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    UIApplication::sharedApplication()->setKeyWindow(nullptr);
    screen->enableThemeAndRestart(NSStr("dawn"));
    advance(4.9);
    EXPECT_FALSE(exited());
    ASSERT_TRUE(g_heldRebuild);
    g_heldRebuild();
    HostRunUntilIdle();
    ASSERT_TRUE(exited());
    HostClearExitRequest();
    // The five-second fallback finds the host already ended.
    advance(1);
    EXPECT_FALSE(exited());
    g_heldRebuild = nullptr;
}

TEST_F(RestartTest, TheExitFromAnotherThreadWaitsForTheMainQueue) {
    start(false);
    std::thread worker([] { LSExitHostForRestart(); });
    worker.join();
    EXPECT_FALSE(exited());
    LSPlatformDrainMainQueue();
    ASSERT_TRUE(exited());
    EXPECT_EQ(HostPendingExitRequest().code, 0);

    HostClearExitRequest();
    LSExitHostForRestart();
    EXPECT_TRUE(exited());
}

} // namespace
