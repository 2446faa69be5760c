// lustrine-host: starts the host app with the extension and writes its
// screens as PNG files.
//
//   lustrine-host shots [--out DIR] [--container DIR] [--theme PATH] [--no-launch]
//                       [--no-extension] [--plugin-manager] [--light-only | --dark-only] [--scale N]
//   lustrine-host screen NAME [--out FILE] [--dark] [--container DIR]
//                       [--theme PATH] [--no-extension] [--plugin-manager] [--scale N]
//   lustrine-host list
//   lustrine-host switch on|off [--container DIR] [--theme PATH] [--plugin-manager]
//   lustrine-host centre [THEME_ID] [--container DIR] [--theme PATH] [--plugin-manager]
//
// --set KEY=VALUE (either command, repeatable) writes one of the extension's
// settings into the host's user defaults before the host starts.
//
// --theme imports and activates a theme package, then the program runs
// itself again in the same container, so that the extension starts with the
// theme active.
//
// While a theme of its own is active, shots also shows the launch image: the
// host runs until the extension has written the launch snapshot, which is
// decoded into launch-light.png; then the system switches to dark, the host
// goes to the background and is started again in dark, for launch-dark.png;
// the screens follow.
//
// The host runs on the lockstep clock, which only this program moves and
// only once background work is done: every picture is the same on every
// run, however busy the machine, and waiting for the host's delayed jobs
// costs no real time.
//
// Exit codes: 0 done, 1 the host or a file failed, 2 bad input (a refused
// theme package among it).
#include "apps/lustrine-host/HostBannerSkin.h"
#include "apps/lustrine-host/HostCentre.h"
#include "apps/lustrine-host/HostLaunchShots.h"
#include "apps/lustrine-host/HostScreenshot.h"
#include "apps/lustrine-host/HostThemeServer.h"
#include "apps/lustrine-host/HostShots.h"
#include "apps/lustrine-host/HostSwitch.h"
#include "apps/lustrine-host/HostThemes.h"

#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "host/services/HostServices.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
/// A restart re-runs the program; this many in a row means the extension
/// keeps asking, and the runner stops instead of looping.
constexpr int kMaxRestarts = 3;
constexpr const char* kRestartCountVariable = "LUSTRINE_HOST_RESTARTS";
/// Tells a restarted run that the container is the temporary one its first
/// run made, so that the last run removes it.
constexpr const char* kTemporaryContainerVariable = "LUSTRINE_HOST_TEMP_CONTAINER";
/// Tells a restarted run that the run before it was the light launch of a
/// shot set with a launch image, so that this one is the dark launch. The
/// value says whether the light launch image was written.
constexpr const char* kLightLaunchVariable = "LUSTRINE_HOST_LIGHT_LAUNCH";
constexpr const char* kLaunchWritten = "written";
constexpr const char* kLaunchMissing = "missing";
constexpr const char* kLaunchRowName = "launch";
/// Tells a restarted run of "switch" that the switch was tapped in the run
/// before it, so that this one shows what the new start brought.
constexpr const char* kSwitchCheckVariable = "LUSTRINE_HOST_SWITCH_CHECK";
constexpr const char* kLaunchRowTitle = "启动图 (launch image)";
/// Tells a restarted run of "centre" that the theme it names was enabled in
/// the theme centre in the run before it, so that this one shows what the
/// new start brought.
constexpr const char* kCentreCheckVariable = "LUSTRINE_HOST_CENTRE_CHECK";

/// The temporary container this run removes at the end; empty when the user
/// chose the container.
std::string g_temporaryContainer;

void removeTemporaryContainer() {
    if (g_temporaryContainer.empty()) return;
    std::error_code ec;
    fs::remove_all(g_temporaryContainer, ec);
    g_temporaryContainer.clear();
}

struct Arguments {
    std::string command;
    std::string screen;
    std::string out;
    std::string container;
    std::string theme;
    bool noExtension = false;
    bool pluginManager = false;
    bool noLaunch = false;
    bool lightOnly = false;
    bool darkOnly = false;
    bool dark = false;
    bool serveThemes = false;
    double scale = 3;
    /// Settings given with --set: preference key and value text.
    std::vector<std::pair<std::string, std::string>> settings;
};

