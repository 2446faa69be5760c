// One layout pass of the host's chat screen holding 30 messages, with the
// extension started over the sample theme and the message cells' features
// on (merged runs, the flat layout, per-message time labels and nameplates)
// against the same pass with no extension in the process. Target: "on"
// costs at most 1.5x "off".
//
// The settings are written into the container's user defaults before the
// host comes up; without the extension nothing reads them.
//
// In blocks, both run in this process. The extension's hooks cannot be
// taken out again once installed, so "off" runs first: the host alone, brought up
// in-process in a fresh container that already holds the sample theme,
// imported and activated. For "on" the extension starts in the same process
// (every hook installed, the theme loaded, theming on) and the host is
// launched again, so that the chat screen is built through the hooks as it
// is on the phone, where the extension starts before the first screen.
//
// A layout pass marks every view of the chat controller's view (background,
// header bar, top tips, table, visible cells and their bubbles, input bar)
// and of the navigation bar above it as needing layout, lays them out, and
// then lets the main queue run what the pass handed to it. The hooks'
// layoutSubviews and viewDidLayoutSubviews bodies run in it, whatever they
// currently do.
//
// A shared machine's load moves between the two blocks, so the ratio is
// also taken in turns: a twin of this program, forked at start before
// anything is set up, holds the host without the extension and runs a batch
// of passes when asked; this process then runs the same batch with the
// extension on, both on one processor. The median of the per-turn ratios is
// the figure stated first; the ratio of the two blocks follows it.
//
// The platform runs on the virtual clock, so nothing moves in time (GIF
// frames, timers) between passes; each pass sees the same screen. Counters:
// messages in the chat, visible cells, views marked per pass before timing
// and after it (a growing count means a hook adds views at every layout).

#include "bench/support/HostSceneBench.h"
#include "bench/support/TwinProcessBench.h"
#include "bench/support/RatioReporter.h"
#include "host/chat/ChatControllers.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMessages = 30;
/// Passes run before timing, so that first-use work (image decoding, caches
/// filled on first lookup) is not counted.
constexpr int kWarmUpPasses = 3;
/// Long enough for the push animation of the chat and for start-up's delayed
/// merge of the theme's colours (0.5 s), short of its 2 s server check,
/// which does not touch the chat screen.
constexpr double kSettleSeconds = 1.0;
/// Passes per side in one turn of the paired measurement: some tens of
/// milliseconds, short against changes of the machine's load.
constexpr uint32_t kPassesPerTurn = 30;

/// The chat screen on top of the launched host.
struct ChatScreen {
    Strong<WCChatContentViewController> chat;
    Strong<UIView> root;
    Strong<UIView> navigationBar;
    size_t messages = 0;
};

/// The process's host, with the screen it measures.
struct Session : hostscene::HostScene {
    ChatScreen screen;
};

Session& session() {
    static Session s_session;
    return s_session;
}

bool openChat(Session& s) {
    std::string error;
    if (!HostShowScreen("chat", &error)) return s.fail("the chat screen did not open: " + error);
    // The chat is pushed with the system's animation; time has to pass for
    // it to end, and for start-up's delayed colour merge when the extension
    // runs.
    HostRunUntilIdle();
    LSPlatformAdvanceClock(kSettleSeconds);
    HostRunUntilIdle();
    UIWindow* window = HostKeyWindow();
    auto* tabs = window ? objc::as<UITabBarController>(window->rootViewController()) : nullptr;
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    auto* chat = nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
    if (!chat) return s.fail("the chat controller is not on top of the Chats tab");
    ChatScreen screen;
    screen.chat = Strong<WCChatContentViewController>(chat);
    screen.root = Strong<UIView>(chat->view());
    screen.navigationBar = Strong<UIView>(nav->navigationBar());
    // The node list holds the time lines too, each a row of its own.
    if (NSArray* nodes = chat->messageNodes()) {
        for (NSObject* node : *nodes) screen.messages += dynamic_cast<WCMessageWrap*>(node) != nullptr;
    }
    if (screen.messages != kMessages)
        return s.fail("the chat holds " + std::to_string(screen.messages) + " messages, not " +
                      std::to_string(kMessages));
    s.screen = std::move(screen);
    return true;
}

/// The features the cells are measured with, on before the host starts.
void turnFeaturesOn() {
    LSSettings* settings = LSSettings::shared();
    settings->setBubbleMergeEnabled(true);
    settings->setBubbleFlatLayoutEnabled(true);
    settings->setMsgTimeEnabled(true);
    settings->setNameplateEnabled(true);
}

/// The host alone, with the sample theme waiting in its container.
bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    if (!s.launchHost("ls-bench-cells", &turnFeaturesOn)) return false;
    return openChat(s);
}

/// Starts the extension in the running process and launches the host again
/// over it, as a restart with the extension loaded does.
bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    s.screen = ChatScreen();
    if (!s.launchWithExtension()) return false;
    return openChat(s);
}

/// One layout pass of the chat screen; answers how many views it marked.
size_t layoutPass(const ChatScreen& screen) {
    return hostscene::layoutPass(screen.root.get(), screen.navigationBar.get());
}

size_t visibleCells(const ChatScreen& screen) {
    UITableView* table = screen.chat->tableView();
    Strong<NSArray> cells = table ? table->visibleCells() : nullptr;
    return cells ? cells->count() : 0;
}

