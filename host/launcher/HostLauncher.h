#pragma once
// The launcher: starts the host app the way the phone does. It prepares the
// app container and the bundle, registers the outside plugin manager when it
// is present, opens the extension library the way the jailbreak loader does
// (its constructor runs the extension's start-up) before the first screen
// exists, then builds the key window with the host's root controller, shows
// it and turns the main loop once so that the first layout happens.
//
// Tests bring up the same host in-process with HostLaunchInProcess: every
// step but opening the library, since they link the extension and start it
// themselves.
//
// "Restart": the extension ends the host through the platform's exit seam
// (platform/foundation/LSProcess.h). HostInstallExitRecorder makes such a
// request return instead of ending the process and keeps it, so that a
// runner can start the host again in the same container.

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

#include <functional>
#include <optional>
#include <string>

enum class HostAppearance { Light, Dark };

/// The bundle identifier of the host app.
inline constexpr const char* kHostBundleIdentifier = "com.tencent.xin";

struct HostLaunchOptions {
    /// The container root; empty means a fresh temporary folder.
    std::string containerRoot;
    /// The main bundle's identifier; no value stands for nil.
    std::optional<std::string> bundleIdentifier = std::string(kHostBundleIdentifier);
    /// Whether the outside plugin manager is installed beside the host.
    bool pluginManagerPresent = false;
    HostAppearance appearance = HostAppearance::Light;
    /// Whether HostLaunch opens the extension library.
    bool loadExtension = true;
    /// The extension library; empty means HostDefaultExtensionPath().
    std::string extensionPath;
    /// Runs once the container is in place, before the extension starts and
    /// the host lays out its first screen: preferences written here are
    /// there from the start, as an earlier run would have left them.
    std::function<void()> beforeStart;
};

/// What a launch brought up. The launcher keeps the window alive (as the app
/// delegate's window property does) until the next launch.
struct HostLaunchResult {
    bool ok = false;
    /// Why the launch failed, for a person to read; empty on success.
    std::string error;
    /// The container root in use.
    std::string containerRoot;
    /// The extension library that was opened; empty when none was.
    std::string extensionPath;
    UIApplication* application = nullptr;
    UIWindow* window = nullptr;
    /// The window's root controller (the host's tab bar controller).
    UIResponder* rootViewController = nullptr;

    explicit operator bool() const { return ok; }
};

/// Starts the host as the phone does, opening the extension library when
/// options.loadExtension is set. A library that is missing or fails to open
/// makes a failed result with the reason; nothing is shown then.
HostLaunchResult HostLaunch(const HostLaunchOptions& options);

/// The same host for tests: everything HostLaunch does except opening the
/// library (options.loadExtension and extensionPath are ignored).
HostLaunchResult HostLaunchInProcess(const HostLaunchOptions& options);

/// lib/libLustrine.so beside the running program's bin/ folder.
std::string HostDefaultExtensionPath();

/// The key window the last launch made, or null.
UIWindow* HostKeyWindow();

/// Turns the main loop until the host is idle: queued main-queue work and
/// pending layout passes are done, and no animation that ends by itself is
/// still running. Gives up after `maxRealSeconds` of real time; answers
/// whether it became idle. Under the virtual clock it only drains the
/// queue and lays out, since time stands still there; under the lockstep
/// clock it also lets background work finish first.
bool HostRunUntilIdle(double maxRealSeconds = 5.0);

/// How far ahead HostRunUntilSettled runs the host's pending one-shot work:
/// past the extension's start-up jobs and a screen's delayed passes and
/// animations.
inline constexpr double kHostSettleHorizonSeconds = 3.0;

/// The host as a person sees it once the work it has scheduled is done.
/// Under the lockstep clock: runs until idle, then moves the clock on to
/// each item that fires once (a delayed block, an animation's end) and falls
/// due within `horizonSeconds` from now, until idle again after each; timers
/// and display links that repeat tick on the way and are not waited for.
/// What it leaves is the same on every run, however busy the machine. On
/// another clock it is HostRunUntilIdle.
void HostRunUntilSettled(double horizonSeconds = kHostSettleHorizonSeconds);

/// Switches the system appearance and lets every view take it in.
void HostSetAppearance(HostAppearance appearance);

/// An exit request that the recorder kept.
struct HostExitRequest {
    bool requested = false;
    int code = 0;
};

/// Installs an exit handler that keeps the latest request and returns, so
/// the host stays up until its runner decides what to do.
void HostInstallExitRecorder();
/// The request kept since the recorder was installed or last cleared.
HostExitRequest HostPendingExitRequest();
void HostClearExitRequest();
