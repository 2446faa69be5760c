// Draws the sample theme "极光" and writes it twice into the folder given as
// the first argument (examples/themes by default): as the theme folder
// "sample" and as the ZIP archive "sample.zip" holding that folder. The
// folder is rebuilt from scratch, so files that the theme no longer has
// disappear. Running it again gives the same bytes.
#include "apps/make-sample-theme/AuroraArt.h"
#include "apps/make-sample-theme/AuroraIcons.h"
#include "apps/make-sample-theme/AuroraPreview.h"
#include "apps/make-sample-theme/GIFEncoder.h"
#include "apps/make-sample-theme/ThemeDocuments.h"
#include "apps/make-sample-theme/ZipPackage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr CGFloat kScale = 3;
/// The animated background is played down-scaled to 1.5 × the screen
/// height in points, so it is drawn at that size to begin with.
constexpr CGFloat kAnimationScale = 1.5;
constexpr int kAnimationFrames = 8;
constexpr int kAnimationDelay = 20;  // hundredths of a second per frame

const char* const kThemeFolder = "sample";

/// Page backgrounds are soft pictures filling the whole screen at 3x; as
/// JPEG they take a third of the room they would as PNG.
constexpr double kBackgroundQuality = 0.9;

std::vector<uint8_t> png(const CGImageRef& image) { return image ? CGImageCreatePNGData(image) : std::vector<uint8_t>{}; }