void printUsage(std::FILE* to) {
    std::fputs(
        "usage:\n"
        "  lustrine-host shots [--out DIR] [--container DIR] [--theme PATH] [--no-launch]\n"
        "                      [--no-extension] [--plugin-manager] [--light-only | --dark-only] [--scale N]\n"
        "      renders every main screen in light and dark into DIR (default out/shots)\n"
        "      and writes DIR/index.html showing them side by side; with the extension,\n"
        "      the chats once more with merged and flat bubbles, time labels and\n"
        "      nameplates on (chat-cells, private-chat-cells), the group chat with\n"
        "      bubble effects (chat-effects), the chat in the glass style (chat-glass,\n"
        "      chat-panel-glass), Discover and Me as round cards (discover-cards,\n"
        "      me-cards), the in-app banner with a banner skin (banner-skin),\n"
        "      the chat with its pin bar (chat-pins) or its avatar header\n"
        "      (chat-header), a\n"
        "      screenshot of the chat as the extension marks it (screenshot-watermark)\n"
        "      and the session list with the floating\n"
        "      glass tab bar (sessions-glass)\n"
        "  lustrine-host screen NAME [--out FILE] [--dark] [--container DIR]\n"
        "                      [--theme PATH] [--no-extension] [--plugin-manager] [--scale N]\n"
        "      renders one screen (default file NAME-light.png or NAME-dark.png)\n"
        "  lustrine-host list\n"
        "      prints the screen names\n"
        "  lustrine-host switch on|off [--container DIR] [--theme PATH] [--plugin-manager]\n"
        "      goes to the extension's main switch through the host's settings, turns\n"
        "      it on or off, restarts as the extension asks, and tells what the new\n"
        "      start shows: the extension's row in the host's settings, the switch and\n"
        "      the theme. Exit code 0 when the row is there and the switch stands as\n"
        "      asked, with the theme drawn exactly when the switch is on and a theme\n"
        "      of the user's own is active.\n"
        "  lustrine-host centre [THEME_ID] [--container DIR] [--theme PATH] [--plugin-manager]\n"
        "      goes to the extension's theme centre through the host's settings, taps\n"
        "      启用 on the theme (THEME_ID, else the theme --theme installed, else the\n"
        "      first one offered), confirms, lets the switch run, starts the host again\n"
        "      and tells what the new start shows: the active theme, the session list's\n"
        "      colours and the chat's background. With centre, --theme installs the\n"
        "      package without making it active. Exit code 0 when the theme is active\n"
        "      and the session list and the chat show it.\n"
        "--set KEY=VALUE (shots and screen, may be given more than once) writes a\n"
        "setting of the extension before the host starts: KEY is the\n"
        "preference key after \"com.vantrell.\" (or a full key), VALUE true or false,\n"
        "a number, a list of texts in brackets ([a,b,c]) or text. For a chat with\n"
        "merged and flat bubbles, time labels and\n"
        "nameplates: --set bubble.merge=true --set bubble.flat=true\n"
        "--set msgtime.enabled=true --set np.enabled=true\n"
        "--theme PATH imports a theme package (a ZIP archive or a theme folder) into\n"
        "the container, makes it the active theme and starts the host again, since the\n"
        "extension loads its theme as it starts; then the screens are rendered. A\n"
        "package the extension refuses ends the run with its message and code 2.\n"
        "Without --container the host runs in a temporary container that is removed\n"
        "at the end; with it, the imported theme stays installed and active there.\n"
        "While a theme other than the built-in one is active, shots first shows the\n"
        "launch image: it lets the host run (at most 20 s of the host's clock) until\n"
        "the extension has written the host's launch snapshot into the container's\n"
        "Library/SplashBoard/Snapshots and decodes it into DIR/launch-light.png; then\n"
        "it switches the system to dark, sends the host to the background and starts\n"
        "it again in dark for DIR/launch-dark.png, and renders the screens. The index\n"
        "shows both in its first row. --no-launch skips this.\n"
        "The host runs on a clock that only the runner moves, and only once the host's\n"
        "background work is done, so every run writes the same pictures.\n"
        "--serve-themes (shots, screen, centre) runs a small theme server of the\n"
        "runner's own on 127.0.0.1 and points the container's client configuration\n"
        "(Documents/Lustrine/api.json) at it, so that the theme centre's server tab\n"
        "(the screen themes-server) has themes, sub-themes and accessories to show.\n"
        "--plugin-manager starts the host with the outside plugin manager installed, so\n"
        "that the extension registers its settings with it (the \"插件\" row of the\n"
        "host's settings lists them). Screens made by the extension are skipped with\n"
        "--no-extension.\n",
        to);
}

void printScreenList(std::FILE* to) {
    for (const HostScreenInfo& s : HostScreenCatalog()) {
        std::fprintf(to, "%-18s %s%s%s\n", s.name.c_str(), s.title.c_str(), s.needsExtension ? " (made by the extension)" : "",
                     s.available ? "" : " (not available in this build yet)");
    }
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "lustrine-host: %s\n", message.c_str());
    printUsage(stderr);
    return kExitUsage;
}