void measure(benchmark::State& state, const ChatScreen& screen) {
    size_t viewsBefore = 0;
    for (int i = 0; i < kWarmUpPasses; ++i) viewsBefore = layoutPass(screen);
    size_t views = viewsBefore;
    for (auto _ : state) views = layoutPass(screen);
    state.counters["messages"] = double(screen.messages);
    state.counters["cells"] = double(visibleCells(screen));
    state.counters["views"] = double(viewsBefore);
    // A hook that adds views on every layout shows here as growth.
    state.counters["views_end"] = double(views);
}


double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

using twinbench::median;

// --- the twin: the host without the extension, in a second process

twinbench::TwinProcess<int64_t>& twin() {
    static twinbench::TwinProcess<int64_t> s_twin;
    return s_twin;
}

/// The twin's batch: the time of `passes` passes in nanoseconds, -1 when
/// its host did not come up.
int64_t passInTwin(uint32_t passes) {
    Session& s = session();
    if (!bringUpHost(s)) return -1;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < passes; ++i) layoutPass(s.screen);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void startTwin() {
    twin().start(&passInTwin, [] { session().removeContainer(); });
}

void stopTwin() { twin().stop(); }

/// The twin's time for `passes` passes in seconds, or a negative value.
double twinSeconds(uint32_t passes, int cpu = -1) {
    int64_t ns = -1;
    if (!twin().ask(passes, cpu, &ns)) return -1;
    return ns < 0 ? -1 : double(ns) * 1e-9;
}

/// What the paired measurement found, for the final line.
struct InTurns {
    size_t turns = 0;
    double medianRatio = 0;
    double offSeconds = 0;   // median per pass
    double onSeconds = 0;
};
InTurns g_inTurns;

void BM_MessageCellsOff(benchmark::State& state) {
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

void BM_MessageCellsOn(benchmark::State& state) {
    Session& s = session();
    if (!startExtension(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measure(state, s.screen);
}


/// One iteration is one turn: the twin's batch "off", then the same batch
/// here "on". The time reported is the "on" batch's per pass. Both sides
/// stay on the processor this one runs on: they take turns, so neither
/// waits for the other, and on different processors they would meet
/// different load and caches.
void BM_MessageCellsInTurns(benchmark::State& state) {
    Session& s = session();
    if (!startExtension(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const twinbench::ProcessorPin pin;
    const int cpu = pin.cpu();
    if (twinSeconds(kWarmUpPasses, cpu) < 0) {
        state.SkipWithError("the twin without the extension did not bring up the chat");
        return;
    }
    for (int i = 0; i < kWarmUpPasses; ++i) layoutPass(s.screen);
    std::vector<double> ratios, offTimes, onTimes;
    for (auto _ : state) {
        const double off = twinSeconds(kPassesPerTurn);
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t i = 0; i < kPassesPerTurn; ++i) layoutPass(s.screen);
        const double on = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (off <= 0) {
            state.SkipWithError("the twin stopped answering");
            break;
        }
        ratios.push_back(on / off);
        offTimes.push_back(off / kPassesPerTurn);
        onTimes.push_back(on / kPassesPerTurn);
        state.SetIterationTime(on / kPassesPerTurn);
    }
    if (ratios.empty()) return;
    g_inTurns = {ratios.size(), median(ratios), median(offTimes), median(onTimes)};
    state.counters["turns"] = double(ratios.size());
    state.counters["median_ratio"] = g_inTurns.medianRatio;
    state.counters["off_us"] = g_inTurns.offSeconds * 1e6;
}

void registerBenchmarks() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_MessageCellsOff", &BM_MessageCellsOff),
                    benchmark::RegisterBenchmark("BM_MessageCellsOn", &BM_MessageCellsOn)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return fastest(v); });
    }
    // One iteration is a turn of both sides, so some seconds give a few
    // dozen turns.
    benchmark::RegisterBenchmark("BM_MessageCellsInTurns", &BM_MessageCellsInTurns)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(60)
        ->Repetitions(1);
}

// The turns against the twin, then the ratio of each side's runs in this
// process, the repetitions' median and fastest.
void summary(const ratiobench::RatioReporter& times) {
    if (g_inTurns.turns > 0) {
        std::printf("message cells on/off = %.2fx (target <= 1.5x): median of %zu turns against the twin without "
                    "the extension; off %.1f us, on %.1f us per pass\n",
                    g_inTurns.medianRatio, g_inTurns.turns, g_inTurns.offSeconds * 1e6,
                    g_inTurns.onSeconds * 1e6);
    }
    const std::vector<double> off = times.runs("BM_MessageCellsOff"), on = times.runs("BM_MessageCellsOn");
    if (off.empty() || on.empty()) {
        if (g_inTurns.turns == 0)
            std::printf("message cells on/off: not measured (run 'off' and 'on', 'off' first, or 'in turns')\n");
        return;
    }
    std::printf("message cells on/off, in one process, off first = %.2fx; median of %zu and %zu runs, fastest "
                "runs %.2fx; off %.1f us, on %.1f us per pass\n",
                median(on) / median(off), on.size(), off.size(), fastest(on) / fastest(off), median(off) / 1e3,
                median(on) / 1e3);
}

} // namespace

int main(int argc, char** argv) {
    startTwin();
    registerBenchmarks();
    // Five runs of each by default, so that the ratio can be taken of
    // medians and of the fastest runs; flags given on the command line come
    // later and win.
    ratiobench::runBenchmarks(argc, argv, summary, {"--benchmark_repetitions=5", "--benchmark_min_time=1"});
    stopTwin();
    session().removeContainer();
    return 0;
}
