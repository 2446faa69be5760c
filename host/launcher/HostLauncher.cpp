#include "host/launcher/HostLauncher.h"

#include "host/services/HostAvatarServer.h"

#include "platform/foundation/NSDateFormatter.h"

#include "host/plugin/PMPluginManager.h"
#include "host/root/HostRoot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LSProcess.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct LauncherState {
    Strong<UIWindow> window;
    /// The opened extension library; it stays open for the life of the
    /// process, as an injected library does.
    void* extension = nullptr;
    std::string extensionPath;
};

LauncherState& state() {
    static LauncherState s_state;
    return s_state;
}

std::mutex& exitMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

HostExitRequest& exitSlot() {
    static HostExitRequest s_request;
    return s_request;
}

std::string freshContainer() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "lustrine-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

/// The environment the host finds at start: container, bundle, appearance,
/// and the outside plugin manager when it is installed.
bool prepare(const HostLaunchOptions& options, HostLaunchResult& result) {
    // The phone the host runs on keeps China time, as the host's own time
    // lines do.
    if (Strong<NSTimeZone> china = NSTimeZone::timeZoneWithName("Asia/Shanghai")) NSTimeZone::setDefaultTimeZone(china.get());
    std::string root = options.containerRoot.empty() ? freshContainer() : options.containerRoot;
    if (root.empty()) {
        result.error = "could not make a temporary folder for the app container";
        return false;
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) {
        result.error = "could not make the app container " + root + ": " + ec.message();
        return false;
    }
    LSPlatformSetContainerRoot(root);
    result.containerRoot = LSPlatformContainerRoot();

    if (options.bundleIdentifier) LSPlatformSetMainBundleIdentifier(NSStr(*options.bundleIdentifier));
    else LSPlatformSetMainBundleIdentifier(nullptr);

    const bool dark = options.appearance == HostAppearance::Dark;
    UIApplication::setUp(dark);
    // setUp makes the application once; a later launch in the same process
    // still starts in the asked appearance.
    UIApplication::setSystemAppearance(dark);

    // The plugin manager is another library of the install; it is in place
    // before the extension starts and looks for it.
    if (options.pluginManagerPresent) HostRegisterPluginManager();
    return true;
}

/// The host's root: the tab bar controller with its four tabs (微信, 通讯录,
/// 发现, 我), built after the host model is loaded.
Strong<UIViewController> makeRootViewController() { return HostMakeRootViewController(); }

/// Opens the extension as the jailbreak loader does: its constructor runs
/// the start-up before the call returns.
bool openExtension(const HostLaunchOptions& options, HostLaunchResult& result) {
    std::string path = options.extensionPath.empty() ? HostDefaultExtensionPath() : options.extensionPath;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) {
        result.error = "the extension library was not found at " + (path.empty() ? std::string("(unknown)") : path) +
                       "; build the target lustrine_dylib or pass another path";
        return false;
    }
    LauncherState& s = state();
    if (s.extension && s.extensionPath == path) {
        result.extensionPath = path;
        return true;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = dlerror();
        result.error = "could not open the extension library " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    s.extension = handle;
    s.extensionPath = path;
    result.extensionPath = path;
    return true;
}

HostLaunchResult launch(const HostLaunchOptions& options, bool openLibrary) {
    HostLaunchResult result;
    // Before the data set is made: the contacts' head images point at it.
    HostStartAvatarServer();
    if (!prepare(options, result)) return result;
    if (options.beforeStart) options.beforeStart();
    if (openLibrary && !openExtension(options, result)) return result;

    LauncherState& s = state();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIViewController> root = makeRootViewController();
    window->setRootViewController(root.get());
    window->makeKeyAndVisible();
    s.window = window;
    HostRunUntilIdle();

    result.ok = true;
    result.application = UIApplication::sharedApplication();
    result.window = window.get();
    result.rootViewController = window->rootViewController();
    return result;
}

