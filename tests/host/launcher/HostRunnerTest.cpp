// The runner program, started as a user starts it.
#include "host/launcher/HostLaunchSnapshot.h"
#include "host/launcher/HostScreens.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Foundation.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

/// A whole shots set takes from ten seconds to a minute, by how busy the
/// machine is; a run past this bound is stopped and counts as a failure (a
/// hang, not a slow machine). It stays under the test's own time limit so
/// that the run's output is shown.
constexpr auto kRunBound = std::chrono::seconds(110 * kSanitizerSlowdown);

struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "host-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        ASSERT_TRUE(fs::exists(program())) << "build the target lustrine-host first";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string program() { return std::string(LUSTRINE_BINARY_DIR) + "/bin/lustrine-host"; }

    /// Runs the program with `args`, its output going to files in the test's folder.
    RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), program());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path outPath = m_dir / "stdout.txt", errPath = m_dir / "stderr.txt";

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        RunResult r;
        if (spawned != 0) return r;

        const auto deadline = std::chrono::steady_clock::now() + kRunBound;
        int status = 0;
        for (;;) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = readFile(outPath);
        r.err = readFile(errPath);
        return r;
    }

    fs::path m_dir;
};

/// The width and height in a PNG's header, or zero when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

} // namespace

TEST_F(RunnerTest, ShotsWritesEveryAvailableScreenInBothAppearancesAndAnIndex) {
    const fs::path out = m_dir / "shots";
    RunResult r = run({"shots", "--out", out.string(), "--container", (m_dir / "container").string(), "--scale", "1"});
    ASSERT_FALSE(r.timedOut) << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    std::string index = readFile(out / "index.html");
    ASSERT_FALSE(index.empty());
    size_t available = 0;
    for (const HostScreenInfo& screen : HostScreenCatalog()) {
        EXPECT_NE(index.find("<code>" + screen.name + "</code>"), std::string::npos) << screen.name;
        for (const char* look : {"light", "dark"}) {
            const std::string file = screen.name + "-" + look + ".png";
            if (!screen.available) {
                EXPECT_FALSE(fs::exists(out / file)) << file;
                continue;
            }
            auto [width, height] = pngSize(readFile(out / file));
            EXPECT_EQ(width, 393u) << file;
            EXPECT_EQ(height, 852u) << file;
            EXPECT_NE(index.find("src=\"" + file + "\""), std::string::npos) << file;
            EXPECT_NE(r.out.find("wrote " + (out / file).string()), std::string::npos) << file;
        }
        available += screen.available;
    }
    EXPECT_GE(available, 4u);
    // The chats once more with the message cells' features on, with bubble
    // effects, Discover and Me as round cards, the banner with a skin, and
    // the glass style on the chat, its panel and the session list.
    for (const auto& [variant, plain] : {std::pair<std::string, std::string>{"chat-cells", "chat"},
                                         {"private-chat-cells", "private-chat"},
                                         {"chat-effects", "chat"},
                                         {"chat-glass", "chat"},
                                         {"chat-panel-glass", "chat-panel"},
                                         {"discover-cards", "discover"},
                                         {"me-cards", "me"},
                                         {"banner-skin", "banner"},
                                         {"sessions-glass", "sessions"}}) {
        EXPECT_NE(index.find("<code>" + variant + "</code>"), std::string::npos) << variant;
        for (const char* look : {"light", "dark"}) {
            const std::string file = variant + "-" + look + ".png";
            EXPECT_EQ(pngSize(readFile(out / file)).first, 393u) << file;
            EXPECT_NE(readFile(out / file), readFile(out / (plain + "-" + look + ".png"))) << file;
        }
    }
    EXPECT_TRUE(fs::is_directory(m_dir / "container" / "Library" / "Preferences"));
    // The built-in theme has no launch image, so there is none to wait for.
    EXPECT_EQ(r.out.find("launch image"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(out / "launch-light.png"));
    EXPECT_EQ(index.find("<code>launch</code>"), std::string::npos);
}

TEST_F(RunnerTest, ScreenWritesOneFileAtTheAskedScale) {
    const fs::path file = m_dir / "me.png";
    RunResult r = run({"screen", "me", "--dark", "--out", file.string(), "--scale", "2"});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto [width, height] = pngSize(readFile(file));
    EXPECT_EQ(width, 786u);
    EXPECT_EQ(height, 1704u);
    EXPECT_NE(r.out.find("rendering me (dark)"), std::string::npos) << r.out;
}

// The widget card lies across the page a little below its bar; in web-page
// mode the runner lets the page load and draw before it renders.
TEST_F(RunnerTest, WidgetScreensShowTheCardBelowTheBarNativeAndAsAWebPage) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "the web page needs a display; run under xvfb-run";
    auto shoot = [&](const std::string& screen) -> CGImageRef {
        const fs::path file = m_dir / (screen + ".png");
        RunResult r = run({"screen", screen, "--out", file.string(), "--scale", "1"});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(file.string()), 0);
    };
    // The status bar and the navigation bar end at 91 points; the card
    // (130 high) begins 12 below.
    constexpr size_t kBarBottom = 91, kCardTop = kBarBottom + 12;
    CGImageRef native = shoot("widget");
    ASSERT_TRUE(native);
    // The battery's bar of the dashboard, 80 % full, in orange.
    const CGPixel battery = CGImageGetPixel(native, 290, kCardTop + 71);
    EXPECT_TRUE(battery.r > 200 && battery.g > 120 && battery.b < 60)
        << int(battery.r) << "," << int(battery.g) << "," << int(battery.b);
    const CGPixel aboveNative = CGImageGetPixel(native, 290, kCardTop - 6);
    EXPECT_GT(aboveNative.r, 200) << "the page's own background above the card";

    CGImageRef page = shoot("widget-html");
    ASSERT_TRUE(page);
    // The player template's dark panel fills the card, the page shows above it.
    for (size_t y : {kCardTop + 4, kCardTop + 65, kCardTop + 126}) {
        const CGPixel panel = CGImageGetPixel(page, 200, y);
        EXPECT_TRUE(panel.r < 80 && panel.g < 80 && panel.b < 90) << y << ": " << int(panel.r) << "," << int(panel.g)
                                                                  << "," << int(panel.b);
    }
    EXPECT_GT(CGImageGetPixel(page, 200, kCardTop - 4).r, 200);
    EXPECT_GT(CGImageGetPixel(page, 200, kCardTop + 134).r, 200);
}

