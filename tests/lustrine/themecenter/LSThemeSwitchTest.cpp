// The theme switch of the theme centre on the virtual clock: the
// confirmation, the overlay's steps, activation and the mirror file, the
// launch image and the exit at about 3.3 s or 5.3 s, the way without a key
// window, and a theme that is gone by the time the switch activates it.

#include "ThemeCentreTestSupport.h"
#include "support/LaunchImageRebuildFakes.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIButton.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using centretest::labelWithText;

namespace {

// The host records the request and the test keeps running, so an exit can be checked like any
// other state until HostClearExitRequest() clears it.
bool exited() { return HostPendingExitRequest().requested; }

std::string readText(const fs::path& file) {
    // Binary and untrimmed, because one test depends on the exact spaces and line break of the
    // mirror file. A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using rebuildfakes::g_heldRebuild;
using rebuildfakes::g_rebuilds;
using rebuildfakes::rebuildAtOnceOnAnotherQueue;
using rebuildfakes::rebuildHeldBack;

class SwitchTest : public ThemeCentreTest {
protected:
    void SetUp() override {
        ThemeCentreTest::SetUp();
        // The counter and the held rebuild are globals shared by the tests, so each test starts
        // them from nothing.
        g_rebuilds = 0;
        g_heldRebuild = nullptr;
    }
    void TearDown() override {
        // The rebuilder is shared as well. Clearing it brings back the real one, which the last
        // test relies on by setting none. The held rebuild is dropped so that it cannot run during
        // a later test.
        LSSetThemeSwitchRebuilderForTesting(nullptr);
        g_heldRebuild = nullptr;
        ThemeCentreTest::TearDown();
    }
    fs::path snapshots() const { return container().path() / "Library/SplashBoard/Snapshots"; }
    fs::path mirror() const { return fs::path(LSActiveThemeIdPath()->str()); }

    /// The "启用" button of the shown theme with this id.
    static UIButton* activateButton(LSThemeCenterVC* screen, const std::string& themeId) {
        // Buttons are told apart by the theme id attached to them, since their titles are alike.
        // Views of other kinds and buttons without an id are passed over; null means the theme has
        // no such button on the screen.
        UIButton* found = nullptr;
        centretest::walk(screen->scroll(), [&](UIView* v) {
            auto* b = objc::as<UIButton>(v);
            auto* id = b ? objc::as<NSString>(objc::objc_getAssociatedObject(b, kLSCentreThemeIdKey)) : nullptr;
            if (id && id->str() == themeId) found = b;
        });
        return found;
    }

    /// Taps "启用" of the theme and confirms with "启用并重启".
    static bool confirmSwitch(LSThemeCenterVC* screen, const std::string& themeId) {
        // Returns false at the first thing that is missing or worded differently, so asserting on
        // it checks the dialogue too. The alert appears only once the main loop has run, hence the
        // idle run between the tap and the look at it. The callers' clock starts when this
        // returns.
        UIButton* button = activateButton(screen, themeId);
        if (!button) return false;
        button->simulateTap();
        HostRunUntilIdle();
        UIAlertController* a = alert();
        if (!a || a->title()->str() != kLSCentreActivateTitle || a->message()->str() != kLSCentreActivateMessage) return false;
        return a->triggerAction(kLSCentreActivateAndRestart);
    }

    static UIView* overlay() {
        // Looks at the topmost subview alone, so an overlay covered by another view counts as
        // absent. It needs a key window with at least one subview.
        UIView* top = HostKeyWindow()->subviews().back();
        return top->tag() == kLSCentreSwitchOverlayTag ? top : nullptr;
    }
};

struct TimelineCase {
    const char* name;
    const char* themeId;
    LSThemeSwitchRebuilder rebuilder;
    // Seconds after the confirmation; the test looks 0.08 s before and after.
    double exitsAt;
    // True for the built-in theme, which removes the stored launch snapshots where a downloaded
    // theme has its launch image rebuilt.
    bool deletesSnapshots;
};

class SwitchTimeline : public SwitchTest, public ::testing::WithParamInterface<TimelineCase> {};

// Looks at the switch at chosen moments on both sides of its steps. Activation, for instance,
// falls between the looks at 0.45 and 0.55 s.
TEST_P(SwitchTimeline, TheOverlayShowsItsStepsAndTheHostExitsWhenTheLaunchImageAllows) {
    const TimelineCase& c = GetParam();
    LSSetThemeSwitchRebuilderForTesting(c.rebuilder);
    writeTheme("dawn", "Dawn");
    // An old snapshot must exist beforehand, or its absence later would prove nothing.
    fs::create_directories(snapshots());
    std::ofstream(snapshots() / "launch.ktx") << "old";
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(confirmSwitch(screen, c.themeId));
    UIView* cover = overlay();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(CGRectEqualToRect(cover->frame(), HostKeyWindow()->bounds()));
    UILabel* status = labelWithText(cover, kLSCentreSwitching);
    ASSERT_NE(status, nullptr);
    double now = 0;
    // Turns times counted from the confirmation into steps of the clock: until(0.55) after
    // until(0.45) advances by 0.1. The times must therefore be given in rising order.
    auto until = [&](double t) {
        advance(t - now);
        now = t;
    };
    until(0.45);
    // The overlay is fully opaque before the theme changes, so the change happens out of sight.
    EXPECT_EQ(cover->alpha(), 1);
    EXPECT_NE(LSSettings::shared()->activeThemeId()->str(), c.themeId);
    until(0.55);
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), c.themeId);
    EXPECT_EQ(LSTrimmedString(NSStr(readText(mirror())))->str(), c.themeId);
    // The two ways exclude each other: the built-in theme deletes the snapshots and starts no
    // rebuild, a downloaded one keeps them and starts exactly one.
    EXPECT_EQ(fs::exists(snapshots()), !c.deletesSnapshots);
    EXPECT_EQ(g_rebuilds, c.deletesSnapshots ? 0 : 1);
    until(1.9);
    EXPECT_EQ(status->text()->str(), kLSCentreSwitchDone);
    until(2.3);
    EXPECT_EQ(status->text()->str(), kLSCentreRestarting);
    // For an exit at 3.3 s the looks are at 3.22 and 3.38 s, for one at 5.3 s at 5.22 and 5.38 s.
    until(c.exitsAt - 0.08);
    EXPECT_FALSE(exited());
    until(c.exitsAt + 0.08);
    ASSERT_TRUE(exited());
    EXPECT_EQ(HostPendingExitRequest().code, 0);
    // The overlay stays to the end.
    EXPECT_EQ(overlay(), cover);
}