/// Parses argv into `args`; answers an exit code when the input is bad.
std::optional<int> parse(int argc, char** argv, Arguments& args) {
    if (argc < 2) return usageError("no command given");
    args.command = argv[1];
    if (args.command == "-h" || args.command == "--help" || args.command == "help") {
        printUsage(stdout);
        std::exit(0);
    }
    if (args.command != "shots" && args.command != "screen" && args.command != "list" && args.command != "switch" &&
        args.command != "centre")
        return usageError("unknown command '" + args.command + "'");

    std::vector<std::string> rest(argv + 2, argv + argc);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= rest.size()) return false;
            into = rest[++i];
            return true;
        };
        if (a == "--out" || a == "--container" || a == "--theme" || a == "--scale") {
            std::string v;
            if (!value(v)) return usageError(a + " needs a value");
            if (a == "--out") args.out = v;
            else if (a == "--container") args.container = v;
            else if (a == "--theme") args.theme = v;
            else {
                char* end = nullptr;
                args.scale = std::strtod(v.c_str(), &end);
                if (end == v.c_str() || *end != '\0' || !(args.scale > 0) || args.scale > 4)
                    return usageError("--scale takes a number above 0 and at most 4, not '" + v + "'");
            }
        } else if (a == "--set") {
            std::string v;
            if (!value(v)) return usageError("--set needs KEY=VALUE");
            const size_t eq = v.find('=');
            if (eq == 0 || eq == std::string::npos) return usageError("--set takes KEY=VALUE, not '" + v + "'");
            args.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--no-extension") {
            args.noExtension = true;
        } else if (a == "--plugin-manager") {
            args.pluginManager = true;
        } else if (a == "--serve-themes" && args.command != "list" && args.command != "switch") {
            args.serveThemes = true;
        } else if (a == "--no-launch" && args.command == "shots") {
            args.noLaunch = true;
        } else if (a == "--light-only" && args.command == "shots") {
            args.lightOnly = true;
        } else if (a == "--dark-only" && args.command == "shots") {
            args.darkOnly = true;
        } else if (a == "--dark" && args.command == "screen") {
            args.dark = true;
        } else if ((args.command == "screen" || args.command == "switch" || args.command == "centre") && args.screen.empty() &&
                   !a.starts_with("-")) {
            args.screen = a;
        } else {
            return usageError("unexpected argument '" + a + "' for " + args.command);
        }
    }
    if (args.lightOnly && args.darkOnly) return usageError("--light-only and --dark-only exclude each other");
    if (args.command == "screen" && args.screen.empty()) return usageError("screen needs a screen name");
    if (args.command == "switch" && args.screen != "on" && args.screen != "off")
        return usageError("switch takes on or off");
    if (args.command == "switch" && args.noExtension) return usageError("switch needs the extension; leave out --no-extension");
    if (args.command == "centre" && args.noExtension) return usageError("centre needs the extension; leave out --no-extension");
    return std::nullopt;
}

/// Checks the theme package before anything starts. Answers an exit code
/// when the file is missing or nothing could import it.
std::optional<int> checkTheme(const Arguments& args) {
    if (args.theme.empty()) return std::nullopt;
    if (args.noExtension) return usageError("--theme needs the extension; leave out --no-extension");
    std::error_code ec;
    if (!fs::exists(args.theme, ec)) {
        std::fprintf(stderr, "lustrine-host: theme package not found: %s\n", args.theme.c_str());
        return kExitUsage;
    }
    return std::nullopt;
}

/// Runs the program again in the same container, without the theme since it
/// is already installed there: the user starting the host again. A new
/// process, because the extension starts once per process.
[[noreturn]] void startAgain(int argc, char** argv, const std::string& container) {
    // What the host still writes in the background belongs to this start.
    LSPlatformWaitForBackgroundWork();
    std::fflush(stdout);
    if (!g_temporaryContainer.empty()) setenv(kTemporaryContainerVariable, container.c_str(), 1);

    std::vector<std::string> again{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--container" || a == "--theme") && i + 1 < argc) {
            ++i;
            continue;
        }
        again.push_back(a);
    }
    again.push_back("--container");
    again.push_back(container);
    std::vector<char*> raw;
    for (auto& s : again) raw.push_back(s.data());
    raw.push_back(nullptr);
    execv("/proc/self/exe", raw.data());
    std::fprintf(stderr, "lustrine-host: could not start the host again\n");
    removeTemporaryContainer();
    std::exit(kExitFailure);
}

/// The extension ended the host: start it again, unless it keeps asking.
[[noreturn]] void restart(int argc, char** argv, const std::string& container, int exitCode) {
    const char* countText = std::getenv(kRestartCountVariable);
    int count = countText ? std::atoi(countText) : 0;
    if (count >= kMaxRestarts) {
        std::fprintf(stderr, "lustrine-host: the host asked to exit %d times in a row; stopping\n", count + 1);
        removeTemporaryContainer();
        std::exit(kExitFailure);
    }
    std::printf("the host asked to exit (code %d); starting it again in %s\n", exitCode, container.c_str());
    setenv(kRestartCountVariable, std::to_string(count + 1).c_str(), 1);
    startAgain(argc, argv, container);
}

/// Imports and activates the theme package in the running host, then starts
/// the host again so that the extension loads the theme as it starts.
/// Answers the exit code when the package was refused or the import failed.
int applyTheme(int argc, char** argv, const Arguments& args, const HostLaunchResult& host) {
    std::printf("importing theme %s… ", args.theme.c_str());
    std::fflush(stdout);
    HostThemeImport imported = HostImportAndActivateTheme(args.theme);
    if (imported.outcome != HostThemeImport::Outcome::Activated) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: cannot import the theme %s: %s\n", args.theme.c_str(),
                     imported.error.c_str());
        return imported.outcome == HostThemeImport::Outcome::Refused ? kExitUsage : kExitFailure;
    }
    std::printf("activated %s (%s)\n", imported.theme.name.c_str(), imported.theme.themeId.c_str());
    std::printf("starting the host again in %s to load the theme\n", host.containerRoot.c_str());
    startAgain(argc, argv, host.containerRoot);
}

