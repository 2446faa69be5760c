#pragma once
// What the benchmarks of a host screen with and without the extension share:
// the process's host on the virtual clock, in a fresh container that holds
// the sample theme, imported and active, or a small theme the benchmark
// writes itself; first launched alone, then, once the extension has started
// in the process, launched again over it, as a restart with the extension
// loaded does, or measured on as it runs.

#include "host/launcher/HostLauncher.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UIView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace hostscene {

namespace fs = std::filesystem;

/// The sample theme of the source tree, as an archive or as its folder.
/// The tree is named by the build: a path from this file's name would be
/// relative to the build folder when the compiler cache shortens it.
inline fs::path samplePackage() {
    const fs::path examples = fs::path(LUSTRINE_SOURCE_DIR) / "examples" / "themes";
    std::error_code ec;
    return fs::exists(examples / "sample.zip", ec) ? examples / "sample.zip" : examples / "sample";
}

/// One file of a theme a benchmark writes itself, relative to its folder.
struct ThemeFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

/// A theme a benchmark writes itself: its id and its files.
struct ThemeFolder {
    std::string id;
    std::vector<ThemeFile> files;
};

/// A PNG of one colour.
inline std::vector<uint8_t> png(CGPixel colour, size_t width, size_t height) {
    return CGImageCreatePNGData(CGImageCreateFilled(width, height, colour));
}

inline void writeFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// The process's host and which side of the comparison it is on. A step
/// that fails keeps why in `error`, and every later step answers false.
struct HostScene {
    fs::path container;
    std::string error;
    bool hostUp = false;
    bool extensionStarted = false;

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    static HostLaunchOptions launchOptions(const fs::path& container) {
        HostLaunchOptions o;
        o.containerRoot = container.string();
        // With the plugin manager installed every class of the install table
        // exists, so every hook is in place.
        o.pluginManagerPresent = true;
        o.appearance = HostAppearance::Light;
        return o;
    }

    /// Imports the sample package and makes it the active theme; only the
    /// extension's core is used, no hook is installed by it.
    bool installSampleTheme() {
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        Strong<NSError> why;
        if (!registry->importFromURL(NSURL::fileURLWithPath(samplePackage().string()), &why))
            return fail("the sample theme could not be imported: " +
                        (why ? why->localizedDescription()->str() : std::string("no reason given")));
        Strong<NSArray> themes = registry->themes();
        for (NSObject* object : *themes) {
            auto* info = objc::as<LSThemeInfo>(object);
            if (!info || info->builtIn()) continue;
            if (registry->activateThemeWithId(info->themeId())) return true;
        }
        return fail("the imported sample theme could not be activated");
    }

    /// Writes `theme` (its files and its theme.json) among the installed
    /// themes and makes it the active theme.
    bool installTheme(const ThemeFolder& theme) {
        const fs::path dir = fs::path(LSInstalledThemesPath()->str()) / theme.id;
        const std::string manifest = R"({"themeId": ")" + theme.id + R"(", "name": ")" + theme.id + R"("})";
        writeFile(dir / "theme.json", {manifest.begin(), manifest.end()});
        for (const ThemeFile& f : theme.files) writeFile(dir / f.path, f.bytes);
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        registry->reload();
        if (!registry->activateThemeWithId(theme.id)) return fail("the theme " + theme.id + " did not activate");
        return true;
    }

    /// The host alone, once per process: the virtual clock, a container
    /// named after `prefix` in the temporary folder, the sample theme, then
    /// `beforeLaunch` (settings the screen is measured with) and the launch.
    bool launchHost(const char* prefix, const std::function<void()>& beforeLaunch = nullptr) {
        return launchHostOver(prefix, [this] { return installSampleTheme(); }, beforeLaunch);
    }

    /// The same over `theme` in place of the sample theme.
    bool launchHostWithTheme(const char* prefix, const ThemeFolder& theme, const std::function<void()>& beforeLaunch = nullptr) {
        return launchHostOver(prefix, [&] { return installTheme(theme); }, beforeLaunch);
    }

    /// The extension started in the running process, once, over the host as
    /// it is: what the hooks reach from now on is themed.
    bool startExtension() {
        if (extensionStarted) return error.empty();
        extensionStarted = true;
        LSStartup();
        if (!LSStartupReady()) return fail("the extension started but did not load the theme");
        return true;
    }

    /// The extension started in the running process, once, and the host
    /// launched again over it with the theme drawn.
    bool launchWithExtension() {
        if (extensionStarted) return error.empty();
        if (!startExtension()) return false;
        HostLaunchResult host = HostLaunchInProcess(launchOptions(container));
        if (!host.ok) return fail("the host did not launch again: " + host.error);
        HostRunUntilIdle();
        if (!LSThemingActive()) return fail("theming is not active after start-up");
        return true;
    }

    /// The container goes at the program's end.
    void removeContainer() const {
        if (container.empty()) return;
        std::error_code ec;
        fs::remove_all(container, ec);
    }

private:
    bool launchHostOver(const char* prefix, const std::function<bool()>& installThemeStep, const std::function<void()>& beforeLaunch) {
        if (hostUp) return error.empty();
        hostUp = true;
        LSPlatformUseVirtualClock();
        std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return fail("no temporary container");
        container = pattern;
        LSPlatformSetContainerRoot(container.string());
        if (!installThemeStep()) return false;
        if (beforeLaunch) beforeLaunch();
        HostLaunchResult host = HostLaunchInProcess(launchOptions(container));
        if (!host.ok) return fail("the host did not launch: " + host.error);
        HostRunUntilIdle();
        return true;
    }
};

/// Marks `view` and every view below it as needing layout; counts them.
inline void markSubtree(UIView* view, size_t* views) {
    view->setNeedsLayout();
    ++*views;
    // By index, since a hook on setNeedsLayout may add or remove subviews.
    const std::vector<Strong<UIView>>& subviews = view->subviews();
    for (size_t i = 0; i < subviews.size(); ++i) markSubtree(subviews[i].get(), views);
}

/// One layout pass of a page's view and its navigation bar: every view of
/// both marked, both laid out, and what the pass handed to the main queue
/// run. Answers how many views it marked.
inline size_t layoutPass(UIView* root, UIView* navigationBar) {
    size_t views = 0;
    markSubtree(root, &views);
    markSubtree(navigationBar, &views);
    root->layoutIfNeeded();
    navigationBar->layoutIfNeeded();
    CATransaction::flush();
    LSPlatformDrainMainQueue();
    return views;
}

} // namespace hostscene
