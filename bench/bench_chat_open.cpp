// Opening the host's chat screen with the sample theme, whose chat
// background is an animated GIF, with the extension started against the
// same opening with no extension in the process. The figure is the main
// thread's extra time per opening: its processor time, so that background
// work (the GIF's decoding on its own queue) counts only where it holds the
// main thread up. Target: at most 16 ms more than without the extension.
//
// An opening starts from the session list at rest and ends once the host
// is idle again with every queue drained: the chat pushed and laid out, the
// decode queue finished and what it handed back to the main queue applied,
// and the clock moved on by a second so that the delayed passes the hooks
// queued have run. Before each opening with the extension the GIF frame
// cache is emptied, so every opening decodes the background as the first
// one after a start does; the image file cache is kept, as it is when the
// chat is opened again (both are emptied in "cold" openings).
//
// The ratio is taken in turns, as in bench_chat_layout: a twin of this
// program, forked at start before anything is set up, holds the host
// without the extension and opens the chat when asked; this process opens
// it with the extension, both pinned to one processor.

#include "bench/support/HostSceneBench.h"
#include "bench/support/TwinProcessBench.h"
#include "bench/support/RatioReporter.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/ui/LSGIFView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// Openings before timing, so that what is filled once per process (class
/// caches, the host's own images, fonts) is not counted on either side.
constexpr int kWarmUpOpens = 2;
/// Openings per side in one turn.
constexpr uint32_t kOpensPerTurn = 3;
constexpr double kSettleSeconds = 1.0;
constexpr double kTargetExtraMs = 16.0;

struct Session : hostscene::HostScene {};

Session& session() {
    static Session s_session;
    return s_session;
}

/// Every queue drained: the decode queue's work handed back and applied.
void drainQueues() {
    HostRunUntilIdle();
    LSGIFView::waitForPendingDecodes();
    LSPlatformDrainMainQueue();
    HostRunUntilIdle();
}

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct OpenTime {
    double mainSeconds = 0;  // the main thread's processor time
    double wallSeconds = 0;
};

/// One opening of the chat from the session list at rest.
bool openChat(Session& s, bool cold, OpenTime* time) {
    std::string error;
    if (!HostShowScreen("sessions", &error)) return s.fail("the session list did not open: " + error);
    drainQueues();
    if (s.extensionStarted) {
        LSGIFView::clearFrameCache();
        if (cold) LSClearImageCache();
    }
    const double cpu = threadSeconds();
    const auto wall = std::chrono::steady_clock::now();
    if (!HostShowScreen("chat", &error)) return s.fail("the chat screen did not open: " + error);
    drainQueues();
    LSPlatformAdvanceClock(kSettleSeconds);
    drainQueues();
    if (time) {
        time->mainSeconds = threadSeconds() - cpu;
        time->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    return true;
}

/// Whether an animated GIF view plays somewhere under `view`.
bool playsGIF(UIView* view) {
    if (!view) return false;
    if (auto* gif = objc::as<LSGIFView>(view); gif && gif->isAnimating()) return true;
    for (const Strong<UIView>& sub : view->subviews())
        if (playsGIF(sub.get())) return true;
    return false;
}

bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    if (!s.launchHost("ls-bench-open")) return false;
    for (int i = 0; i < kWarmUpOpens; ++i)
        if (!openChat(s, false, nullptr)) return false;
    return true;
}

bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    if (!s.launchWithExtension()) return false;
    // Past start-up's delayed jobs (the colour merge at 0.5 s).
    LSPlatformAdvanceClock(kSettleSeconds);
    HostRunUntilIdle();
    if (!LSThemeAliasIsGIF("bg_chat")) return s.fail("the sample theme's chat background is not a GIF");
    for (int i = 0; i < kWarmUpOpens; ++i)
        if (!openChat(s, false, nullptr)) return false;
    if (!playsGIF(HostKeyWindow())) return s.fail("the chat shows no animated background");
    return true;
}

// --- the twin: the host without the extension, in a second process

struct TwinAnswer {
    int64_t mainNs = -1;  // -1: its host did not come up
    int64_t wallNs = -1;
};

twinbench::TwinProcess<TwinAnswer>& twin() {
    static twinbench::TwinProcess<TwinAnswer> s_twin;
    return s_twin;
}

/// The twin's batch: `opens` openings without the extension.
TwinAnswer openInTwin(uint32_t opens) {
    Session& s = session();
    TwinAnswer answer;
    if (!bringUpHost(s)) return answer;
    answer = {0, 0};
    for (uint32_t i = 0; i < opens; ++i) {
        OpenTime t;
        if (!openChat(s, false, &t)) return TwinAnswer();
        answer.mainNs += int64_t(t.mainSeconds * 1e9);
        answer.wallNs += int64_t(t.wallSeconds * 1e9);
    }
    return answer;
}