// With a theme server of its own the runner shows the theme centre's server
// tab as a person finds it: the first card open on the theme with its
// preview and download button, its sub-themes and its accessories.
TEST_F(RunnerTest, TheServerTabScreenShowsTheRunnersOwnThemesWithServeThemes) {
    const fs::path file = m_dir / "themes-server.png";
    RunResult r = run({"screen", "themes-server", "--serve-themes", "--out", file.string(), "--scale", "1"});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("serving themes at http://127.0.0.1:"), std::string::npos) << r.out;
    CGImageRef image = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(file.string()), 0);
    ASSERT_TRUE(image);
    auto near = [](CGPixel p, int r, int g, int b) {
        return std::abs(p.r - r) <= 6 && std::abs(p.g - g) <= 6 && std::abs(p.b - b) <= 6;
    };
    auto show = [](CGPixel p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); };
    // The first card begins at 197; its theme row's button at 86 within it,
    // the first accessory's button 28 + 2 × 56 + 28 + 12 below the row's end.
    const CGPixel download = CGImageGetPixel(image, 310, 197 + 100);
    EXPECT_TRUE(near(download, 0x6A, 0x9F, 0xD6)) << "the accent 下载 button: " << show(download);
    const CGPixel accessory = CGImageGetPixel(image, 310, 197 + 72 + 56 + 28 + 112 + 28 + 12 + 14);
    EXPECT_TRUE(near(accessory, 0x10, 0xB9, 0x81)) << "the green accessory button: " << show(accessory);
    // The header's preview, drawn by the runner's server: blue at its top.
    const CGPixel preview = CGImageGetPixel(image, 40, 197 + 12);
    EXPECT_TRUE(preview.b > 200 && preview.r < 100) << show(preview);
}

