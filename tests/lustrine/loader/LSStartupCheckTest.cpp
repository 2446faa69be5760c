// The delayed start-up check against the host model: what it does two
// seconds after start-up in each state the process can be in. Every case is
// a process of its own, as every launch of the host is.

#include "StartupCheckTestSupport.h"

#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSStartupCheck.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIDevice.h"

using namespace checktest;

namespace {

constexpr const char* kThemeId = "dusk-harbour";

/// What the tab bar was sent, in order.
std::vector<std::string>& tabBarCalls() {
    static std::vector<std::string> s_calls;
    return s_calls;
}

void observeTabBar() {
    static objc::Original<void(id, BOOL)> s_setBackground;
    static objc::Original<void()> s_add;
    static objc::Original<void()> s_apply;
    Class bar = objc::objc_getClass("MMTabBar");
    MSHookMessageEx(bar, SEL_("setTabBarBackgroundColor:useBlur:"),
                    +[](UIView* self, SEL cmd, id colour, BOOL blur) {
                        auto* c = objc::as<UIColor>(colour);
                        CGFloat r = -1, g = -1, b = -1, a = -1;
                        if (c) c->getRed(&r, &g, &b, &a);
                        tabBarCalls().push_back(std::string("background alpha ") + std::to_string(int(a * 100)) +
                                                (blur ? " blur" : " no blur"));
                        s_setBackground(self, cmd, colour, blur);
                    },
                    &s_setBackground);
    MSHookMessageEx(bar, SEL_("addCustomBackground"),
                    +[](UIView* self, SEL cmd) {
                        tabBarCalls().push_back("add custom background");
                        s_add(self, cmd);
                    },
                    &s_add);
    MSHookMessageEx(bar, SEL_("lsApplyTabBarBackground"),
                    +[](UIView* self, SEL cmd) {
                        tabBarCalls().push_back("apply");
                        s_apply(self, cmd);
                    },
                    &s_apply);
}

bool styleRecorded() { return NSUserDefaults::standardUserDefaults()->objectForKey(kLSLaunchStyleKey) != nullptr; }

enum class State {
    /// An installed theme with a tab bar image, every switch on.
    Themed,
    /// The built-in theme is active: nothing is loaded.
    BuiltInTheme,
    /// The installed theme has no "bar_tab".
    ThemeWithoutTabBarImage,
    /// The tab bar switch went off after the theme loaded.
    TabBarSwitchOff,
    /// The extension was switched off after start-up.
    SwitchedOffAfterStart,
    /// Loading the theme raised: the ready flag stayed down.
    ThemeLoadFailed,
};

struct Case {
    State state;
    const char* name;
    bool styleRecorded;
    bool configRechecked;
    bool tabBarReskinned;
};

const Case kCases[] = {
    {State::Themed, "Themed", true, true, true},
    {State::BuiltInTheme, "BuiltInTheme", true, false, false},
    {State::ThemeWithoutTabBarImage, "ThemeWithoutTabBarImage", true, true, false},
    {State::TabBarSwitchOff, "TabBarSwitchOff", true, true, false},
    {State::SwitchedOffAfterStart, "SwitchedOffAfterStart", true, false, false},
    {State::ThemeLoadFailed, "ThemeLoadFailed", false, false, false},
};

class StartupCheckTest : public CheckedStartupTest, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(StartupCheckTest, DoesWhatTheStateAllowsAndAlwaysAsksAboutABan) {
    const Case& c = GetParam();
    switch (c.state) {
    case State::Themed:
    case State::TabBarSwitchOff:
    case State::SwitchedOffAfterStart:
        installActiveTheme(kThemeId, {"bar_tab", "bg_chat"});
        break;
    case State::ThemeWithoutTabBarImage:
        installActiveTheme(kThemeId, {"bg_chat"});
        break;
    case State::ThemeLoadFailed: {
        installActiveTheme(kThemeId, {"bar_tab", "bg_chat"});
        static objc::Original<void()> s_reload;
        MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("reloadActiveTheme"),
                        +[](LSThemeResourceStore*, SEL) { NSException::raise("LSThemeBroken", "the theme is broken"); },
                        &s_reload);
        break;
    }
    case State::BuiltInTheme:
        break;
    }

