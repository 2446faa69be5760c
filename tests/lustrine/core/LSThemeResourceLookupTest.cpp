// Lookups of the resource store: by alias, host image name, icon name,
// bubble variant and accessory, in light and dark, with smart dark; and the
// project's sample theme answering the same from its folder and its archive.

#include "ThemeStoreTestSupport.h"

#include "lustrine/core/LSThemeResourceTables.h"
#include "platform/foundation/CommonDigest.h"

#include <map>

using namespace themestore;

namespace {

const CGPixel kRed{255, 0, 0, 255};
const CGPixel kGreen{0, 255, 0, 255};
const CGPixel kBlue{0, 0, 255, 255};
const CGPixel kWarm{200, 100, 50, 255};
const CGPixel kNight{10, 20, 30, 255};

class LSThemeResourceStoreLookupTest : public ThemeStoreTest {};

std::string insetsText(UIEdgeInsets i) {
    return std::to_string(i.top) + "," + std::to_string(i.left) + "," + std::to_string(i.bottom) + "," + std::to_string(i.right);
}

// ---------------------------------------------------------------------------
// By alias

TEST_F(LSThemeResourceStoreLookupTest, AnAliasShowsTheDarkFileElseTheLightOneDarkenedWhenAsked) {
    writeFolderTheme("light", {{"res/bg_chat.png", png(kWarm)}});
    writeFolderTheme("both", {{"res/bg_chat.png", png(kWarm)}, {"res/bg_chat_dark.png", png(kNight)}});
    struct Case {
        std::string theme;
        bool dark;
        bool smartDark;
        bool backgroundsOn;
        NSInteger intensity;
        CGPixel expected;
    };
    const std::vector<Case> cases{
        {"light", false, true, true, 40, kWarm},
        {"light", true, false, true, 40, kWarm},
        {"light", true, true, true, 40, CGPixel{120, 60, 30, 255}},
        {"light", true, true, false, 40, kWarm},
        {"light", true, true, true, 150, CGPixel{0, 0, 0, 255}},
        {"light", true, true, true, 0, kWarm},
        {"both", true, true, true, 40, kNight},
        {"both", false, true, true, 40, kWarm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme + (c.dark ? " dark" : " light") + " intensity " + std::to_string(c.intensity));
        LSSettings* settings = LSSettings::shared();
        settings->setSmartDarkEnabled(c.smartDark);
        settings->setSmartDarkBgEnabled(c.backgroundsOn);
        settings->setSmartDarkBgIntensity(c.intensity);
        activateAndLoad(c.theme);
        setDark(c.dark);
        Strong<UIImage> image = store()->imageForAlias("bg_chat@3x.png");
        EXPECT_EQ(pixelOf(image), c.expected);
        // Asked again, the cache answers the same picture.
        EXPECT_EQ(store()->imageForAlias("bg_chat"), image.get());
    }
}

TEST_F(LSThemeResourceStoreLookupTest, DarkenedAliasesAreCachedUnderTheReferenceAndTheStrength) {
    writeFolderTheme("t", {{"res/bg_chat.png", png(kWarm)}});
    LSSettings::shared()->setSmartDarkEnabled(YES);
    LSSettings::shared()->setSmartDarkBgIntensity(40);
    activateAndLoad("t");
    setDark(true);
    Strong<UIImage> darkened = store()->imageForAlias("bg_chat");
    const std::string reference = refOf(Loader::Folder, "t", "res/bg_chat.png");
    Strong<NSObject> cached = store()->imageCache()->objectForKey(LSSmartDarkCacheKey(reference, 40));
    EXPECT_EQ(cached.get(), darkened.get());
    EXPECT_EQ(pixelOf(objc::as<UIImage>(store()->imageCache()->objectForKey(reference))), kWarm);

    // After the platform drops everything the same answer is rebuilt.
    NSCache::simulateMemoryPressureForTesting();
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_chat")), (CGPixel{120, 60, 30, 255}));
}

TEST(LSSmartDarkCacheKeyTest, NoTwoImagesShareAKey) {
    // Pairs whose reference and strength, run together, read alike.
    const std::vector<std::pair<std::string, NSInteger>> pairs{
        {"a@sd1", 0}, {"a", 10}, {"a", 1}, {"a@sd", 11}, {"a1", 1}, {"a:1", 2}, {"a", 12}, {"2:a", 1}, {"a", 21}, {"1:a", 2},
        {"/t/res/x.png", 40}, {"/t/res/x.png@sd4", 0}, {"lsx://res/x.png", 40}, {"lsx://res/x.png", 4},
    };
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string key = LSSmartDarkCacheKey(pairs[i].first, pairs[i].second)->str();
        auto [at, fresh] = seen.emplace(key, i);
        EXPECT_TRUE(fresh) << key << " for pairs " << at->second << " and " << i;
    }
    // Nor does a key read as any reference or other key of the image cache.
    for (const auto& [reference, intensity] : pairs) {
        const std::string key = LSSmartDarkCacheKey(reference, intensity)->str();
        for (const auto& [other, unused] : pairs) EXPECT_NE(key, other);
        EXPECT_FALSE(key.starts_with("/") || key.starts_with(kLSPackageRefPrefix) || key.starts_with(kLSAccessoryRefPrefix) ||
                     key.starts_with("bv_"));
    }
}