/// The full preference key of a setting given by its short name.
std::string settingKey(const std::string& name) { return name.starts_with("com.") ? name : "com.vantrell." + name; }

/// The texts of a list value "[a,b,c]" ("[]" is the empty list).
Strong<NSArray> listSetting(const std::string& text) {
    NSArray::Storage items;
    const std::string inner = text.substr(1, text.size() - 2);
    for (size_t start = 0; !inner.empty() && start <= inner.size();) {
        const size_t comma = std::min(inner.find(',', start), inner.size());
        items.emplace_back(NSString::make(inner.substr(start, comma - start)));
        start = comma + 1;
    }
    return NSArray::arrayWithVector(std::move(items));
}

/// Writes one setting's value text (true or false, a number, a list of
/// texts in brackets, else text).
void writeSetting(const std::string& key, const std::string& text) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    char* end = nullptr;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        defaults->setObject(listSetting(text), key);
    } else if (text == "true" || text == "yes" || text == "YES") {
        defaults->setBool(true, key);
    } else if (text == "false" || text == "no" || text == "NO") {
        defaults->setBool(false, key);
    } else if (const long long n = std::strtoll(text.c_str(), &end, 10); !text.empty() && *end == '\0') {
        defaults->setInteger(NSInteger(n), key);
    } else if (const double d = std::strtod(text.c_str(), &end); !text.empty() && *end == '\0') {
        defaults->setDouble(d, key);
    } else {
        defaults->setObject(NSString::make(text), key);
    }
}

/// Writes the --set settings into the host's standard user defaults. The
/// extension reads its settings again at each layout but is told of no
/// change, and some of what they turn on is made only at a view's first
/// layout (the floating tab bar); so they are written before the host starts,
/// as a user's earlier run would have left them.
void applySettings(const Arguments& args) {
    for (const auto& [name, text] : args.settings) {
        const std::string key = settingKey(name);
        writeSetting(key, text);
        std::printf("setting %s = %s\n", key.c_str(), text.c_str());
    }
}

/// A screen of the catalog shot once more with some of the extension's
/// settings turned on, so that the index shows what they do.
struct ShotVariant {
    const char* name;
    const char* title;
    const char* screen;
    std::vector<std::pair<std::string, std::string>> settings;
};

/// The chats at the top of the host's session list, pinned ones first, as a
/// list value: the chats a user would put on the chat's pin bar.
std::string topChatsList(size_t count) {
    std::string list = "[";
    Strong<NSArray> sessions = HostSessionMgr() ? HostSessionMgr()->allSessions() : nullptr;
    for (NSUInteger i = 0; sessions && i < sessions->count() && i < count; ++i) {
        auto* session = objc::as<MMSessionInfo>(sessions->objectAtIndex(i));
        if (!session || !session->userName()) continue;
        if (list.size() > 1) list += ",";
        list += session->userName()->str();
    }
    return list + "]";
}

/// Made on the first call, once the host runs: the pin bar's chats come
/// from its session list.
const std::vector<ShotVariant>& shotVariants() {
    static const std::vector<std::pair<std::string, std::string>> cellFeatures = {
        {"bubble.merge", "true"}, {"bubble.flat", "true"}, {"msgtime.enabled", "true"}, {"np.enabled", "true"}};
    static const std::vector<std::pair<std::string, std::string>> sessionFeatures = {
        {"session.filter", "true"}, {"session.mode", "1"}, {"rc.home", "true"}, {"widget.on", "true"},
        {"theme.cellAlpha", "70"}, {"nav.enabled", "true"}};
    static const std::vector<ShotVariant> variants = {
        {"chat-cells", "聊天：合并、平铺、消息时间与铭牌 (chat, merged and flat, times, nameplates)", "chat", cellFeatures},
        {"private-chat-cells", "单聊：合并、平铺、消息时间与铭牌 (one-to-one chat, merged and flat, times, nameplates)",
         "private-chat", cellFeatures},
        {"chat-effects", "聊天：气泡特效 (chat, bubble effects: a sweeping sheen, a running light, a bob)", "chat",
         {{"bubble.fill", "2"}, {"bubble.border", "1"}, {"bubble.body", "1"}}},
        {"chat-glass", "聊天：玻璃风格 (chat, glass bars)", "chat", {{"liquid.enabled", "true"}}},
        {"chat-panel-glass", "聊天：玻璃面板 (chat, glass input bar and panel)", "chat-panel", {{"liquid.enabled", "true"}}},
        {"chat-pins", "聊天：置顶栏 (chat, pin bar of five chats as its title)", "chat",
         {{"pinbar.enabled", "true"}, {"pinbar.wxids", topChatsList(5)}}},
        {"chat-header", "聊天：导航头像 (chat, the partner's avatar header as its title)", "private-chat", {{"nav.enabled", "true"}}},
        {"sessions-cards", "会话列表：筛选栏、圆角卡片与小组件 (session list, filter bar, round cards, widget row)", "sessions",
         sessionFeatures},
        {"discover-cards", "发现：圆角卡片 (Discover, round cards)", "discover", {{"rc.enabled", "true"}, {"theme.cellAlpha", "70"}}},
        {"me-cards", "我：圆角卡片 (Me, round cards)", "me", {{"rc.enabled", "true"}, {"theme.cellAlpha", "70"}}},
        {"banner-skin", "应用内通知：横幅皮肤 (in-app banner with the user's banner skin)", "banner",
         {{"banner.on", "true"}, {"banner.asset", kHostBannerSkinFile}}},
        // Last: the floating bar stays on the host bar once it is made.
        {"sessions-glass", "会话列表：悬浮玻璃标签栏 (session list, floating glass tab bar)", "sessions",
         {{"liquid.enabled", "true"}, {"liquid.tabBarFloat", "true"}}},
    };
    return variants;
}

