// Start-up against the host model: what it installs, registers and schedules
// for each way the process can start. Every test is a fresh process, as every
// launch of the host is.

#include "StartupTestSupport.h"

#include "host/services/MMBubbleImageProvider.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/widgets/LSWidgetLocation.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITabBarController.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

size_t observerCount() { return NSNotificationCenter::defaultCenter()->observerCount(); }

int jobs(LSStartupJob job) { return LSStartupJobCount(job); }

void writeFile(const fs::path& file, const char* text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

bool styleRecorded() { return NSUserDefaults::standardUserDefaults()->objectForKey(kLSLaunchStyleKey) != nullptr; }

} // namespace

using StartupTest = StartupHostTest;

TEST_F(StartupTest, InstallsEveryHookAndAddedMethodWithThePluginOn) {
    launch(options());
    LSStartup();

    EXPECT_EQ(filledSlots(), 275);
    EXPECT_EQ(answeredAddedMethods(), 30);
    for (const LSInstallRow& row : LSInstallTable()) {
        Class cls = row.hostClass.resolve();
        ASSERT_NE(cls, nullptr) << row.number;
        for (const LSReplacedSite& site : row.replaced) {
            Class target = site.classSide ? objc::object_getClass(cls) : cls;
            SEL sel = objc::sel_registerName(site.selector);
            EXPECT_EQ(objc::class_getMethodImp(target, sel).raw, site.body) << row.number << " " << site.selector;
            // The original is the host's method, never our own body again.
            const objc::Imp* original = site.slot->current();
            ASSERT_NE(original, nullptr) << row.number << " " << site.selector;
            EXPECT_NE(original->raw, site.body) << row.number << " " << site.selector;
        }
        for (const LSAddedSite& m : row.added)
            EXPECT_EQ(objc::class_getMethodImp(cls, objc::sel_registerName(m.selector)).raw, m.body) << m.selector;
    }
    EXPECT_TRUE(LSStartupReady());
}

TEST_F(StartupTest, HookedMethodsStillDoWhatTheHostsOwnDo) {
    HostLaunchResult host = launch(options());
    Class imageClass = objc::objc_getClass("UIImage");
    auto named = [&](const char* name) {
        return objc::send<Strong<NSObject>>(imageClass, SEL_("imageNamed:"), NSStr(name));
    };
    Strong<NSObject> avatarBefore = named("DefaultProfileHead_phone");
    ASSERT_NE(avatarBefore, nullptr);
    const UIEdgeInsets insetsBefore = MMBubbleImageProvider::providerForSender(true)->edgeInsets();
    NSObject* managerBefore = objc::send<NSObject*>(objc::objc_getClass("PMPluginManager"), SEL_("sharedInstance"));

    LSStartup();

    // Class side, object result.
    Strong<NSObject> avatarAfter = named("DefaultProfileHead_phone");
    ASSERT_NE(avatarAfter, nullptr);
    EXPECT_TRUE(CGSizeEqualToSize(objc::as<UIImage>(avatarAfter.get())->size(), objc::as<UIImage>(avatarBefore.get())->size()));
    EXPECT_EQ(named("no such image"), nullptr);
    // Class side, held object.
    EXPECT_EQ(objc::send<NSObject*>(objc::objc_getClass("PMPluginManager"), SEL_("sharedInstance")), managerBefore);
    // A struct result.
    const UIEdgeInsets insetsAfter = MMBubbleImageProvider::providerForSender(true)->edgeInsets();
    EXPECT_EQ(insetsAfter.top, insetsBefore.top);
    EXPECT_EQ(insetsAfter.left, insetsBefore.left);
    EXPECT_EQ(insetsAfter.bottom, insetsBefore.bottom);
    EXPECT_EQ(insetsAfter.right, insetsBefore.right);

    // setFrame: and layoutSubviews of the tab bar, its UITabBar and UIView
    // layers all hooked: the items still follow the bar's width.
    auto* tabs = objc::as<UITabBarController>(host.rootViewController);
    ASSERT_NE(tabs, nullptr);
    UITabBar* bar = tabs->tabBar();
    bar->setFrame(CGRectMake(0, 852 - 83, 300, 83));
    bar->layoutIfNeeded();
    std::vector<CGRect> items;
    for (const auto& sub : bar->subviews())
        if (std::string_view(objc::class_getName(sub->isa())) == "MMTabBarItemView") items.push_back(sub->frame());
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_DOUBLE_EQ(items[i].origin.x, 75.0 * double(i)) << i;
        EXPECT_DOUBLE_EQ(items[i].size.width, 75.0) << i;
    }

    // Arguments reach the original: a view and a layer keep the colour given.
    Strong<UIView> view = UIView::make(CGRectMake(0, 0, 10, 10));
    view->setBackgroundColor(UIColor::redColor());
    ASSERT_NE(view->backgroundColor(), nullptr);
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::redColor()));
    CGColorRef blue = CGColorCreateSRGB(0, 0, 1, 1);
    view->layer()->setBackgroundColor(blue);
    EXPECT_EQ(view->layer()->backgroundColor(), blue);
}