std::vector<uint8_t> jpeg(const CGImageRef& image) {
    return image ? CGImageCreateJPEGData(image, kBackgroundQuality) : std::vector<uint8_t>{};
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

const AuroraPalette& paletteFor(bool dark) { return dark ? AuroraNight() : AuroraDusk(); }

/// "res/bar_nav" → "res/bar_nav@3x.png", or "res/bar_nav_dark@3x.png" for
/// dark: the scale mark comes last, after the dark mark.
std::string stillName(const std::string& stem, bool dark, const char* extension = ".png") {
    return stem + (dark ? "_dark" : "") + "@3x" + extension;
}

struct StillBackground {
    const char* alias;
    AuroraScene scene;
};

constexpr StillBackground kStillBackgrounds[] = {
    {"bg_global", AuroraScene::Global},   {"bg_home", AuroraScene::Home},
    {"bg_contacts", AuroraScene::Contacts}, {"bg_discover", AuroraScene::Discover},
    {"bg_me", AuroraScene::Me},           {"bg_moments", AuroraScene::Moments},
    {"bg_launch", AuroraScene::Launch},
};

struct TabIcon {
    const char* alias;  // the selected icon adds "_on"
    AuroraGlyph glyph;
};

constexpr TabIcon kTabIcons[] = {
    {"tab_wechat", AuroraGlyph::Chats},
    {"tab_contacts", AuroraGlyph::Contacts},
    {"tab_discover", AuroraGlyph::Discover},
    {"tab_me", AuroraGlyph::Me},
};

struct LineIcon {
    const char* path;  // without the dark and scale marks
    AuroraGlyph glyph;
    CGSize size;
    uint32_t AuroraPalette::*color;
};

constexpr LineIcon kLineIcons[] = {
    {"res/arrow_right", AuroraGlyph::ChevronRight, kAuroraArrow, &AuroraPalette::arrow},
    {"res/toolbar_voice", AuroraGlyph::Voice, kAuroraTabIcon, &AuroraPalette::toolIcon},
    {"res/toolbar_smile", AuroraGlyph::Smile, kAuroraTabIcon, &AuroraPalette::toolIcon},
    {"res/toolbar_plus", AuroraGlyph::Plus, kAuroraTabIcon, &AuroraPalette::toolIcon},
    // Icons that the host loads by their own names, not through an alias.
    {"icons/icons_outlined_search", AuroraGlyph::Search, kAuroraSmallIcon, &AuroraPalette::navTint},
    {"icons/icons_outlined_more", AuroraGlyph::More, kAuroraSmallIcon, &AuroraPalette::navTint},
};

std::vector<uint8_t> animatedChatBackground(bool dark) {
    std::vector<GIFFrame> frames;
    for (int i = 0; i < kAnimationFrames; ++i)
        frames.push_back({AuroraDrawBackground(AuroraScene::Chat, paletteFor(dark), kAnimationScale,
                                               double(i) / kAnimationFrames),
                          kAnimationDelay});
    return GIFEncodeAnimation(frames);
}

PackageFiles sampleThemeFiles() {
    PackageFiles files;
    AuroraPreviewImages preview{};

    for (bool dark : {false, true}) {
        const AuroraPalette& p = paletteFor(dark);
        const int k = dark ? 1 : 0;

        for (const StillBackground& bg : kStillBackgrounds)
            files[stillName(std::string("res/") + bg.alias, dark, ".jpg")] = jpeg(AuroraDrawBackground(bg.scene, p, kScale));
        files[std::string("res/bg_chat") + (dark ? "_dark" : "") + ".gif"] = animatedChatBackground(dark);
        preview.chatBackground[k] = AuroraDrawBackground(AuroraScene::Chat, p, kScale);

        preview.navBar[k] = AuroraDrawNavBar(p, kScale);
        preview.inputBar[k] = AuroraDrawInputBar(p, kScale);
        files[stillName("res/bar_nav", dark)] = png(preview.navBar[k]);
        files[stillName("res/bar_tab", dark)] = png(AuroraDrawTabBar(p, kScale));
        files[stillName("res/input_bar", dark)] = png(preview.inputBar[k]);

        // The plain bubbles and two alternates of each, for bubble rotation.
        preview.bubbleSend[k] = AuroraDrawBubble(p, true, AuroraBubbleStyle::Plain, kScale);
        preview.bubbleSendAlt[k] = AuroraDrawBubble(p, true, AuroraBubbleStyle::Sparkle, kScale);
        preview.bubbleRecv[k] = AuroraDrawBubble(p, false, AuroraBubbleStyle::Plain, kScale);
        preview.bubbleRecvAlt[k] = AuroraDrawBubble(p, false, AuroraBubbleStyle::Sparkle, kScale);
        files[stillName("res/bubble_send", dark)] = png(preview.bubbleSend[k]);
        files[stillName("res/bubble_send1", dark)] = png(preview.bubbleSendAlt[k]);
        files[stillName("res/bubble_send2", dark)] = png(AuroraDrawBubble(p, true, AuroraBubbleStyle::Rim, kScale));
        files[stillName("res/bubble_recv", dark)] = png(preview.bubbleRecv[k]);
        files[stillName("res/bubble_recv1", dark)] = png(preview.bubbleRecvAlt[k]);
        files[stillName("res/bubble_recv2", dark)] = png(AuroraDrawBubble(p, false, AuroraBubbleStyle::Rim, kScale));

        // Voice messages: the wave at rest and its three playing frames.
        for (bool sent : {true, false}) {
            const std::string side = sent ? "send" : "recv";
            files[stillName("res/bubble_voice_" + side, dark)] = png(AuroraDrawVoiceWave(p, sent, 0, kScale));
            for (int frame = 1; frame <= 3; ++frame)
                files[stillName("res/voice_" + side + "_" + std::to_string(frame), dark)] =
                    png(AuroraDrawVoiceWave(p, sent, frame, kScale));
        }

        // The rest of the chat screen: its header bar, the input field and
        // the pinned-message card; and the search field's box.
        files[stillName("res/bar_nav_chat", dark)] = png(AuroraDrawChatNavBar(p, kScale));
        files[stillName("res/input_text", dark)] = png(AuroraDrawInputText(p, kScale));
        // The box of the search fields on themed pages.
        files[stillName("res/input_search", dark)] = png(AuroraDrawSearchField(p, kScale));
        files[stillName("res/chat_pin_bg", dark)] = png(AuroraDrawChatPin(p, kScale));
        // The chat's time lines and the mark of a message that failed to send.
        files[stillName("res/msg_time_bg", dark)] = png(AuroraDrawTimePill(p, kScale));
        files[stillName("res/msg_send_fail", dark)] = png(AuroraDrawSendFail(p, kScale));
        // The tip buttons under an opened red packet.
        files[stillName("res/tips_bg", dark)] = png(AuroraDrawTipsBackground(p, kScale));
        // The cover of an opened red packet.
        files[stillName("res/hb_cover", dark)] = png(AuroraDrawRedPacketCover(p, kScale));

        for (const TabIcon& tab : kTabIcons) {
            const std::string stem = std::string("res/") + tab.alias;
            files[stillName(stem, dark)] = png(AuroraDrawGlyph(tab.glyph, false, p.iconNormal, p, kAuroraTabIcon, kScale));
            files[stillName(stem + "_on", dark)] =
                png(AuroraDrawGlyph(tab.glyph, true, p.iconNormal, p, kAuroraTabIcon, kScale));
        }
        for (const LineIcon& icon : kLineIcons)
            files[stillName(icon.path, dark)] = png(AuroraDrawGlyph(icon.glyph, false, p.*icon.color, p, icon.size, kScale));
        // The host's row, service and avatar icons, loaded by their own names.
        AuroraAddHostIcons(files, p);
        preview.voice[k] = AuroraDrawGlyph(AuroraGlyph::Voice, false, p.toolIcon, p, kAuroraTabIcon, kScale);
        preview.smile[k] = AuroraDrawGlyph(AuroraGlyph::Smile, false, p.toolIcon, p, kAuroraTabIcon, kScale);
        preview.plus[k] = AuroraDrawGlyph(AuroraGlyph::Plus, false, p.toolIcon, p, kAuroraTabIcon, kScale);
    }

    // An accessory file holds the image itself.
    files["accessories/nameplate_aurora.lsa"] = png(AuroraDrawNameplate(kScale));
    files["preview.png"] = png(AuroraDrawPreview(preview));
    files["theme.json"] = bytes(SampleThemeManifest());
    files["info.json"] = bytes(SampleThemeInfo());
    files["theme_config.json"] = bytes(SampleThemeConfig());
    return files;
}

bool writeFolder(const std::filesystem::path& folder, const PackageFiles& files) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    for (const auto& [name, contents] : files) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(contents.data()), std::streamsize(contents.size()));
        // Buffered bytes that do not fit show up only when the file is closed.
        out.close();
        if (!out) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "examples/themes";
    const PackageFiles files = sampleThemeFiles();
    for (const auto& [name, contents] : files) {
        if (contents.empty()) {
            std::fprintf(stderr, "make-sample-theme: could not make %s\n", name.c_str());
            return 1;
        }
    }
    const std::filesystem::path folder = out / kThemeFolder;
    if (!writeFolder(folder, files)) {
        std::fprintf(stderr, "make-sample-theme: cannot write %s\n", folder.c_str());
        return 1;
    }
    const std::filesystem::path archive = out / (std::string(kThemeFolder) + ".zip");
    if (!ZipWritePackage(archive.string(), kThemeFolder, files)) {
        std::fprintf(stderr, "make-sample-theme: cannot write %s\n", archive.c_str());
        return 1;
    }
    size_t total = 0;
    for (const auto& [name, contents] : files) total += contents.size();
    std::printf("%s: %zu files, %zu bytes\n", folder.c_str(), files.size(), total);
    std::printf("%s: %ju bytes\n", archive.c_str(), uintmax_t(std::filesystem::file_size(archive)));
    return 0;
}