void startTwin() {
    twin().start(&openInTwin, [] { session().removeContainer(); });
}

/// The twin's times for `opens` openings, or false.
bool twinOpen(uint32_t opens, int cpu, OpenTime* total) {
    TwinAnswer answer;
    if (!twin().ask(opens, cpu, &answer) || answer.mainNs < 0) return false;
    *total = {double(answer.mainNs) * 1e-9, double(answer.wallNs) * 1e-9};
    return true;
}

/// What one benchmark found, for the final lines.
struct Result {
    size_t turns = 0;
    double offMain = 0, onMain = 0, extraMain = 0;  // medians per opening, seconds
    double offWall = 0, onWall = 0;
};
Result g_warm, g_cold;

/// One iteration is one turn: the twin opens the chat kOpensPerTurn times
/// without the extension, then this process as often with it. The time
/// reported is the main thread's extra time per opening.
void measureInTurns(benchmark::State& state, bool cold, Result* result) {
    Session& s = session();
    if (!startExtension(s)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const twinbench::ProcessorPin pin;
    const int cpu = pin.cpu();
    OpenTime ignored;
    if (!twinOpen(1, cpu, &ignored)) {
        state.SkipWithError("the twin without the extension did not open the chat");
        return;
    }
    std::vector<double> offMain, onMain, extra, offWall, onWall;
    for (auto _ : state) {
        OpenTime off;
        if (!twinOpen(kOpensPerTurn, -1, &off)) {
            state.SkipWithError("the twin stopped answering");
            break;
        }
        OpenTime on;
        for (uint32_t i = 0; i < kOpensPerTurn; ++i) {
            OpenTime t;
            if (!openChat(s, cold, &t)) {
                state.SkipWithError(s.error.c_str());
                break;
            }
            on.mainSeconds += t.mainSeconds;
            on.wallSeconds += t.wallSeconds;
        }
        offMain.push_back(off.mainSeconds / kOpensPerTurn);
        onMain.push_back(on.mainSeconds / kOpensPerTurn);
        extra.push_back((on.mainSeconds - off.mainSeconds) / kOpensPerTurn);
        offWall.push_back(off.wallSeconds / kOpensPerTurn);
        onWall.push_back(on.wallSeconds / kOpensPerTurn);
        state.SetIterationTime(std::max(0.0, extra.back()));
    }
    if (extra.empty()) return;
    using twinbench::median;
    *result = {extra.size(), median(offMain), median(onMain), median(extra), median(offWall), median(onWall)};
    state.counters["off_main_ms"] = result->offMain * 1e3;
    state.counters["on_main_ms"] = result->onMain * 1e3;
    state.counters["extra_main_ms"] = result->extraMain * 1e3;
}

void BM_ChatOpenInTurns(benchmark::State& state) { measureInTurns(state, false, &g_warm); }
void BM_ChatOpenColdInTurns(benchmark::State& state) { measureInTurns(state, true, &g_cold); }

void printExtraTime(const char* what, const Result& r) {
    if (r.turns == 0) {
        std::printf("%s: not measured\n", what);
        return;
    }
    std::printf("%s: the main thread spends %.1f ms more with the extension (target <= %.0f ms), median of %zu "
                "turns against the twin without it; main thread off %.1f ms, on %.1f ms; wall off %.1f ms, "
                "on %.1f ms per opening\n",
                what, r.extraMain * 1e3, kTargetExtraMs, r.turns, r.offMain * 1e3, r.onMain * 1e3,
                r.offWall * 1e3, r.onWall * 1e3);
}

// The turns keep their own figures; the reporter's times are not needed.
void summary(const ratiobench::RatioReporter&) {
    printExtraTime("opening the chat", g_warm);
    printExtraTime("opening the chat cold (image cache emptied too)", g_cold);
}

} // namespace

int main(int argc, char** argv) {
    startTwin();
    for (auto* fn : {&BM_ChatOpenInTurns, &BM_ChatOpenColdInTurns}) {
        benchmark::RegisterBenchmark(fn == &BM_ChatOpenInTurns ? "BM_ChatOpenInTurns" : "BM_ChatOpenColdInTurns", fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(15)
            ->Repetitions(1);
    }
    ratiobench::runBenchmarks(argc, argv, summary);
    twin().stop();
    session().removeContainer();
    return 0;
}
