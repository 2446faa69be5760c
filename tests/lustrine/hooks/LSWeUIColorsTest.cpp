// The merge of theme and user WeUI colours into the host's colour table: at
// start-up after the delay, again whenever the host reloads its colour file,
// only hex colours, the user's over the theme's, and the user's colours for
// the configuration's own keys copied into it.

#include "support/ThemedHost.h"

#include "host/services/MMColorConfig.h"
#include "host/services/WCColorMgr.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/pages/LSWeUIColors.h"

#include <gtest/gtest.h>

namespace {

using themedhost::bytesOf;
using themedhost::png;

constexpr const char* kThemeId = "weui.theme";

/// What the host's table holds under `name`: the hex text written over the
/// host's colour, or "host" for one of the host's own colour objects.
std::string entry(std::string_view name) {
    NSObject* value = WCColorMgr::sharedInstance()->colorDic()->objectForKey(name);
    if (auto* hex = dynamic_cast<NSString*>(value)) return hex->str();
    if (dynamic_cast<UIColor*>(value)) return "host";
    return value ? "other" : "missing";
}

void reloadHostColours() { MMColorConfig::sharedConfig()->loadColorFromXML(); }

class WeUIColorsTest : public ThemedHostTest {
protected:
    /// A theme whose configuration carries WeUI colours, some of them no
    /// colour at all.
    void startWithTheme() {
        installTheme(kThemeId, {{"res/bg_chat.png", png(CGPixel{10, 20, 30, 255})},
                                {"theme_config.json", bytesOf(R"({
                                    "chat_name_color": "#111111",
                                    "menu_text_color": "#222222",
                                    "weui_colors": {"Brand": "#112233", "Link": "blue", "BG_0": "#12345",
                                                    "Red": " #A1B2C3 "}})")}});
        start();
    }
    static void setUserColours(std::initializer_list<std::pair<const char*, const char*>> colours) {
        Strong<NSMutableDictionary> user = NSMutableDictionary::dictionary();
        for (const auto& [name, value] : colours) user->setObject(NSStr(value), name);
        LSSettings::shared()->setUserWeuiOverrides(user.get(), kThemeId);
    }
    static LSThemeConfig* config() { return LSThemeResourceStore::shared()->activeConfig(); }
};

TEST_F(WeUIColorsTest, ReloadingTheHostsColourFileMergesTheThemesColoursAgain) {
    startWithTheme();
    // The merge queued by the theme load has run.
    EXPECT_EQ(entry("Brand"), "#112233");
    WCColorMgr::sharedInstance()->colorDic()->setObject(NSStr("#000000"), "Brand");

    reloadHostColours();
    EXPECT_EQ(entry("Brand"), "#112233");
    EXPECT_EQ(entry("Red"), "#A1B2C3");
    // Values that are no colour never reach the table.
    EXPECT_EQ(entry("Link"), "host");
    EXPECT_EQ(entry("BG_0"), "host");
    EXPECT_EQ(entry("FG_0"), "host");
}

TEST_F(WeUIColorsTest, NothingIsMergedWhileTheExtensionIsOff) {
    startWithTheme();
    LSSettings::shared()->setPluginEnabled(NO);
    reloadHostColours();
    EXPECT_EQ(entry("Brand"), "host");
}

TEST_F(WeUIColorsTest, TheUsersColoursWinAndOnlyHexColoursGoIn) {
    startWithTheme();
    LSSettings::shared()->setUserWeuiEnabled(YES);
    setUserColours({{"Brand", "#AABBCC"},
                    {"Orange", "#01020380"},
                    {"Yellow", "not a colour"},
                    {"Blue", "#1234"},
                    {"chat_name_color", "#010203"},
                    {"menu_text_color", ""},
                    {"tabbar_sel_color_dark", "pink"}});
    LSApplyWeUIColors();

    EXPECT_EQ(entry("Brand"), "#AABBCC");
    EXPECT_EQ(entry("Orange"), "#01020380");
    EXPECT_EQ(entry("Yellow"), "host");
    EXPECT_EQ(entry("Blue"), "host");
    // A user key of the configuration reaches the table and the configuration.
    EXPECT_EQ(entry("chat_name_color"), "#010203");
    ASSERT_NE(config(), nullptr);
    EXPECT_EQ(config()->chatNameColor()->str(), "#010203");
    // Empty and non-colour values leave the configuration as the theme has it.
    EXPECT_EQ(config()->menuTextColor()->str(), "#222222");
    EXPECT_EQ(config()->tabbarSelColorDark()->str(), "");
    EXPECT_EQ(entry("menu_text_color"), "missing");
}

TEST_F(WeUIColorsTest, WithTheUsersColoursOffOnlyTheThemesGoIn) {
    startWithTheme();
    setUserColours({{"Brand", "#AABBCC"}, {"chat_name_color", "#010203"}});
    LSApplyWeUIColors();
    EXPECT_EQ(entry("Brand"), "#112233");
    EXPECT_EQ(entry("chat_name_color"), "missing");
    EXPECT_EQ(config()->chatNameColor()->str(), "#111111");
}

TEST_F(WeUIColorsTest, StartUpMergesTheUsersColoursAfterHalfASecond) {
    installTheme(kThemeId, {{"res/bg_chat.png", png(CGPixel{10, 20, 30, 255})}});
    LSSettings::shared()->setUserWeuiEnabled(YES);
    setUserColours({{"Link", "#0A0B0C"}});
    start();
    EXPECT_EQ(entry("Link"), "host");
    LSPlatformAdvanceClock(0.6);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(entry("Link"), "#0A0B0C");
    // And again after the host reloads its colours.
    reloadHostColours();
    EXPECT_EQ(entry("Link"), "#0A0B0C");
}

} // namespace