    LSStartup();
    ASSERT_EQ(LSStartupReady(), c.state != State::ThemeLoadFailed);
    if (c.state == State::TabBarSwitchOff) LSSettings::shared()->setThemeTabBarEnabled(NO);
    if (c.state == State::SwitchedOffAfterStart) LSSettings::shared()->setPluginEnabled(NO);
    observeTabBar();

    LSPlatformAdvanceClock(1.99);
    EXPECT_EQ(LSStartupJobCount(LSStartupJob::DelayedStartupCheck), 0);
    EXPECT_EQ(ClientCalls::shared().banQueries(), 0u);
    tabBarCalls().clear();
    LSPlatformAdvanceClock(0.01);
    EXPECT_EQ(LSStartupJobCount(LSStartupJob::DelayedStartupCheck), 1);

    EXPECT_EQ(styleRecorded(), c.styleRecorded);

    const std::vector<std::string> expectedConfigs =
        c.configRechecked ? std::vector<std::string>{kThemeId} : std::vector<std::string>{};
    EXPECT_EQ(ClientCalls::shared().configs(), expectedConfigs);
    if (c.configRechecked) {
        ASSERT_TRUE(LSPlatformRunMainLoopUntil(
            [&] { return !server.requestsTo(lstest::Endpoint::Config).empty(); }, kNetworkWait));
        EXPECT_EQ(server.requestsTo(lstest::Endpoint::Config)[0].rawId, kThemeId);
    }

    const std::vector<std::string> expectedTabBar =
        // The host's own call, whose hook lays the theme's image.
        c.tabBarReskinned ? std::vector<std::string>{"background alpha 0 no blur", "add custom background", "apply"}
                          : std::vector<std::string>{};
    EXPECT_EQ(tabBarCalls(), expectedTabBar);

    // The ban query goes out in every state, with the own account and the
    // vendor id of this device.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil(
        [&] { return !server.requestsTo(lstest::Endpoint::BanQuery).empty(); }, kNetworkWait));
    std::vector<lstest::RecordedRequest> bans = server.requestsTo(lstest::Endpoint::BanQuery);
    ASSERT_EQ(bans.size(), 1u);
    Strong<NSDictionary> body = objc::as<NSDictionary>(NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(bans[0].body)));
    ASSERT_NE(body, nullptr) << bans[0].body;
    EXPECT_EQ(textOf(NSTyped::stringFor(body, "wxid")), "wxid_lumen01");
    EXPECT_EQ(textOf(NSTyped::stringFor(body, "device_id")),
              UIDevice::currentDevice()->identifierForVendor()->UUIDString()->str());

    // The check runs once.
    LSPlatformAdvanceClock(10);
    EXPECT_EQ(LSStartupJobCount(LSStartupJob::DelayedStartupCheck), 1);
    EXPECT_EQ(ClientCalls::shared().banQueries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(States, StartupCheckTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using StartupCheckAccountTest = CheckedStartupTest;

TEST_F(StartupCheckAccountTest, SendsEmptyIdsWhenTheHostHasNoAccountOrDevice) {
    // A host that has not logged in yet: the centre answers no account service.
    static objc::Original<NSObject*(Class)> s_getService;
    MSHookMessageEx(objc::objc_getClass("MMServiceCenter"), SEL_("getService:"),
                    +[](NSObject* self, SEL cmd, Class cls) -> NSObject* {
                        if (std::string_view(objc::class_getName(cls)) == "MMAccountService") return nullptr;
                        return s_getService(self, cmd, cls);
                    },
                    &s_getService);
    UIDevice::currentDevice()->setIdentifierForVendor(nullptr);

    LSDelayedStartupCheck();

    ASSERT_TRUE(LSPlatformRunMainLoopUntil(
        [&] { return !server.requestsTo(lstest::Endpoint::BanQuery).empty(); }, kNetworkWait));
    Strong<NSDictionary> body = objc::as<NSDictionary>(
        NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(server.requestsTo(lstest::Endpoint::BanQuery)[0].body)));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(textOf(NSTyped::stringFor(body, "wxid")), "");
    EXPECT_EQ(textOf(NSTyped::stringFor(body, "device_id")), "");
}