/// Whether an animation in the subtree of `layer` is still to end by
/// itself. Animations that repeat without end, or that stay after they end,
/// never finish, so they are not waited for.
bool hasFinishingAnimation(const CALayer* layer) {
    if (!layer) return false;
    for (const std::string& key : layer->animationKeys()) {
        const CAAnimation* a = layer->animationForKey(key.c_str());
        if (!a || !a->isRemovedOnCompletion()) continue;
        if (std::isinf(a->repeatCount()) || a->repeatCount() > 1e6f) continue;
        return true;
    }
    for (const auto& sub : layer->sublayers()) {
        if (hasFinishingAnimation(sub.get())) return true;
    }
    return false;
}

/// One turn of main-queue work and layout; answers whether nothing ran.
bool quietOnce() {
    size_t ran = LSPlatformDrainMainQueue();
    UIView::layoutAllWindowsIfNeeded();
    CATransaction::flush();
    ran += LSPlatformDrainMainQueue();
    return ran == 0;
}

bool settledOnce() {
    if (!quietOnce()) return false;
    for (const auto& window : UIApplication::sharedApplication()->allWindows()) {
        if (hasFinishingAnimation(window->layer())) return false;
    }
    return true;
}

} // namespace

HostLaunchResult HostLaunch(const HostLaunchOptions& options) { return launch(options, options.loadExtension); }

HostLaunchResult HostLaunchInProcess(const HostLaunchOptions& options) { return launch(options, false); }

std::string HostDefaultExtensionPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path().parent_path() / "lib" / "libLustrine.so").string();
}

UIWindow* HostKeyWindow() { return state().window.get(); }

bool HostRunUntilIdle(double maxRealSeconds) {
    if (LSPlatformClockIsVirtual()) {
        const bool lockstep = LSPlatformClockIsLockstep();
        for (int i = 0; i < 100; ++i) {
            if (lockstep) LSPlatformWaitForBackgroundWork();
            if (settledOnce()) return true;
        }
        return false;
    }
    // Work handed over by the timer thread (a zero delay dispatch_after, a
    // timer due now) arrives a moment later, so idle means a short quiet
    // spell after a settled turn.
    constexpr double kQuietSeconds = 0.003;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (settledOnce()) {
            LSPlatformRunMainLoop(kQuietSeconds);
            if (settledOnce()) return true;
        } else {
            LSPlatformRunMainLoop(0.001);
        }
    }
    return settledOnce();
}

void HostRunUntilSettled(double horizonSeconds) {
    if (!LSPlatformClockIsLockstep()) {
        HostRunUntilIdle();
        return;
    }
    const double until = CACurrentMediaTime() + horizonSeconds;
    // A block that keeps scheduling itself without delay ends the wait too.
    for (int turn = 0; turn < 10000; ++turn) {
        // Animations end with the clock, so only work and layout are waited
        // for here.
        for (int i = 0; i < 100; ++i) {
            LSPlatformWaitForBackgroundWork();
            if (quietOnce()) break;
        }
        const double next = LSPlatformNextOneShotFireTime();
        if (!(next <= until)) return;
        // The advance runs what falls due on the way, the item itself among them.
        LSPlatformAdvanceClock(std::max(0.0, next - CACurrentMediaTime()));
    }
}

void HostSetAppearance(HostAppearance appearance) {
    const bool dark = appearance == HostAppearance::Dark;
    if (UIApplication::systemAppearanceIsDark() != dark) UIApplication::setSystemAppearance(dark);
    HostRunUntilIdle();
}

void HostInstallExitRecorder() {
    HostClearExitRequest();
    LSPlatformSetExitHandler([](int code) {
        std::lock_guard lock(exitMutex());
        exitSlot() = HostExitRequest{true, code};
    });
}

HostExitRequest HostPendingExitRequest() {
    std::lock_guard lock(exitMutex());
    return exitSlot();
}

void HostClearExitRequest() {
    std::lock_guard lock(exitMutex());
    exitSlot() = HostExitRequest{};
}