TEST_F(StartupTest, SchedulesTheWeUIMergeAtHalfASecondAndTheCheckAtTwoSeconds) {
    launch(options());
    LSStartup();
    EXPECT_TRUE(LSStartupReady());
    EXPECT_EQ(jobs(LSStartupJob::IconCachesCleared), 1);

    LSPlatformAdvanceClock(0.49);
    EXPECT_EQ(jobs(LSStartupJob::WeUIColors), 0);
    LSPlatformAdvanceClock(0.01);
    EXPECT_EQ(jobs(LSStartupJob::WeUIColors), 1);
    LSPlatformAdvanceClock(1.49);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 0);
    LSPlatformAdvanceClock(0.01);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 1);
    LSPlatformAdvanceClock(10);
    EXPECT_EQ(jobs(LSStartupJob::WeUIColors), 1);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 1);
}

TEST_F(StartupTest, RegistersTheWatermarkStyleAndGlassBarObservers) {
    HostLaunchOptions o = options();
    o.appearance = HostAppearance::Dark;
    launch(o);
    const size_t before = observerCount();
    LSStartup();
    EXPECT_EQ(observerCount(), before + 5);

    postAndDeliver(UIApplicationUserDidTakeScreenshotNotification);
    EXPECT_EQ(jobs(LSStartupJob::ScreenshotTaken), 1);
    postAndDeliver(UIScreenCapturedDidChangeNotification);
    EXPECT_EQ(jobs(LSStartupJob::ScreenCaptureChanged), 1);
    postAndDeliver(UIApplicationWillEnterForegroundNotification);
    postAndDeliver(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(jobs(LSStartupJob::LiquidBarRefresh), 2);

    ASSERT_FALSE(styleRecorded());
    postAndDeliver(UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(styleRecorded());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(kLSLaunchStyleKey));
}

TEST_F(StartupTest, LoadsTheStoredWidgetPosition) {
    launch(options());
    NSUserDefaults::standardUserDefaults()->setDouble(31.25, kLSWidgetLatitudeKey);
    NSUserDefaults::standardUserDefaults()->setDouble(-121.5, kLSWidgetLongitudeKey);
    LSStartup();
    EXPECT_EQ(LSWidgetLatitude(), 31.25);
    EXPECT_EQ(LSWidgetLongitude(), -121.5);
}

TEST_F(StartupTest, ARaisingThemeLoadLeavesTheFlagDownButKeepsTheHooksAndTheCheck) {
    static objc::Original<void()> s_reload;
    MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("reloadActiveTheme"),
                    +[](LSThemeResourceStore*, SEL) { NSException::raise("LSThemeBroken", "the theme is broken"); },
                    &s_reload);
    launch(options());
    const size_t before = observerCount();
    LSStartup();

    EXPECT_FALSE(LSStartupReady());
    EXPECT_EQ(filledSlots(), 275);
    // The steps after the failing one did not run.
    EXPECT_EQ(jobs(LSStartupJob::IconCachesCleared), 0);
    // Watermark, foreground and became-active; no background observer.
    EXPECT_EQ(observerCount(), before + 4);
    postAndDeliver(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(styleRecorded());
    postAndDeliver(UIApplicationWillEnterForegroundNotification);
    postAndDeliver(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(jobs(LSStartupJob::LiquidBarRefresh), 2);
    postAndDeliver(UIApplicationUserDidTakeScreenshotNotification);
    EXPECT_EQ(jobs(LSStartupJob::ScreenshotTaken), 1);

    LSPlatformAdvanceClock(2.0);
    EXPECT_EQ(jobs(LSStartupJob::WeUIColors), 0);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 1);
}

TEST_F(StartupTest, RunsOnlyOnce) {
    launch(options());
    LSStartup();
    const size_t observers = observerCount();
    LSStartup();
    EXPECT_EQ(observerCount(), observers);
    LSPlatformAdvanceClock(3);
    EXPECT_EQ(jobs(LSStartupJob::WeUIColors), 1);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 1);
    // Installing again would have put our own bodies into the slots, and the
    // first layout would recurse without end.
    Strong<UIView> view = UIView::make(CGRectMake(0, 0, 10, 10));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(filledSlots(), 275);
}

TEST_F(StartupTest, WithoutThePluginManagerItsRowsAreSkipped) {
    HostLaunchOptions o = options();
    o.pluginManagerPresent = false;
    launch(o);
    LSStartup();
    EXPECT_EQ(filledSlots(1, 4), 6);
    EXPECT_EQ(filledSlots(5, 109), 266);
    EXPECT_EQ(answeredAddedMethods(), 30);
    EXPECT_TRUE(LSStartupReady());
}