// The built-in theme is given the prompt rebuilder and still leaves at 5.3 s: no rebuild is
// started for it, so nothing brings the exit forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTimeline,
    ::testing::Values(TimelineCase{"DownloadedThemeLaunchImageReady", "dawn", &rebuildAtOnceOnAnotherQueue, 3.3, false},
                      TimelineCase{"DownloadedThemeLaunchImageLate", "dawn", &rebuildHeldBack, 5.3, false},
                      TimelineCase{"BuiltInTheme", "lustrine.default", &rebuildAtOnceOnAnotherQueue, 5.3, true}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, CancellingTheConfirmationLeavesEverythingAsItWas) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildAtOnceOnAnotherQueue);
    writeTheme("dawn", "Dawn");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    activateButton(screen, "dawn")->simulateTap();
    HostRunUntilIdle();
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(alert()->triggerAction(kLSCentreCancel));
    // Eight seconds is past the latest exit at 5.3 s, so a switch started in spite of the cancel
    // would have shown itself.
    advance(8);
    EXPECT_FALSE(exited());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "");
    EXPECT_EQ(g_rebuilds, 0);
}

/// The registry's activation, followed by a mirror file as a test leaves it.
std::string g_mirrorAfterActivation;
// Receives the registry's own implementation from MSHookMessageEx, so the replacement can still
// call it.
objc::Original<BOOL(NSString*, Strong<NSError>*)> g_activate;
BOOL activateThenLeaveMirror(LSThemeRegistry* self, SEL cmd, NSString* themeId, Strong<NSError>* error) {
    // The real activation runs first and its result is passed on; the mirror is overwritten
    // afterwards. The switch then finds the file as the test wants it, whatever the activation
    // wrote.
    const BOOL ok = g_activate(self, cmd, themeId, error);
    NSStr(g_mirrorAfterActivation)->writeToFile(LSActiveThemeIdPath(), true, NSUTF8StringEncoding);
    return ok;
}

TEST_F(SwitchTest, TheMirrorFileIsWrittenOnlyWhenItDoesNotHoldTheId) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildAtOnceOnAnotherQueue);
    MSHookMessageEx(LSThemeRegistry::class_(), SEL_("activateThemeWithId:error:"), &activateThenLeaveMirror, &g_activate);
    writeTheme("dawn", "Dawn");
    writeTheme("dusk", "Dusk");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);

    // Trimmed, this equals the id, so the file counts as right. Had it been written again, the
    // spaces and the line break would be gone, which the comparison after 0.6 s would show.
    g_mirrorAfterActivation = "  dawn \n";
    ASSERT_TRUE(confirmSwitch(screen, "dawn"));
    advance(0.6);
    EXPECT_EQ(readText(mirror()), "  dawn \n");
    advance(5);
    ASSERT_TRUE(exited());
}

TEST_F(SwitchTest, AMirrorFileNamingAnotherThemeGetsTheActivatedId) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildAtOnceOnAnotherQueue);
    MSHookMessageEx(LSThemeRegistry::class_(), SEL_("activateThemeWithId:error:"), &activateThenLeaveMirror, &g_activate);
    writeTheme("dawn", "Dawn");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    // Here the trimmed contents name another theme, so the file has to be written, with the bare
    // id and no line break.
    g_mirrorAfterActivation = "dusk";
    ASSERT_TRUE(confirmSwitch(screen, "dawn"));
    advance(0.6);
    EXPECT_EQ(readText(mirror()), "dawn");
}