// Settings given with --set are there before the host's first layout, as a
// user's earlier run would have left them: the floating tab bar, which the
// tab bar makes only on a layout with the style on, shows on the first
// screen without any later layout pass.
TEST_F(RunnerTest, SettingsGivenWithSetAreThereWhenTheHostFirstLaysOut) {
    const fs::path file = m_dir / "sessions.png";
    RunResult r = run({"screen", "sessions", "--set", "liquid.enabled=true", "--set", "liquid.tabBarFloat=true", "--out",
                       file.string(), "--scale", "1"});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_LT(r.out.find("setting com.vantrell.liquid.tabBarFloat = true"), r.out.find("host started")) << r.out;
    CGImageRef image = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(file.string()), 0);
    ASSERT_TRUE(image);
    // The floating bar rises 20 points above the host bar (852 − 83) and is
    // inset 16 points; its first slot's icon centres 25 points below its top
    // in the label colour, where the host's own selected icon is green.
    const CGFloat top = 852 - 83 - 20, slot = (393 - 32) / 4.0;
    size_t dark = 0;
    for (size_t y = size_t(top + 15); y < size_t(top + 35); ++y) {
        for (size_t x = size_t(16 + slot / 2 - 10); x < size_t(16 + slot / 2 + 10); ++x) {
            const CGPixel p = CGImageGetPixel(image, x, y);
            dark += p.r < 90 && p.g < 90 && p.b < 90;
        }
    }
    EXPECT_GE(dark, 40u);
    // The unread total mirrored as a red badge 11 points right of the slot's centre.
    const CGPixel badge = CGImageGetPixel(image, size_t(16 + slot / 2 + 11 + 4), size_t(top + 8 + 9));
    EXPECT_TRUE(badge.r > 200 && badge.g < 110 && badge.b < 110)
        << int(badge.r) << "," << int(badge.g) << "," << int(badge.b);
}

TEST_F(RunnerTest, BadInputExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"screen", "no-such-screen"}, "unknown screen 'no-such-screen'"},
        {{"shots", "--theme", (m_dir / "missing.zip").string(), "--out", (m_dir / "o").string()}, "theme package not found"},
        {{"screen", "me", "--theme", (m_dir / "missing.zip").string()}, "theme package not found"},
        {{"frobnicate"}, "unknown command"},
        {{}, "no command"},
        {{"shots", "--scale", "zero"}, "--scale"},
        {{"shots", "--light-only", "--dark-only"}, "exclude each other"},
        {{"screen"}, "needs a screen name"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The unknown screen's message lists the screens there are.
    RunResult r = run({"screen", "no-such-screen"});
    EXPECT_NE(r.err.find("sessions"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(m_dir / "o"));
}

TEST_F(RunnerTest, ListPrintsEveryScreenName) {
    RunResult r = run({"list"});
    ASSERT_EQ(r.exitCode, 0);
    for (const HostScreenInfo& screen : HostScreenCatalog())
        EXPECT_NE(r.out.find(screen.name), std::string::npos) << screen.name;
}

/// The project's sample theme, as an archive and as the folder it was made from.
fs::path sampleArchive() { return fs::path(LUSTRINE_FIXTURES) / ".." / ".." / "examples" / "themes" / "sample.zip"; }
fs::path sampleFolder() { return fs::path(LUSTRINE_FIXTURES) / ".." / ".." / "examples" / "themes" / "sample"; }

/// A text field of a JSON object file, empty when there is none.
std::string jsonText(const fs::path& file, const char* key) {
    Strong<NSData> data = NSData::dataWithContentsOfFile(file.string());
    Strong<NSObject> object = data ? NSJSONSerialization::JSONObjectWithData(data.get()) : nullptr;
    auto* dictionary = objc::as<NSDictionary>(object);
    auto* value = dictionary ? objc::as<NSString>(dictionary->objectForKey(key)) : nullptr;
    return value ? value->str() : std::string();
}

fs::path themesFolder(const fs::path& container) { return container / "Documents" / "Lustrine" / "Themes"; }

/// The installed folders whose manifest carries `themeId`.
std::vector<fs::path> installedWithId(const fs::path& container, const std::string& themeId) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(themesFolder(container) / "installed", ec)) {
        if (entry.is_directory() && jsonText(entry.path() / "theme.json", "themeId") == themeId)
            found.push_back(entry.path());
    }
    return found;
}

