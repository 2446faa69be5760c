// Launch snapshot encoding of a full 3x screen (1179 x 2556) against the
// astcenc command-line tool on the same picture: 4x4 blocks, the fastest
// preset, the same thread count. The tool reports the time of its coding
// step apart from loading and writing files, and that is what the encoder
// step is held against (target: at most 1.1x). The whole snapshot (drawing,
// encoding, LZFSE, container) is reported beside it for reference.

#include "bench/support/RatioReporter.h"
#include "lustrine/launch/LSAstcEncoder.h"
#include "lustrine/launch/LSLaunchSnapshot.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/uikit/UIImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr uint32_t kWidth = 1179;
constexpr uint32_t kHeight = 2556;

CGColorRef Colour(CGFloat r, CGFloat g, CGFloat b, CGFloat a = 1) { return CGColorCreateGenericRGB(r, g, b, a); }

/// A launch picture: a tall gradient sky, a soft glow, a few rounded cards
/// and discs, the way a theme's launch image is usually composed.
Strong<UIImage> LaunchPicture() {
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef ctx = CGBitmapContextCreate(nullptr, kWidth, kHeight, 8, 0, rgb,
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    const CGFloat sky[] = {0.10, 0.14, 0.32, 1, 0.42, 0.30, 0.58, 1, 0.96, 0.66, 0.52, 1};
    const CGFloat skyStops[] = {0, 0.55, 1};
    CGGradientRef skyGradient = CGGradientCreateWithColorComponents(rgb, sky, skyStops, 3);
    CGContextDrawLinearGradient(ctx, skyGradient, CGPointMake(0, kHeight), CGPointMake(kWidth * 0.3, 0),
                                kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    const CGFloat glow[] = {1, 0.92, 0.75, 0.85, 1, 0.92, 0.75, 0};
    CGGradientRef glowGradient = CGGradientCreateWithColorComponents(rgb, glow, {}, 2);
    CGContextDrawRadialGradient(ctx, glowGradient, CGPointMake(kWidth * 0.7, kHeight * 0.72), 0,
                                CGPointMake(kWidth * 0.7, kHeight * 0.72), kWidth * 0.6, 0);
    CGContextSetFillColorWithColor(ctx, Colour(1, 1, 1, 0.18));
    for (int i = 0; i < 5; ++i) {
        CGRect card = CGRectMake(90, 380 + i * 300, kWidth - 180, 220);
        CGPathRef path = CGPathCreateWithRoundedRect(card, 36, 36, nullptr);
        CGContextAddPath(ctx, path);
        CGContextFillPath(ctx);
    }
    const std::array<std::array<CGFloat, 4>, 4> discs = {{
        {180, 2200, 140, 0.5}, {900, 1900, 90, 0.35}, {600, 300, 220, 0.25}, {1000, 900, 60, 0.6}}};
    for (const auto& d : discs) {
        CGContextSetFillColorWithColor(ctx, Colour(0.98, 0.85, 0.95, d[3]));
        CGContextFillEllipseInRect(ctx, CGRectMake(d[0] - d[2], d[1] - d[2], 2 * d[2], 2 * d[2]));
    }
    CGContextSetStrokeColorWithColor(ctx, Colour(1, 1, 1, 0.7));
    CGContextSetLineWidth(ctx, 6);
    CGContextStrokeEllipseInRect(ctx, CGRectMake(kWidth / 2.0 - 160, kHeight / 2.0 - 160, 320, 320));
    return UIImage::imageWithCGImage(CGBitmapContextCreateImage(ctx), 3);
}

struct Fixture {
    Strong<UIImage> image = LaunchPicture();
    std::vector<uint8_t> pixels = LSSnapshotPixels(image.get(), kWidth, kHeight);
    std::vector<uint8_t> blocks = std::vector<uint8_t>(LSAstcBlockDataSize(kWidth, kHeight));
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("ls-bench-launch-" + std::to_string(::getpid()));
    std::string png;

    Fixture() {
        std::filesystem::create_directories(folder);
        png = (folder / "launch.png").string();
        UIImagePNGRepresentation(image.get())->writeToFile(png, true);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_AstcEncodeStep(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        int written = ls_astc_encode_4x4(f.pixels.data(), kWidth, kHeight, kWidth * 4, f.blocks.data(),
                                         f.blocks.size());
        if (written <= 0) state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(written);
    }
    state.counters["threads"] = LSAstcThreadCount();
}
BENCHMARK(BM_AstcEncodeStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_EncodeSnapshot(benchmark::State& state) {
    Fixture& f = Shared();
    size_t bytes = 0;
    for (auto _ : state) {
        Strong<NSData> file = LSEncodeSnapshot(f.image.get());
        if (!file) state.SkipWithError("encoding failed");
        bytes = file ? file->length() : 0;
    }
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

/// The tool's "Coding time" line in seconds, or a negative value.
double ToolCodingSeconds(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, " Coding time: %lf", &seconds);
    return ::pclose(pipe) == 0 ? seconds : -1;
}

std::string ToolCommand(const Fixture& f, int threads) {
    return "/usr/bin/astcenc -cl '" + f.png + "' '" + (f.folder / "launch.astc").string() + "' 4x4 -fastest -j " +
           std::to_string(threads) + " 2>&1";
}

void BM_AstcencToolCoding(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string command = ToolCommand(f, LSAstcThreadCount());
    for (auto _ : state) {
        double seconds = ToolCodingSeconds(command);
        if (seconds < 0) {
            state.SkipWithError("astcenc did not report a coding time");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["threads"] = LSAstcThreadCount();
}
BENCHMARK(BM_AstcencToolCoding)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

struct PairedResult {
    double medianRatio = 0;
    double fastestRatio = 0;
};
std::map<int, PairedResult> g_paired;

bool OneProcessor(int32_t* count) {
    *count = 1;
    return true;
}

/// The encoder step and the tool in turns, so that both see the same load on
/// a shared machine. Counters: the median of the per-pair ratios and the
/// ratio of the fastest runs of each. The encoder step includes setting up
/// the library's context, which the tool does before its coding time starts.
/// Argument 0 runs both with the encoder's own thread count, 1 with one
/// thread, which a busy machine disturbs least.
void BM_EncodeStepAgainstTool(benchmark::State& state) {
    Fixture& f = Shared();
    if (state.range(0) == 1) LSSetProcessorCountReaderForTesting(&OneProcessor);
    const int threads = LSAstcThreadCount();
    const std::string command = ToolCommand(f, threads);
    std::vector<double> ratios;
    double fastestOurs = 1e9, fastestTool = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int written = ls_astc_encode_4x4(f.pixels.data(), kWidth, kHeight, kWidth * 4, f.blocks.data(),
                                         f.blocks.size());
        double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double tool = ToolCodingSeconds(command);
        if (written <= 0 || tool <= 0) {
            state.SkipWithError("an encoding failed");
            break;
        }
        ratios.push_back(ours / tool);
        fastestOurs = std::min(fastestOurs, ours);
        fastestTool = std::min(fastestTool, tool);
        state.SetIterationTime(ours);
    }
    LSSetProcessorCountReaderForTesting(nullptr);
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    PairedResult result{ratios[ratios.size() / 2], fastestOurs / fastestTool};
    state.counters["threads"] = threads;
    state.counters["median_ratio"] = result.medianRatio;
    state.counters["fastest_ratio"] = result.fastestRatio;
    g_paired[threads] = result;
}
BENCHMARK(BM_EncodeStepAgainstTool)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4);

// The paired runs' ratios, then the ratios of the separate runs' times.
void summary(const ratiobench::RatioReporter& times) {
    for (const auto& [threads, result] : g_paired) {
        std::printf("encode step / astcenc coding, %d thread%s, in turns: median %.2fx, fastest runs %.2fx%s\n",
                    threads, threads == 1 ? "" : "s", result.medianRatio, result.fastestRatio,
                    threads == LSAstcThreadCount() ? " (target <= 1.1x)" : "");
    }
    // With repetitions the aggregate rows share the run's name, and the last
    // of them is a coefficient of variation, not a time: the runs themselves
    // are compared, the fastest of each.
    const double step = times.fastestRun("BM_AstcEncodeStep"), whole = times.fastestRun("BM_EncodeSnapshot");
    const double tool = times.fastestRun("BM_AstcencToolCoding");
    if (step > 0 && tool > 0) {
        std::printf("encode step / astcenc coding, separate runs: %.2fx\n", step / tool);
        std::printf("whole snapshot / astcenc coding: %.2fx (drawing, LZFSE and container included)\n",
                    whole / tool);
    }
}

} // namespace

int main(int argc, char** argv) {
    ratiobench::runBenchmarks(argc, argv, summary);
    return 0;
}