TEST_F(SwitchTest, AThemeDeletedMeanwhileStopsTheSwitchWithAnAlertAndChangesNothing) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildAtOnceOnAnotherQueue);
    writeTheme("dawn", "Dawn");
    writeTheme("dusk", "Dusk");
    // An earlier active theme gives the settings and the mirror a value that has to survive the
    // failed switch.
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("dusk"));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(confirmSwitch(screen, "dawn"));
    // Deleted elsewhere before the activation step.
    fs::remove_all(fs::path(LSInstalledThemesPath()->str()) / "Dawn");
    // Without the reload the registry would still list "Dawn". The switch is already confirmed, so
    // the activation step at about 0.5 s is the first to meet the missing theme.
    LSThemeRegistry::shared()->reload();
    advance(0.6);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSCentreSwitchFailed);
    EXPECT_EQ(alert()->message()->str(), "主题不存在");
    EXPECT_EQ(overlay(), nullptr);
    // Long enough for either exit time to pass, so a timer left running would be noticed.
    advance(8);
    EXPECT_FALSE(exited());
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "dusk");
    EXPECT_EQ(readText(mirror()), "dusk");
    EXPECT_EQ(g_rebuilds, 0);
}

TEST_F(SwitchTest, WithoutAKeyWindowTheBuiltInThemeExitsAtOnceAndADownloadedOneWhenItsLaunchImageIsReady) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildHeldBack);
    writeTheme("dawn", "Dawn");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    // Taken away only after the screen is open. From here on overlay() may not be called, as it
    // goes through the key window.
    UIApplication::sharedApplication()->setKeyWindow(nullptr);

    // Without a window there are no timed steps: the theme is active when the call returns, before
    // the clock has moved.
    screen->switchToTheme("dawn", NO);
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "dawn");
    ASSERT_TRUE(g_heldRebuild);
    advance(4.9);
    EXPECT_FALSE(exited());
    // The rebuild finishes at 4.9 s, just before the five-second fallback, so this exit can only
    // come from the rebuild. The idle run delivers the answer to the main queue.
    g_heldRebuild();
    HostRunUntilIdle();
    ASSERT_TRUE(exited());
    // Clearing the request makes a second one visible when the clock passes five seconds.
    HostClearExitRequest();
    // The five-second fallback finds the host already ended.
    advance(1);
    EXPECT_FALSE(exited());

    fs::create_directories(snapshots());
    // No advance follows: the built-in theme waits for no launch image, so the exit is requested
    // and the snapshots are gone within the call.
    screen->switchToTheme(kLSBuiltInThemeId, YES);
    EXPECT_TRUE(exited());
    EXPECT_FALSE(fs::exists(snapshots()));
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), kLSBuiltInThemeId);
}

TEST_F(SwitchTest, WithoutAKeyWindowTheFallbackExitsAfterFiveSeconds) {
    LSSetThemeSwitchRebuilderForTesting(&rebuildHeldBack);
    writeTheme("dawn", "Dawn");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    UIApplication::sharedApplication()->setKeyWindow(nullptr);
    screen->switchToTheme("dawn", NO);
    advance(4.9);
    EXPECT_FALSE(exited());
    // 4.9 + 0.2 = 5.1 s, just past the fallback. The held rebuild is never released, so nothing
    // else can end the host.
    advance(0.2);
    EXPECT_TRUE(exited());
}

TEST_F(SwitchTest, TheRealRebuildWritesTheThemesLaunchCacheBeforeTheExit) {
    // No rebuilder is set in this test, so the real one runs. It gets a theme with a small launch
    // picture to work from.
    const fs::path dir = fs::path(LSInstalledThemesPath()->str()) / "glow";
    themedhost::writeBytes(dir / "theme.json", themedhost::bytesOf(R"({"themeId": "glow", "name": "Glow"})"));
    themedhost::writeBytes(dir / "res/bg_launch.png", themedhost::png({30, 90, 200, 255}, 40, 80));
    LSThemeRegistry::shared()->reload();
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(confirmSwitch(screen, "glow"));
    advance(0.6);
    // The exit waits for the rebuild at most until 5.3 s.
    for (int i = 0; i < 50 && !exited(); ++i) {
        // Background work runs on real threads and does not follow the virtual clock, so it is
        // waited for before the clock moves on. Fifty turns of 0.1 s after the first 0.6 s reach
        // 5.6 s, past the latest exit.
        LSPlatformWaitForBackgroundWork();
        advance(0.1);
    }
    EXPECT_TRUE(exited());
    EXPECT_TRUE(fs::exists(fs::path(LSLaunchCacheFolder("glow")->str()) / "light.ktx"));
}

} // namespace
