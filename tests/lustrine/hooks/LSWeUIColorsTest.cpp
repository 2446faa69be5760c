// The merge of theme and user WeUI colours into the host's colour table: at
// start-up after the delay, again whenever the host reloads its colour file,
// only hex colours, the user's over the theme's, and the user's colours for
// the configuration's own keys copied into it; and the appearance recorded
// when the host goes to the background.

#include "support/ThemedHost.h"

#include "host/services/MMColorConfig.h"
#include "host/services/WCColorMgr.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/pages/LSWeUIColors.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/NSUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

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

/// The user's keys that also set a field of the configuration, with that
/// field's key-value name.
constexpr std::pair<const char*, const char*> kUserKeyFields[] = {
    {"bubble_recv_text_color", "bubbleRecvTextColor"},   {"bubble_recv_text_color_dark", "bubbleRecvTextColorDark"},
    {"bubble_send_text_color", "bubbleSendTextColor"},   {"bubble_send_text_color_dark", "bubbleSendTextColorDark"},
    {"chat_name_color", "chatNameColor"},                {"chat_name_color_dark", "chatNameColorDark"},
    {"hb_greeting_color", "hbGreetingColor"},            {"hb_greeting_color_dark", "hbGreetingColorDark"},
    {"hb_sender_name_color", "hbSenderNameColor"},       {"hb_sender_name_color_dark", "hbSenderNameColorDark"},
    {"hongbao_text_color", "hongbaoTextColor"},          {"hongbao_text_color_dark", "hongbaoTextColorDark"},
    {"menu_text_color", "menuTextColor"},                {"menu_text_color_dark", "menuTextColorDark"},
    {"plus_menu_text_color", "plusMenuTextColor"},       {"plus_menu_text_color_dark", "plusMenuTextColorDark"},
    {"tabbar_nor_color", "tabbarNorColor"},              {"tabbar_nor_color_dark", "tabbarNorColorDark"},
    {"tabbar_sel_color", "tabbarSelColor"},              {"tabbar_sel_color_dark", "tabbarSelColorDark"},
};

TEST_F(WeUIColorsTest, EachOfTheTwentyUserKeysReachesTheTableAndItsOwnConfigurationField) {
    // The theme sets two of the names itself, in its WeUI colours and in its
    // configuration; the user's values win in both.
    installTheme(kThemeId, {{"res/bg_chat.png", png(CGPixel{10, 20, 30, 255})},
                            {"theme_config.json", bytesOf(R"({
                                "chat_name_color": "#111111", "tabbar_sel_color_dark": "#222222",
                                "weui_colors": {"chat_name_color": "#333333", "Brand": "#112233"}})")}});
    start();
    LSSettings::shared()->setUserWeuiEnabled(YES);
    Strong<NSMutableDictionary> user = NSMutableDictionary::dictionary();
    std::vector<std::string> values;
    for (size_t i = 0; i < std::size(kUserKeyFields); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", unsigned(0x10 + i), unsigned(0x80 - i), unsigned(0xA0 + i));
        values.emplace_back(hex);
        user->setObject(NSStr(hex), kUserKeyFields[i].first);
    }
    user->setObject(NSStr("#ABCDEF"), "Brand");
    LSSettings::shared()->setUserWeuiOverrides(user.get(), kThemeId);
    LSApplyWeUIColors();

    LSThemeConfig* active = config();
    ASSERT_NE(active, nullptr);
    for (size_t i = 0; i < std::size(kUserKeyFields); ++i) {
        const auto& [key, field] = kUserKeyFields[i];
        SCOPED_TRACE(key);
        EXPECT_EQ(entry(key), values[i]);
        Strong<NSString> copied = objc::as<NSString>(active->valueForKey(field));
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->str(), values[i]);
    }
    // A name outside the twenty reaches the table only, over the theme's.
    EXPECT_EQ(entry("Brand"), "#ABCDEF");
    // The fields the user left alone keep the theme's values.
    EXPECT_EQ(active->badgeColor()->str(), "");
}

TEST_F(WeUIColorsTest, GoingToTheBackgroundRecordsTheAppearanceOfTheMoment) {
    HostLaunchResult host = start();
    ASSERT_NE(host.application, nullptr);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (const HostAppearance look : {HostAppearance::Dark, HostAppearance::Light}) {
        const bool dark = look == HostAppearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        HostSetAppearance(look);
        HostRunUntilIdle();
        // Whatever an appearance change may have written, the record says
        // the opposite until the host leaves.
        defaults->setBool(!dark, kLSLaunchStyleKey);
        host.application->enterBackground();
        LSPlatformDrainMainQueue();
        EXPECT_EQ(defaults->boolForKey(kLSLaunchStyleKey), dark);
        host.application->enterForeground();
        HostRunUntilIdle();
    }
}

} // namespace
