/*
 * Launches the host app inside the test process, each time with a temporary folder as its
 * container, and checks the window, tabs, bundle identifier, appearance and loaded library that
 * result. Launch failures must come back as a result with a reason. Other tests cover the exit
 * handler, the screen catalog, the order of appearance calls and the settling of delayed work.
 * Clock, exit handler, hooks and the launched app are shared by the whole process, so a test that
 * changes one of them affects what runs after it.
 */
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/LSProcess.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test its own container folder and a virtual clock. Only the folder is undone
// afterwards; the clock setting stays.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        // mkdtemp replaces the six X characters in place, so the path must be in a writable string
        // and is copied to m_root only after the call has succeeded.
        std::string templ = (fs::temp_directory_path() / "host-launcher-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_root = templ;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw for a file system error, so a folder that
        // cannot be removed does not fail the test.
        fs::remove_all(m_root, ec);
    }
    // The starting point for each launch; tests change single fields on their own copy.
    HostLaunchOptions options() const {
        HostLaunchOptions o;
        o.containerRoot = m_root;
        return o;
    }

    std::string m_root;
};

// A missing controller and a missing title both give an empty string, which recordAppearance()
// uses to leave out controllers without a title.
std::string titleOf(UIViewController* controller) {
    NSString* title = controller ? controller->title() : nullptr;
    return title ? title->str() : std::string();
}

/// The appearance calls that reach the tabs' top controllers (the only
/// controllers with a title), as "title selector".
std::vector<std::string>& appearanceLog() {
    // Created on first use and kept for the whole process, so a test clears it between steps to
    // see only the calls of the next one.
    static std::vector<std::string> s_log;
    return s_log;
}

// Each hook stores the implementation it replaced in its own slot here, and the recorder calls on
// through it.
objc::Original<void(bool)> orig_willAppear, orig_didAppear, orig_willDisappear, orig_didDisappear;

// The slot is a template argument, so every hooked selector gets a plain function of its own that
// knows which original to call, with nothing captured.
template <objc::Original<void(bool)>* Slot>
void recordAppearance(UIViewController* self, SEL cmd, bool animated) {
    (*Slot)(self, cmd, animated);
    // Logged after the original has run, so calls made from inside the original would appear
    // before this entry.
    if (std::string title = titleOf(self); !title.empty()) appearanceLog().push_back(title + " " + objc::sel_getName(cmd));
}

// Replaces the four methods on the base class, so it has to run before the launch whose first
// appearance is to be logged.
void hookAppearanceCalls() {
    Class cls = UIViewController::class_();
    MSHookMessageEx(cls, SEL_("viewWillAppear:"), &recordAppearance<&orig_willAppear>, &orig_willAppear);
    MSHookMessageEx(cls, SEL_("viewDidAppear:"), &recordAppearance<&orig_didAppear>, &orig_didAppear);
    MSHookMessageEx(cls, SEL_("viewWillDisappear:"), &recordAppearance<&orig_willDisappear>, &orig_willDisappear);
    MSHookMessageEx(cls, SEL_("viewDidDisappear:"), &recordAppearance<&orig_didDisappear>, &orig_didDisappear);
}

} // namespace

// Checks the same window by every route: the result, the host's helper and the application must
// all agree on which one is key.
TEST_F(LauncherTest, InProcessLaunchBringsUpTheAppKeyWindowAndTabs) {
    HostLaunchResult host = HostLaunchInProcess(options());
    ASSERT_TRUE(host.ok) << host.error;
    EXPECT_TRUE(host.error.empty());
    EXPECT_EQ(host.containerRoot, m_root);
    EXPECT_EQ(NSHomeDirectory()->str(), m_root);
    EXPECT_TRUE(host.extensionPath.empty());

    EXPECT_EQ(host.application, UIApplication::sharedApplication());
    ASSERT_NE(host.window, nullptr);
    EXPECT_EQ(host.window, HostKeyWindow());
    EXPECT_EQ(host.application->keyWindow(), host.window);
    EXPECT_TRUE(host.window->isKeyWindow());
    EXPECT_FALSE(host.window->isHidden());

    auto* tabBar = objc::as<UITabBarController>(host.rootViewController);
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(host.window->rootViewController(), tabBar);
    Strong<NSArray> tabs = tabBar->viewControllers();
    ASSERT_EQ(tabs->count(), 4u);
    const char* const expected[] = {"微信", "通讯录", "发现", "我"};
    for (NSUInteger i = 0; i < 4; ++i) {
        auto* nav = objc::as<UINavigationController>(tabs->objectAtIndex(i));
        ASSERT_NE(nav, nullptr) << i;
        EXPECT_EQ(titleOf(nav->topViewController()), expected[i]) << i;
    }
    // The first layout happened: the root's view fills the window.
    EXPECT_TRUE(CGRectEqualToRect(tabBar->view()->frame(), host.window->bounds()));
    // Nothing may still be waiting for layout when the launch returns, so callers can read frames
    // without running the loop first.
    EXPECT_FALSE(tabBar->view()->needsLayout());
}

