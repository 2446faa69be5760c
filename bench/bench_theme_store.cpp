// The theme resource store against its floors.
//
// (1) Loading the sample theme from its archive into the store (reload,
//     name tables, configuration, and the entry store filled in the
//     background until it is handed over) against reading and inflating
//     every entry of the same archive with libzip alone. Target: at most
//     1.3x the floor.
// (2) An imageForAlias: cache hit, sent through the runtime, against a plain
//     std::unordered_map<std::string, Strong<UIImage>> lookup of the same
//     alias. Target: at most 3x.

#include "bench/support/RatioReporter.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIImage.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree as the build names it: a path from this file's name
// would be relative to the build folder when the compiler cache shortens it.
fs::path repository() { return LUSTRINE_SOURCE_DIR; }
fs::path sampleFolder() { return repository() / "examples" / "themes" / "sample"; }
fs::path sampleZip() { return repository() / "examples" / "themes" / "sample.zip"; }

/// A container holding the sample installed as a downloaded theme, made
/// once for the process and activated.
struct SampleContainer {
    fs::path root;

    SampleContainer() {
        std::string templ = (fs::temp_directory_path() / "ls-bench-store-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        root = templ;
        LSPlatformSetContainerRoot(root.string());
        NSUserDefaults::resetStandardUserDefaultsForTesting();
        LSResetDocumentsPathForTesting();
        LSSettings::resetSharedForTesting();
        LSEnsureDirectory(LSInstalledThemesPath());
        const fs::path theme = fs::path(LSInstalledThemesPath()->str()) / "aurora";
        fs::create_directories(theme);
        fs::copy_file(sampleZip(), theme / kLSThemePackageFileName);
        fs::copy_file(sampleFolder() / "info.json", theme / "info.json");
        fs::copy_file(sampleFolder() / "theme_config.json", theme / "theme_config.json");
        LSThemeRegistry::resetSharedForTesting();
        LSThemeRegistry::shared()->reload();
        if (!LSThemeRegistry::shared()->activateThemeWithId("sample.aurora")) std::abort();
    }
    ~SampleContainer() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

SampleContainer& container() {
    static SampleContainer s_container;
    return s_container;
}

/// Reloads the store and runs the main loop until the entry store's fill
/// has been handed over.
void loadSample(LSThemeResourceStore* store) {
    const NSUInteger before = store->entryStoreHandOversForTesting();
    store->reloadActiveTheme();
    LSPlatformRunMainLoopUntil([&] { return store->entryStoreHandOversForTesting() > before; }, 30);
}

void BM_LoadSampleIntoStore(benchmark::State& state) {
    container();
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    for (auto _ : state) {
        loadSample(store);
        benchmark::DoNotOptimize(store->resourceStore());
    }
    if (store->resourceStore()->countForTesting() == 0) state.SkipWithError("the entry store stayed empty");
}
BENCHMARK(BM_LoadSampleIntoStore)->Unit(benchmark::kMillisecond);

/// The floor: libzip alone opening the package file and inflating every
/// file entry into a buffer of its declared size.
void BM_LibzipInflateSample(benchmark::State& state) {
    const std::string path = sampleZip().string();
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        int err = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!archive) {
            state.SkipWithError("cannot open the sample archive");
            return;
        }
        size_t total = 0;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) continue;
            const std::string_view name = st.name;
            if (name.empty() || name.back() == '/') continue;
            zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            if (!file) continue;
            std::vector<uint8_t> bytes(st.size);
            total += size_t(zip_fread(file, bytes.data(), st.size));
            zip_fclose(file);
            benchmark::DoNotOptimize(bytes.data());
        }
        zip_close(archive);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LibzipInflateSample)->Unit(benchmark::kMillisecond);

void BM_ImageForAliasHit(benchmark::State& state) {
    container();
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    if (!store->isLSXTheme() || !store->resourceStoreReady()) loadSample(store);
    // The host and the hooks hand the store strings they already hold.
    Strong<NSString> alias = NSStr("bar_tab");
    if (!store->imageForAlias(alias)) {
        state.SkipWithError("the sample has no bar_tab");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(store->imageForAlias(alias));
}
BENCHMARK(BM_ImageForAliasHit);

void BM_UnorderedMapLookup(benchmark::State& state) {
    // The same number of aliases as the sample offers, each with an image.
    std::unordered_map<std::string, Strong<UIImage>> images;
    Strong<UIImage> image = UIImage::imageWithCGImage(CGImageCreateFilled(2, 2, CGPixel{1, 2, 3, 255}));
    for (const auto& entry : fs::directory_iterator(sampleFolder() / "res"))
        images[entry.path().stem().string()] = image;
    images["bar_tab"] = image;
    const std::string alias = "bar_tab";
    for (auto _ : state) {
        auto it = images.find(alias);
        Strong<UIImage> hit = it == images.end() ? nullptr : it->second;
        benchmark::DoNotOptimize(hit.get());
    }
}
BENCHMARK(BM_UnorderedMapLookup);

// With repetitions the fastest run or the median counts, the least disturbed
// by others; a failed run counts too.
void summary(const ratiobench::RatioReporter& times) {
    using Failed = ratiobench::RatioReporter::Failed;
    const double load = times.fastest("BM_LoadSampleIntoStore", Failed::count);
    const double floor = times.fastest("BM_LibzipInflateSample", Failed::count);
    const double hit = times.fastest("BM_ImageForAliasHit", Failed::count);
    const double map = times.fastest("BM_UnorderedMapLookup", Failed::count);
    if (load > 0 && floor > 0) std::printf("sample load / libzip inflate: %.2fx (target <= 1.3x)\n", load / floor);
    if (hit > 0 && map > 0) std::printf("imageForAlias hit / unordered_map lookup: %.2fx (target <= 3x)\n", hit / map);
}

} // namespace

int main(int argc, char** argv) {
    ratiobench::runBenchmarks(argc, argv, summary);
    return 0;
}