TEST_F(LSThemeResourceStoreLookupTest, RememberedAnswersNeverOutliveTheCacheOrTheLoad) {
    const fs::path dir = writeFolderTheme("t", {{"res/bg_home.png", png(kRed)}});
    activateAndLoad("t");
    Strong<UIImage> shown = store()->imageForAlias("bg_home");
    EXPECT_EQ(store()->imageForAlias(NSStr("bg_home")), shown.get());

    // The file changes on disk: the cache still answers, until it is emptied.
    writeBytes(dir / "res" / "bg_home.png", png(kBlue));
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_home")), kRed);
    store()->invalidateCache();
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_home")), kBlue);

    // Dropped by the platform and held by nobody, the image is decoded anew.
    shown = nullptr;
    NSCache::simulateMemoryPressureForTesting();
    writeBytes(dir / "res" / "bg_home.png", png(kGreen));
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_home")), kGreen);

    writeBytes(dir / "res" / "bg_home.png", png(kRed));
    load();
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_home")), kRed);
    EXPECT_EQ(store()->imageForAlias(nullptr), nullptr);
    EXPECT_EQ(store()->imageForAlias(""), nullptr);
}

TEST_F(LSThemeResourceStoreLookupTest, AGifAliasAnswersItsFirstFrameAndItsExactBytes) {
    const Bytes bytes = gif(10, 20, 30);
    for (Loader loader : {Loader::Folder, Loader::Package}) {
        SCOPED_TRACE(loaderName(loader));
        const std::string id = std::string("gif") + loaderName(loader);
        loadTheme(loader, id, {{"res/bg_chat.gif", bytes}});
        waitForFill();
        EXPECT_TRUE(store()->isGIFAlias("bg_chat"));
        EXPECT_EQ(pixelOf(store()->imageForAlias("bg_chat")), kNight);
        Strong<NSData> data = store()->dataForAlias("bg_chat");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data->bytes(), data->bytes() + data->length()), bytes);
        EXPECT_EQ(store()->imageForHostImageName("chat_bg"), nullptr);
    }
}