TEST_F(LauncherTest, BundleIdentifierReachesTheMainBundle) {
    struct Case {
        std::optional<std::string> given;
        const char* expected;  // null: nil
    };
    const Case cases[] = {
        {std::string(kHostBundleIdentifier), "com.tencent.xin"},
        {std::nullopt, nullptr},
        {std::string("com.example.other"), "com.example.other"},
    };
    // Launches three times in one process, so each launch must also replace the identifier left by
    // the one before; the middle case has to bring it back to nil.
    for (const Case& c : cases) {
        HostLaunchOptions o = options();
        o.bundleIdentifier = c.given;
        ASSERT_TRUE(HostLaunchInProcess(o).ok);
        Strong<NSString> id = NSBundle::mainBundle()->bundleIdentifier();
        if (!c.expected) {
            EXPECT_EQ(id, nullptr);
        } else {
            ASSERT_NE(id, nullptr) << c.expected;
            EXPECT_EQ(id->str(), c.expected);
        }
    }
    EXPECT_EQ(HostLaunchOptions().bundleIdentifier, std::optional<std::string>("com.tencent.xin"));
}

TEST_F(LauncherTest, AppearanceOptionSetsTheSystemAppearance) {
    HostLaunchOptions o = options();
    o.appearance = HostAppearance::Dark;
    HostLaunchResult host = HostLaunchInProcess(o);
    ASSERT_TRUE(host.ok);
    EXPECT_TRUE(UIApplication::systemAppearanceIsDark());
    EXPECT_TRUE(host.window->traitCollection()->isDark());

    // Changes the appearance after the launch, and the existing window must follow without being
    // made again.
    HostSetAppearance(HostAppearance::Light);
    EXPECT_FALSE(UIApplication::systemAppearanceIsDark());
    EXPECT_FALSE(host.window->traitCollection()->isDark());
}

// The launch without the plug-in manager comes first, so the classes found after the second launch
// are there because of the option.
TEST_F(LauncherTest, PluginManagerExistsOnlyWhenPresent) {
    ASSERT_TRUE(HostLaunchInProcess(options()).ok);
    EXPECT_EQ(objc::objc_getClass("PMPluginManager"), nullptr);

    HostLaunchOptions o = options();
    o.pluginManagerPresent = true;
    ASSERT_TRUE(HostLaunchInProcess(o).ok);
    EXPECT_NE(objc::objc_getClass("PMPluginManager"), nullptr);
    EXPECT_NE(objc::objc_getClass("PMPluginListViewController"), nullptr);
}

TEST_F(LauncherTest, EmptyContainerRootMakesAFreshFolder) {
    HostLaunchOptions o = options();
    o.containerRoot.clear();
    HostLaunchResult host = HostLaunchInProcess(o);
    ASSERT_TRUE(host.ok);
    EXPECT_NE(host.containerRoot, m_root);
    EXPECT_TRUE(fs::is_directory(host.containerRoot));
    EXPECT_TRUE(fs::is_directory(fs::path(host.containerRoot) / "Library" / "Preferences"));
    std::error_code ec;
    // This folder was chosen by the launch and lies outside m_root's control, so TearDown would
    // leave it behind.
    fs::remove_all(host.containerRoot, ec);
}

TEST_F(LauncherTest, MissingExtensionLibraryFailsWithAReason) {
    HostLaunchOptions o = options();
    o.extensionPath = m_root + "/no-such-library.so";
    // HostLaunch is used here because it is the entry that loads the library; the path must appear
    // in the error so that the reader knows which file was meant.
    HostLaunchResult host = HostLaunch(o);
    EXPECT_FALSE(host.ok);
    EXPECT_NE(host.error.find(o.extensionPath), std::string::npos) << host.error;
    EXPECT_EQ(host.window, nullptr);
    // A failed launch must not leave a half-started app with a key window behind.
    EXPECT_EQ(HostKeyWindow(), nullptr);
}

