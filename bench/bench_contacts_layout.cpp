// One layout pass of the host's contacts page, a page with a navigation
// bar, with the extension started over the sample theme (its bar image
// behind a transparent bar, the page background, the bar and blur hooks)
// against the same pass with no extension in the process. Target: "on"
// costs at most 2x "off".
//
// Both run in this process, "off" first: the extension's hooks cannot be
// taken out again once installed. "off" is the host alone, in a fresh
// container that already holds the sample theme, imported and activated;
// for "on" the extension starts in the same process and the host is
// launched again over it, as a restart with the extension does.
//
// A layout pass marks every view of the page's view and of the navigation
// bar as needing layout, lays them out and lets the main queue run what the
// pass handed to it. The platform runs on the virtual clock, so each pass
// sees the same screen. Counters: views marked per pass before timing and
// after it (a growing count means a hook adds views at every layout).

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUpPasses = 3;
/// Long enough for start-up's delayed merge of the theme's colours (0.5 s)
/// and the pages' delayed re-clears.
constexpr double kSettleSeconds = 1.0;

// The source tree as the build names it: a path from this file's name
// would be relative to the build folder when the compiler cache shortens it.
fs::path repository() { return LUSTRINE_SOURCE_DIR; }

fs::path samplePackage() {
    const fs::path zip = repository() / "examples" / "themes" / "sample.zip";
    std::error_code ec;
    return fs::exists(zip, ec) ? zip : repository() / "examples" / "themes" / "sample";
}

/// The contacts page on top of the launched host, and its bar.
struct ContactsScreen {
    Strong<UIViewController> page;
    Strong<UIView> root;
    Strong<UIView> navigationBar;
};

/// The process: its container, the host as last launched and which side of
/// the comparison it is on.
struct Session {
    fs::path container;
    std::string error;
    bool hostUp = false;
    bool extensionStarted = false;
    ContactsScreen screen;
};

Session& session() {
    static Session s_session;
    return s_session;
}

bool fail(Session& s, std::string why) {
    s.error = std::move(why);
    return false;
}

HostLaunchOptions launchOptions(const Session& s) {
    HostLaunchOptions o;
    o.containerRoot = s.container.string();
    // With the plugin manager installed every class of the install table
    // exists, so every hook is in place.
    o.pluginManagerPresent = true;
    o.appearance = HostAppearance::Light;
    return o;
}

/// Imports the sample package and makes it the active theme; only the
/// extension's core is used, no hook is installed by it.
bool installSampleTheme(Session& s) {
    LSThemeRegistry* registry = LSThemeRegistry::shared();
    Strong<NSError> error;
    if (!registry->importFromURL(NSURL::fileURLWithPath(samplePackage().string()), &error))
        return fail(s, "the sample theme could not be imported: " +
                           (error ? error->localizedDescription()->str() : std::string("no reason given")));
    Strong<NSArray> themes = registry->themes();
    for (NSObject* object : *themes) {
        auto* info = objc::as<LSThemeInfo>(object);
        if (!info || info->builtIn()) continue;
        if (registry->activateThemeWithId(info->themeId())) return true;
    }
    return fail(s, "the imported sample theme could not be activated");
}

bool openContacts(Session& s) {
    std::string error;
    if (!HostShowScreen("contacts", &error)) return fail(s, "the contacts page did not open: " + error);
    HostRunUntilIdle();
    LSPlatformAdvanceClock(kSettleSeconds);
    HostRunUntilIdle();
    UIWindow* window = HostKeyWindow();
    auto* tabs = window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr;
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    UIViewController* page = nav ? nav->topViewController() : nullptr;
    if (!page || !nav->navigationBar() || nav->isNavigationBarHidden()) return fail(s, "the contacts page shows no navigation bar");
    s.screen = ContactsScreen{Strong<UIViewController>(page), Strong<UIView>(page->view()), Strong<UIView>(nav->navigationBar())};
    return true;
}

bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    s.hostUp = true;
    LSPlatformUseVirtualClock();
    std::string pattern = (fs::temp_directory_path() / "ls-bench-contacts-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail(s, "no temporary container");
    s.container = pattern;
    LSPlatformSetContainerRoot(s.container.string());
    if (!installSampleTheme(s)) return false;
    HostLaunchResult host = HostLaunchInProcess(launchOptions(s));
    if (!host.ok) return fail(s, "the host did not launch: " + host.error);
    HostRunUntilIdle();
    return openContacts(s);
}

bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    s.extensionStarted = true;
    s.screen = ContactsScreen();
    LSStartup();
    if (!LSStartupReady()) return fail(s, "the extension started but did not load the theme");
    HostLaunchResult host = HostLaunchInProcess(launchOptions(s));
    if (!host.ok) return fail(s, "the host did not launch again: " + host.error);
    HostRunUntilIdle();
    if (!openContacts(s)) return false;
    if (!LSThemingActive()) return fail(s, "theming is not active after start-up");
    return true;
}

void markSubtree(UIView* view, size_t* views) {
    view->setNeedsLayout();
    ++*views;
    // By index, since a hook on setNeedsLayout may add or remove subviews.
    const std::vector<Strong<UIView>>& subviews = view->subviews();
    for (size_t i = 0; i < subviews.size(); ++i) markSubtree(subviews[i].get(), views);
}

size_t layoutPass(const ContactsScreen& screen) {
    size_t views = 0;
    markSubtree(screen.root.get(), &views);
    markSubtree(screen.navigationBar.get(), &views);
    screen.root->layoutIfNeeded();
    screen.navigationBar->layoutIfNeeded();
    CATransaction::flush();
    LSPlatformDrainMainQueue();
    return views;
}

void measure(benchmark::State& state, const ContactsScreen& screen) {
    size_t viewsBefore = 0;
    for (int i = 0; i < kWarmUpPasses; ++i) viewsBefore = layoutPass(screen);
    size_t views = viewsBefore;
    for (auto _ : state) views = layoutPass(screen);
    state.counters["views"] = double(viewsBefore);
    state.counters["views_end"] = double(views);
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ContactsLayoutOff(benchmark::State& state) {
    Session& s = session();
    if (s.extensionStarted) {
        state.SkipWithError("the extension is already started in this process; the 'off' pass must run first");
        return;
    }
    if (!bringUpHost(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measure(state, s.screen);
}

void BM_ContactsLayoutOn(benchmark::State& state) {
    Session& s = session();
    if (!startExtension(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measure(state, s.screen);
}

/// Keeps each repetition's time per pass so that the ratio can be stated at
/// the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            m_times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::vector<double>& off = m_times["BM_ContactsLayoutOff"];
        const std::vector<double>& on = m_times["BM_ContactsLayoutOn"];
        if (off.empty() || on.empty()) {
            std::printf("contacts layout on/off: not measured (run 'off' and 'on', 'off' first)\n");
            return;
        }
        std::printf("contacts layout on/off = %.2fx (target <= 2x), in one process, off first; median of %zu and %zu "
                    "runs, fastest runs %.2fx; off %.1f us, on %.1f us per pass\n",
                    median(on) / median(off), on.size(), off.size(), fastest(on) / fastest(off), median(off), median(on));
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_ContactsLayoutOff", &BM_ContactsLayoutOff),
                    benchmark::RegisterBenchmark("BM_ContactsLayoutOn", &BM_ContactsLayoutOn)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
    // Five runs of each by default, so that the ratio is taken of medians
    // and of the fastest runs; flags given on the command line come later
    // and win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", minTime = "--benchmark_min_time=0.5";
    args.insert(args.begin() + 1, {repetitions.data(), minTime.data()});
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const fs::path container = session().container;
    if (!container.empty()) {
        std::error_code ec;
        fs::remove_all(container, ec);
    }
    return 0;
}
