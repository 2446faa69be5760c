// +[UIImage imageNamed:] for a tab icon the theme replaces: answered by the
// theme through the extension's hook (the store's decoded image cached, the
// usual case once a screen has been shown), against the host's own
// catalogue answering the same name with the extension not started. Target:
// "theme" costs at most 2x "host".
//
// Both run in this process, "host" first: the extension's hooks cannot be
// taken out again once installed. The host is launched in a fresh container
// that holds a theme with the icon; "host" asks before the extension
// starts, "theme" after LSStartup has installed the hooks and loaded the
// theme. Each side warms up first, so the catalogue's drawing and the
// store's decoding are done before timing. The virtual clock keeps
// anything else from running in between. The theming gate reads the
// extension's switch on every themed answer; what that read costs alone is
// measured too and stated beside the ratio.

#include "bench/support/HostSceneBench.h"
#include "bench/support/RatioReporter.h"
#include "host/launcher/HostLauncher.h"
#include "lustrine/core/LSSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIImage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

/// The host's name of the Chats tab's icon; the theme's "tab_wechat" replaces it.
constexpr const char* kName = "tabbar_mainNormal";
constexpr int kWarmUp = 100;

/// The process's host, with the name it asks for.
struct Session : hostscene::HostScene {
    Strong<NSString> name;
};

Session& session() {
    static Session s_session;
    return s_session;
}

/// The host launched in a fresh container holding an active theme whose
/// Chats tab icon is a 3x picture of 28 points.
bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    const hostscene::ThemeFolder theme{"bench-icons", {{"res/tab_wechat@3x.png", hostscene::png(CGPixel{200, 40, 60, 255}, 84, 84)}}};
    if (!s.launchHostWithTheme("ls-bench-named", theme)) return false;
    s.name = NSString::make(kName);
    return true;
}

bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    if (!s.startExtension()) return false;
    HostRunUntilIdle();
    return true;
}

void run(benchmark::State& state, bool themed) {
    Session& s = session();
    if (!(themed ? startExtension(s) : bringUpHost(s))) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Strong<UIImage> first = UIImage::imageNamed(s.name);
    if (!first) {
        state.SkipWithError("no image for the name");
        return;
    }
    // The theme's icon is 28 points at 3x, the host's drawn at 1x scale of the screen.
    if (themed != (first->scale() == 3 && first->renderingMode() == UIImageRenderingModeAlwaysOriginal)) {
        state.SkipWithError(themed ? "the theme did not answer" : "the host did not answer");
        return;
    }
    for (int i = 0; i < kWarmUp; ++i) {
        Strong<UIImage> image = UIImage::imageNamed(s.name);
        benchmark::DoNotOptimize(image.get());
    }
    for (auto _ : state) {
        Strong<UIImage> image = UIImage::imageNamed(s.name);
        benchmark::DoNotOptimize(image.get());
    }
}

void BM_ImageNamedHost(benchmark::State& state) { run(state, false); }
void BM_ImageNamedTheme(benchmark::State& state) { run(state, true); }

/// What the theming gate's read of the extension's switch costs alone: every
/// themed answer pays it (the mirror file's reading is kept for the main
/// loop's turn, and none passes while timing, so this is the kept reading).
void BM_PluginEnabledRead(benchmark::State& state) {
    if (!startExtension(session())) {
        state.SkipWithError(session().error.c_str());
        return;
    }
    LSSettings* settings = LSSettings::shared();
    for (auto _ : state) benchmark::DoNotOptimize(settings->pluginEnabled());
}

// In this order: the host's side has to run before the hooks are installed.
BENCHMARK(BM_ImageNamedHost);
BENCHMARK(BM_ImageNamedTheme);
BENCHMARK(BM_PluginEnabledRead);

// With repetitions the fastest run or the median counts.
void summary(const ratiobench::RatioReporter& times) {
    const double host = times.fastest("BM_ImageNamedHost"), theme = times.fastest("BM_ImageNamedTheme");
    if (host > 0 && theme > 0)
        std::printf("imageNamed: theme (cached) / host catalogue: %.2fx (target <= 2x)\n", theme / host);
    const double gate = times.fastest("BM_PluginEnabledRead");
    if (host > 0 && theme > 0 && gate > 0)
        std::printf("  of which the gate's pluginEnabled read: %.0f ns; the rest / host catalogue: %.2fx\n", gate,
                    (theme - gate) / host);
}

} // namespace

int main(int argc, char** argv) {
    ratiobench::runBenchmarks(argc, argv, summary);
    session().removeContainer();
    return 0;
}