TEST_F(RunnerTest, ShotsWithAThemeInstallAndActivateItAndRenderAfterTheHostStartsAgain) {
    const std::string themeId = jsonText(sampleFolder() / "theme.json", "themeId");
    const std::string name = jsonText(sampleFolder() / "theme.json", "name");
    ASSERT_FALSE(themeId.empty()) << "make the sample theme with scripts/make-sample-theme";
    const fs::path container = m_dir / "container", out = m_dir / "shots";
    RunResult r = run({"shots", "--theme", sampleArchive().string(), "--container", container.string(), "--out",
                       out.string(), "--scale", "1"});
    ASSERT_FALSE(r.timedOut) << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    EXPECT_EQ(installedWithId(container, themeId).size(), 1u);
    EXPECT_EQ(readFile(themesFolder(container) / ".active_theme_id"), themeId);
    // The host started again, and the extension came up with the theme active.
    const size_t imported = r.out.find("activated " + name + " (" + themeId + ")");
    const size_t again = r.out.find("starting the host again in " + container.string());
    const size_t active = r.out.find("active theme: " + name + " (" + themeId + ")");
    const size_t rendered = r.out.find("rendering ");
    ASSERT_NE(imported, std::string::npos) << r.out;
    EXPECT_LT(imported, again) << r.out;
    EXPECT_LT(again, active) << r.out;
    EXPECT_LT(active, rendered) << r.out;
    EXPECT_EQ(pngSize(readFile(out / "sessions-dark.png")).first, 393u);
    EXPECT_FALSE(readFile(out / "index.html").empty());
}

TEST_F(RunnerTest, ImportingTheSameThemeAgainReplacesItAndKeepsItActive) {
    const std::string themeId = jsonText(sampleFolder() / "theme.json", "themeId");
    ASSERT_FALSE(themeId.empty());
    const fs::path container = m_dir / "container";
    for (const fs::path& package : {sampleArchive(), sampleFolder()}) {
        RunResult r = run({"screen", "sessions", "--theme", package.string(), "--container", container.string(),
                           "--out", (m_dir / "sessions.png").string(), "--scale", "1"});
        ASSERT_EQ(r.exitCode, 0) << package << r.out << r.err;
        EXPECT_NE(r.out.find("(" + themeId + ")\n"), std::string::npos) << r.out;
    }
    EXPECT_EQ(installedWithId(container, themeId).size(), 1u);
    EXPECT_EQ(readFile(themesFolder(container) / ".active_theme_id"), themeId);
    EXPECT_EQ(pngSize(readFile(m_dir / "sessions.png")).first, 393u);
}

