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

#include "bench/support/HostSceneBench.h"
#include "bench/support/RatioReporter.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/core/LSHelpers.h"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUpPasses = 3;
/// Long enough for start-up's delayed merge of the theme's colours (0.5 s)
/// and the pages' delayed re-clears.
constexpr double kSettleSeconds = 1.0;

/// The contacts page on top of the launched host, and its bar.
struct ContactsScreen {
    Strong<UIViewController> page;
    Strong<UIView> root;
    Strong<UIView> navigationBar;
};

/// The process's host, with the screen it measures.
struct Session : hostscene::HostScene {
    ContactsScreen screen;
};

Session& session() {
    static Session s_session;
    return s_session;
}

bool openContacts(Session& s) {
    std::string error;
    if (!HostShowScreen("contacts", &error)) return s.fail("the contacts page did not open: " + error);
    HostRunUntilIdle();
    LSPlatformAdvanceClock(kSettleSeconds);
    HostRunUntilIdle();
    UIWindow* window = HostKeyWindow();
    auto* tabs = window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr;
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    UIViewController* page = nav ? nav->topViewController() : nullptr;
    if (!page || !nav->navigationBar() || nav->isNavigationBarHidden()) return s.fail("the contacts page shows no navigation bar");
    s.screen = ContactsScreen{Strong<UIViewController>(page), Strong<UIView>(page->view()), Strong<UIView>(nav->navigationBar())};
    return true;
}

bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    if (!s.launchHost("ls-bench-contacts")) return false;
    return openContacts(s);
}

bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    s.screen = ContactsScreen();
    if (!s.launchWithExtension()) return false;
    return openContacts(s);
}

size_t layoutPass(const ContactsScreen& screen) {
    return hostscene::layoutPass(screen.root.get(), screen.navigationBar.get());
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

// The ratio of each side's runs, the repetitions' median and fastest.
void summary(const ratiobench::RatioReporter& times) {
    const std::vector<double> off = times.runs("BM_ContactsLayoutOff"), on = times.runs("BM_ContactsLayoutOn");
    if (off.empty() || on.empty()) {
        std::printf("contacts layout on/off: not measured (run 'off' and 'on', 'off' first)\n");
        return;
    }
    std::printf("contacts layout on/off = %.2fx (target <= 2x), in one process, off first; median of %zu and %zu "
                "runs, fastest runs %.2fx; off %.1f us, on %.1f us per pass\n",
                median(on) / median(off), on.size(), off.size(), fastest(on) / fastest(off), median(off) / 1e3,
                median(on) / 1e3);
}

} // namespace

int main(int argc, char** argv) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_ContactsLayoutOff", &BM_ContactsLayoutOff),
                    benchmark::RegisterBenchmark("BM_ContactsLayoutOn", &BM_ContactsLayoutOn)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
    // Five runs of each by default, so that the ratio is taken of medians
    // and of the fastest runs; flags given on the command line come later
    // and win.
    ratiobench::runBenchmarks(argc, argv, summary, {"--benchmark_repetitions=5", "--benchmark_min_time=0.5"});
    session().removeContainer();
    return 0;
}