TEST_F(LauncherTest, ALibraryThatIsNotOneFailsWithTheLoadersReason) {
    HostLaunchOptions o = options();
    // The file exists but holds plain text, so this gets past a missing file and fails when the
    // loader tries to open it.
    o.extensionPath = m_root + "/broken.so";
    { std::FILE* f = std::fopen(o.extensionPath.c_str(), "w"); std::fputs("not a library", f); std::fclose(f); }
    HostLaunchResult host = HostLaunch(o);
    EXPECT_FALSE(host.ok);
    EXPECT_NE(host.error.find("could not open"), std::string::npos) << host.error;
}

TEST_F(LauncherTest, LaunchOpensTheExtensionLibraryBesideBin) {
    const std::string library = std::string(LUSTRINE_BINARY_DIR) + "/lib/libLustrine.so";
    ASSERT_TRUE(fs::exists(library)) << "build lustrine_dylib first";
    // The test program sits in bin/, so the default path is the built library.
    EXPECT_EQ(fs::weakly_canonical(HostDefaultExtensionPath()), fs::weakly_canonical(library));

    HostLaunchResult host = HostLaunch(options());
    ASSERT_TRUE(host.ok) << host.error;
    // Both paths are brought to canonical form first, since the same file can be reached through
    // links or dot segments.
    EXPECT_EQ(fs::weakly_canonical(host.extensionPath), fs::weakly_canonical(library));
    // RTLD_NOLOAD never loads anything: it gives a handle only if the library is already in the
    // process, so a non-null result shows that the launch loaded it.
    void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    // A successful dlopen adds a reference even with RTLD_NOLOAD, and this gives it back.
    if (loaded) dlclose(loaded);
    EXPECT_TRUE(host.window->isKeyWindow());
    // The library's constructor ran its start-up: the methods it adds to the
    // host's classes are there, the settings entry's and the chat page's.
    EXPECT_TRUE(objc::class_respondsToSelector(objc::objc_getClass("WCSettingViewController"), SEL_("lsOpenSettings")));
    EXPECT_TRUE(objc::class_respondsToSelector(objc::objc_getClass("WCChatContentViewController"), SEL_("lsApplyChatBackground")));
}

TEST(ExitSeamTest, WithoutAHandlerTheProcessEnds) {
    // EXPECT_EXIT runs the statement in a child process, so the real exit does not end the test
    // program.
    EXPECT_EXIT(LSPlatformExit(3), ::testing::ExitedWithCode(3), "");
}

TEST(ExitSeamTest, TheRecorderKeepsTheRequestAndReturns) {
    HostInstallExitRecorder();
    EXPECT_FALSE(HostPendingExitRequest().requested);
    // With the recorder in place this call returns. Code 0 is used first to show that a request is
    // told apart by its flag and not by a nonzero code.
    LSPlatformExit(0);
    HostExitRequest request = HostPendingExitRequest();
    EXPECT_TRUE(request.requested);
    EXPECT_EQ(request.code, 0);
    LSPlatformExit(7);
    // A later request replaces the earlier one, so the code goes from 0 to 7.
    EXPECT_EQ(HostPendingExitRequest().code, 7);

    HostClearExitRequest();
    EXPECT_FALSE(HostPendingExitRequest().requested);
    // An empty handler brings back the real exit.
    LSPlatformSetExitHandler(nullptr);
    EXPECT_EXIT(LSPlatformExit(5), ::testing::ExitedWithCode(5), "");
}

TEST(ExitSeamTest, SettingAHandlerAnswersThePreviousOne) {
    int seen = -1;
    LSPlatformSetExitHandler([&](int code) { seen = code; });
    // Setting the second handler hands back the first. Calling that with 4 sets seen to 4, while
    // the exit with 9 goes to the empty handler and leaves seen as it was.
    LSExitHandler previous = LSPlatformSetExitHandler([](int) {});
    ASSERT_TRUE(previous);
    previous(4);
    EXPECT_EQ(seen, 4);
    LSPlatformExit(9);
    EXPECT_EQ(seen, 4);
    // Puts the real exit back, so that the empty handler does not swallow exits in later tests.
    LSPlatformSetExitHandler(nullptr);
}