TEST_F(RunnerTest, WithoutAContainerTheThemedRunRemovesItsTemporaryContainerAfterTheRestart) {
    const fs::path temporary = m_dir / "tmp";
    fs::create_directories(temporary);
    setenv("TMPDIR", temporary.c_str(), 1);
    RunResult r = run({"screen", "me", "--theme", sampleArchive().string(), "--out", (m_dir / "me.png").string(),
                       "--scale", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("starting the host again in " + temporary.string()), std::string::npos) << r.out;
    EXPECT_EQ(pngSize(readFile(m_dir / "me.png")).first, 393u);
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(RunnerTest, AnActiveThemeThatNoLongerLoadsSaysWhyOnTheErrorStream) {
    const std::string themeId = jsonText(sampleFolder() / "theme.json", "themeId");
    ASSERT_FALSE(themeId.empty());
    const fs::path container = m_dir / "container";
    RunResult imported = run({"screen", "me", "--theme", sampleArchive().string(), "--container", container.string(),
                              "--out", (m_dir / "me.png").string(), "--scale", "1"});
    ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    EXPECT_EQ(imported.err.find("did not load"), std::string::npos) << imported.err;
    const std::vector<fs::path> folders = installedWithId(container, themeId);
    ASSERT_EQ(folders.size(), 1u);

    // Its configuration became a file nested a few hundred thousand levels deep.
    std::ofstream(folders[0] / "theme_config.json", std::ios::binary)
        << R"({"a": )" << std::string(300000, '[') << std::string(300000, ']') << "}";
    RunResult r = run({"screen", "me", "--container", container.string(), "--out", (m_dir / "me.png").string(), "--scale", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("the active theme did not load: 主题配置无法读取"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("theme_config.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nested"), std::string::npos) << r.err;
    EXPECT_EQ(pngSize(readFile(m_dir / "me.png")).first, 393u);
}

TEST_F(RunnerTest, AThemePackageThatCannotBeImportedExitsWithTwoAndTheImportMessage) {
    // Bytes of no archive format, and not starting as a ZIP file does.
    const fs::path garbage = m_dir / "x.zip";
    {
        std::mt19937 random(20240611);
        std::string bytes(4096, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xff);
        bytes[0] = 'X';
        std::ofstream(garbage, std::ios::binary) << bytes;
    }
    const fs::path noManifest = m_dir / "no-manifest";
    fs::create_directories(noManifest / "res");
    std::ofstream(noManifest / "res" / "readme.txt") << "no theme here";

    struct Case {
        fs::path package;
        std::vector<std::string> extra;
        const char* message;
    };
    const Case cases[] = {
        {garbage, {}, "无法读取 zip"},
        {noManifest, {}, "主题包缺少配置文件"},
        {sampleArchive(), {"--no-extension"}, "--theme needs the extension"},
    };
    for (const Case& c : cases) {
        const fs::path container = m_dir / ("container-" + c.package.filename().string());
        std::vector<std::string> args{"shots", "--theme", c.package.string(), "--container", container.string(),
                                      "--out", (m_dir / "shots").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << c.package << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(themesFolder(container) / ".active_theme_id")) << c.package;
        EXPECT_TRUE(installedWithId(container, jsonText(sampleFolder() / "theme.json", "themeId")).empty());
        EXPECT_FALSE(fs::exists(m_dir / "shots")) << c.package;
    }
}

namespace {

CGImageRef decodeImage(const fs::path& path) {
    const std::string bytes = readFile(path);
    CGImageSourceRef source =
        CGImageSourceCreateWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return source ? CGImageSourceCreateImageAtIndex(source, 0) : nullptr;
}

/// The mean difference of the colour bytes of two equally sized RGBA buffers.
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum / double(a.size() / 4 * 3);
}

} // namespace

TEST_F(RunnerTest, ThemedShotsShowTheLaunchSnapshotsTheExtensionWroteInLightAndDark) {
    const fs::path container = m_dir / "container", out = m_dir / "shots";
    RunResult r = run({"shots", "--theme", sampleArchive().string(), "--container", container.string(), "--out",
                       out.string(), "--scale", "1"});
    ASSERT_FALSE(r.timedOut) << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // One snapshot, made where the system keeps the host's default scene.
    const std::vector<std::string> snapshots = HostLaunchSnapshotFiles(container.string());
    ASSERT_EQ(snapshots.size(), 1u) << r.out;
    const fs::path snapshot = snapshots.front();
    EXPECT_EQ(snapshot.parent_path().filename(), "com.tencent.xin - {DEFAULT GROUP}");
    EXPECT_EQ(snapshot.filename().string().size(), 36 + std::string("@3x.ktx").size()) << snapshot;
    HostLaunchBitmap bitmap;
    std::string error;
    ASSERT_TRUE(HostReadLaunchSnapshot(snapshot.string(), &bitmap, &error)) << error;
    ASSERT_EQ(bitmap.width, 1179u);
    ASSERT_EQ(bitmap.height, 2556u);

    // The last launch was in dark: the snapshot shows the theme's dark launch
    // image, which has the screen's pixel size.
    CGImageRef light = decodeImage(sampleFolder() / "res" / "bg_launch@3x.jpg");
    CGImageRef dark = decodeImage(sampleFolder() / "res" / "bg_launch_dark@3x.jpg");
    ASSERT_TRUE(light && dark);
    EXPECT_LT(meanDifference(bitmap.rgba, CGImageCopyRGBA(dark)), 3.0);
    EXPECT_GT(meanDifference(bitmap.rgba, CGImageCopyRGBA(light)), 30.0);

    // Each picture at the asked scale shows its own appearance's image.
    for (auto [file, same, other] : {std::tuple{"launch-light.png", light, dark}, std::tuple{"launch-dark.png", dark, light}}) {
        EXPECT_EQ(pngSize(readFile(out / file)), std::make_pair(393u, 852u)) << file;
        CGImageRef picture = decodeImage(out / file);
        ASSERT_TRUE(picture) << file;
        const std::vector<uint8_t> pixels = CGImageCopyRGBA(picture);
        EXPECT_LT(meanDifference(pixels, CGImageCopyRGBA(CGImageCreateScaled(same, 393, 852))), 4.0) << file;
        EXPECT_GT(meanDifference(pixels, CGImageCopyRGBA(CGImageCreateScaled(other, 393, 852))), 30.0) << file;
    }

    // The light launch, then the dark one after a restart, then the screens.
    const size_t lightWait = r.out.find("waiting for the launch image (light)… wrote " + (out / "launch-light.png").string());
    const size_t restart = r.out.find("switching to dark and starting the host again");
    const size_t darkWait = r.out.find("waiting for the launch image (dark)… wrote " + (out / "launch-dark.png").string());
    const size_t rendered = r.out.find("rendering ");
    ASSERT_NE(lightWait, std::string::npos) << r.out;
    EXPECT_LT(lightWait, restart) << r.out;
    EXPECT_LT(restart, darkWait) << r.out;
    EXPECT_LT(darkWait, rendered) << r.out;

    const std::string index = readFile(out / "index.html");
    const size_t launchRow = index.find("<code>launch</code>");
    EXPECT_LT(launchRow, index.find("<code>sessions</code>"));
    EXPECT_NE(index.find("src=\"launch-light.png\""), std::string::npos);
    EXPECT_NE(index.find("src=\"launch-dark.png\""), std::string::npos);
    EXPECT_EQ(pngSize(readFile(out / "sessions-light.png")).first, 393u);
}

namespace {

/// Threads that keep every processor busy while they live, as other
/// programs on a loaded machine do.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i) {
            m_threads.emplace_back([this] {
                volatile uint64_t spin = 0;
                while (!m_stop.load(std::memory_order_relaxed)) spin = spin + 1;
            });
        }
    }
    ~BusyMachine() {
        m_stop = true;
        for (auto& t : m_threads) t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

std::vector<std::string> pngFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Keeps the two pictures and their difference (white where they differ)
/// where a person can look at them; answers the number of differing pixels.
size_t keepDifference(const fs::path& expected, const fs::path& actual, const fs::path& into) {
    CGImageRef a = decodeImage(expected), b = decodeImage(actual);
    std::error_code ec;
    fs::create_directories(into, ec);
    fs::copy_file(expected, into / ("expected-" + expected.filename().string()), fs::copy_options::overwrite_existing, ec);
    fs::copy_file(actual, into / ("actual-" + actual.filename().string()), fs::copy_options::overwrite_existing, ec);
    if (!a || !b || CGImageGetWidth(a) != CGImageGetWidth(b) || CGImageGetHeight(a) != CGImageGetHeight(b)) return SIZE_MAX;
    const std::vector<uint8_t> pa = CGImageCopyRGBA(a), pb = CGImageCopyRGBA(b);
    std::vector<uint8_t> diff(pa.size(), 0);
    size_t differing = 0;
    for (size_t i = 0; i + 3 < pa.size(); i += 4) {
        const bool same = std::equal(pa.begin() + i, pa.begin() + i + 4, pb.begin() + i);
        differing += same ? 0 : 1;
        std::fill(diff.begin() + i, diff.begin() + i + 3, same ? 0 : 255);
        diff[i + 3] = 255;
    }
    const std::vector<uint8_t> png =
        CGImageCreatePNGData(CGImageCreateWithRGBA(CGImageGetWidth(a), CGImageGetHeight(a), diff.data()));
    std::ofstream(into / ("difference-" + expected.filename().string()), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return differing;
}

} // namespace

/// One appearance of the shots: its option and the launch image it shows.
struct ShotLook {
    const char* name;
    const char* option;
    const char* launchFile;
};

class RunnerDeterminismTest : public RunnerTest, public ::testing::WithParamInterface<ShotLook> {};

TEST_P(RunnerDeterminismTest, ThemedShotsAreTheSameBytesOnAQuietAndOnABusyMachine) {
    // Everything a picture shows comes from the runner's own clock, so a
    // machine with every processor busy writes the same files as a quiet
    // one, launch images and the screens' delayed passes included. One
    // appearance a test and one pixel a point: the clock decides what is
    // drawn whatever the scale, and each test's two runs stay well inside
    // their bounds on a machine that was busy before the test made it so.
    auto shots = [&](const std::string& name) {
        const fs::path out = m_dir / name;
        RunResult r = run({"shots", "--theme", sampleArchive().string(), "--container", (m_dir / (name + "-container")).string(),
                           "--out", out.string(), "--scale", "1", GetParam().option});
        EXPECT_FALSE(r.timedOut) << name << r.out;
        EXPECT_EQ(r.exitCode, 0) << name << r.out << r.err;
        return out;
    };
    const fs::path quiet = shots("quiet");
    fs::path busy;
    {
        BusyMachine load;
        busy = shots("busy");
    }
    const std::vector<std::string> files = pngFiles(quiet);
    ASSERT_EQ(files, pngFiles(busy));
    EXPECT_EQ(std::count(files.begin(), files.end(), GetParam().launchFile), 1);
    EXPECT_GT(files.size(), 20u) << "every screen of the appearance";
    const fs::path kept = fs::path(LUSTRINE_BINARY_DIR) / "test-output" / "runner-determinism" / GetParam().name;
    for (const std::string& file : files) {
        if (readFile(quiet / file) == readFile(busy / file)) continue;
        ADD_FAILURE() << file << " differs in " << keepDifference(quiet / file, busy / file, kept)
                      << " pixels; the pictures and their difference are in " << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, RunnerDeterminismTest,
                         ::testing::Values(ShotLook{"Light", "--light-only", "launch-light.png"},
                                           ShotLook{"Dark", "--dark-only", "launch-dark.png"}),
                         [](const ::testing::TestParamInfo<ShotLook>& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, TheMainSwitchGoesOffAndOnAgainThroughTheHostsScreensAcrossRestarts) {
    const fs::path container = m_dir / "container";
    RunResult off = run({"switch", "off", "--container", container.string(), "--theme", sampleArchive().string(),
                         "--plugin-manager"});
    ASSERT_FALSE(off.timedOut);
    ASSERT_EQ(off.exitCode, 0) << off.out << off.err;
    EXPECT_NE(off.out.find("the host asked to exit (code 0)"), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("the host's settings show the extension's row"), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("the extension's main switch is off"), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("(sample.aurora) is not drawn"), std::string::npos) << off.out;

    RunResult on = run({"switch", "on", "--container", container.string()});
    ASSERT_FALSE(on.timedOut);
    ASSERT_EQ(on.exitCode, 0) << on.out << on.err;
    EXPECT_NE(on.out.find("the extension's main switch is on"), std::string::npos) << on.out;
    EXPECT_NE(on.out.find("(sample.aurora) is drawn"), std::string::npos) << on.out;

    // Asking for the state it is already in changes nothing and says so.
    RunResult again = run({"switch", "on", "--container", container.string()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("already on"), std::string::npos) << again.err;
    RunResult bad = run({"switch", "sideways"});
    EXPECT_EQ(bad.exitCode, 2);
}