TEST_F(LSThemeResourceStoreLookupTest, TheLightResourceDecidesWhetherAnAliasIsAGif) {
    writePackageTheme("p", makeZip({{"res/bg_home.GIF", gif(1, 2, 3)},
                                    {"res/bg_chat.png", png(kRed)},
                                    {"res/bg_chat_dark.gif", gif(1, 2, 3)},
                                    {"res/bg_me_dark.gif", gif(1, 2, 3)}}));
    activateAndLoad("p");
    struct Case {
        const char* alias;
        bool dark;
        bool gif;
    };
    for (const Case& c : std::vector<Case>{{"bg_home", false, true},
                                           {"bg_home@3x.png", false, true},
                                           {"bg_chat", true, false},
                                           {"bg_me", true, true},
                                           {"bg_me", false, false},
                                           {"", false, false}}) {
        setDark(c.dark);
        EXPECT_EQ(bool(store()->isGIFAlias(c.alias)), c.gif) << c.alias << (c.dark ? " dark" : " light");
    }
}

TEST_F(LSThemeResourceStoreLookupTest, ReferencesAreFilePathsOnlyWhileDataComesFromEither) {
    const Bytes light = png(kRed), dark = png(kBlue);
    for (Loader loader : {Loader::Folder, Loader::Package}) {
        SCOPED_TRACE(loaderName(loader));
        const std::string id = std::string("t") + loaderName(loader);
        loadTheme(loader, id, {{"res/bg_launch@3x.jpg", light}, {"res/bg_launch_dark@3x.jpg", dark}});
        for (bool darkMode : {false, true}) {
            Strong<NSData> data = store()->dataForAlias("bg_launch", darkMode);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(Bytes(data->bytes(), data->bytes() + data->length()), darkMode ? dark : light);
            Strong<NSString> reference = store()->refForAlias("bg_launch", darkMode);
            if (loader == Loader::Package) {
                EXPECT_EQ(reference, nullptr);
            } else {
                ASSERT_NE(reference, nullptr);
                EXPECT_EQ(reference->str(), refOf(loader, id, darkMode ? "res/bg_launch_dark@3x.jpg" : "res/bg_launch@3x.jpg"));
            }
        }
        setDark(true);
        EXPECT_NE(store()->dataForAlias("bg_launch"), nullptr);
        EXPECT_EQ(store()->dataForAlias("bg_nothing"), nullptr);
        EXPECT_EQ(store()->refForAlias(""), nullptr);
        setDark(false);
    }
}

TEST_F(LSThemeResourceStoreLookupTest, ReferencesDecodeAtTheScaleTheyState) {
    writeFolderTheme("t", {{"res/bg_chat.png", png(kRed, 6, 6)},
                           {"res/bg_me@2x.png", png(kRed, 6, 6)},
                           {"res/set@3x/bg_home.png", png(kRed, 6, 6)}});
    activateAndLoad("t");
    struct Case {
        const char* alias;
        CGFloat scale;
        CGFloat points;
    };
    for (const Case& c : std::vector<Case>{{"bg_chat", 1, 6}, {"bg_me", 2, 3}, {"bg_home", 3, 2}}) {
        Strong<UIImage> image = store()->imageForAlias(c.alias);
        ASSERT_NE(image, nullptr) << c.alias;
        EXPECT_EQ(image->scale(), c.scale) << c.alias;
        EXPECT_EQ(image->size().width, c.points) << c.alias;
    }
}

// ---------------------------------------------------------------------------
// By host image name

