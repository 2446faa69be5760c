// The navigation bars as a person sees them: every host page with a bar is
// rendered, after the host laid it out once more, with a theme whose bar
// images are single known colours, in light and in dark; the bar's region
// must show the theme's bar image (the chat its own chat bar image), with
// no host grey and no message drawn over it.

#include "support/HostRender.h"

#include "lustrine/core/LSSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostrender::share;
using themedhost::png;

constexpr CGPixel kBar{230, 200, 30, 255};
constexpr CGPixel kBarDark{110, 90, 10, 255};
constexpr CGPixel kChatBar{30, 170, 220, 255};
constexpr CGPixel kChatBarDark{10, 70, 100, 255};
constexpr CGPixel kGlobal{200, 60, 60, 255};
constexpr CGPixel kGlobalDark{90, 20, 20, 255};

/// The status bar and the navigation bar.
constexpr size_t kBarBottom = 91;
/// The status bar alone: pages whose bar is hidden show the image there.
constexpr size_t kStatusBarBottom = 47;

class NavigationBarRenderTest : public HostRenderTest, public ::testing::WithParamInterface<HostAppearance> {
protected:
    bool dark() const { return GetParam() == HostAppearance::Dark; }
    /// The page's navigation bar is laid out again too, after the page.
    static CGImageRef renderAfterNextLayout(const std::string& name) {
        hostrender::NextLayout also;
        also.navigationBar = true;
        return HostRenderTest::renderAfterNextLayout(name, also);
    }
    void startThemed() {
        installTheme("barrender", {{"res/bar_nav.png", png(kBar)},
                                   {"res/bar_nav_dark.png", png(kBarDark)},
                                   {"res/bar_nav_chat.png", png(kChatBar)},
                                   {"res/bar_nav_chat_dark.png", png(kChatBarDark)},
                                   {"res/bg_global.png", png(kGlobal)},
                                   {"res/bg_global_dark.png", png(kGlobalDark)}});
        // The Me page shows the themed bar too.
        LSSettings::shared()->setThemeMeNavBarHidden(false);
        start(GetParam());
    }
};

TEST_P(NavigationBarRenderTest, EveryPageWithABarShowsTheThemesBarImageOverTheBar) {
    startThemed();
    const CGPixel bar = dark() ? kBarDark : kBar;
    struct Case {
        const char* screen;
        size_t barBottom;
    };
    const Case cases[] = {
        // The sessions page after another tab: in the test the extension
        // starts after the host showed its first page.
        {"contacts", kBarBottom},      {"sessions", kBarBottom},    {"discover", kBarBottom},
        {"me", kBarBottom},            {"settings", kBarBottom},    {"settings-new", kBarBottom},
        {"wallet", kBarBottom},        {"money", kBarBottom},       {"favorites", kBarBottom},
        {"cards", kBarBottom},         {"stickers", kBarBottom},    {"brands", kBarBottom},
        {"chat-info", kBarBottom},     {"transfer", kBarBottom},    {"sticker-store", kBarBottom},
        {"moments", kBarBottom},       // its own header carries the image
        {"qrcode", kStatusBarBottom},  // no bar: the status bar's strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        CGImageRef image = renderAfterNextLayout(std::string("bar-") + c.screen + (dark() ? "-dark" : "-light"));
        ASSERT_TRUE(image);
        EXPECT_GE(share(image, bar, 0, c.barBottom - 1), 0.75);
    }
}

TEST_P(NavigationBarRenderTest, TheChatShowsItsOwnBarImageOverTheBarAndNoMessageOverIt) {
    startThemed();
    show("chat");
    // The host's next pass paints the bar again; the chat runs under the
    // bar, its header in front of the messages.
    CGImageRef image = renderAfterNextLayout(std::string("bar-chat") + (dark() ? "-dark" : "-light"));
    ASSERT_TRUE(image);
    // The whole region but the title and the buttons.
    EXPECT_GE(share(image, dark() ? kChatBarDark : kChatBar, 0, kBarBottom - 1), 0.8);
    EXPECT_EQ(share(image, dark() ? kBarDark : kBar, 0, kBarBottom - 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Appearances, NavigationBarRenderTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const ::testing::TestParamInfo<HostAppearance>& info) {
                             return info.param == HostAppearance::Dark ? "Dark" : "Light";
                         });

} // namespace