/// Sets a variant's settings for as long as it lives, then puts back what
/// was there before (or nothing), so that later screens are shot as set.
class ScopedSettings {
public:
    explicit ScopedSettings(const std::vector<std::pair<std::string, std::string>>& settings) {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        for (const auto& [name, text] : settings) {
            const std::string key = settingKey(name);
            m_before.emplace_back(key, defaults->objectForKey(key));
            writeSetting(key, text);
        }
    }
    ~ScopedSettings() {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        for (const auto& [key, value] : m_before) {
            if (value) defaults->setObject(value, key);
            else defaults->removeObjectForKey(key);
        }
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    std::vector<std::pair<std::string, Strong<NSObject>>> m_before;
};

/// After each step: a recorded exit request restarts the host.
void restartIfAsked(int argc, char** argv, const HostLaunchResult& host) {
    HostExitRequest request = HostPendingExitRequest();
    if (request.requested) restart(argc, argv, host.containerRoot, request.code);
}

std::optional<HostLaunchResult> launch(const Arguments& args, HostAppearance appearance) {
    HostLaunchOptions options;
    options.containerRoot = args.container;
    options.loadExtension = !args.noExtension;
    options.pluginManagerPresent = args.pluginManager;
    options.appearance = appearance;
    if (args.command == "shots" || args.command == "screen") options.beforeStart = [&args] { applySettings(args); };
    HostInstallExitRecorder();
    HostLaunchResult host = HostLaunch(options);
    const char* temporary = std::getenv(kTemporaryContainerVariable);
    if (args.container.empty() || (temporary && args.container == temporary)) g_temporaryContainer = host.containerRoot;
    if (!host) {
        std::fprintf(stderr, "lustrine-host: %s\n", host.error.c_str());
        return std::nullopt;
    }
    std::printf("host started in %s%s\n", host.containerRoot.c_str(),
                host.extensionPath.empty() ? " without the extension"
                                           : (" with the extension " + host.extensionPath).c_str());
    // The user's banner assets hold the runner's sample skin, which the
    // banner-skin shot chooses.
    if (std::string error; !host.extensionPath.empty() && !HostProvideBannerSkin(host.containerRoot, &error))
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
    HostTheme active;
    if (!host.extensionPath.empty() && HostActiveTheme(&active))
        std::printf("active theme: %s (%s)\n", active.name.c_str(), active.themeId.c_str());
    // The extension logs nothing itself; a theme that did not load says why here.
    if (const std::string why = host.extensionPath.empty() ? std::string() : HostThemeLoadError(); !why.empty())
        std::fprintf(stderr, "lustrine-host: the active theme did not load: %s\n", why.c_str());
    return host;
}

/// Whether the extension shows a launch image of the active theme, so that
/// there is one to wait for: the built-in theme has none.
bool showsLaunchImage(const Arguments& args, const HostLaunchResult& host) {
    if (args.noLaunch || host.extensionPath.empty()) return false;
    HostTheme active;
    return HostActiveTheme(&active) && !active.builtIn;
}

/// Waits for the launch snapshot of the running launch and writes it as
/// launch-light.png or launch-dark.png into the set's folder, recording the
/// file in `row`. Answers an exit code when a snapshot is there but cannot
/// be read; a launch without a themed snapshot is only reported.
std::optional<int> captureLaunchImage(HostAppearance appearance, const HostLaunchResult& host,
                                      const HostSnapshotState& before, double launchedAt, const HostShotSet& set,
                                      HostShotRow& row) {
    const char* look = appearance == HostAppearance::Dark ? "dark" : "light";
    std::printf("waiting for the launch image (%s)… ", look);
    std::fflush(stdout);
    const HostLaunchWait wait = HostWaitForLaunchSnapshot(host.containerRoot, before, launchedAt);
    switch (wait.outcome) {
    case HostLaunchWait::Outcome::Removed:
        std::printf("none: the extension removed the launch snapshots\n");
        return std::nullopt;
    case HostLaunchWait::Outcome::TimedOut:
        std::printf("none: no launch snapshot within %.0f s\n", kHostLaunchWaitSeconds);
        return std::nullopt;
    case HostLaunchWait::Outcome::Written:
    case HostLaunchWait::Outcome::Unchanged: break;
    }
    const std::string file = std::string("launch-") + look + ".png";
    const std::string path = (fs::path(set.folder) / file).string();
    std::string error;
    if (!HostWriteLaunchPNG(wait.snapshot, path, set.scale, &error)) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: cannot show the launch snapshot: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("wrote %s from %s\n", path.c_str(), wait.snapshot.c_str());
    (appearance == HostAppearance::Dark ? row.darkFile : row.lightFile) = file;
    return std::nullopt;
}

/// The user switches the system to dark, leaves the host and starts it again:
/// the extension writes the dark launch image at that launch.
[[noreturn]] void startDarkLaunch(int argc, char** argv, const HostLaunchResult& host, bool lightWritten) {
    std::printf("switching to dark and starting the host again for the dark launch image\n");
    HostSetAppearance(HostAppearance::Dark);
    host.application->enterBackground();
    HostRunUntilIdle();
    setenv(kLightLaunchVariable, lightWritten ? kLaunchWritten : kLaunchMissing, 1);
    startAgain(argc, argv, host.containerRoot);
}

/// One shot of a row in one appearance: says so, has `render` draw it into
/// its file in the set's folder, keeps the file in the row and restarts the
/// host if it asked to exit. A failed render is said, and answers false.
bool renderShot(int argc, char** argv, const HostLaunchResult& host, const HostShotSet& set, HostShotRow& row,
                HostAppearance appearance, const std::function<bool(const std::string& path, std::string* error)>& render) {
    const char* look = appearance == HostAppearance::Dark ? "dark" : "light";
    std::printf("rendering %s (%s)… ", row.name.c_str(), look);
    std::fflush(stdout);
    const std::string file = row.name + "-" + look + ".png";
    std::string error;
    if (!render((fs::path(set.folder) / file).string(), &error)) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", (fs::path(set.folder) / file).c_str());
    (appearance == HostAppearance::Dark ? row.darkFile : row.lightFile) = file;
    restartIfAsked(argc, argv, host);
    return true;
}

int runShots(int argc, char** argv, const Arguments& args) {
    if (auto code = checkTheme(args)) return *code;
    std::vector<HostAppearance> appearances;
    if (!args.darkOnly) appearances.push_back(HostAppearance::Light);
    if (!args.lightOnly) appearances.push_back(HostAppearance::Dark);
    // The run after the light launch image is the dark launch.
    const char* lightLaunch = appearances.size() > 1 ? std::getenv(kLightLaunchVariable) : nullptr;
    const HostAppearance launchAppearance = lightLaunch ? HostAppearance::Dark : appearances.front();

    auto host = launch(args, launchAppearance);
    if (!host) return kExitFailure;
    const double launchedAt = CACurrentMediaTime();
    const HostSnapshotState snapshotsAtLaunch = HostSnapshotStateOf(host->containerRoot);
    // The theme's own restart also answers an exit request from start-up.
    if (!args.theme.empty()) return applyTheme(argc, argv, args, *host);
    restartIfAsked(argc, argv, *host);

    HostShotSet set;
    set.folder = args.out.empty() ? "out/shots" : args.out;
    set.scale = args.scale;
    std::error_code ec;
    fs::create_directories(set.folder, ec);
    if (ec) {
        std::fprintf(stderr, "lustrine-host: cannot make the folder %s: %s\n", set.folder.c_str(), ec.message().c_str());
        return kExitFailure;
    }

    // The launch image comes before the screens: the extension writes the
    // snapshot in the appearance the screen has a couple of seconds after
    // start-up, so the appearance stays as launched until then. The screens
    // then show the host as it is once the extension's start-up jobs are
    // done, whatever the speed of the machine.
    if (lightLaunch || showsLaunchImage(args, *host)) {
        HostShotRow row{kLaunchRowName, kLaunchRowTitle, {}, {}, false};
        if (lightLaunch && std::string_view(lightLaunch) == kLaunchWritten) row.lightFile = "launch-light.png";
        // A light launch without a themed snapshot means that the dark one
        // has none either.
        if (!lightLaunch || !row.lightFile.empty()) {
            if (auto code = captureLaunchImage(launchAppearance, *host, snapshotsAtLaunch, launchedAt, set, row))
                return *code;
            restartIfAsked(argc, argv, *host);
        }
        if (!lightLaunch && launchAppearance == HostAppearance::Light && appearances.size() > 1)
            startDarkLaunch(argc, argv, *host, !row.lightFile.empty());
        if (!row.lightFile.empty() || !row.darkFile.empty()) set.rows.push_back(row);
    }

    for (const HostScreenInfo& screen : HostScreenCatalog()) {
        HostShotRow row{screen.name, screen.title, {}, {}, !screen.available};
        if (!screen.available) {
            std::printf("skipping %s: not available in this build yet\n", screen.name.c_str());
            set.rows.push_back(row);
            continue;
        }
        if (screen.needsExtension && host->extensionPath.empty()) {
            std::printf("skipping %s: the extension makes it, and it is not loaded\n", screen.name.c_str());
            continue;
        }
        for (HostAppearance appearance : appearances) {
            auto render = [&](const std::string& path, std::string* error) {
                return HostRenderScreen(screen.name, appearance, path, set.scale, error);
            };
            if (!renderShot(argc, argv, *host, set, row, appearance, render)) return kExitFailure;
        }
        set.rows.push_back(row);
    }

    // A screenshot of the chat as the photo library keeps it once the
    // extension has marked it: its watermark over the screen, in its shell.
    if (!host->extensionPath.empty()) {
        HostShotRow row{"screenshot-watermark", "截屏水印与外壳 (a screenshot of the chat, watermarked and framed)", {}, {}, false};
        for (HostAppearance appearance : appearances) {
            auto render = [&](const std::string& path, std::string* error) {
                ScopedSettings on(HostWatermarkSettings());
                return HostRenderWatermarkedScreenshot(host->containerRoot, "chat", appearance, path, set.scale, error);
            };
            if (!renderShot(argc, argv, *host, set, row, appearance, render)) return kExitFailure;
        }
        set.rows.push_back(row);
    }

    // The chats once more with the message cells' features on, beside the
    // plain ones; only the extension draws them.
    for (const ShotVariant& variant : shotVariants()) {
        if (host->extensionPath.empty()) break;
        HostShotRow row{variant.name, variant.title, {}, {}, false};
        for (HostAppearance appearance : appearances) {
            auto render = [&](const std::string& path, std::string* error) {
                bool rendered = false;
                {
                    ScopedSettings on(variant.settings);
                    rendered = HostRenderScreen(variant.screen, appearance, path, set.scale, error);
                }
                // The settings are back: another tab is shown in between, so
                // that the next shot's screen appears afresh and reads them
                // again.
                if (rendered && HostShowScreen("contacts", nullptr)) HostRunUntilSettled();
                return rendered;
            };
            if (!renderShot(argc, argv, *host, set, row, appearance, render)) return kExitFailure;
        }
        set.rows.push_back(row);
    }

    std::string error;
    std::string index = (fs::path(set.folder) / "index.html").string();
    if (!HostWriteShotIndex(set, index, &error)) {
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("wrote %s\n", index.c_str());
    std::printf("screenshots are in %s (open index.html to see them side by side)\n",
                fs::absolute(set.folder).lexically_normal().c_str());
    return 0;
}

int runScreen(int argc, char** argv, const Arguments& args) {
    const HostScreenInfo* screen = HostFindScreen(args.screen);
    if (!screen) {
        std::fprintf(stderr, "lustrine-host: unknown screen '%s'; the screens are:\n", args.screen.c_str());
        printScreenList(stderr);
        return kExitUsage;
    }
    if (!screen->available) {
        std::fprintf(stderr, "lustrine-host: the screen '%s' is not available in this build yet\n", args.screen.c_str());
        return kExitUsage;
    }
    if (screen->needsExtension && args.noExtension)
        return usageError("the screen '" + args.screen + "' is made by the extension; leave out --no-extension");
    if (auto code = checkTheme(args)) return *code;
    HostAppearance appearance = args.dark ? HostAppearance::Dark : HostAppearance::Light;
    auto host = launch(args, appearance);
    if (!host) return kExitFailure;
    // The theme's own restart also answers an exit request from start-up.
    if (!args.theme.empty()) return applyTheme(argc, argv, args, *host);
    restartIfAsked(argc, argv, *host);

    const char* look = args.dark ? "dark" : "light";
    std::string file = args.out.empty() ? args.screen + "-" + look + ".png" : args.out;
    std::printf("rendering %s (%s)… ", args.screen.c_str(), look);
    std::fflush(stdout);
    std::string error;
    if (!HostRenderScreen(args.screen, appearance, file, args.scale, &error)) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("wrote %s\n", file.c_str());
    return 0;
}

/// What a start shows of the extension, printed; answers the exit code: 0
/// when the row is there and the switch stands as `wantOn` says, with the
/// theme drawn exactly when it is on and a theme of the user's own is active.
int reportEntryState(bool wantOn) {
    HostEntryState state;
    std::string error;
    if (!HostReadEntryState(&state, &error)) {
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    HostTheme active;
    const bool ownTheme = HostActiveTheme(&active) && !active.builtIn;
    std::printf("the host's settings %s the extension's row\n", state.rowShown ? "show" : "do not show");
    if (state.rowShown) std::printf("the extension's main switch is %s\n", state.switchOn ? "on" : "off");
    if (ownTheme)
        std::printf("the theme %s (%s) is %s\n", active.name.c_str(), active.themeId.c_str(),
                    state.themed ? "drawn" : "not drawn");
    const bool ok = state.rowShown && state.switchOn == wantOn && (!ownTheme || state.themed == wantOn);
    return ok ? 0 : kExitFailure;
}

int runSwitch(int argc, char** argv, const Arguments& args) {
    const bool wantOn = args.screen == "on";
    if (auto code = checkTheme(args)) return *code;
    auto host = launch(args, HostAppearance::Light);
    if (!host) return kExitFailure;
    if (!args.theme.empty()) return applyTheme(argc, argv, args, *host);
    if (std::getenv(kSwitchCheckVariable)) {
        unsetenv(kSwitchCheckVariable);
        return reportEntryState(wantOn);
    }
    restartIfAsked(argc, argv, *host);

    std::printf("turning the extension %s through the host's settings… ", wantOn ? "on" : "off");
    std::fflush(stdout);
    std::string error;
    if (!HostTapMainSwitch(wantOn, &error)) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("done\n");
    setenv(kSwitchCheckVariable, "1", 1);
    restartIfAsked(argc, argv, *host);
    return kExitFailure;
}

/// What the start after a theme switch shows, printed; answers the exit
/// code: 0 when `themeId` is active and the session list and the chat show it.
int reportThemeShown(const std::string& themeId) {
    HostTheme active;
    if (!HostActiveTheme(&active)) {
        std::fprintf(stderr, "lustrine-host: the extension answers no active theme\n");
        return kExitFailure;
    }
    std::printf("active theme: %s (%s)%s\n", active.name.c_str(), active.themeId.c_str(),
                active.themeId == themeId ? "" : (", not the chosen " + themeId).c_str());
    HostThemeShown shown;
    std::string error;
    if (!HostReadThemeShown(&shown, &error)) {
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    if (shown.themeHasNoColours) std::printf("the session list: the theme names no colours for it\n");
    else std::printf("the session list %s the theme's colours\n", shown.sessionListColours ? "shows" : "does not show");
    std::printf("the chat %s the theme's background\n", shown.chatBackground ? "shows" : "does not show");
    const bool ok = active.themeId == themeId && (shown.themeHasNoColours || shown.sessionListColours) && shown.chatBackground;
    return ok ? 0 : kExitFailure;
}

int runCentre(int argc, char** argv, const Arguments& args) {
    if (auto code = checkTheme(args)) return *code;
    auto host = launch(args, HostAppearance::Light);
    if (!host) return kExitFailure;
    if (const char* chosen = std::getenv(kCentreCheckVariable)) {
        const std::string themeId = chosen;
        unsetenv(kCentreCheckVariable);
        return reportThemeShown(themeId);
    }
    restartIfAsked(argc, argv, *host);

    std::string themeId = args.screen;
    if (!args.theme.empty()) {
        std::printf("installing theme %s… ", args.theme.c_str());
        std::fflush(stdout);
        HostThemeImport imported = HostImportTheme(args.theme);
        if (imported.outcome != HostThemeImport::Outcome::Imported) {
            std::printf("failed\n");
            std::fprintf(stderr, "lustrine-host: cannot import the theme %s: %s\n", args.theme.c_str(), imported.error.c_str());
            return imported.outcome == HostThemeImport::Outcome::Refused ? kExitUsage : kExitFailure;
        }
        std::printf("installed %s (%s)\n", imported.theme.name.c_str(), imported.theme.themeId.c_str());
        if (themeId.empty()) themeId = imported.theme.themeId;
    }
    std::string error;
    if (themeId.empty()) themeId = HostFirstOfferedTheme(&error);
    if (themeId.empty()) {
        std::fprintf(stderr, "lustrine-host: the theme centre offers no theme to enable%s%s\n", error.empty() ? "" : ": ",
                     error.c_str());
        return kExitFailure;
    }
    std::printf("enabling %s in the theme centre… ", themeId.c_str());
    std::fflush(stdout);
    if (!HostTapThemeInCentre(themeId, &error)) {
        std::printf("failed\n");
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("done\n");
    setenv(kCentreCheckVariable, themeId.c_str(), 1);
    restartIfAsked(argc, argv, *host);
    return kExitFailure;
}

/// Starts the runner's theme server and points the container at it; a run
/// without a container gets a temporary one made here, so that the file is
/// there before the host starts. Answers an exit code on failure.
std::optional<int> serveThemes(HostThemeServer& server, Arguments& args) {
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    if (args.container.empty()) {
        std::string pattern = (fs::temp_directory_path() / "lustrine-host-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "lustrine-host: could not make a temporary container\n");
            return kExitFailure;
        }
        args.container = pattern;
        setenv(kTemporaryContainerVariable, pattern.c_str(), 1);
    }
    if (!server.writeClientConfig(args.container, &error)) {
        std::fprintf(stderr, "lustrine-host: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("serving themes at %s\n", server.baseURL().c_str());
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    LSPlatformUseLockstepClock();
    Arguments args;
    if (auto code = parse(argc, argv, args)) return *code;
    if (args.command == "list") {
        printScreenList(stdout);
        return 0;
    }
    // The server lives as long as this process; a restarted host starts its own.
    HostThemeServer themeServer;
    if (args.serveThemes) {
        if (auto code = serveThemes(themeServer, args)) return *code;
    }
    int code = args.command == "screen"   ? runScreen(argc, argv, args)
               : args.command == "switch" ? runSwitch(argc, argv, args)
               : args.command == "centre" ? runCentre(argc, argv, args)
                                          : runShots(argc, argv, args);
    removeTemporaryContainer();
    return code;
}