TEST_F(LSThemeResourceStoreLookupTest, HostNamesFindTheirResourceInEveryForm) {
    writeFolderTheme("t", {{"res/tab_me.png", png(kRed)},
                           {"res/tab_me_dark.png", png(kBlue)},
                           {"res/bubble_send.png", png(kGreen, 40, 20)},
                           {"res/bg_home.png", png(kRed)},
                           {"res/bar_nav.png", png(kRed)},
                           {"res/voice_send_wave.png", png(kGreen)},
                           {"res/detail_skin_hb_mask.png", png(kRed)},
                           {"icons/icons_outlined_search@3x.png", png(kGreen)}});
    activateAndLoad("t");
    struct Case {
        const char* name;
        bool dark;
        CGPixel expected;  // all zero: no image
    };
    const std::vector<Case> cases{
        {"tabbar_meNormal", false, kRed},
        {"tabbar_meNormal25x25", false, kRed},
        {"tabbar_meNormal@3x.png", false, kRed},
        {"icons_outlined_me", false, kRed},
        {"tab_me.png", false, kRed},
        {"tabbar_meNormal", true, kBlue},
        {"icons_outlined_me", true, kBlue},
        {"icons_outlined_search", false, kGreen},
        {"icons_outlined_search@2x.png", false, kGreen},
        {"voice_send_wave", false, kGreen},
        {"main_bg", false, {}},
        {"topbar_bg", false, {}},
        {"detail_skin_hb_mask", false, {}},
        {"nothing_like_this", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        setDark(c.dark);
        EXPECT_EQ(pixelOf(store()->imageForHostImageName(c.name)), c.expected) << c.name << (c.dark ? " dark" : "");
    }
    setDark(false);
    EXPECT_EQ(store()->imageForHostImageName("voice_send_wave")->renderingMode(), UIImageRenderingModeAlwaysOriginal);

    // One decode serves every name that points to the same file.
    Strong<UIImage> a = store()->imageForHostImageName("tabbar_meNormal");
    Strong<UIImage> b = store()->imageForHostImageName("icons_outlined_me");
    EXPECT_EQ(a.get(), b.get());

    LSSettings::shared()->setPluginEnabled(NO);
    EXPECT_EQ(store()->imageForHostImageName("tabbar_meNormal"), nullptr);
    EXPECT_EQ(store()->imageForSVGName("icons_outlined_search"), nullptr);
}

TEST_F(LSThemeResourceStoreLookupTest, HighlightedBubblesAnswerThePlainBubbleOfTheirSide) {
    writeFolderTheme("t", {{"res/bubble_send.png", png(kGreen, 40, 20)},
                           {"res/bubble_recv.png", png(kBlue, 40, 20)},
                           {"res/bubble_send_hl.png", png(kRed, 40, 20)}});
    activateAndLoad("t");
    struct Case {
        const char* highlighted;
        const char* plain;
        CGPixel colour;
    };
    for (const Case& c : std::vector<Case>{
             {"ChatRoom_Bubble_Text_Sender_Green_HL57x40", "ChatRoom_Bubble_Text_Sender_Green", kGreen},
             {"ChatRoom_Bubble_Text_Sender_Green_HL", "ChatRoom_Bubble_Text_Sender_Green", kGreen},
             {"ChatRoom_Bubble_Text_Receiver_White_HL57x40", "ChatRoom_Bubble_Text_Receiver_White", kBlue},
         }) {
        Strong<UIImage> highlighted = store()->imageForHostImageName(c.highlighted);
        Strong<UIImage> plain = store()->imageForHostImageName(c.plain);
        ASSERT_NE(highlighted, nullptr) << c.highlighted;
        EXPECT_EQ(pixelOf(highlighted), c.colour) << c.highlighted;
        EXPECT_EQ(highlighted->CGImage(), plain->CGImage()) << c.highlighted;
        EXPECT_EQ(insetsText(highlighted->capInsets()), insetsText(plain->capInsets())) << c.highlighted;
    }
}

TEST_F(LSThemeResourceStoreLookupTest, BubblesStretchFromTheConfiguredEdgeMirroredForReceived) {
    const ThemeFiles pictures{{"res/bubble_send.png", png(kGreen, 40, 20)}, {"res/bubble_recv.png", png(kBlue, 40, 20)}};
    ThemeFiles configured = pictures;
    configured.push_back({"theme_config.json", bytesOf(R"({"bubble_edge": "10*20*10*30"})")});
    writeFolderTheme("edge", configured);
    writeFolderTheme("plain", pictures);
    struct Case {
        const char* theme;
        std::string sent, received;
    };
    for (const Case& c : std::vector<Case>{{"edge", insetsText({10, 20, 10, 30}), insetsText({10, 30, 10, 20})},
                                           {"plain", insetsText({9, 20, 9, 20}), insetsText({9, 20, 9, 20})}}) {
        SCOPED_TRACE(c.theme);
        activateAndLoad(c.theme);
        Strong<UIImage> sent = store()->imageForHostImageName("ChatRoom_Bubble_Text_Sender_Green");
        Strong<UIImage> received = store()->imageForHostImageName("ReceiverTextNodeBkg57x40");
        ASSERT_NE(sent, nullptr);
        ASSERT_NE(received, nullptr);
        EXPECT_TRUE(sent->isResizable());
        EXPECT_EQ(sent->resizingMode(), UIImageResizingModeStretch);
        EXPECT_EQ(insetsText(sent->capInsets()), c.sent);
        EXPECT_EQ(insetsText(received->capInsets()), c.received);
        EXPECT_EQ(insetsText(store()->bubbleVariantForBase("bubble_send", 0)->capInsets()), c.sent);
        EXPECT_EQ(insetsText(store()->bubbleVariantForBase("bubble_recv", 0)->capInsets()), c.received);
    }
}

TEST_F(LSThemeResourceStoreLookupTest, TheRowArrowTakesTheConfiguredSizeInPixels) {
    struct Case {
        const char* arrowSize;
        CGFloat width, height;
    };
    const std::vector<Case> cases{{"24", 8, 8}, {"24*12", 8, 4}, {"", 12, 12}, {"1*2*3", 12, 12}, {"0", 12, 12}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arrow_size ") + c.arrowSize);
        const std::string id = "arrow" + std::to_string(n++);
        writeFolderTheme(id, {{"res/arrow_right@3x.png", png(kRed, 36, 36)},
                              {"theme_config.json", bytesOf(std::string(R"({"arrow_size": ")") + c.arrowSize + "\"}")}});
        activateAndLoad(id);
        Strong<UIImage> arrow = store()->imageForHostImageName("TableViewArrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->size().width, c.width);
        EXPECT_EQ(arrow->size().height, c.height);
        EXPECT_EQ(arrow->scale(), 3);
        EXPECT_EQ(arrow->renderingMode(), UIImageRenderingModeAlwaysOriginal);
        EXPECT_EQ(pixelOf(arrow, 1, 1), kRed);
    }
}

TEST_F(LSThemeResourceStoreLookupTest, SmartDarkTreatsHostImagesOnceAndLeavesThemeDarkFilesAlone) {
    writeFolderTheme("light", {{"res/bubble_send.png", png(kWarm, 40, 20)}, {"res/tab_me.png", png(kWarm)}});
    writeFolderTheme("both", {{"res/bubble_send.png", png(kWarm, 40, 20)}, {"res/bubble_send_dark.png", png(kNight, 40, 20)}});
    LSSettings* settings = LSSettings::shared();
    settings->setSmartDarkEnabled(YES);
    settings->setSmartDarkBubbleIntensity(40);
    settings->setSmartDarkBottomBarEnabled(NO);

    activateAndLoad("light");
    setDark(true);
    Strong<UIImage> bubble = store()->imageForHostImageName("ChatRoom_Bubble_Text_Sender_Green");
    EXPECT_EQ(pixelOf(bubble), (CGPixel{120, 60, 30, 255}));
    EXPECT_TRUE(bubble->isResizable());
    const std::string reference = refOf(Loader::Folder, "light", "res/bubble_send.png");
    Strong<NSObject> cached = store()->imageCache()->objectForKey(LSSmartDarkCacheKey(reference, 40));
    EXPECT_EQ(cached.get(), bubble.get());
    // The tab bar's area is switched off.
    EXPECT_EQ(pixelOf(store()->imageForHostImageName("tabbar_meNormal")), kWarm);

    activateAndLoad("both");
    EXPECT_EQ(pixelOf(store()->imageForHostImageName("ChatRoom_Bubble_Text_Sender_Green")), kNight);
}

// ---------------------------------------------------------------------------
// By icon name

TEST_F(LSThemeResourceStoreLookupTest, IconNamesTryTheirFallbacksFirstAndTheirDarkFormInDark) {
    writeFolderTheme("t", {{"icons/icons_filled_favorites.png", png(kRed)},
                           {"icons/favorites_regular.png", png(kBlue)},
                           {"icons/icons_filled_favorites_dark@3x.png", png(kGreen)},
                           {"icons/folder_filled.png", png(kBlue)}});
    activateAndLoad("t");
    struct Case {
        const char* name;
        bool dark;
        CGPixel expected;
    };
    for (const Case& c : std::vector<Case>{{"favorites_filled", false, kRed},
                                           {"favorites_filled", true, kGreen},
                                           {"favorites_regular", false, kBlue},
                                           // Its own fallbacks come first, and favorites_regular is one.
                                           {"icons_filled_favorites@3x.png", false, kBlue},
                                           {"folder_filled", false, kBlue},
                                           {"cardholder_filled", false, {}},
                                           {"detail_skin_hb_mask", false, {}}}) {
        setDark(c.dark);
        EXPECT_EQ(pixelOf(store()->imageForSVGName(c.name)), c.expected) << c.name << (c.dark ? " dark" : "");
    }
}

// ---------------------------------------------------------------------------
// Bubble variants

TEST_F(LSThemeResourceStoreLookupTest, BubbleVariantsWrapAroundTheirListAndFollowTheAppearance) {
    writeFolderTheme("t", {{"res/bubble_send.png", png(kRed, 4, 4)},
                           {"res/bubble_send1.png", png(kGreen, 4, 4)},
                           {"res/bubble_send2.png", png(kBlue, 4, 4)},
                           {"res/bubble_send_dark.png", png(kWarm, 4, 4)},
                           {"res/bubble_send1_dark.png", png(kNight, 4, 4)},
                           {"res/bubble_recv.png", png(kRed, 4, 4)},
                           {"res/bubble_recv2.png", png(kBlue, 4, 4)}});
    activateAndLoad("t");
    EXPECT_EQ(store()->bubbleVariantCount("bubble_send"), 3);
    EXPECT_EQ(store()->bubbleVariantCount("bubble_recv"), 3);
    EXPECT_EQ(store()->bubbleVariantCount("bubble_other"), 0);
    struct Case {
        const char* base;
        NSInteger index;
        bool dark;
        CGPixel expected;
    };
    for (const Case& c : std::vector<Case>{{"bubble_send", 0, false, kRed},
                                           {"bubble_send", 7, false, kGreen},
                                           {"bubble_send", -1, false, kRed},
                                           {"bubble_send", 5, false, kBlue},
                                           {"bubble_recv", 1, false, {}},
                                           {"bubble_recv", 2, false, kBlue},
                                           {"bubble_send", 1, true, kNight},
                                           {"bubble_send", 4, true, kWarm},
                                           {"bubble_recv", 2, true, kBlue},
                                           {"bubble_send", 7, false, kGreen}}) {
        setDark(c.dark);
        Strong<UIImage> image = store()->bubbleVariantForBase(c.base, c.index);
        EXPECT_EQ(pixelOf(image), c.expected) << c.base << " " << c.index << (c.dark ? " dark" : "");
        if (image) {
            EXPECT_TRUE(image->isResizable());
        }
    }
}

// ---------------------------------------------------------------------------
// Accessories

TEST_F(LSThemeResourceStoreLookupTest, AccessoriesComeFromTheThemeElseItsInstalledParent) {
    writeFolderTheme("parent", {{"accessories/plate.lsa", png(kBlue)}, {"accessories/frame.lsa", png(kBlue)}});
    writePackageTheme("child", makeZip({{"res/bg_home.png", png(kRed)}}), {{"accessories/frame.lsa", png(kRed)}},
                      R"(, "parent_theme_id": "parent")");
    writePackageTheme("orphan", makeZip({{"res/bg_home.png", png(kRed)}}), {}, R"(, "parent_theme_id": "gone")");
    writePackageTheme("builtInChild", makeZip({{"res/bg_home.png", png(kRed)}}), {},
                      std::string(R"(, "parent_theme_id": ")") + kLSBuiltInThemeId + "\"");

    // A link is no accessory, even to a picture.
    writeBytes(fs::path(m_root) / "elsewhere.png", png(kGreen));
    fs::create_symlink(fs::path(m_root) / "elsewhere.png", installedPath() / "child" / "accessories" / "linked.lsa");

    activateAndLoad("child");
    struct Case {
        const char* id;
        CGPixel expected;
    };
    for (const Case& c : std::vector<Case>{{"frame", kRed}, {"plate", kBlue}, {"missing", {}}, {"linked", {}},
                                           {"../parent/accessories/plate", {}}, {"", {}}})
        EXPECT_EQ(pixelOf(store()->accessoryImageForRef(c.id)), c.expected) << c.id;
    EXPECT_NE(store()->imageCache()->objectForKey("lsa:plate"), nullptr);

    for (const char* theme : {"orphan", "builtInChild"}) {
        activateAndLoad(theme);
        EXPECT_EQ(store()->accessoryImageForRef("plate"), nullptr) << theme;
    }
}

// ---------------------------------------------------------------------------
// The sample theme

/// Everything a caller can tell about an image: geometry, treatment and
/// a digest of its pixels.
std::string describe(Arg<const UIImage> image) {
    if (!image) return "nil";
    std::vector<uint8_t> rgba = CGImageCopyRGBA(image->CGImage());
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(rgba.data(), rgba.size(), digest);
    return std::to_string(image->size().width) + "x" + std::to_string(image->size().height) + "@" +
           std::to_string(image->scale()) + " mode " + std::to_string(image->renderingMode()) +
           (image->isResizable() ? " caps " + insetsText(image->capInsets()) : "") + " " + LSHexString(digest, 8);
}

std::string describe(Arg<const NSData> data) {
    if (!data) return "nil";
    return LSContentKeyForData(data)->str();
}

class LSThemeResourceStoreSampleTest : public ThemeStoreTest {
protected:
    static fs::path sample() { return fs::path(LUSTRINE_FIXTURES) / ".." / ".." / "examples" / "themes" / "sample"; }
    static fs::path sampleZip() { return sample().parent_path() / "sample.zip"; }

    /// Every answer the store gives for the sample's names, light and dark.
    std::map<std::string, std::string> answers() {
        std::map<std::string, std::string> out;
        const std::vector<std::string> aliases{"bg_chat", "bg_global", "bg_home", "bg_contacts", "bg_discover", "bg_me",
                                               "bg_moments", "bg_launch", "bar_nav", "bar_tab", "input_bar", "bubble_send",
                                               "bubble_recv", "bubble_send1", "tab_me_on", "arrow_right", "toolbar_plus",
                                               "bubble_send@3x.png", "nothing"};
        const std::vector<std::string> hostNames{"ChatRoom_Bubble_Text_Sender_Green", "ReceiverTextNodeBkg57x40",
                                                 "tabbar_mainSelected25x25", "icons_outlined_contacts",
                                                 "TableViewArrow20x20", "smile_regular", "input_bg",
                                                 "icons_outlined_search", "icons_outlined_more@3x.png", "main_bg"};
        for (bool dark : {false, true}) {
            setDark(dark);
            const std::string mode = dark ? " dark" : " light";
            for (const std::string& a : aliases) {
                out["alias " + a + mode] = describe(store()->imageForAlias(a));
                out["data " + a + mode] = describe(store()->dataForAlias(a));
                out["gif " + a + mode] = store()->isGIFAlias(a) ? "yes" : "no";
                out["has " + a + mode] = store()->hasAlias(a) ? "yes" : "no";
            }
            for (const std::string& h : hostNames) out["host " + h + mode] = describe(store()->imageForHostImageName(h));
            for (const char* svg : {"icons_outlined_search", "icons_outlined_more"})
                out[std::string("svg ") + svg + mode] = describe(store()->imageForSVGName(svg));
            for (const char* base : {"bubble_send", "bubble_recv"})
                for (NSInteger i = 0; i < 4; ++i)
                    out[std::string("variant ") + base + std::to_string(i) + mode] =
                        describe(store()->bubbleVariantForBase(base, i));
            out["accessory" + mode] = describe(store()->accessoryImageForRef("nameplate_aurora"));
        }
        setDark(false);
        out["resources"] = store()->hasResources() ? "yes" : "no";
        out["dark variants"] = store()->hasDarkVariants() ? "yes" : "no";
        out["config"] = store()->activeConfig() ? store()->activeConfig()->name()->str() : "nil";
        return out;
    }
};

TEST_F(LSThemeResourceStoreSampleTest, TheSampleThemeAnswersTheSameFromItsFolderAndItsArchive) {
    ASSERT_TRUE(fs::is_directory(sample())) << sample();
    fs::copy(sample(), installedPath() / "folder", fs::copy_options::recursive);
    // Installed as downloaded: the archive as the stored package, with the
    // descriptor, the configuration and the accessories beside it.
    const fs::path packaged = installedPath() / "packaged";
    fs::create_directories(packaged);
    fs::copy_file(sampleZip(), packaged / kLSThemePackageFileName);
    writeBytes(packaged / "info.json",
               bytesOf(R"({"theme_id": "sample.packaged", "name": "packaged", "weui_colors": {"Brand": "#2DB3A3"}})"));
    fs::copy_file(sample() / "theme_config.json", packaged / "theme_config.json");
    fs::copy(sample() / "accessories", packaged / "accessories", fs::copy_options::recursive);

    activateAndLoad("sample.aurora");
    ASSERT_FALSE(store()->isLSXTheme());
    const std::map<std::string, std::string> fromFolder = answers();

    activateAndLoad("sample.packaged");
    ASSERT_TRUE(store()->isLSXTheme());
    const std::map<std::string, std::string> whileFilling = answers();
    waitForFill();
    const std::map<std::string, std::string> fromArchive = answers();

    for (const auto& [key, value] : fromFolder) {
        EXPECT_EQ(whileFilling.at(key), value) << key;
        EXPECT_EQ(fromArchive.at(key), value) << key;
    }
    // A few answers the sample is known to give.
    EXPECT_EQ(fromFolder.at("gif bg_chat light"), "yes");
    EXPECT_EQ(fromFolder.at("has nothing light"), "no");
    EXPECT_EQ(fromFolder.at("host main_bg light"), "nil");
    // Three variants; a fourth index comes round to the first.
    EXPECT_EQ(fromFolder.at("variant bubble_send3 light"), fromFolder.at("variant bubble_send0 light"));
    EXPECT_NE(fromFolder.at("variant bubble_send2 light"), fromFolder.at("variant bubble_send0 light"));
    EXPECT_NE(fromFolder.at("variant bubble_send2 light"), fromFolder.at("variant bubble_send1 light"));
    EXPECT_NE(fromFolder.at("variant bubble_send1 light"), fromFolder.at("variant bubble_send0 light"));
    EXPECT_NE(fromFolder.at("alias bg_home dark"), fromFolder.at("alias bg_home light"));
    EXPECT_NE(fromFolder.at("accessory light"), "nil");
    EXPECT_EQ(fromFolder.at("dark variants"), "yes");
    EXPECT_EQ(fromFolder.at("config"), "极光");
    EXPECT_EQ(store()->bubbleVariantCount("bubble_send"), 3);
    EXPECT_EQ(insetsText(store()->activeConfig()->bubbleEdge()), insetsText({24, 14, 12, 20}));
}

} // namespace