TEST_F(LauncherTest, ShowScreenSelectsTheTabAndRefusesWhatItCannotOpen) {
    HostLaunchResult host = HostLaunchInProcess(options());
    ASSERT_TRUE(host.ok);
    auto* tabBar = objc::as<UITabBarController>(host.rootViewController);
    ASSERT_NE(tabBar, nullptr);

    struct Case {
        const char* screen;
        NSUInteger tab;
    };
    // The first tab comes last in the list, so index 0 is reached by a real change and not just
    // because the app starts there.
    for (const Case& c : {Case{"contacts", 1}, Case{"me", 3}, Case{"discover", 2}, Case{"sessions", 0}}) {
        std::string error;
        ASSERT_TRUE(HostShowScreen(c.screen, &error)) << c.screen << ": " << error;
        EXPECT_EQ(tabBar->selectedIndex(), c.tab) << c.screen;
    }

    std::string error;
    EXPECT_FALSE(HostShowScreen("no-such-screen", &error));
    EXPECT_NE(error.find("unknown screen"), std::string::npos) << error;
    for (const HostScreenInfo& s : HostScreenCatalog()) {
        EXPECT_EQ(HostFindScreen(s.name)->available, s.available);
        // Screens marked as available are not opened here; those that are not must be refused with
        // a different reason from an unknown name.
        if (s.available) continue;
        EXPECT_FALSE(HostShowScreen(s.name, &error)) << s.name;
        EXPECT_NE(error.find("not available"), std::string::npos) << error;
    }
    EXPECT_EQ(HostFindScreen("no-such-screen"), nullptr);
}

TEST(ScreenCatalogTest, ListsTheMainScreensInShootingOrder) {
    std::vector<std::string> names;
    for (const HostScreenInfo& s : HostScreenCatalog()) names.push_back(s.name);
    const std::vector<std::string> expected{"sessions", "chat", "contacts", "discover", "moments", "me", "settings"};
    // Only the beginning of the list is fixed, so further screens may follow. The assertion keeps
    // the range below from running past the end.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
}

TEST_F(LauncherTest, TheFirstScreenAppearsAndNavigationSendsTheLifecycleCalls) {
    hookAppearanceCalls();
    ASSERT_TRUE(HostLaunchInProcess(options()).ok);
    EXPECT_EQ(appearanceLog(), (std::vector<std::string>{"微信 viewWillAppear:", "微信 viewDidAppear:"}));

    appearanceLog().clear();
    ASSERT_TRUE(HostShowScreen("contacts"));
    // The two transitions interleave: the old screen starts to leave, the new one starts to
    // appear, and only then does each finish, the old one first.
    EXPECT_EQ(appearanceLog(), (std::vector<std::string>{"微信 viewWillDisappear:", "通讯录 viewWillAppear:",
                                                         "微信 viewDidDisappear:", "通讯录 viewDidAppear:"}));
    // The shown screen does not appear again.
    appearanceLog().clear();
    // Selecting the tab already shown must send no calls at all.
    ASSERT_TRUE(HostShowScreen("contacts"));
    EXPECT_TRUE(appearanceLog().empty());
}

TEST(SettleTest, UnderTheLockstepClockRunsOneShotWorkWithinTheHorizonAndTheBackgroundWorkItStarts) {
    LSPlatformUseLockstepClock();
    const double start = CACurrentMediaTime();
    std::vector<std::string> ran;
    auto at = [&](double seconds, std::string name) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [&, name] { ran.push_back(name); });
    };
    // A delayed pass that hands work to the background, which reports back.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 10), dispatch_get_main_queue(), [&] {
        dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [&] {
            // A real sleep on another thread, during which the main queue has nothing from it yet.
            // Settling has to wait for this work instead of moving the clock past it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            dispatch_async(dispatch_get_main_queue(), [&] { ran.push_back("reported"); });
        });
    });
    at(2.9, "late pass");
    at(3.5, "beyond");
    int ticks = 0;
    // A repeating timer never runs out, so settling must not wait for it to finish.
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(0.05, true, [&](NSTimer*) { ++ticks; });

    // Within 3 seconds lie the pass at 0.1 and the one at 2.9, while 3.5 is beyond. The background
    // report must come before the late pass although it takes real time.
    HostRunUntilSettled(3.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"reported", "late pass"}));
    // The clock stops at the last piece of one-shot work, 2.9, and does not run on to the limit of
    // 3.0.
    EXPECT_NEAR(CACurrentMediaTime() - start, 2.9, 1e-9);
    // The timer fires every 0.05 seconds along the way: 2.9 / 0.05 = 58.
    EXPECT_EQ(ticks, 58);
    // The timer's block refers to the local counter, so it must not fire again after the test
    // returns.
    repeating->invalidate();
}