TEST_F(StartupTest, AppliesTheBuildMarkerAlsoWhenSwitchedOff) {
    launch(options());
    LSSettings::shared()->setEntryMode(2);
    LSSettings::shared()->setLastLoadedVersion("rescue.v2-1.5.2");
    LSSettings::shared()->setPluginEnabled(NO);
    LSStartup();
    EXPECT_EQ(LSSettings::shared()->entryMode(), 0);
    EXPECT_EQ(LSSettings::shared()->lastLoadedVersion()->str(), kLSBuildMarker);
}

// --- the extension switched off

enum class SwitchedOffBy { Key, MirrorFile };

void PrintTo(SwitchedOffBy by, std::ostream* os) { *os << (by == SwitchedOffBy::Key ? "the key" : "the mirror file"); }

class StartupSwitchedOffTest : public StartupHostTest, public ::testing::WithParamInterface<SwitchedOffBy> {};

TEST_P(StartupSwitchedOffTest, InstallsOnlyTheSettingsEntryAndResetsTheLaunchImage) {
    launch(options());
    if (GetParam() == SwitchedOffBy::Key) {
        NSUserDefaults::standardUserDefaults()->setBool(false, LSSettingRowForProperty("pluginEnabled")->key);
    } else {
        writeFile(LSPluginEnabledBackupPath()->str(), "0");
    }
    ASSERT_FALSE(LSSettings::shared()->pluginEnabled());
    const fs::path snapshots = root() / "Library/SplashBoard/Snapshots";
    const fs::path cache = fs::path(LSDocumentsPath()->str()) / "Lustrine/launch_cache";
    writeFile(snapshots / "sceneID:com.tencent.xin-default" / "A1B2@3x.ktx");
    writeFile(cache / "theme-1" / "light.ktx");
    const fs::path themes = fs::path(LSThemesPath()->str());
    writeFile(themes / "installed" / "theme-1" / "theme.json");
    const size_t before = observerCount();

    LSStartup();

    EXPECT_EQ(filledSlots(1, 4), 9);
    EXPECT_EQ(answeredAddedMethods(1, 4), 1);
    EXPECT_EQ(filledSlots(5, 109), 0);
    EXPECT_EQ(answeredAddedMethods(5, 109), 0);
    EXPECT_FALSE(fs::exists(snapshots));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(root() / "Library/SplashBoard"));
    EXPECT_TRUE(fs::exists(themes / "installed" / "theme-1" / "theme.json"));
    EXPECT_FALSE(LSStartupReady());

    EXPECT_EQ(observerCount(), before);
    for (const char* name : {UIApplicationUserDidTakeScreenshotNotification, UIScreenCapturedDidChangeNotification,
                             UIApplicationDidEnterBackgroundNotification, UIApplicationWillEnterForegroundNotification,
                             UIApplicationDidBecomeActiveNotification})
        postAndDeliver(name);
    LSPlatformAdvanceClock(3);
    for (LSStartupJob job : {LSStartupJob::WeUIColors, LSStartupJob::DelayedStartupCheck, LSStartupJob::LiquidBarRefresh,
                             LSStartupJob::ScreenshotTaken, LSStartupJob::ScreenCaptureChanged,
                             LSStartupJob::IconCachesCleared})
        EXPECT_EQ(jobs(job), 0) << static_cast<int>(job);
    EXPECT_FALSE(styleRecorded());
}

INSTANTIATE_TEST_SUITE_P(, StartupSwitchedOffTest, ::testing::Values(SwitchedOffBy::Key, SwitchedOffBy::MirrorFile),
                         [](const auto& info) { return info.param == SwitchedOffBy::Key ? "Key" : "MirrorFile"; });

// --- another app

class StartupForeignHostTest : public StartupHostTest,
                               public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(StartupForeignHostTest, InstallsAndChangesNothing) {
    HostLaunchOptions o = options();
    o.bundleIdentifier = GetParam();
    launch(o);
    // Switched off and due for the marker: neither the launch snapshots nor
    // the settings may be touched in a process that is not the host.
    LSSettings::shared()->setPluginEnabled(NO);
    LSSettings::shared()->setEntryMode(2);
    const fs::path snapshot = root() / "Library/SplashBoard/Snapshots/scene/A@3x.ktx";
    writeFile(snapshot);
    const size_t before = observerCount();

    LSStartup();

    EXPECT_EQ(filledSlots(), 0);
    EXPECT_EQ(answeredAddedMethods(), 0);
    EXPECT_EQ(observerCount(), before);
    EXPECT_TRUE(fs::exists(snapshot));
    EXPECT_EQ(LSSettings::shared()->entryMode(), 2);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(LSSettingRowForProperty("lastLoadedVersion")->key),
              nullptr);
    LSPlatformAdvanceClock(3);
    EXPECT_EQ(jobs(LSStartupJob::DelayedStartupCheck), 0);
    EXPECT_FALSE(LSStartupReady());
}

INSTANTIATE_TEST_SUITE_P(, StartupForeignHostTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("com.example.notes")),
                         [](const auto& info) { return info.param ? "Notes" : "NilIdentifier"; });
